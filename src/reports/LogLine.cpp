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

QString TimeText(int secondsOfDay)
{
    return TimeOfDay(QTime(0, 0).addSecs(secondsOfDay));
}

} // namespace

qint64 LogDateTimeOf(const QDate& date, int secondsOfDay)
{
    return ZeroDate().daysTo(DateOrZero(date)) * SecondsPerDay + secondsOfDay;
}

LogLineParse ParseLine(QStringView line, LogDateReader& dates, LogLine& record)
{
    record = LogLine {};
    QStringView rest = line;
    QStringView field;
    if (!ParseField(rest, field, u',') || field.isEmpty() || field == u"*")
        return LogLineParse::NotARecord;
    record.LName = field.toString();
    if (!ParseField(rest, field, u','))
        return LogLineParse::NotARecord;
    record.FName = field.toString();

    const qsizetype dash = rest.indexOf(u'-');
    const qsizetype comma = rest.indexOf(u',');
    if (dash >= 0 && comma >= 0 && dash < comma && ParseField(rest, field, u'-'))
        record.Workgroup = field.toString();

    QString* const fields[] = {&record.ID,    &record.LogDateS, &record.LogTimeS, &record.WStat,
                               &record.LStat, &record.RStat,    &record.WRes,     &record.LRes};
    for (QString* target : fields) {
        if (!ParseField(rest, field, u','))
            return LogLineParse::NotARecord;
        *target = field.toString();
    }
    if (ParseField(rest, field, u',')) {
        record.RRes = field.toString();
        if (ParseField(rest, field, u',')) {
            record.Station = field.toString();
            record.GmtTimeDiff = (ParseField(rest, field, u',') ? field : rest.trimmed()).toString();
        } else {
            record.Station = rest.trimmed().toString();
        }
    } else {
        record.RRes = rest.trimmed().toString();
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

    for (QString* status : {&record.WStat, &record.LStat, &record.RStat})
        *status = status->leftJustified(3, u' ');
    for (QString* reading : {&record.WRes, &record.LRes, &record.RRes})
        *reading = reading->rightJustified(6, u' ');

    if (record.bExit) {
        record.ExitDate = record.LogDate;
        record.ExitTime = record.LogTime;
    }
    return LogLineParse::Accepted;
}

QString LogLine::FillLine(const QLocale& locale) const
{
    QString line;
    line.reserve(160);
    line += LName + u", "_s + FName + u", "_s;
    FillTo(line, 26);
    line += Workgroup + u'-' + ID + u", "_s;
    FillTo(line, 48);
    line += ShortDate(locale, LogDate) + u", "_s;
    FillTo(line, 60);
    line += TimeText(LogTime) + u", "_s;
    FillTo(line, 70);
    if (bComFail) {
        line += u"Com,   *,   *,      *,      *,      *, ";
    } else if (bExit) {
        line += u"Out,   *,   *,      *,      *,      *, ";
    } else {
        const std::pair<const QString*, qsizetype> fields[]
            = {{&WStat, 75}, {&LStat, 80}, {&RStat, 85}, {&WRes, 93}, {&LRes, 101}, {&RRes, 109}};
        for (const auto& [field, column] : fields) {
            line += *field + u", "_s;
            FillTo(line, column);
        }
    }
    FillTo(line, 109);
    line += Station.isEmpty() ? QStringLiteral("    , ") : Station + u", "_s;
    line += GmtTimeDiff.isEmpty() ? QStringLiteral("    , ") : GmtTimeDiff + u", "_s;
    if (ExitDate.isValid())
        line += ShortDate(locale, ExitDate).rightJustified(10, u' ') + u", "_s;
    else
        line += u"         -, ";
    line += ExitTime != 0 ? TimeText(ExitTime) : QStringLiteral("       -");
    return line;
}
