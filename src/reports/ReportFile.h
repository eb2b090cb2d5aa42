#pragma once

#include "platform/BusyPointer.h"
#include "platform/FileReplacement.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <string>

struct Program;

// One report file (.TXT or .CSV), written line by line in the system code page
// with CR LF after each line into a temporary file beside it. Only commit()
// puts it in place, so a run that fails (a full disk included) leaves the previous
// report whole and no temporary file.
class ReportFile {
public:
    explicit ReportFile(const QString& storedPath);
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    void writeLine(QStringView line);
    // A line already in the system code page (UTF-8), such as an ASCII line's bytes.
    void writeLine(QByteArrayView encodedLine);
    // Writes what is held and starts the disk on the file, so that the sync of
    // commit() waits for less.
    void startWritingOut();
    // True when every line reached the file and it replaced the old one.
    bool commit();
    // commit() in two steps, for files put in place together: every line written
    // and synced; then the file renamed over the old one, its directory (directory())
    // left to be synced.
    bool finish();
    bool moveIntoPlace();
    QString directory() const;
    // Why the file could not be written.
    const QString& errorText() const { return error_; }

private:
    void endLine();
    bool writePending();
    bool fail();

    FileReplacement file_;
    std::string pending_;      // lines encoded, not yet written
    size_t notWrittenOut_ = 0; // bytes written that the disk has not been started on
    QString error_;
};

// How a report tells its failures, each in a message box with an OK button.
struct ReportMessages {
    QString logNotOpened;
    QString logNotRead;
    QString txtNotWritten;
    QString csvNotWritten;
    // The failure's own error text goes first, as a 5-second notice, to a
    // signed-in administrator.
    bool errorTextToAdministrator = false;
};

// A report's failure: the error text to the administrator when the report
// shows it, the default pointer back, then the message.
void ReportFailure(Program& program, BusyPointer& busy, const ReportMessages& messages, const QString& message,
                   const QString& errorText = {});

// Puts the text file in place, then the comma file; the comma file is dropped
// when the text file fails.
void CommitReportFiles(Program& program, BusyPointer& busy, ReportFile& txt, ReportFile& csv,
                       const ReportMessages& messages);
