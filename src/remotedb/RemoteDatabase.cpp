/*
 * Holds the steps that the names import, lookup and scrub share: opening the database, checking
 * its columns, turning the current row into a typed employee and appending that employee to the
 * table. The expected order is open, query, column check, advance to a row, then read. Values are
 * converted strictly, so one missing or unreadable value rejects the row as a whole and callers
 * never see a half-filled employee. Error texts are masked here before they are shown.
 */
#include "remotedb/RemoteDatabase.h"

#include "platform/Clock.h"
#include "platform/SystemInfo.h"
#include "core/Program.h"
#include "settings/NamesFileFormat.h"
#include "platform/TextRoutines.h"
#include "settings/TimedMessage.h"

namespace {

// A strap column: any number other than 0, or a true boolean, means required.
std::optional<qint16> StrapValue(const QString& text)
{
    // Required is expressed as -1 and not required as 0: "2" and "TRUE" both give -1. Text that is
    // neither a boolean word nor a number gives no value, and the caller then rejects the row.
    const QString value = text.trimmed();
    if (value.compare(u"true", Qt::CaseInsensitive) == 0)
        return -1;
    if (value.compare(u"false", Qt::CaseInsensitive) == 0)
        return 0;
    const std::optional<double> number = ReadWholeNumber(value);
    if (!number)
        return std::nullopt;
    return *number != 0 ? -1 : 0;
}

// A date column: a date type arrives in ISO form; a text column holds what the
// site stored, month first or in the computer's short date form.
std::optional<QDate> DateValue(const Program& program, const QString& text)
{
    const QString value = text.trimmed();
    // The first 10 characters of an ISO timestamp are its date, so a time of day behind it is
    // ignored.
    const QDate iso = QDate::fromString(value.left(10), Qt::ISODate);
    if (iso.isValid())
        return iso;
    const QDate today = program.platform.clock.today();
    // Tried before the computer's own form, so 03/04/2031 means March 4 even on a computer that
    // writes the day first.
    if (const std::optional<QDate> mdy = ReadMdyDate(value, today); mdy && mdy->isValid())
        return mdy;
    const QLocale locale = program.platform.system.locale();
    const QDate local = locale.toDate(value, locale.dateFormat(QLocale::ShortFormat));
    // Qt by default puts a two-digit year in the 1900s, so the date is passed on together with the
    // original text and today's date to settle the century.
    if (local.isValid())
        return FixCentury(local, value, today);
    return std::nullopt;
}

} // namespace

std::unique_ptr<DatabaseConnection> OpenRemoteDatabase(Program& program, const QString& connect, DatabaseError* error)
{
    return program.platform.database.open(connect, error);
}

QString DatabaseErrorText(const DatabaseError& error)
{
    // A driver's message may repeat parts of the connect string, so the finished text is masked as
    // a whole.
    return MaskConnectString(FormatErrorText(error.number, error.source, error.description));
}

bool AdministratorSignedIn(const Program& program)
{
    return program.passwords.PasswordOK != 0;
}

// Needs only the result set, not a current row, so callers use it before the first advance. A
// field left empty in the settings counts as missing, and only the first one missing is named. The
// strap and expiration columns are optional and not checked here.
bool TestNamesColumns(Program& program, const DatabaseRows& rows)
{
    const Settings& s = program.settings;
    const struct {
        const QString& column;
        const char* field;
    } required[] = {
        {s.NamesDbLastNameField, "Last Name"}, {s.NamesDbFirstNameField, "First Name"}, {s.NamesDbIdField, "Id"},
        {s.NamesDbBadgeField, "Badge"},        {s.NamesDbGroupField, "Group"},
    };
    for (const auto& [column, field] : required) {
        if (column.isEmpty() || !rows.hasColumn(column)) {
            ShowTimedMessage(
                program.platform.ui,
                QStringLiteral("The remote data base opened but did not find the %1 field").arg(QLatin1StringView(field)),
                2);
            return false;
        }
    }
    return true;
}

// The result set must stand on a row and its columns must have passed TestNamesColumns. A null in
// any configured column gives nullopt; an empty text is accepted and left for the callers to
// judge.
std::optional<RemoteEmployee> ReadRemoteEmployee(Program& program, const DatabaseRows& rows)
{
    const Settings& s = program.settings;
    const auto text = [&](const QString& column) -> std::optional<QString> {
        if (rows.isNull(column))
            return std::nullopt;
        // Trimmed again after the conversion, so the value has no outer blanks whatever the
        // conversion leaves.
        return NamesFileSafeText(rows.text(column).trimmed()).trimmed();
    };
    RemoteEmployee remote;
    for (auto [column, value] : {std::pair{&s.NamesDbLastNameField, &remote.lastName},
                                 {&s.NamesDbFirstNameField, &remote.firstName},
                                 {&s.NamesDbGroupField, &remote.group},
                                 {&s.NamesDbIdField, &remote.id},
                                 {&s.NamesDbBadgeField, &remote.badge}}) {
        std::optional<QString> read = text(*column);
        if (!read)
            return std::nullopt;
        *value = *read;
    }
    // The defaults stand when no strap column is configured, and any nonzero default is brought to
    // the same -1 that a column would give.
    remote.wristRequired = s.DefaultWristRequired != 0 ? -1 : 0;
    remote.footRequired = s.DefaultFootRequired != 0 ? -1 : 0;
    for (auto [column, value] : {std::pair{&s.NamesDbWristUsedField, &remote.wristRequired},
                                 {&s.NamesDbFootUsedField, &remote.footRequired}}) {
        if (column->isEmpty())
            continue;
        const std::optional<qint16> strap = rows.isNull(*column) ? std::nullopt : StrapValue(rows.text(*column));
        if (!strap)
            return std::nullopt;
        *value = *strap;
    }
    // Without an expiration column the certification runs for 30 days from today.
    remote.certificationExpiration = program.platform.clock.today().addDays(30);
    if (!s.NamesDbCertExpireField.isEmpty()) {
        const std::optional<QDate> date = rows.isNull(s.NamesDbCertExpireField)
                                              ? std::nullopt
                                              : DateValue(program, rows.text(s.NamesDbCertExpireField));
        if (!date)
            return std::nullopt;
        remote.certificationExpiration = *date;
    }
    return remote;
}

QString RemoteEmployeeId(const Program& program, const RemoteEmployee& remote, bool defaultGroup)
{
    // With ID 12, no remote group and default group A, the result is "A-12" when the default is
    // allowed and "-12" when it is not. New employees are given the default; updates of existing
    // rows are not.
    const QString group = remote.group.isEmpty() && defaultGroup ? program.settings.DefaultWorkGroup : remote.group;
    return group + u'-' + remote.id;
}

qint32 AppendRemoteEmployee(Program& program, const RemoteEmployee& remote)
{
    EmployeeRecord record;
    record.EmployeeFirstName = remote.firstName;
    record.EmployeeLastName = remote.lastName;
    record.EmployeeId = RemoteEmployeeId(program, remote, true);
    record.EmployeeBadge = remote.badge;
    // Called before the strap and expiration fields are assigned, so the remote values stand over
    // anything the initialization puts there.
    InitNewEmployee(record, program.settings, program.platform.clock.today());
    record.WristRequired = remote.wristRequired;
    record.FootRequired = remote.footRequired;
    record.CertificationExpiration = remote.certificationExpiration;
    // Callers take a negative row number as a full table.
    return program.employees.appendRow(std::move(record));
}

QString GeneralDateText(const Program& program, const QDate& date)
{
    return program.platform.system.locale().toString(date, QLocale::ShortFormat);
}

QString EmployeeTableFullText()
{
    return QStringLiteral("The employee table is full, so no more employees can be added.");
}
