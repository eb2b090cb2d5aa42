#pragma once

#include "platform/Printer.h"

#include <QSet>
#include <QStringList>

#include <vector>

// A printer that keeps every document it was sent, for the test to read. It
// stands for a set-up default printer unless the test takes it away or breaks it.
class CapturingPrinter final : public Printer {
public:
    struct Document {
        QString jobName;
        int copies = 1;
        QString fontName;
        double fontSize = 0;
        PrintOrientation orientation = PrintOrientation::Portrait;
        std::vector<QStringList> pages;

        // Every line, pages joined.
        QStringList lines() const;
    };

    // The test's side.
    void setDeviceName(const QString& name) { deviceName_ = name; }
    // A font size of 0 stands for a driver that reports none.
    void setReportedFont(const QString& name, double size)
    {
        fontName_ = name;
        fontSize_ = size;
    }
    void rejectFontName(const QString& name) { rejectedFonts_.insert(name); }
    void failEndDocument(bool fail) { failEnd_ = fail; }
    void failPrintLine(bool fail) { failLine_ = fail; }

    const std::vector<Document>& documents() const { return documents_; }
    bool documentInProgress() const { return inDocument_; }
    int endDocumentCalls() const { return endCalls_; }
    int abortedDocuments() const { return aborted_; }

    // The program's side.
    QString deviceName() const override { return deviceName_; }
    QString portName() const override { return QStringLiteral("LPT1:"); }
    QString fontName() const override { return fontName_; }
    bool setFontName(const QString& name) override;
    double fontSize() const override { return fontSize_; }
    bool setFontSize(double points) override;
    PrintOrientation orientation() const override { return orientation_; }
    void setOrientation(PrintOrientation orientation) override { orientation_ = orientation; }
    void beginDocument(const QString& jobName, int copies) override;
    bool printLine(const QString& text) override;
    void newPage() override;
    bool endDocument() override;
    void abortDocument() override;
    QString errorText() const override { return error_; }

private:
    QString deviceName_ = QStringLiteral("Test printer");
    QString fontName_ = QStringLiteral("Courier New");
    double fontSize_ = 10;
    PrintOrientation orientation_ = PrintOrientation::Portrait;
    QSet<QString> rejectedFonts_;
    bool failEnd_ = false;
    bool failLine_ = false;
    bool inDocument_ = false;
    Document current_;
    std::vector<Document> documents_;
    int endCalls_ = 0;
    int aborted_ = 0;
    QString error_;
};
