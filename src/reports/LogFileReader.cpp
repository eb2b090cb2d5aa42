#include "reports/LogFileReader.h"

#include "core/Program.h"
#include "platform/TextFile.h"
#include "platform/TextRoutines.h"
#include "reports/ReportFile.h"

#include <cstring>
#include <tuple>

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

QStringView DecodeLogLine(QByteArrayView bytes, QString& buffer)
{
    if (IsAsciiLine(bytes))
        buffer = QLatin1StringView(bytes.data(), bytes.size());
    else
        buffer = DecodeText(bytes.toByteArray());
    return buffer;
}

std::optional<LeadingLogFields> FindLeadingLogFields(QByteArrayView bytes, LeadingFieldsReach reach)
{
    // Through the date or the time, the look ends at the comma after it.
    constexpr size_t Fields = std::tuple_size_v<decltype(LeadingLogFields::untrimmed)>;
    constexpr size_t MostCommas = Fields + std::tuple_size_v<decltype(LeadingLogFields::restCommaAt)>;
    static_assert(Fields == 5 && MostCommas == 7);
    const bool toDate = reach == LeadingFieldsReach::Date;
    const bool wholeLine = reach == LeadingFieldsReach::WholeLine;
    const size_t wanted = wholeLine ? MostCommas : toDate ? Fields - 1 : Fields;
    const char* const begin = bytes.data();
    const qsizetype size = bytes.size();
    std::array<qsizetype, MostCommas> commaAt{};
    const auto [commas, ascii] = ScanCommas(bytes, std::span(commaAt).first(wanted),
                                            wholeLine ? CommaScanEnd::LineEnd : CommaScanEnd::LastComma);
    if (!ascii || commas < Fields - 1)
        return std::nullopt;
    // Built whole rather than cleared and filled: this runs for every line of the log.
    const auto field = [&](size_t i) {
        const qsizetype fieldStart = i == 0 ? 0 : commaAt[i - 1] + 1;
        const qsizetype fieldEnd = i < commas ? commaAt[i] : size;
        return QLatin1StringView(begin + fieldStart, fieldEnd - fieldStart);
    };
    if (!wholeLine)
        return LeadingLogFields{{field(0), field(1), field(2), field(3), toDate ? QLatin1StringView() : field(4)},
                                {}, 0, {}};
    const qsizetype restStart = commaAt[Fields - 1] + 1;
    const int restCommas = int(commas > Fields ? commas - Fields : 0);
    return LeadingLogFields{{field(0), field(1), field(2), field(3), field(4)},
                            commas >= Fields ? QLatin1StringView(begin + restStart, size - restStart)
                                             : QLatin1StringView(),
                            restCommas,
                            {restCommas > 0 ? commaAt[Fields] - restStart : 0,
                             restCommas > 1 ? commaAt[Fields + 1] - restStart : 0}};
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
            const std::optional<LeadingLogFields> leading = FindLeadingLogFields(bytes, gate.reach());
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
