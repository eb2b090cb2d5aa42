/*
 * Checks the employees in the names file against the remote table and drops those the remote table
 * does not confirm. It runs in two passes: the first queries each ID, refreshes confirmed rows and
 * collects verdicts by ID number; the second, after a save and reload, splits the table into kept
 * and removed rows. Between them stands the rule that at least half of the employees must have
 * been found. The removal report is written before the table shrinks, so nobody disappears without
 * being listed.
 */
#include "remotedb/NamesScrub.h"

#include "platform/BusyPointer.h"
#include "platform/Clock.h"
#include "core/Program.h"
#include "remotedb/RemoteDatabase.h"
#include "reports/ReportFile.h"
#include "settings/NamesFile.h"
#include "platform/TextRoutines.h"
#include "settings/TimedMessage.h"

#include <QSet>

namespace {

const QString noticeLine =
    QStringLiteral("Could not find or read the remote data base file.  Please check the Setup Remote data base window");
const QString tooFewLine = QStringLiteral("Did not remove any names from the Tolvane data base because less than 50% "
                                          "of them were found in the remote data base");

void Tell(Program& program, const QString& text, int seconds)
{
    ShowTimedMessage(program.platform.ui, text, seconds);
}

void TellErrorText(Program& program, const QString& errorText)
{
    if (errorText.size() > 3)
        Tell(program, errorText, 10);
}

// Both files, each of the given lines; false (and told) when one cannot be written.
bool WriteRemovedFiles(Program& program, const QStringList& txtLines, const QStringList& csvLines)
{
    const Settings& s = program.settings;
    ReportFile txt(s.RemovedTxtPath);
    ReportFile csv(s.RemovedCsvPath);
    for (const QString& line : txtLines)
        txt.writeLine(line);
    for (const QString& line : csvLines)
        csv.writeLine(line);
    // The second file is committed only after the first has been, so a failure is reported for the
    // file that caused it.
    const bool txtWritten = txt.commit();
    const bool csvWritten = txtWritten && csv.commit();
    if (csvWritten)
        return true;
    TellErrorText(program, txtWritten ? csv.errorText() : txt.errorText());
    Tell(program, QStringLiteral("Could not open or write to ") + s.RemovedTxtPath, 2);
    return false;
}

bool WriteNotice(Program& program, const QString& line)
{
    return WriteRemovedFiles(program, {line}, {line});
}

// What the remote table says of each employee, by ID number, so that the
// verdict holds for the row of that employee whatever reload moves it.
struct Findings {
    QSet<QString> retained;
    QSet<QString> notRetained;
    // Counts confirmed rows, not distinct IDs, because it is compared with the number of rows
    // checked.
    qint32 found = 0;

    // An ID the scrub never looked at (a row another computer added meanwhile) stays.
    bool removes(const EmployeeRecord& e) const
    {
        // Being retained outweighs not being retained. If two rows share ID 12 and only one
        // matches the remote name or badge, 12 is in both sets and both rows stay.
        const QString id = GetIdNumber(e.EmployeeId);
        return notRetained.contains(id) && !retained.contains(id);
    }
};

// A retained row takes the remote values that are set.
void Refresh(const Settings& s, EmployeeRecord& e, const RemoteEmployee& remote)
{
    if (!remote.lastName.isEmpty())
        e.EmployeeLastName = remote.lastName;
    if (!remote.firstName.isEmpty())
        e.EmployeeFirstName = remote.firstName;
    e.EmployeeFullName = e.EmployeeLastName + QStringLiteral(", ") + e.EmployeeFirstName;
    if (!remote.badge.isEmpty())
        e.EmployeeBadge = remote.badge;
    // Without a remote group the ID is left alone, which keeps the employee's present group.
    if (!remote.group.isEmpty())
        e.EmployeeId = remote.group + u'-' + remote.id;
    // When no such column is configured, the remote record carries the program's default instead.
    // Copying that would overwrite the employee's own setting, so these three fields are taken
    // only when their column is named.
    if (!s.NamesDbWristUsedField.isEmpty())
        e.WristRequired = remote.wristRequired;
    if (!s.NamesDbFootUsedField.isEmpty())
        e.FootRequired = remote.footRequired;
    if (!s.NamesDbCertExpireField.isEmpty())
        e.CertificationExpiration = remote.certificationExpiration;
}

QString TxtLine(const EmployeeRecord& e)
{
    // The name is padded to 30 characters, then name and group to 35, so the ID normally starts at
    // the 36th. "Ray, Ann" gets 22 blanks. Padding does not cut, so a longer name pushes the rest
    // to the right.
    const QString name = (e.EmployeeLastName + QStringLiteral(", ") + e.EmployeeFirstName).leftJustified(30);
    return (name + GetWorkGroup(e.EmployeeId) + u' ').leftJustified(35) + GetIdNumber(e.EmployeeId) + u' ';
}

QString CsvLine(const EmployeeRecord& e)
{
    const QString separator = QStringLiteral(", ");
    return e.EmployeeLastName + separator + e.EmployeeFirstName + separator + GetWorkGroup(e.EmployeeId) + separator
           + GetIdNumber(e.EmployeeId);
}

void SaveAndReload(Program& program)
{
    if (WriteNamesFile(program))
        LoadNamesFile(program);
}

// Looks every employee up by ID number; nullopt after a failure, told here.
std::optional<Findings> CompareWithRemoteTable(Program& program)
{
    const Settings& s = program.settings;
    EmployeeTable& table = program.employees;
    const QString openFailure = QStringLiteral(
        "Could not open the remote base.  Please check the connect string in the Setup Remote data base window.");
    DatabaseError error;
    std::unique_ptr<DatabaseConnection> connection = OpenRemoteDatabase(program, s.NamesDbConnect, &error);
    // Declared after the connection and therefore destroyed before it. It stays null when either
    // the opening or the preparing fails, so one test below covers both, with the error taken from
    // the step that failed.
    std::unique_ptr<PreparedStatement> query;
    if (connection) {
        query = connection->prepare(s.NamesDbSqlRead.trimmed() + QStringLiteral(" WHERE ") + s.NamesDbIdField
                                    + QStringLiteral(" = ?"));
        if (!query)
            error = connection->lastError();
    }
    if (!query) {
        TellErrorText(program, DatabaseErrorText(error));
        Tell(program, openFailure, 2);
        return std::nullopt;
    }
    const auto queryFailure = [&](const DatabaseError& failure) {
        TellErrorText(program, DatabaseErrorText(failure));
        Tell(program, QStringLiteral("Problem with remote data base sql query."), 2);
        return std::nullopt;
    };

    Findings findings;
    for (qint32 row = 0; row < table.EmployeeCount; ++row) {
        const EmployeeRecord& e = table[row];
        const QString id = GetIdNumber(e.EmployeeId);
        std::unique_ptr<DatabaseRows> rows = query->read({id});
        if (!rows)
            return queryFailure(query->lastError());
        // The same prepared statement serves every employee, so its columns need checking only
        // once.
        if (row == 0 && !TestNamesColumns(program, *rows))
            return std::nullopt;
        bool retained = false;
        if (rows->next()) {
            const std::optional<RemoteEmployee> remote = ReadRemoteEmployee(program, *rows);
            if (!remote)
                return queryFailure({1, QStringLiteral("ODBC"), QStringLiteral("A column read holds no value.")});
            // The ID alone is not enough: the last name or the badge must agree too. An employee
            // whose last name changed but whose badge is the same is confirmed, and then takes the
            // new name.
            retained = remote->id == id && (remote->lastName == e.EmployeeLastName || remote->badge == e.EmployeeBadge);
            if (retained) {
                ++findings.found;
                Refresh(s, table.changeRow(row), *remote);
                // The ID number is read from the row again because Refresh may have rewritten the
                // ID, and the second pass looks employees up by what the table then holds.
                findings.retained.insert(GetIdNumber(e.EmployeeId));
            }
        }
        // Reached both when the remote table has no such ID and when its row belongs to somebody
        // else by name and badge.
        if (!retained)
            findings.notRetained.insert(id);
    }
    return findings;
}

} // namespace

void ScrubEmployeesWithRemoteDatabase(Program& program)
{
    const Settings& s = program.settings;
    // Written before anything else, so that the early returns below leave the notice in both files
    // and not the list of an earlier run. If the files cannot be written, the scrub does not
    // start.
    if (!WriteNotice(program, noticeLine))
        return;
    if (s.NamesDbConnect.size() < 3 || s.NamesDbSqlRead.trimmed().size() < 10 || program.employees.EmployeeCount < 1)
        return;
    // The comparison starts from the employees as saved, and the number checked is counted after
    // this load.
    LoadNamesFile(program);
    BusyPointer busy(program.platform.ui);
    const qint32 checked = program.employees.EmployeeCount;
    const std::optional<Findings> findings = CompareWithRemoteTable(program);
    if (!findings)
        return;
    // The refresh is kept whether or not anybody is removed.
    SaveAndReload(program);
    // Of 5 employees, 2 found stops the removal, since 2.5 is more than 2, and 3 lets it go on.
    // Exactly half, such as 2 of 4, is enough.
    if (double(checked) / 2 > double(findings->found)) {
        Tell(program, tooFewLine, 2);
        WriteNotice(program, tooFewLine);
        return;
    }

    EmployeeTable& table = program.employees;
    QStringList txtLines{s.CompanyName
                             + QStringLiteral(" Employees that have been removed from the Tolvane data base as of ")
                             + FormatLogDate(program.platform.clock.today()),
                         QStringLiteral("LastName, FirstName            Grp  ID")};
    QStringList csvLines;
    std::vector<EmployeeRecord> kept;
    kept.reserve(size_t(table.EmployeeCount));
    for (qint32 row = 0; row < table.EmployeeCount; ++row) {
        const EmployeeRecord& e = table[row];
        if (findings->removes(e)) {
            txtLines.append(TxtLine(e));
            csvLines.append(CsvLine(e));
        } else {
            kept.push_back(e);
        }
    }
    // This must succeed before the table is changed: when the report cannot be written, all
    // employees stay.
    if (!WriteRemovedFiles(program, txtLines, csvLines))
        return;
    // Nobody was removed, so no second save is needed. The text file then holds just its two
    // heading lines and the other file no lines.
    if (kept.size() == size_t(table.EmployeeCount))
        return;
    // One compaction and one write for all the employees removed.
    const qint32 current = table.CurrentEmployee;
    table.replaceRows(kept);
    // Keeps the current row inside the smaller table: row 9 with 6 employees left becomes 5. The
    // inner maximum makes the upper bound 0 for an empty table, because clamp requires a range
    // that is not reversed.
    table.CurrentEmployee = std::clamp(current, qint32(0), std::max(table.EmployeeCount - 1, qint32(0)));
    SaveAndReload(program);
}
