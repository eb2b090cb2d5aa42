#include "reports/LogFileReader.h"

#include "core/Program.h"
#include "platform/TextFile.h"
#include "reports/ReportFile.h"

#include <algorithm>
#include <cstring>

LogFileReader::LogFileReader(const QString& storedPath, qint64 chunkSize)
    : file_(ResolvePath(storedPath))
    , chunkSize_(std::max<qint64>(chunkSize, 1))
{
    open_ = file_.open(QIODevice::ReadOnly);
}

bool LogFileReader::readNextLines()
{
    // What follows the last line end is the beginning of the next line; it moves to
    // the front, in room the next read reuses.
    const qsizetype begun = bytes_.size() - linesEnd_;
    std::memmove(bytes_.data(), bytes_.constData() + linesEnd_, size_t(begun));
    bytes_.resize(begun);
    position_ = 0;
    linesEnd_ = 0;
    while (open_ && !failed_ && !atEnd_) {
        const qsizetype kept = bytes_.size();
        bytes_.resize(kept + chunkSize_);
        const qint64 read = file_.read(bytes_.data() + kept, chunkSize_);
        bytes_.resize(kept + std::max<qint64>(read, 0));
        if (read < 0) {
            failed_ = true;
            return false;
        }
        if (read == 0) {
            atEnd_ = true;
            if (!bytes_.isEmpty())
                bytes_ += '\n';  // the last line, without its end
        }
        // Only the bytes just read can hold the first line end: the kept ones had none,
        // so a file without line ends costs one look at each byte.
        const qsizetype newInBlock = QByteArrayView(bytes_).sliced(kept).lastIndexOf('\n');
        if (newInBlock >= 0) {
            linesEnd_ = kept + newInBlock + 1;
            return true;
        }
    }
    return false;
}

bool LogFileReader::readLine(QStringView& line)
{
    QByteArrayView bytes;
    if (!readLineBytes(bytes))
        return false;
    line = DecodeLogLine(bytes, decoded_);
    return true;
}

QStringView DecodeLogLine(QByteArrayView bytes, QString& buffer)
{
    if (IsAsciiLine(bytes))
        buffer = QLatin1StringView(bytes.data(), bytes.size());
    else
        buffer = DecodeText(bytes.toByteArray());
    return buffer;
}

const QString& LogFilePathOf(const Program& program)
{
    return program.settings.LogFilePath;
}

bool FailReadingLog(Program& program, BusyPointer& busy, const ReportMessages& messages, const LogFileReader& log)
{
    ReportFailure(program, busy, messages, log.isOpen() ? messages.logNotRead : messages.logNotOpened,
                  log.errorText());
    return false;
}
