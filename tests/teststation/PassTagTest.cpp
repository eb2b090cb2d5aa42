/*
 * Prints pass tags on a test station whose clock, printer, locale and message display the tests
 * control, and compares the lines of the finished printer document with the expected tag. The
 * fixture adds one employee and fixes the clock, so name and time are known before printing. A
 * test chooses the tag type, and for type 1 the template file, before it calls PrintPassTag, which
 * is handed just the program and the employee. The failure tests then look at the messages shown
 * and at whether a document was left open.
 */
#include "teststation/PassTag.h"

#include "teststation/TestStation.h"

#include <gtest/gtest.h>

namespace {

class PassTagTest : public testing::Test {
protected:
    PassTagTest()
    {
        t.addEmployee(QStringLiteral("Brandt"), QStringLiteral("Odile"));
        t.clock.setNow(QDateTime(QDate(2026, 12, 15), QTime(14, 5, 9)));
    }

    void useTemplate(const QByteArray& bytes)
    {
        t.program.settings.TagType = 1;
        t.writeFile(QStringLiteral("ZEBRA.TXT"), bytes);
    }

    // With no document or several, the count comes back as a line of its own, such as "documents:
    // 0". The comparison then fails with that count in its message, and front() is not reached on
    // an empty list.
    QStringList printedLines() const
    {
        if (t.printer.documents().size() != 1)
            return {QStringLiteral("documents: %1").arg(t.printer.documents().size())};
        return t.printer.documents().front().lines();
    }

    TestStation t;
};

// A line with two fields keeps the second as plain text: the date is filled in and "---name---"
// after it stays. The empty line is printed too, and the name comes out first name first.
TEST_F(PassTagTest, TemplateSkipsCommentsAndFillsOnlyTheFirstFieldOfALine)
{
    useTemplate(ReadTestData(QStringLiteral("teststation/ZEBRA.TXT")));
    PrintPassTag(t.program, t.employee(0));
    EXPECT_EQ(printedLines(), (QStringList{
                                  "^XA",
                                  "^FO50,50^ADN,36,20^FDESD FOOTWEAR TEST^FS",
                                  "Name:Odile Brandt OK",
                                  "Tested14:05:09 12/15/26 and ---date---",
                                  "14:05:09 12/15/26 by ---name---",
                                  "",
                                  "^XZ",
                              }));
    EXPECT_FALSE(t.printer.documentInProgress());
    EXPECT_TRUE(t.ui.nothingShown());
}

TEST_F(PassTagTest, TheDateIsInTheShortFormOfTheRegionalSettings)
{
    t.system.setLocale(QLocale(QLocale::German, QLocale::Germany));
    useTemplate("---date---\r\n");
    PrintPassTag(t.program, t.employee(0));
    EXPECT_EQ(printedLines(), QStringList{"14:05:09 15.12.26"});
}

TEST_F(PassTagTest, GenericTagHasSixLines)
{
    t.program.settings.TagType = 2;
    PrintPassTag(t.program, t.employee(0));
    EXPECT_EQ(printedLines(),
              (QStringList{"ESD FOOTWEAR TEST", "   PASS", "14:05:09 12/15/26", "Odile Brandt", "", ""}));
}

// The template exists here, so the missing output is due to the type and not to the file.
TEST_F(PassTagTest, OtherTagTypesPrintNothing)
{
    useTemplate("^XA\r\n");
    for (const qint16 type : {0, 3, -1}) {
        t.program.settings.TagType = type;
        PrintPassTag(t.program, t.employee(0));
    }
    EXPECT_TRUE(t.printer.documents().empty());
    EXPECT_EQ(t.printer.endDocumentCalls(), 0);
    EXPECT_TRUE(t.ui.nothingShown());
}

// One document must still be finished, without lines; had none been ended, printedLines() would
// give "documents: 0".
TEST_F(PassTagTest, AnEmptyTemplatePrintsAnEmptyTag)
{
    useTemplate("");
    PrintPassTag(t.program, t.employee(0));
    EXPECT_EQ(printedLines(), QStringList{});
}

TEST_F(PassTagTest, AMissingTemplateIsReportedAndPrintsNothing)
{
    t.program.settings.TagType = 1;
    PrintPassTag(t.program, t.employee(0));
    const auto shown = t.ui.takeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Error opening file") + t.path(QStringLiteral("ZEBRA.TXT")));
    EXPECT_EQ(shown[0].ticks, 8);
    EXPECT_TRUE(t.printer.documents().empty());
    EXPECT_FALSE(t.printer.documentInProgress());
}

// The failed line must not leave a begun document behind, or the report line printed next would be
// added to the tag. The report's single line shows that it got a document of its own.
TEST_F(PassTagTest, APrinterErrorDropsTheTagSoTheNextPrintStartsClean)
{
    useTemplate(ReadTestData(QStringLiteral("teststation/ZEBRA.TXT")));
    t.printer.failPrintLine(true);
    PrintPassTag(t.program, t.employee(0));
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{"Error printing to Zebra printer"});
    EXPECT_FALSE(t.printer.documentInProgress());
    EXPECT_EQ(t.printer.abortedDocuments(), 1);

    t.printer.failPrintLine(false);
    t.program.platform.printer.printLine(QStringLiteral("Report line"));
    t.program.platform.printer.endDocument();
    ASSERT_EQ(t.printer.documents().size(), 1u);
    EXPECT_EQ(t.printer.documents().front().lines(), QStringList{"Report line"});
}

// Here the failure comes when the document is ended, not on a line, and the printer's own error
// text is part of the message.
TEST_F(PassTagTest, AGenericTagThatCannotBePrintedIsReported)
{
    t.program.settings.TagType = 2;
    t.printer.failEndDocument(true);
    PrintPassTag(t.program, t.employee(0));
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{"Error printing the pass tag: The test printer is broken"});
    EXPECT_FALSE(t.printer.documentInProgress());
}

} // namespace
