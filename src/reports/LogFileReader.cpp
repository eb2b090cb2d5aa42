#include "reports/LogFileReader.h"

#include "core/Program.h"
#include "platform/TextFile.h"
#include "reports/ReportFile.h"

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

bool LogFileReader::readLineBytes(QByteArrayView& bytes)
{
    if (position_ >= linesEnd_ && !readNextLines())
        return false;
    const char* const start = bytes_.constData() + position_;
    const auto* end = static_cast<const char*>(std::memchr(start, '\n', size_t(linesEnd_ - position_)));
    position_ = end - bytes_.constData() + 1;
    if (end > start && end[-1] == '\r')
        --end;
    bytes = QByteArrayView(start, end - start);
    return true;
}

bool LogFileReader::readLine(QStringView& line)
{
    QByteArrayView bytes;
    if (!readLineBytes(bytes))
        return false;
    line = DecodeLogLine(bytes, decoded_);
    return true;
}

bool IsAsciiLine(QByteArrayView bytes)
{
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    quint64 any = 0;
    for (; end - at >= 8; at += 8) {
        quint64 word;
        std::memcpy(&word, at, 8);
        any |= word;
    }
    for (; at < end; ++at)
        any |= static_cast<unsigned char>(*at);
    return (any & 0x8080808080808080ULL) == 0;
}

QStringView DecodeLogLine(QByteArrayView bytes, QString& buffer)
{
    if (IsAsciiLine(bytes))
        buffer = QLatin1StringView(bytes.data(), bytes.size());
    else
        buffer = DecodeText(bytes.toByteArray());
    return buffer;
}

namespace {

// The blanks that trimming removes from an ASCII text.
bool IsAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

QLatin1StringView TrimmedAscii(const char* begin, const char* end)
{
    while (begin < end && IsAsciiSpace(*begin))
        ++begin;
    while (end > begin && IsAsciiSpace(end[-1]))
        --end;
    return QLatin1StringView(begin, end - begin);
}

} // namespace

std::optional<LeadingLogFields> FindLeadingLogFields(QByteArrayView bytes)
{
    if (!IsAsciiLine(bytes))
        return std::nullopt;
    LeadingLogFields leading;
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    for (qsizetype i = 0; i < qsizetype(leading.fields.size()); ++i) {
        const auto* comma = static_cast<const char*>(std::memchr(at, ',', size_t(end - at)));
        if (!comma && i + 1 < qsizetype(leading.fields.size()))
            return std::nullopt;
        const char* const fieldEnd = comma ? comma : end;
        leading.fields[size_t(i)] = TrimmedAscii(at, fieldEnd);
        if (!comma)
            return leading;
        at = comma + 1;
    }
    leading.rest = QLatin1StringView(at, end - at);
    return leading;
}

bool ReadLogLines(Program& program, BusyPointer& busy, const ReportMessages& messages,
                  const std::function<LogLineAction(QStringView line)>& handle, const LogLineGate& gate)
{
    LogFileReader log(program.settings.LogFilePath);
    if (!log.isOpen()) {
        ReportFailure(program, busy, messages, messages.logNotOpened, log.errorText());
        return false;
    }
    QByteArrayView bytes;
    QString text;
    while (log.readLineBytes(bytes)) {
        if (gate) {
            const std::optional<LeadingLogFields> leading = FindLeadingLogFields(bytes);
            if (leading && !gate(*leading))
                continue;
        }
        if (handle(DecodeLogLine(bytes, text)) == LogLineAction::Stop)
            return true;
    }
    if (log.failed()) {
        ReportFailure(program, busy, messages, messages.logNotRead, log.errorText());
        return false;
    }
    return true;
}
