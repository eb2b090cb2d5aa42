#include "remotedb/CertificationUpdate.h"

#include "platform/BusyPointer.h"
#include "platform/Clock.h"
#include "platform/SystemInfo.h"
#include "core/Program.h"
#include "remotedb/RemoteDatabase.h"
#include "reports/ReportPrompts.h"
#include "settings/TimedMessage.h"

namespace {

void TellErrorText(Program& program, const QString& errorText)
{
    if (errorText.size() > 3)
        ShowTimedMessage(program.platform.ui, errorText, 4);
}

// A stored expiration as a date: a date column's value arrives in ISO form, a
// text column holds the general date form this update writes.
QDate StoredExpiration(const Program& program, const QString& stored)
{
    const QDate iso = QDate::fromString(stored.trimmed().left(10), Qt::ISODate);
    if (iso.isValid())
        return iso;
    return ReadPromptDate(program.platform.system.locale(), stored, program.platform.clock.today());
}

// The guarded update, comparing dates whatever the column's type (the general
// date form of a text column does not sort as its dates do): every stored
// expiration of the id that is earlier than the new one, or that reads as no
// date, is set to the date, each by a statement that changes only rows still
// holding that value. False when the database refused a statement.
bool UpdateEarlierExpirations(Program& program, DatabaseConnection& connection, const QString& storedRead,
                              const QString& guarded, const QString& id, const QDate& expiration, const QString& date)
{
    const QString& column = program.settings.NamesDbCertExpireField;
    QStringList earlier;
    {
        std::unique_ptr<DatabaseRows> rows = connection.read(storedRead, {id});
        if (!rows || !rows->hasColumn(column))
            return false;
        while (rows->next()) {
            if (rows->isNull(column))
                continue;
            const QString stored = rows->text(column);
            const QDate storedDate = StoredExpiration(program, stored);
            if ((!storedDate.isValid() || storedDate < expiration) && !earlier.contains(stored))
                earlier.append(stored);
        }
    }
    for (const QString& stored : earlier)
        if (!connection.execute(guarded, {date, id, stored}))
            return false;
    return true;
}

} // namespace

QString CertificationTable(const QString& writePrefix)
{
    const QString prefix = writePrefix.trimmed();
    return prefix.mid(prefix.lastIndexOf(u' ') + 1);
}

void UpdateRemoteCertification(Program& program, const QString& id, const QDate& expiration)
{
    const Settings& s = program.settings;
    if (s.NamesDbConnect.size() < 3 || s.NamesDbSqlWrite.size() < 3 || s.NamesDbUsage < 1 || s.NamesDbUsage > 3
        || s.NamesDbCertExpireField.isEmpty() || s.NamesDbIdField.isEmpty() || id.isEmpty())
        return;
    const QString table = CertificationTable(s.NamesDbSqlWrite);
    const QString plain = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + s.NamesDbCertExpireField
                          + QStringLiteral(" = ? WHERE ") + s.NamesDbIdField + QStringLiteral(" = ?");
    const QString storedRead = QStringLiteral("SELECT ") + s.NamesDbCertExpireField + QStringLiteral(" FROM ") + table
                               + QStringLiteral(" WHERE ") + s.NamesDbIdField + QStringLiteral(" = ?");
    const QString guarded = plain + QStringLiteral(" AND ") + s.NamesDbCertExpireField + QStringLiteral(" = ?");
    const QString date = GeneralDateText(program, expiration);

    BusyPointer busy(program.platform.ui);
    DatabaseError error;
    std::unique_ptr<DatabaseConnection> connection = OpenRemoteDatabase(program, s.NamesDbConnect, &error);
    if (!connection) {
        busy.release();
        const QString errorText = DatabaseErrorText(error);
        TellErrorText(program, errorText);
        ShowTimedMessage(program.platform.ui, QStringLiteral("Error opening Remote Names data base") + errorText, 2);
        return;
    }
    // A database that refuses the guarded update gets the plain update.
    if (UpdateEarlierExpirations(program, *connection, storedRead, guarded, id, expiration, date)
        || connection->execute(plain, {date, id}))
        return;
    const QString errorText = DatabaseErrorText(connection->lastError());
    connection.reset();
    busy.release();
    TellErrorText(program, errorText);
    QString text = QStringLiteral("Error updating the certification data in the Remote Names data base.");
    if (AdministratorSignedIn(program))
        text += QStringLiteral("\r\n SQL was: ") + plain + QStringLiteral("\r\n") + errorText;
    ShowTimedMessage(program.platform.ui, text, 10);
}
