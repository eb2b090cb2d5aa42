/*
 * Asks for the dates, the month and the work groups of a report and leaves the answers in the
 * program's report selection. A typed date is first split into numbers, or read by the locale when
 * it holds letters; then day and month trade places if the locale's own sample reads back swapped,
 * and last the century is settled. That order matters, since each step works on the date the one
 * before it gave. A cancelled prompt overwrites the earlier value too, so no answer of a previous
 * report lingers.
 */
#include "reports/ReportPrompts.h"

#include "core/Program.h"
#include "platform/Clock.h"
#include "platform/SystemInfo.h"
#include "platform/TextRoutines.h"
#include "platform/UserInterface.h"
#include "reports/ReportFormat.h"

#include <limits>

namespace {

// The values 0, 1 and 2 are also the indexes DatePartOrder computes and casts, so the order here
// must stay in step with it.
enum class DatePart { Day, Month, Year };

// The order of day, month and year in the locale's short date form; text in quotes is no field.
std::array<DatePart, 3> DatePartOrder(const QLocale& locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    std::array<DatePart, 3> order{};
    int found = 0;
    bool seen[3] = {false, false, false};
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        const int part = c == u'd' ? 0 : c == u'M' ? 1 : c == u'y' ? 2 : -1;
        // Repeated letters of a field count once: "dd.MM.yyyy" gives day, month, year. This also
        // keeps found from passing 3, the size of the array.
        if (part < 0 || seen[part])
            continue;
        seen[part] = true;
        order[size_t(found++)] = DatePart(part);
    }
    // A form without all three fields reads month, day, year.
    return found == 3 ? order : std::array<DatePart, 3>{DatePart::Month, DatePart::Day, DatePart::Year};
}

QDate ReadWithLocaleForms(const QLocale& locale, const QString& text)
{
    // The first form that gives a valid date wins, the short one before the long one.
    for (const QLocale::FormatType form : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const QDate date = locale.toDate(text, form);
        if (date.isValid())
            return date;
    }
    return QDate();
}

struct DatePrompt {
    const char* text;
    QDate ReportSelection::*target;
};

void AskDate(Program& program, const DatePrompt& prompt)
{
    QDate& target = program.reportSelection.*prompt.target;
    // Cleared before the box opens, so the early returns for a cancel, an empty answer or an
    // illegal date need no cleanup.
    target = QDate();
    const QLocale locale = program.platform.system.locale();
    const QDate today = program.platform.clock.today();
    const std::optional<QString> answer =
        program.platform.ui.inputBox(QString::fromLatin1(prompt.text), QStringLiteral("Date"), ShortDate(locale, today));
    if (!answer || answer->isEmpty())
        return;
    const QDate date = ReadPromptDate(locale, *answer, today);
    if (!date.isValid()) {
        program.platform.ui.messageBox(QStringLiteral("Illegal date"), MessageButtons::Ok);
        return;
    }
    target = date;
}

} // namespace

QDate ReadLocaleDate(const QLocale& locale, QStringView text, const QDate& today)
{
    const QString typed = TrimBlanks(text).toString();
    if (typed.isEmpty())
        return QDate();
    std::vector<QStringView> numbers;
    bool letters = false;
    qsizetype start = -1;
    // Runs one step past the end, so that a number standing last in the text is closed and stored
    // as well.
    for (qsizetype i = 0; i <= typed.size(); ++i) {
        // isDigit also accepts digits of other scripts; the limit of 128 leaves only 0 to 9 for
        // toInt.
        const bool digit = i < typed.size() && typed[i].isDigit() && typed[i].unicode() < 128;
        if (i < typed.size() && typed[i].isLetter())
            letters = true;
        if (digit && start < 0)
            start = i;
        if (!digit && start >= 0) {
            // The views point into typed, which must stay alive and unchanged while numbers is
            // used.
            numbers.push_back(QStringView(typed).mid(start, i - start));
            start = -1;
        }
    }
    if (letters)
        return ReadWithLocaleForms(locale, typed);

    int year = today.year();
    int month = 0;
    int day = 0;
    bool yearGiven = false;
    const auto take = [&](DatePart part, QStringView digits) {
        const int value = digits.toInt();
        switch (part) {
        // A day or month of three or more digits becomes 0, which no calendar date has, so the
        // result is no date.
        case DatePart::Day: day = digits.size() <= 2 ? value : 0; break;
        case DatePart::Month: month = digits.size() <= 2 ? value : 0; break;
        case DatePart::Year:
            yearGiven = true;
            // "5" gives 1905 and "99" gives 1999; a year of three digits, or of more than four,
            // becomes 0 and is refused below.
            year = digits.size() <= 2 ? 1900 + value : digits.size() == 4 ? value : 0;
            break;
        }
    };
    // "1999-10-12" is read as year, month, day whatever the locale. A first number of three digits
    // comes here too and ends as no date.
    if (numbers.size() == 3 && numbers[0].size() >= 3) {
        take(DatePart::Year, numbers[0]);
        take(DatePart::Month, numbers[1]);
        take(DatePart::Day, numbers[2]);
    } else if (numbers.size() == 3 || numbers.size() == 2) {
        // With two numbers the year is passed over without using one up: in a day-month-year
        // locale "12.10" is 12 October of today's year.
        size_t next = 0;
        for (const DatePart part : DatePartOrder(locale))
            if (part != DatePart::Year || numbers.size() == 3)
                take(part, numbers[next++]);
    } else {
        return QDate();
    }
    if (yearGiven && year == 0)
        return QDate();
    return QDate(year, month, day);
}

QDate ApplyLocaleProbe(const QDate& typed, const QDate& probeReadBack)
{
    // A day of 13 or more cannot be a month, so it stays. An unreadable probe has month 0 and
    // changes nothing. With a probe of month 12, 5 March becomes 3 May.
    if (!typed.isValid() || probeReadBack.month() != 12 || typed.day() >= 13)
        return typed;
    return QDate(typed.year(), typed.day(), typed.month());
}

QDate ReadPromptDate(const QLocale& locale, const QString& answer, const QDate& today)
{
    const QDate typed = ReadLocaleDate(locale, answer, today);
    if (!typed.isValid())
        return QDate();
    // The sample is written and read back by the same locale; 10 and 12 are both possible months,
    // so a swap shows as month 12 instead of an invalid date.
    const QDate probe = ReadLocaleDate(locale, locale.toString(QDate(1999, 10, 12), QLocale::ShortFormat), today);
    // The answer goes along as typed, because the date alone no longer shows how many digits its
    // year had.
    return FixCentury(ApplyLocaleProbe(typed, probe), answer, today);
}

void GetReportDate(Program& program)
{
    AskDate(program, {"Please enter the date of the day to generate a report for ", &ReportSelection::ReportDate});
}

void GetReportStartDate(Program& program)
{
    AskDate(program, {"Please enter the starting date to generate a report for ", &ReportSelection::ReportStartDate});
}

void GetReportStopDate(Program& program)
{
    AskDate(program, {"Please enter the stopping date to generate a report for ", &ReportSelection::ReportStopDate});
}

void GetReportMonth(Program& program)
{
    const std::optional<QString> answer = program.platform.ui.inputBox(
        QStringLiteral("Please enter the month number (1-12) for the report."), QStringLiteral("Month of report"),
        u' ' + QString::number(program.platform.clock.today().month()));
    // A cancel gives 0. The clamp below comes before the narrowing, so 40000 is stored as 32767
    // and does not wrap round to another number.
    const double month = answer ? RoundHalfEven(ReadLeadingNumber(*answer)) : 0;
    // Beyond the range of a month number the generator refuses it with its own message.
    program.reportSelection.ReportMonth = qint16(
        std::clamp(month, double(std::numeric_limits<qint16>::min()), double(std::numeric_limits<qint16>::max())));
}

void GetReportWorkGroup(Program& program)
{
    const std::optional<QString> answer = program.platform.ui.inputBox(
        QStringLiteral("Please enter a work group designator of the employees to include in the report, or "
                       "leave blank to include all employees."),
        QStringLiteral("Work group designator"), QStringLiteral(" "));
    program.reportSelection.ReportWorkGroup = answer.value_or(QString());
}
