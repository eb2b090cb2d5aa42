/*
 * Judges whether one station record is whole enough to enter the names table. The texts are
 * searched for control characters, the rest is split at its commas and counted, and each field is
 * then tested by the rule at the same position in a fixed table. The first fault found is returned
 * in words and ends the check; no state is kept between calls.
 */
#include "stations/NamesMergeRecordCheck.h"

#include "core/EmployeeTable.h"
#include "platform/TextRoutines.h"

#include <QList>

#include <cmath>

namespace {

// Sizes the rule table and the field count check. A rule left out of the list would still compile,
// as a null name with Kind::Number, so the number and the list must change together.
constexpr int RestFields = 15; // fields 4 to 18

enum class Kind { Number, Short, Text, Date, Attendance, Any };

struct FieldRule {
    const char* name;
    Kind kind;
};

// Fields 4 to 18 in file order.
constexpr FieldRule rules[RestFields] = {
    {"the wrist minimum", Kind::Number},
    {"the wrist maximum", Kind::Number},
    {"the foot minimum", Kind::Number},
    {"the foot maximum", Kind::Number},
    {"the wrist enable flag", Kind::Short},
    {"the foot enable flag", Kind::Short},
    {"the status", Kind::Text},
    {"the status start date", Kind::Date},
    {"the status stop date", Kind::Date},
    {"the certification type", Kind::Any},
    {"the certification expiration date", Kind::Date},
    {"the attendance string", Kind::Attendance},
    {"the certification warning", Kind::Short},
    {"the password", Kind::Any},
    // A flag that is no number counts as unchanged and travels as it was read.
    {"the update flag", Kind::Any},
};

bool HasControlCharacter(QStringView text)
{
    // A tab (0x09) is refused and a blank (0x20) passes; 0x7F lies above that range and is tested
    // by itself.
    for (const QChar c : text)
        if (c.unicode() < u' ' || c.unicode() == 0x7F)
            return true;
    return false;
}

std::optional<QString> FieldFault(const FieldRule& rule, QStringView text, const QDate& today)
{
    // Named only when at fault: a sound record, the common one, costs no text.
    const QLatin1StringView name(rule.name);
    switch (rule.kind) {
    case Kind::Number:
        if (!ReadWholeNumber(text))
            return name + QStringLiteral(" is not a number");
        return std::nullopt;
    case Kind::Short: {
        const std::optional<double> value = ReadWholeNumber(text);
        // 12 passes, 12.5 fails the comparison with its floor, and 40000 fails the 16-bit range.
        if (!value || *value != std::floor(*value) || *value < -32768 || *value > 32767)
            return name + QStringLiteral(" is not a whole number");
        return std::nullopt;
    }
    case Kind::Text:
        if (TrimBlanks(text).isEmpty())
            return name + QStringLiteral(" is empty");
        return std::nullopt;
    case Kind::Date: {
        const QStringView trimmed = TrimBlanks(text);
        if (trimmed.isEmpty())
            return std::nullopt;
        const std::optional<QDate> date = ReadMdyDate(trimmed, today);
        if (!date || !date->isValid())
            return name + QStringLiteral(" is not a date");
        return std::nullopt;
    }
    case Kind::Attendance:
        // Measured without the blanks at either end; blanks inside the string count.
        if (TrimBlanks(text).size() != EmployeeTable::AttendanceLength)
            return name + QStringLiteral(" does not have ") + QString::number(EmployeeTable::AttendanceLength)
                   + QStringLiteral(" characters");
        return std::nullopt;
    case Kind::Any: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> NamesMergeRecordFault(QStringView lastName, QStringView firstName, QStringView id,
                                             QStringView rest, const QDate& today)
{
    for (const QStringView text : {lastName, firstName, id, rest})
        if (HasControlCharacter(text))
            return QStringLiteral("the record holds a control character");
    // Empty parts are kept, so two commas in a row give an empty field and the later fields stay
    // in line with their rules.
    const QList<QStringView> fields = rest.split(u',');
    // The three fields before the rest are added for the message: 13 commas give 14 fields here,
    // told as 17 instead of 18. Past this check every rule has its field.
    if (fields.size() != RestFields)
        return QStringLiteral("the record has ") + QString::number(fields.size() + 3)
               + QStringLiteral(" fields instead of 18");
    for (int field = 0; field < RestFields; ++field)
        if (std::optional<QString> fault = FieldFault(rules[field], fields[field], today))
            return fault;
    return std::nullopt;
}
