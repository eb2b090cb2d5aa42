/*
 * Checks how a printer gathers lines into a document and hands it over, using a printer that keeps
 * finished documents for inspection. beginDocument, or a first printLine without it, opens a
 * document; newPage divides it; endDocument sends it and abortDocument drops it.
 */
#include "support/CapturingPrinter.h"

#include <gtest/gtest.h>

TEST(DocumentPrinter, ADocumentKeepsTheFontItBeganWithAndGoesOutWhole)
{
    CapturingPrinter printer;
    ASSERT_TRUE(printer.setFontName(QStringLiteral("Courier")));
    ASSERT_TRUE(printer.setFontSize(7.5));
    printer.setOrientation(PrintOrientation::Landscape);
    printer.beginDocument(QStringLiteral("REPORT.TXT"), 3);
    printer.printLine(QString());
    printer.printLine(QStringLiteral("Monthly Report"));
    // Changed in the middle of the document, yet 7.5 is expected below: the font is fixed when the
    // document begins.
    printer.setFontSize(12);
    printer.newPage();
    printer.printLine(QStringLiteral("page two"));
    EXPECT_TRUE(printer.documents().empty()) << "nothing goes out before the end of the document";
    ASSERT_TRUE(printer.endDocument());

    ASSERT_EQ(printer.documents().size(), 1u);
    const PrintDocument& document = printer.documents()[0];
    EXPECT_EQ(document.jobName, QStringLiteral("REPORT.TXT"));
    EXPECT_EQ(document.copies, 3);
    EXPECT_EQ(document.fontName, QStringLiteral("Courier"));
    EXPECT_EQ(document.fontSize, 7.5);
    EXPECT_EQ(document.orientation, PrintOrientation::Landscape);
    ASSERT_EQ(document.pages.size(), 2u);
    // The lines of both pages come as one list, and the empty line printed first counts as a line.
    EXPECT_EQ(document.lines(), (QStringList{"", "Monthly Report", "page two"}));
    EXPECT_EQ(printer.orientation(), PrintOrientation::Landscape) << "the printer keeps its settings";
}

TEST(DocumentPrinter, ALineWithoutADocumentBeginsOneAndANewDocumentSendsTheLast)
{
    CapturingPrinter printer;
    printer.printLine(QStringLiteral("ESD FOOTWEAR TEST"));
    // The open document is sent as if endDocument had been called, and the copy count of 0 is
    // raised to 1.
    printer.beginDocument(QStringLiteral("second"), 0);
    printer.printLine(QStringLiteral("   PASS"));
    printer.endDocument();
    ASSERT_EQ(printer.documents().size(), 2u);
    EXPECT_EQ(printer.documents()[0].lines(), QStringList{"ESD FOOTWEAR TEST"});
    EXPECT_EQ(printer.documents()[1].copies, 1) << "at least one copy";
}

TEST(DocumentPrinter, AnAbortedOrFailedDocumentIsGoneAndTheNextStartsAfresh)
{
    CapturingPrinter printer;
    printer.printLine(QStringLiteral("half a tag"));
    printer.abortDocument();
    // The failure stays switched on until it is turned off below.
    printer.failEndDocument(true);
    printer.printLine(QStringLiteral("lost"));
    EXPECT_FALSE(printer.endDocument());
    EXPECT_FALSE(printer.errorText().isEmpty());
    printer.failEndDocument(false);
    // If the failed document had been kept, its line "lost" would come out before this one.
    printer.printLine(QStringLiteral("next tag"));
    EXPECT_TRUE(printer.endDocument());
    ASSERT_EQ(printer.documents().size(), 1u);
    EXPECT_EQ(printer.documents()[0].lines(), QStringList{"next tag"});
    // A failed ending does not count as an abort; the one counted is the explicit call.
    EXPECT_EQ(printer.abortedDocuments(), 1);
}

// Each page the program began breaks again when full; an empty one is still a
// page; every copy counts.
TEST(DocumentPrinter, ThePageCountFollowsTheBreaksTheFullPagesAndTheCopies)
{
    CapturingPrinter printer;
    printer.setLinesPerPage(10);
    // With no document open there are no pages to count.
    EXPECT_EQ(printer.pageCount(), 0);
    // With ten lines to a page, 10 lines still fit on one and 11 need two. Pages of 25, 0 and 10
    // lines make 3 + 1 + 1 = 5, and 25 lines in three copies make 3 * 3 = 9.
    const struct {
        std::vector<int> linesOfPages;
        int copies;
        int pages;
    } cases[] = {
        {{0}, 1, 1}, {{10}, 1, 1}, {{11}, 1, 2}, {{25, 0, 10}, 1, 5}, {{25}, 3, 9},
    };
    for (const auto& c : cases) {
        printer.beginDocument(QStringLiteral("job"), c.copies);
        for (size_t page = 0; page < c.linesOfPages.size(); ++page) {
            // The document already has its first page, so a break comes only before the later
            // ones.
            if (page > 0)
                printer.newPage();
            for (int line = 0; line < c.linesOfPages[page]; ++line)
                printer.printLine(QStringLiteral("line"));
        }
        EXPECT_EQ(printer.pageCount(), c.pages) << c.linesOfPages.size() << " pages, " << c.copies << " copies";
        // Dropping the document keeps its pages out of the next case's count.
        printer.abortDocument();
    }
}
