#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <QStringView>

struct Program;
class UserInterface;

// One report file (.TXT or .CSV), written line by line in the system code page
// with CR LF after each line into a temporary file beside it. Only commit()
// puts it in place, so a run that fails leaves the previous report whole.
class ReportFile {
public:
    explicit ReportFile(const QString& storedPath);
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    void writeLine(QStringView line);
    // True when every line reached the file and it replaced the old one.
    bool commit();

private:
    QSaveFile file_;
    QByteArray pending_;
    bool ok_;
};

// The hourglass pointer for as long as a report runs, or until release().
class BusyPointer {
public:
    explicit BusyPointer(UserInterface& ui);
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

    void release();

private:
    UserInterface& ui_;
    bool busy_ = true;
};

// A report's failure: the default pointer back, then the message with an OK button.
void ReportFailure(Program& program, BusyPointer& busy, const QString& message);

// Puts the text file in place, then the comma file; the comma file is dropped
// when the text file fails. Each failure gets its own message.
void CommitReportFiles(Program& program, BusyPointer& busy, ReportFile& txt, const QString& txtFailure, ReportFile& csv,
                       const QString& csvFailure);
