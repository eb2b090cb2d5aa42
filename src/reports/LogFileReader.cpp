#include "reports/LogFileReader.h"

#include "core/Program.h"
#include "platform/TextFile.h"
#include "reports/ReportFile.h"

#include <cstring>

namespace {

bool IsAscii(const char* bytes, qsizetype size)
{
    unsigned char any = 0;
    for (qsizetype i = 0; i < size; ++i)
        any |= static_cast<unsigned char>(bytes[i]);
    return any < 0x80;
}

// Appends whole lines, each ended by LF, decoded line by line.
void AppendDecodedLines(QString& text, const char* bytes, qsizetype size)
{
    if (IsAscii(bytes, size)) {
        text += QLatin1StringView(bytes, size);
        return;
    }
    const char* const end = bytes + size;
    while (bytes < end) {
        const auto* newline = static_cast<const char*>(std::memchr(bytes, '\n', size_t(end - bytes)));
        const qsizetype length = newline - bytes;
        if (IsAscii(bytes, length))
            text += QLatin1StringView(bytes, length);
        else
            text += DecodeText(QByteArray(bytes, length));
        text += u'\n';
        bytes = newline + 1;
    }
}

} // namespace

LogFileReader::LogFileReader(const QString& storedPath, qint64 chunkSize)
    : file_(ResolvePath(storedPath))
    , chunkSize_(std::max<qint64>(chunkSize, 1))
{
    open_ = file_.open(QIODevice::ReadOnly);
}

bool LogFileReader::decodeNextLines()
{
    lines_.resize(0);
    position_ = 0;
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
            const qsizetype lastNewline = kept + newInBlock;
            AppendDecodedLines(lines_, bytes_.constData(), lastNewline + 1);
            bytes_.remove(0, lastNewline + 1);
            return true;
        }
    }
    return false;
}

bool LogFileReader::readLine(QStringView& line)
{
    if (position_ >= lines_.size() && !decodeNextLines())
        return false;
    const qsizetype end = lines_.indexOf(u'\n', position_);
    qsizetype stop = end;
    if (stop > position_ && lines_.at(stop - 1) == u'\r')
        --stop;
    line = QStringView(lines_).mid(position_, stop - position_);
    position_ = end + 1;
    return true;
}

bool ReadLogLines(Program& program, BusyPointer& busy, const ReportMessages& messages,
                  const std::function<LogLineAction(QStringView line)>& handle)
{
    LogFileReader log(program.settings.LogFilePath);
    if (!log.isOpen()) {
        ReportFailure(program, busy, messages, messages.logNotOpened, log.errorText());
        return false;
    }
    QStringView line;
    while (log.readLine(line))
        if (handle(line) == LogLineAction::Stop)
            return true;
    if (log.failed()) {
        ReportFailure(program, busy, messages, messages.logNotRead, log.errorText());
        return false;
    }
    return true;
}
