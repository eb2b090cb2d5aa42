#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

enum class PrintOrientation { Portrait, Landscape };

// Told after each page of a job is put on paper: the pages done and the pages
// of the whole job (every copy). Returning false stops the job.
using PageProgress = std::function<bool(int pagesDone, int pageCount)>;

// The default printer as the program prints on it: lines of text in one font,
// one document at a time. Font and orientation stay as set from one document
// to the next; a document prints in those in force when it began. Printing a
// line begins a document when none is in progress; ending it sends it to the
// printer as one job (once per copy).
class Printer {
public:
    virtual ~Printer() = default;

    // What the start-up probe reads; an empty name means no usable printer.
    virtual QString deviceName() const = 0;
    virtual QString portName() const = 0;

    virtual QString fontName() const = 0;
    // False, and the font kept, for a name no font on this computer stands for.
    virtual bool setFontName(const QString& name) = 0;
    // Points; 0 when unknown.
    virtual double fontSize() const = 0;
    // False, and the size kept, for a size the printer cannot print.
    virtual bool setFontSize(double points) = 0;
    virtual PrintOrientation orientation() const = 0;
    virtual void setOrientation(PrintOrientation orientation) = 0;

    // Begins a document under a job name, to be printed the given number of
    // times; a document still in progress is sent first.
    virtual void beginDocument(const QString& jobName, int copies = 1) = 0;
    // One line, ended by a line break; a new page begins when the page is full.
    virtual bool printLine(const QString& text) = 0;
    virtual void newPage() = 0;
    // The pages the document in progress takes on paper, every copy counted; 0 when none.
    virtual int pageCount() const = 0;
    // Sends the document in progress; true when there was none. False when it
    // could not be printed (errorText() says why) or the progress stopped it
    // (cancelled() says so, and no part of it is left: no half-written file, no
    // job at the printer); the document is gone either way.
    virtual bool endDocument(const PageProgress& progress = {}) = 0;
    // Drops the document in progress unprinted.
    virtual void abortDocument() = 0;

    virtual QString errorText() const = 0;
    // Whether the last endDocument() was stopped by its progress.
    virtual bool cancelled() const = 0;
    // The files the last document was written to, by a printer that writes files
    // (the PDF printer of a computer without printers); empty otherwise.
    virtual QStringList writtenFiles() const = 0;
};

// A document as it is printed: its lines, page by page as the program broke them
// (a full page breaks again when printed), in the font and orientation that were
// in force when it began.
struct PrintDocument {
    QString jobName;
    int copies = 1;
    QString fontName;
    double fontSize = 0;
    PrintOrientation orientation = PrintOrientation::Portrait;
    std::vector<QStringList> pages;

    // Every line, pages joined.
    QStringList lines() const;
};

// A printer that gathers each document and hands it over whole at its end.
class DocumentPrinter : public Printer {
public:
    QString fontName() const override { return fontName_; }
    double fontSize() const override { return fontSize_; }
    PrintOrientation orientation() const override { return orientation_; }
    void setOrientation(PrintOrientation orientation) override { orientation_ = orientation; }

    void beginDocument(const QString& jobName, int copies) override;
    bool printLine(const QString& text) override;
    void newPage() override;
    int pageCount() const override;
    bool endDocument(const PageProgress& progress = {}) override;
    void abortDocument() override;
    QString errorText() const override { return error_; }
    bool cancelled() const override { return cancelled_; }
    QStringList writtenFiles() const override { return writtenFiles_; }

protected:
    DocumentPrinter(QString fontName, double fontSize) : fontName_(std::move(fontName)), fontSize_(fontSize) {}

    enum class PrintResult { Printed, Failed, Cancelled };
    // Puts the whole document on paper, telling the progress after each page;
    // Failed, with the reason in error, when it cannot. Cancelled leaves nothing of it.
    virtual PrintResult print(const PrintDocument& document, const PageProgress& progress, QString& error) = 0;
    // The pages of one copy of the document on this printer.
    virtual int countPages(const PrintDocument& document) const = 0;
    void noteWrittenFile(const QString& path) { writtenFiles_.append(path); }

    void takeFontName(const QString& name) { fontName_ = name; }
    void takeFontSize(double points) { fontSize_ = points; }
    bool inDocument() const { return inDocument_; }

private:
    QString fontName_;
    double fontSize_;
    PrintOrientation orientation_ = PrintOrientation::Portrait;
    bool inDocument_ = false;
    PrintDocument document_;
    QString error_;
    bool cancelled_ = false;
    QStringList writtenFiles_;
};

// Pages of text with a number of lines to a page: each of the document's pages
// breaks again when it is full, and an empty one is still a page.
int CountPages(const PrintDocument& document, int linesPerPage);
