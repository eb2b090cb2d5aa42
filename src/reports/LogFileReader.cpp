#include "reports/LogFileReader.h"

#include "reports/ReportFile.h"
#include "platform/TextFile.h"
#include "settings/Program.h"

#include <cstring>

namespace {

QString DecodeLine(const char* bytes, qsizetype size)
{
    for (qsizetype i = 0; i < size; ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return DecodeText(QByteArray(bytes, size));
    return QString::fromLatin1(bytes, size);
}

} // namespace

LogFileReader::LogFileReader(const QString& storedPath, qint64 chunkSize)
    : file_(ResolvePath(storedPath))
    , chunkSize_(std::max<qint64>(chunkSize, 1))
{
    open_ = file_.open(QIODevice::ReadOnly);
}

bool LogFileReader::fill()
{
    if (atEnd_ || failed_ || !open_)
        return false;
    buffer_.remove(0, position_);
    position_ = 0;
    const qsizetype kept = buffer_.size();
    buffer_.resize(kept + chunkSize_);
    const qint64 read = file_.read(buffer_.data() + kept, chunkSize_);
    if (read < 0) {
        failed_ = true;
        buffer_.resize(kept);
        return false;
    }
    buffer_.resize(kept + read);
    if (read == 0)
        atEnd_ = true;
    return read > 0;
}

bool LogFileReader::readLine(QString& line)
{
    qsizetype searchFrom = position_;
    for (;;) {
        const char* start = buffer_.constData() + searchFrom;
        const auto* newline = static_cast<const char*>(std::memchr(start, '\n', size_t(buffer_.size() - searchFrom)));
        if (newline) {
            const qsizetype end = newline - buffer_.constData();
            qsizetype stop = end;
            if (stop > position_ && buffer_.at(stop - 1) == '\r')
                --stop;
            line = DecodeLine(buffer_.constData() + position_, stop - position_);
            position_ = end + 1;
            return true;
        }
        const qsizetype searched = buffer_.size() - position_;
        if (!fill())
            break;
        searchFrom = position_ + searched;
    }
    if (failed_ || position_ >= buffer_.size())
        return false;
    // The last line without its end.
    qsizetype stop = buffer_.size();
    if (buffer_.at(stop - 1) == '\r')
        --stop;
    line = DecodeLine(buffer_.constData() + position_, stop - position_);
    position_ = buffer_.size();
    return true;
}

bool ReadLogLines(Program& program, BusyPointer& busy, const ReportMessages& messages,
                  const std::function<LogLineAction(const QString& line)>& handle)
{
    LogFileReader log(program.settings.LogFilePath);
    if (!log.isOpen()) {
        ReportFailure(program, busy, messages, messages.logNotOpened, log.errorText());
        return false;
    }
    QString line;
    while (log.readLine(line))
        if (handle(line) == LogLineAction::Stop)
            return true;
    if (log.failed()) {
        ReportFailure(program, busy, messages, messages.logNotRead, log.errorText());
        return false;
    }
    return true;
}
