#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>

class BusyPointer;
struct Program;
struct ReportMessages;

// LOG.TXT read one line at a time, so a log of millions of lines never sits in
// memory whole. Lines end at LF or CR LF; each is decoded by itself (UTF-8, or
// Windows-1252 when it is not valid UTF-8, as older stations wrote it). The
// bytes are decoded a block of whole lines at a time and each line is handed
// out as a view into that block.
class LogFileReader {
public:
    // chunkSize: the bytes read at a time.
    explicit LogFileReader(const QString& storedPath, qint64 chunkSize = 1 << 20);

    bool isOpen() const { return open_; }
    // The next line without its end, valid until the next call; false at the end
    // of the file or on a read error.
    bool readLine(QStringView& line);
    // A read error ended the reading early.
    bool failed() const { return failed_; }
    // Why the file could not be opened or read.
    QString errorText() const { return file_.errorString(); }

private:
    bool decodeNextLines();

    QFile file_;
    qint64 chunkSize_;
    QByteArray bytes_;  // read but not decoded: the beginning of a line
    QString lines_;     // decoded whole lines, each ended by LF
    qsizetype position_ = 0;
    bool open_ = false;
    bool atEnd_ = false;
    bool failed_ = false;
};

enum class LogLineAction { Next, Stop };

// Hands the lines of LOG.TXT (LogFilePath) to handle, one by one, until it
// answers Stop or the file ends. False, after the report's failure message, when
// the log cannot be opened or read.
bool ReadLogLines(Program& program, BusyPointer& busy, const ReportMessages& messages,
                  const std::function<LogLineAction(QStringView line)>& handle);
