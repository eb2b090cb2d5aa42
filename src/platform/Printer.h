#pragma once

#include <QString>

enum class PrintOrientation { Portrait, Landscape };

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
    // Sends the document in progress; true when there was none. False when it
    // could not be printed (errorText() says why); the document is gone either way.
    virtual bool endDocument() = 0;
    // Drops the document in progress unprinted.
    virtual void abortDocument() = 0;

    virtual QString errorText() const = 0;
};
