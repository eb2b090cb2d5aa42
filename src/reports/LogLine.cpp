#include "reports/LogLine.h"

#include "reports/LogFields.h"
#include "reports/ReportFormat.h"

#include <QTime>

using namespace Qt::StringLiterals;

namespace {

constexpr int SecondsPerDay = 86400;

// "h:mm" or "h:mm:ss", 24 hours, one or two digits a part.
std::optional<int> ReadTimeOfDay(QStringView text)
{
    int parts[3] = {0, 0, 0};
    int count = 0;
    for (QStringView part : text.split(u':')) {
        if (count == 3 || part.isEmpty() || part.size() > 2)
            return std::nullopt;
        for (const QChar c : part)
            if (c < u'0' || c > u'9')
                return std::nullopt;
        parts[count++] = part.toInt();
    }
    if (count < 2 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59)
        return std::nullopt;
    return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

void FillTo(QString& line, qsizetype column)
{
    if (line.size() < column)
        line += QString(column - line.size(), u' ');
}

} // namespace

qint64 LogDateTimeOf(const QDate& date, int secondsOfDay)
{
    return ZeroDate().daysTo(DateOrZero(date)) * SecondsPerDay + secondsOfDay;
}

LogLineParse ParseLine(const QString& line, LogDateReader& dates, LogLine& record)
{
    record = LogLine{};
    record.Line = line;
    QStringView rest = record.Line;
    if (!ParseField(rest, record.LName, u',') || record.LName.isEmpty() || record.LName == u"*")
        return LogLineParse::NotARecord;
    if (!ParseField(rest, record.FName, u','))
        return LogLineParse::NotARecord;

    const qsizetype dash = rest.indexOf(u'-');
    const qsizetype comma = rest.indexOf(u',');
    if (dash >= 0 && comma >= 0 && dash < comma)
        ParseField(rest, record.Workgroup, u'-');

    for (QStringView* field : {&record.ID, &record.LogDateS, &record.LogTimeS, &record.WStat, &record.LStat,
                               &record.RStat, &record.WRes, &record.LRes})
        if (!ParseField(rest, *field, u','))
            return LogLineParse::NotARecord;
    if (ParseField(rest, record.RRes, u',')) {
        if (ParseField(rest, record.Station, u',')) {
            if (!ParseField(rest, record.GmtTimeDiff, u','))
                record.GmtTimeDiff = rest.trimmed();
        } else {
            record.Station = rest.trimmed();
        }
    } else {
        record.RRes = rest.trimmed();
    }

    record.bComFail = record.WStat.contains(u"com", Qt::CaseInsensitive);
    record.bExit = record.WStat.contains(u"out", Qt::CaseInsensitive);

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

QString LogLine::FillLine(ShortDates& shortDates) const
{
    QString line;
    line.reserve(160);
    // Each item and its ", ", then blanks up to the column the next item starts at.
    const auto item = [&line](QStringView text, qsizetype nextColumn) {
        line += text;
        line += u", ";
        FillTo(line, nextColumn);
    };
    line += LName;
    line += u", ";
    item(FName, 26);
    line += Workgroup;
    line += u'-';
    item(ID, 48);
    item(shortDates(LogDate), 60);
    item(TimeOfDay(LogTime), 70);
    if (bComFail) {
        line += u"Com,   *,   *,      *,      *,      *, ";
    } else if (bExit) {
        line += u"Out,   *,   *,      *,      *,      *, ";
    } else {
        const std::pair<QStringView, qsizetype> statuses[] = {{WStat, 75}, {LStat, 80}, {RStat, 85}};
        for (const auto& [status, nextColumn] : statuses)
            item(status.toString().leftJustified(3, u' '), nextColumn);
        const std::pair<QStringView, qsizetype> readings[] = {{WRes, 93}, {LRes, 101}, {RRes, 109}};
        for (const auto& [reading, nextColumn] : readings)
            item(reading.toString().rightJustified(6, u' '), nextColumn);
    }
    FillTo(line, 109);
    for (const QStringView optional : {Station, GmtTimeDiff}) {
        if (optional.isEmpty())
            line += u"    , ";
        else
            item(optional, 0);
    }
    if (ExitDate.isValid())
        item(shortDates(ExitDate).rightJustified(10, u' '), 0);
    else
        line += u"         -, ";
    line += ExitTime != 0 ? TimeOfDay(ExitTime) : QStringLiteral("       -");
    return line;
}
