#pragma once

#include "platform/Printer.h"

#include <QSet>

#include <vector>

// A printer that keeps every document it was sent, for the test to read. It
// stands for a set-up default printer unless the test takes it away or breaks it.
// A document stopped by its progress is not kept.
class CapturingPrinter final : public DocumentPrinter {
public:
    CapturingPrinter() : DocumentPrinter(QStringLiteral("Courier New"), 10) {}

    // The test's side.
    void setDeviceName(const QString& name) { deviceName_ = name; }
    // A font size of 0 stands for a driver that reports none.
    void setReportedFont(const QString& name, double size)
    {
        takeFontName(name);
        takeFontSize(size);
    }
    void rejectFontName(const QString& name) { rejectedFonts_.insert(name); }
    void failEndDocument(bool fail) { failEnd_ = fail; }
    void failPrintLine(bool fail) { failLine_ = fail; }
    // Paper of this many lines a page; a real printer's depends on its font.
    void setLinesPerPage(int lines) { linesPerPage_ = lines; }
    // A printer that writes files: each document names one file in the given folder.
    void writeFilesTo(const QString& directory) { filesDirectory_ = directory; }

    const std::vector<PrintDocument>& documents() const { return documents_; }
    bool documentInProgress() const { return inDocument(); }
    int endDocumentCalls() const { return endCalls_; }
    int abortedDocuments() const { return aborted_; }

    // The program's side.
    QString deviceName() const override { return deviceName_; }
    QString portName() const override { return QStringLiteral("LPT1:"); }
    bool setFontName(const QString& name) override;
    bool setFontSize(double points) override;
    bool printLine(const QString& text) override;
    bool endDocument(const PageProgress& progress = {}) override;
    void abortDocument() override;

private:
    PrintResult print(const PrintDocument& document, const PageProgress& progress, QString& error) override;
    int countPages(const PrintDocument& document) const override { return CountPages(document, linesPerPage_); }

    QString deviceName_ = QStringLiteral("Test printer");
    QSet<QString> rejectedFonts_;
    bool failEnd_ = false;
    bool failLine_ = false;
    int linesPerPage_ = 60;
    QString filesDirectory_;
    std::vector<PrintDocument> documents_;
    int endCalls_ = 0;
    int aborted_ = 0;
};
