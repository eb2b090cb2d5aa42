/*
 * Answers a badge lookup from the remote names table and carries the row found into the employee
 * table. The remote row is read completely and the connection closed before the table is searched,
 * so the later steps work on a plain copy. The usage setting then decides how the employee is
 * matched, and one without a match is appended. The result is a row of the employee table or one
 * of two negative codes, which callers must test before they use it as an index.
 */
#include "remotedb/NamesLookup.h"

#include "platform/BusyPointer.h"
#include "core/Program.h"
#include "remotedb/RemoteDatabase.h"
#include "settings/NamesFile.h"
#include "settings/TimedMessage.h"

namespace {

// Keeps a lookup that could not be made apart from one that was answered without an employee, so
// that a caller can treat the two differently.
constexpr qint32 NotUsable = -2;
constexpr qint32 NoEmployee = -1;

// Any usage outside 1 to 3 switches lookups off, even when the connect string and the statement
// are long enough.
bool LookupsConfigured(const Settings& s)
{
    return s.NamesDbConnect.size() >= 3 && s.NamesDbUsage >= 1 && s.NamesDbUsage <= 3
           && s.NamesDbSqlRead.trimmed().size() >= 10;
}

void Tell(Program& program, const QString& text)
{
    ShowTimedMessage(program.platform.ui, text, 2);
}

void SaveAndReload(Program& program)
{
    if (WriteNamesFile(program))
        LoadNamesFile(program);
}

// Usage 1: the first row of the remote id with the remote last or first name.
// nullopt when a row of another id holds the remote full name first.
std::optional<qint32> MatchByIdAndName(Program& program, const RemoteEmployee& remote)
{
    const EmployeeTable& table = program.employees;
    const QString fullName = remote.lastName + QStringLiteral(", ") + remote.firstName;
    // The order of the rows decides. For remote ID 12 and "Ray, Ann", a row with ID 7 and that
    // full name ends the search with nullopt, even when a later row holds ID 12; if the ID 12 row
    // comes first, it is returned.
    for (qint32 row = 0; row < table.EmployeeCount; ++row) {
        const EmployeeRecord& e = table[row];
        if (GetIdNumber(e.EmployeeId) == remote.id
            && (e.EmployeeLastName == remote.lastName || e.EmployeeFirstName == remote.firstName))
            return row;
        if (e.EmployeeFullName == fullName)
            return std::nullopt;
    }
    // No row matches and none holds the name under another ID, so the employee can be added.
    return -1;
}

qint32 UpdateByIdAndName(Program& program, const RemoteEmployee& remote, qint32 row)
{
    EmployeeRecord& e = program.employees.changeRow(row);
    e.EmployeeLastName = remote.lastName;
    e.EmployeeFirstName = remote.firstName;
    e.EmployeeFullName = e.EmployeeLastName + QStringLiteral(", ") + e.EmployeeFirstName;
    e.EmployeeBadge = remote.badge;
    // Only the group part changes: the ID number is taken from the row's present ID and put behind
    // the remote group.
    e.EmployeeId = remote.group + u'-' + GetIdNumber(e.EmployeeId);
    Tell(program, QStringLiteral("Hello ") + remote.firstName + u' ' + remote.lastName
                      + QStringLiteral(", Your new badge number has been updated.")
                      + QStringLiteral("  If this is not your name, then please see your supervisor."));
    return row;
}

// Usages 2 and 3: the row of the remote id takes every remote field.
qint32 UpdateById(Program& program, const RemoteEmployee& remote, qint32 row)
{
    EmployeeRecord& e = program.employees.changeRow(row);
    bool changed = false;
    // Assigns only a value that differs and remembers that something did, so a lookup that brings
    // nothing new does not rewrite the names file. The generic parameters let it serve both texts
    // and strap flags.
    const auto take = [&](auto& field, const auto& value) {
        if (field != value) {
            field = value;
            changed = true;
        }
    };
    take(e.EmployeeLastName, remote.lastName);
    take(e.EmployeeFirstName, remote.firstName);
    take(e.EmployeeBadge, remote.badge);
    take(e.EmployeeId, RemoteEmployeeId(program, remote, false));
    take(e.WristRequired, remote.wristRequired);
    take(e.FootRequired, remote.footRequired);
    e.CertificationExpiration = remote.certificationExpiration;
    if (changed) {
        // The full name is derived from the two names and must be rebuilt before the file is
        // written.
        e.EmployeeFullName = e.EmployeeLastName + QStringLiteral(", ") + e.EmployeeFirstName;
        SaveAndReload(program);
    }
    return row;
}

qint32 AddEmployee(Program& program, const RemoteEmployee& remote)
{
    // A negative row means the table took no more employees; nothing is saved then, and the caller
    // gets the code for no employee.
    const qint32 row = AppendRemoteEmployee(program, remote);
    if (row < 0) {
        Tell(program, EmployeeTableFullText());
        return NoEmployee;
    }
    if (program.settings.NamesDbUsage == 1)
        Tell(program, QStringLiteral("Welcome ") + remote.firstName + u' ' + remote.lastName
                          + QStringLiteral(".  You have been added to the Tolvane data base."));
    SaveAndReload(program);
    return row;
}

} // namespace

qint32 LookUpEmployeeInRemoteDatabase(Program& program, const QString& badge)
{
    const Settings& s = program.settings;
    if (!LookupsConfigured(s))
        return NotUsable;
    // The condition is put at the end of the configured statement, so that statement must be able
    // to take a WHERE clause there. "SELECT * FROM T" with badge field B becomes "SELECT * FROM T
    // WHERE B = ?", and the badge is passed as the parameter.
    const QString statement =
        s.NamesDbSqlRead.trimmed() + QStringLiteral(" WHERE ") + s.NamesDbBadgeField + QStringLiteral(" = ?");
    BusyPointer busy(program.platform.ui);
    DatabaseError error;
    std::unique_ptr<DatabaseConnection> connection = OpenRemoteDatabase(program, s.NamesDbConnect, &error);
    if (!connection) {
        Tell(program, QStringLiteral("Could not open the remote base.  If there is no remote data base then remove "
                                     "the connect string from the Setup Remote data base window. ")
                          + MaskConnectString(error.description));
        return NotUsable;
    }
    // The caller chooses the code: a refused statement means the database was not usable, while a
    // row with a missing value means no usable employee.
    const auto queryFailure = [&](const DatabaseError& failure, qint32 result) {
        Tell(program, QStringLiteral("Problem getting query or finding employee from the remote data base. ")
                          + MaskConnectString(failure.description));
        return result;
    };
    // Declared outside the block so that the values outlive the result set, which the end of the
    // block destroys before the connection is closed.
    std::optional<RemoteEmployee> remote;
    {
        std::unique_ptr<DatabaseRows> rows = connection->read(statement, {badge});
        if (!rows)
            return queryFailure(connection->lastError(), NotUsable);
        if (!TestNamesColumns(program, *rows))
            return NotUsable;
        if (!rows->next()) {
            rows.reset();
            connection.reset();
            Tell(program, QStringLiteral("Sorry, could not find your badge number in the remote data base."));
            return NoEmployee;
        }
        remote = ReadRemoteEmployee(program, *rows);
        if (!remote)
            return queryFailure({1, QStringLiteral("ODBC"), QStringLiteral("A column read holds no value.")},
                                NoEmployee);
    }
    connection.reset();
    // Both names are required before the table is searched, because full names are built from them
    // and an employee is never added without them.
    if (remote->firstName.isEmpty()) {
        Tell(program, QStringLiteral("No first name found "));
        return NoEmployee;
    }
    if (remote->lastName.isEmpty()) {
        Tell(program, QStringLiteral("No last name found"));
        return NoEmployee;
    }

    EmployeeTable& table = program.employees;
    // An empty table is filled from the names file first; otherwise an employee already saved
    // there would be taken for a new one.
    if (table.EmployeeCount < 1)
        LoadNamesFile(program);
    if (s.NamesDbUsage == 1) {
        const std::optional<qint32> row = MatchByIdAndName(program, *remote);
        // Three outcomes: nullopt for a name held by another ID, a row to update, or -1, which
        // falls through to adding the employee.
        if (!row) {
            Tell(program, QStringLiteral("The name ") + remote->lastName + QStringLiteral(", ") + remote->firstName
                              + QStringLiteral(" is already in use with a different ID#.  Please see your supervisor."));
            return NoEmployee;
        }
        if (*row >= 0)
            return UpdateByIdAndName(program, *remote, *row);
    } else {
        // The first row with the ID is updated whatever names it holds; only when no row has it
        // does control reach the append below.
        for (qint32 row = 0; row < table.EmployeeCount; ++row)
            if (GetIdNumber(table[row].EmployeeId) == remote->id)
                return UpdateById(program, *remote, row);
    }
    return AddEmployee(program, *remote);
}
