#include "reports/LogLine.h"

#include "platform/TextRoutines.h"
#include "reports/LogFields.h"
#include "reports/ReportFormat.h"

#include <QTime>

#include <algorithm>
#include <iterator>
#include <string>
#include <type_traits>

using namespace Qt::StringLiterals;

namespace {

// Whether text holds the lower-case ASCII word in any letter case; the verdict
// field is read this way for every line, so it is spared a general search.
template <typename View>
bool ContainsCaseBlind(View text, QStringView word)
{
    for (qsizetype start = 0; start + word.size() <= text.size(); ++start) {
        qsizetype i = 0;
        while (i < word.size() && (QChar(text[start + i]).unicode() | 0x20) == word[i].unicode())
            ++i;
        if (i == word.size())
            return true;
    }
    return false;
}

// A line written at a cursor into room for its longest form, without the
// checks of an append for each piece: a report fills one for each record, in
// room kept from record to record. The room is a QString, or a std::string for
// the line's UTF-8 bytes, whose columns still count characters (UTF-16 units,
// as a QString's): only the short dates may hold characters past ASCII there.
template <typename Room>
class FilledLine {
public:
    FilledLine(Room& room, qsizetype most) : line_(room)
    {
        line_.resize(most);
        begin_ = end_ = line_.data();
    }

    void add(QLatin1StringView text) { end_ = std::copy(text.begin(), text.end(), end_); }
    void add(QStringView text)
    {
        if constexpr (std::is_same_v<Room, QString>) {
            end_ = std::copy(text.begin(), text.end(), end_);
        } else {
            char16_t seen = 0;
            for (const QChar c : text) {
                *end_++ = char(c.unicode());
                seen |= c.unicode();
            }
            if (seen >= 0x80) {
                end_ -= text.size();
                const QByteArray encoded = text.toUtf8();
                end_ = std::copy(encoded.begin(), encoded.end(), end_);
                widerBy_ += encoded.size() - text.size();
            }
        }
    }
    void addTime(int secondsOfDay) { end_ = WriteLogTime(end_, secondsOfDay); }
    // Blanks up to the column.
    void fillTo(qsizetype column)
    {
        if (column_() < column)
            end_ = std::fill_n(end_, column - column_(), Blank);
    }
    // The text with blanks before it (rightAligned) or after it up to width characters.
    template <typename View>
    void addFilled(View text, qsizetype width, bool rightAligned)
    {
        const qsizetype start = column_();
        if (rightAligned)
            fillTo(start + width - text.size());
        add(text);
        fillTo(start + width);
    }
    void end() { line_.resize(end_ - begin_); }

private:
    using Unit = std::remove_reference_t<decltype(*std::declval<Room&>().data())>;
    static constexpr Unit Blank = Unit(u' ');

    qsizetype column_() const { return end_ - begin_ - widerBy_; }

    Room& line_;
    Unit* begin_;
    Unit* end_;
    qsizetype widerBy_ = 0; // the UTF-8 bytes written past the characters they encode
};

// Without the blanks trimming removes, found in place: the fields of a line
// are split for every line of the log.
QStringView Trimmed(QStringView text)
{
    return text.trimmed();
}
QLatin1StringView Trimmed(QLatin1StringView text)
{
    return LeadingLogFields::Trimmed(text);
}

template <typename Text>
std::optional<int> TimeOfDay(Text text)
{
    const auto code = [&](qsizetype i) { return unsigned(QChar(text[i]).unicode()); };
    const auto digit = [&](qsizetype i) { return code(i) - u'0'; };
    // "hh:mm:ss", as the stations write it, is read without the walk below: a
    // report reads the time of every line of the log.
    if (text.size() == 8 && code(2) == u':' && code(5) == u':') {
        const unsigned digits[] = {digit(0), digit(1), digit(3), digit(4), digit(6), digit(7)};
        if (std::all_of(std::begin(digits), std::end(digits), [](unsigned d) { return d < 10; })) {
            const unsigned hours = digits[0] * 10 + digits[1];
            const unsigned minutes = digits[2] * 10 + digits[3];
            const unsigned seconds = digits[4] * 10 + digits[5];
            if (hours > 23 || minutes > 59 || seconds > 59)
                return std::nullopt;
            return int(hours * 3600 + minutes * 60 + seconds);
        }
    }
    int parts[3] = {0, 0, 0};
    int count = 0;
    int digits = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (code(i) == u':' && digits > 0 && count < 2) {
            ++count;
            digits = 0;
        } else if (digit(i) < 10 && digits < 2) {
            parts[count] = parts[count] * 10 + int(digit(i));
            ++digits;
        } else {
            return std::nullopt;
        }
    }
    if (count < 1 || digits == 0 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59)
        return std::nullopt;
    return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

} // namespace

std::optional<int> ReadTimeOfDay(QStringView text)
{
    return TimeOfDay(text);
}

std::optional<int> ReadTimeOfDayOfAnyForm(QLatin1StringView text)
{
    return TimeOfDay(text);
}

namespace {

template <typename View>
LogLineParse ParseAnyLine(View line, LogDateReader& dates, BasicLogLine<View>& record)
{
    record = BasicLogLine<View>{};
    record.Line = line;
    View rest = line;
    if (!ParseField(rest, record.LName, u',') || record.LName.isEmpty() || IsWord(record.LName, "*"))
        return LogLineParse::NotARecord;
    if (!ParseField(rest, record.FName, u','))
        return LogLineParse::NotARecord;

    const qsizetype dash = rest.indexOf(u'-');
    const qsizetype comma = rest.indexOf(u',');
    if (dash >= 0 && comma >= 0 && dash < comma)
        ParseField(rest, record.Workgroup, u'-');

    for (View* field : {&record.ID, &record.LogDateS, &record.LogTimeS, &record.WStat, &record.LStat, &record.RStat,
                        &record.WRes, &record.LRes})
        if (!ParseField(rest, *field, u','))
            return LogLineParse::NotARecord;
    if (ParseField(rest, record.RRes, u',')) {
        if (ParseField(rest, record.Station, u',')) {
            if (!ParseField(rest, record.GmtTimeDiff, u','))
                record.GmtTimeDiff = Trimmed(rest);
        } else {
            record.Station = Trimmed(rest);
        }
    } else {
        record.RRes = Trimmed(rest);
    }

    record.bComFail = ContainsCaseBlind(record.WStat, u"com");
    record.bExit = ContainsCaseBlind(record.WStat, u"out");

    record.LogDate = dates.read(record.LogDateS);
    if (!record.LogDate.isValid() && dates.lastWasOutOfRange())
        return LogLineParse::BadDateOrTime;
    const std::optional<int> time = ReadTimeOfDay(record.LogTimeS);
    if (!time)
        return LogLineParse::BadDateOrTime;
    record.LogTime = *time;
    record.LogDateTime = LogDateTimeOf(record.LogDate, record.LogTime);

    if (record.bExit) {
        record.ExitDate = record.LogDate;
        record.ExitTime = record.LogTime;
    }
    return LogLineParse::Accepted;
}

} // namespace

LogLineParse ParseLine(QStringView line, LogDateReader& dates, LogLine& record)
{
    return ParseAnyLine(line, dates, record);
}

LogLineParse ParseLine(QLatin1StringView line, LogDateReader& dates, AsciiLogLine& record)
{
    return ParseAnyLine(line, dates, record);
}

void LogLine::keepLine()
{
    if (Line.data() == ownLine_.constData())
        return;
    ownLine_ = Line.toString();
    const QStringView own = ownLine_;
    for (QStringView* field : {&LName, &FName, &Workgroup, &ID, &LogDateS, &LogTimeS, &WStat, &LStat, &RStat, &WRes,
                               &LRes, &RRes, &Station, &GmtTimeDiff})
        *field = field->isEmpty() ? QStringView() : own.mid(field->data() - Line.data(), field->size());
    Line = own;
}

template <typename View>
template <typename Filled>
void BasicLogLine<View>::FillLine(ShortDates& shortDates, Filled& filled) const
{
    // Copied: a second date may be added to the texts the first looks into.
    const QString date = shortDates(LogDate);
    const QString exitDate = ExitDate.isValid() ? shortDates(ExitDate) : QString();
    // The columns and separators take fewer than 200 characters; a field wider
    // than its column shifts what follows by at most its own width. A date's
    // character takes up to three bytes of UTF-8.
    qsizetype most = 200 + 3 * (date.size() + exitDate.size());
    for (const View field : {LName, FName, Workgroup, ID, WStat, LStat, RStat, WRes, LRes, RRes, Station, GmtTimeDiff})
        most += field.size();
    FilledLine line(filled, most);
    // Each item and its ", ", then blanks up to the column the next item starts at.
    const auto item = [&line](auto text, qsizetype nextColumn) {
        line.add(text);
        line.add(u", ");
        line.fillTo(nextColumn);
    };
    line.add(LName);
    line.add(u", ");
    item(FName, 26);
    line.add(Workgroup);
    line.add(u"-");
    item(ID, 48);
    item(QStringView(date), 60);
    line.addTime(LogTime);
    item(View(), 70);
    // Verdicts are filled to 3 characters on the right, readings to 6 on the left.
    const auto filledItem = [&](auto text, qsizetype width, bool rightAligned, qsizetype nextColumn) {
        line.addFilled(text, width, rightAligned);
        item(View(), nextColumn);
    };
    if (bComFail) {
        line.add(u"Com,   *,   *,      *,      *,      *, ");
    } else if (bExit) {
        line.add(u"Out,   *,   *,      *,      *,      *, ");
    } else {
        filledItem(WStat, 3, false, 75);
        filledItem(LStat, 3, false, 80);
        filledItem(RStat, 3, false, 85);
        filledItem(WRes, 6, true, 93);
        filledItem(LRes, 6, true, 101);
        filledItem(RRes, 6, true, 109);
    }
    line.fillTo(109);
    for (const View optional : {Station, GmtTimeDiff}) {
        if (optional.isEmpty())
            line.add(u"    , ");
        else
            item(optional, 0);
    }
    if (ExitDate.isValid())
        filledItem(QStringView(exitDate), 10, true, 0);
    else
        line.add(u"         -, ");
    if (ExitTime != 0)
        line.addTime(ExitTime);
    else
        line.add(u"       -");
    line.end();
}

template void BasicLogLine<QStringView>::FillLine(ShortDates&, QString&) const;
template void BasicLogLine<QLatin1StringView>::FillLine(ShortDates&, std::string&) const;
