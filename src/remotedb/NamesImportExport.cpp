/*
 * Moves employees between the program's table and the remote names table in both directions. An
 * import opens the database, checks the columns and the first row, and only then empties the table
 * in memory and fills it row by row; the names file is written once at the end, or read back when
 * the rows cannot be used. An export builds a single parameterized insert from the field settings
 * and runs it for each employee, after the optional delete. Both report trouble through timed
 * messages, and the import's result tells whether the database was read.
 */
#include "remotedb/NamesImportExport.h"

#include "platform/BusyPointer.h"
#include "core/Program.h"
#include "remotedb/RemoteDatabase.h"
#include "settings/NamesFile.h"
#include "settings/TimedMessage.h"

namespace {

void Tell(Program& program, const QString& text, int seconds)
{
    ShowTimedMessage(program.platform.ui, text, seconds);
}

// The driver's detail first, when there is any to tell.
void TellErrorText(Program& program, const QString& errorText, int seconds)
{
    // Texts of three characters or fewer are taken as carrying no detail and are not shown.
    if (errorText.size() > 3)
        Tell(program, errorText, seconds);
}

// Pairs a field setting with the function that produces its value from an employee. The reference
// points at the setting itself, not at a copy, so the export can tell the two name columns by
// address and the settings must outlive the array.
struct ExportColumn {
    const QString& column;
    QString (*value)(const Program&, const EmployeeRecord&);
};

// An empty value goes out as one space, so the insert never passes an empty string for the columns
// that use this.
QString BlankIfEmpty(const QString& text)
{
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

} // namespace

bool ImportNamesFromRemoteDatabase(Program& program)
{
    const Settings& s = program.settings;
    Tell(program, QStringLiteral("Will import names.txt file from Remote Database."), 1);
    // The connect string needs at least 3 characters and the trimmed statement at least 10:
    // "SELECT * F" would just pass. Anything shorter ends the import before a connection is tried.
    if (s.NamesDbConnect.size() <= 2 || s.NamesDbSqlRead.trimmed().size() <= 9)
        return false;
    BusyPointer busy(program.platform.ui);
    DatabaseError error;
    std::unique_ptr<DatabaseConnection> connection = OpenRemoteDatabase(program, s.NamesDbConnect, &error);
    if (!connection) {
        Tell(program,
             QStringLiteral("Could not open the remote base.  If there is no remote data base then remove the "
                            "connect string from the Setup Remote data base window."),
             2);
        return false;
    }
    const QString queryFailure = QStringLiteral("Problem getting query or finding employee from the remote data base.");
    std::unique_ptr<DatabaseRows> rows = connection->read(s.NamesDbSqlRead.trimmed());
    if (!rows) {
        Tell(program, queryFailure, 2);
        return false;
    }
    // Every return up to and including the first-row test below happens before the employee table
    // is touched, so nothing has to be restored on those paths.
    if (!TestNamesColumns(program, *rows))
        return false;
    // A statement that yields no rows still counts as a database that was read: the result is
    // true, and the table and the file keep their employees.
    if (!rows->next()) {
        Tell(program, QStringLiteral("Could not find any names in the remote data base."), 2);
        return true;
    }

    EmployeeTable& table = program.employees;
    // From here the table in memory no longer agrees with the file. The failure and nothing-added
    // exits below therefore load the file again before they return.
    table.EmployeeCount = 0;
    qint32 added = 0;
    bool full = false;
    bool failed = false;
    do {
        const std::optional<RemoteEmployee> remote = ReadRemoteEmployee(program, *rows);
        if (!remote) {
            failed = true;
            break;
        }
        if (remote->firstName.isEmpty())
            Tell(program, QStringLiteral("No first name found "), 2);
        if (remote->lastName.isEmpty())
            Tell(program, QStringLiteral("No last name found"), 2);
        // In a do-while loop, continue goes to the condition, so a skipped row still advances the
        // result set. Once the table is full the remaining rows are still read, and a later row
        // that cannot be read fails the whole import.
        if (remote->firstName.isEmpty() || remote->lastName.isEmpty() || full)
            continue;
        if (AppendRemoteEmployee(program, *remote) < 0) {
            // The rest cannot be held; the table keeps the employees read so far.
            Tell(program, EmployeeTableFullText(), 2);
            // The flag keeps the message to a single showing and stops further appends, while the
            // loop runs on to the last row.
            full = true;
            continue;
        }
        ++added;
    } while (rows->next());
    // The result set is given up before the connection it was read from, and both before any work
    // on the names file.
    rows.reset();
    connection.reset();

    if (failed) {
        Tell(program, queryFailure, 2);
        // The rows taken so far never replace the file: the table is the file's again.
        LoadNamesFile(program);
        return false;
    }
    // Three remote rows without a last name, for example, end here with added at 0: the file stays
    // as it was, yet the result is true because the database answered.
    if (added == 0) {
        Tell(program, QStringLiteral("No legal names found so did not rewrite the names.txt file"), 2);
        LoadNamesFile(program);
        return true;
    }
    // Loading before a successful write would bring the old employees back over the imported ones.
    // The result does not depend on the write.
    if (WriteNamesFile(program))
        LoadNamesFile(program);
    return true;
}

void ExportNamesToRemoteDatabase(Program& program)
{
    Settings& s = program.settings;
    // The trimmed string is stored back into the program's settings, not into a copy. The export
    // then asks for 10 characters, where the import is content with 3, and gives up without a
    // message.
    s.NamesDbConnect = s.NamesDbConnect.trimmed();
    if (s.NamesDbConnect.size() < 10)
        return;
    const EmployeeTable& table = program.employees;
    // Tested in the order listed, and only the first that applies is told: with no employees and
    // no write statement, the user hears about the employees.
    const struct {
        bool missing;
        const char* text;
    } refusals[] = {
        {table.EmployeeCount < 1, "There are no names to write, please enter a user name in the setup user window"},
        {s.NamesDbLastNameField.isEmpty(), "There is no last name field defined in the Remote Data Base Window"},
        {s.NamesDbFirstNameField.isEmpty(), "There is no first name field defined in the Remote Data Base Window"},
        {s.NamesDbSqlWrite.isEmpty(), "There is no SQL write defined in the Remote Data Base Window"},
    };
    for (const auto& [missing, text] : refusals) {
        if (missing) {
            Tell(program, QString::fromLatin1(text), 5);
            return;
        }
    }

    // clang-format off
    const ExportColumn columns[] = {
        {s.NamesDbLastNameField, [](const Program&, const EmployeeRecord& e) { return BlankIfEmpty(e.EmployeeLastName); }},
        {s.NamesDbFirstNameField,
         [](const Program&, const EmployeeRecord& e) { return BlankIfEmpty(e.EmployeeFirstName); }},
        {s.NamesDbGroupField,
         [](const Program& p, const EmployeeRecord& e) {
             // An employee without a group is exported under the default work group, not under a
             // blank.
             const QString group = GetWorkGroup(e.EmployeeId);
             return group.isEmpty() ? p.settings.DefaultWorkGroup : group;
         }},
        {s.NamesDbIdField, [](const Program&, const EmployeeRecord& e) { return BlankIfEmpty(GetIdNumber(e.EmployeeId)); }},
        {s.NamesDbBadgeField, [](const Program&, const EmployeeRecord& e) { return BlankIfEmpty(e.EmployeeBadge); }},
        {s.NamesDbWristUsedField, [](const Program&, const EmployeeRecord& e) { return QString::number(e.WristRequired); }},
        {s.NamesDbFootUsedField, [](const Program&, const EmployeeRecord& e) { return QString::number(e.FootRequired); }},
        {s.NamesDbCertExpireField,
         [](const Program& p, const EmployeeRecord& e) { return GeneralDateText(p, e.CertificationExpiration); }},
    };
    // clang-format on
    QStringList names;
    // These pointers refer into the array above, which lives until the function returns. Names and
    // pointers are appended together, so the value at position n belongs to the field name and the
    // placeholder at position n.
    std::vector<const ExportColumn*> sent;
    for (const ExportColumn& column : columns) {
        // The two name columns always go; the others only when they are set.
        if (column.column.isEmpty() && &column.column != &s.NamesDbLastNameField
            && &column.column != &s.NamesDbFirstNameField)
            continue;
        names.append(column.column);
        sent.push_back(&column);
    }
    // With the write statement "INSERT INTO T" and the fields L, F and B this gives "INSERT INTO T
    // (L, F, B) VALUES (?, ?, ?)". The field names become part of the text; the values are passed
    // separately for each row.
    const QString insert = s.NamesDbSqlWrite + QStringLiteral(" (") + names.join(QStringLiteral(", "))
                           + QStringLiteral(") VALUES (")
                           + QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + u')';

    DatabaseError error;
    std::unique_ptr<DatabaseConnection> connection = OpenRemoteDatabase(program, s.NamesDbConnect, &error);
    if (!connection) {
        const QString errorText = DatabaseErrorText(error);
        TellErrorText(program, errorText, 4);
        Tell(program, QStringLiteral("Error opening Remote Names data base") + errorText, 2);
        return;
    }
    // Turns the failure into text before it closes the connection, then shows the messages. The
    // statement and the driver's text are added to the last message only while an administrator is
    // signed in.
    const auto statementFailure = [&](const QString& statement, const DatabaseError& failure) {
        const QString errorText = DatabaseErrorText(failure);
        TellErrorText(program, errorText, 4);
        connection.reset();
        QString text = QStringLiteral("Error inserting test data in the Remote Names data base.");
        if (AdministratorSignedIn(program))
            text += QStringLiteral("\r\n SQL was: ") + statement + QStringLiteral("\r\n") + errorText;
        Tell(program, text, 10);
    };
    // The delete must come before the first insert, or it could take the new rows along with the
    // old.
    if (ExportDeletesFirst(s) && !connection->execute(s.NamesDbSqlDelete)) {
        statementFailure(s.NamesDbSqlDelete, connection->lastError());
        return;
    }
    BusyPointer busy(program.platform.ui);
    std::unique_ptr<PreparedStatement> prepared = connection->prepare(insert);
    if (!prepared) {
        busy.release();
        statementFailure(insert, connection->lastError());
        return;
    }
    for (qint32 row = 0; row < table.EmployeeCount; ++row) {
        QStringList values;
        for (const ExportColumn* column : sent)
            values.append(column->value(program, table[row]));
        if (!prepared->execute(values)) {
            // Copied while the statement still exists, because the next line destroys it. The busy
            // pointer is then released before the messages appear.
            const DatabaseError failure = prepared->lastError();
            prepared.reset();
            busy.release();
            statementFailure(insert, failure);
            return;
        }
    }
}

bool ExportDeletesFirst(const Settings& settings)
{
    return settings.NamesDbSqlDelete.size() >= 10;
}
