#include "remotedb/CertificationUpdate.h"

#include "platform/BusyPointer.h"
#include "core/Program.h"
#include "remotedb/RemoteDatabase.h"
#include "settings/TimedMessage.h"

namespace {

void TellErrorText(Program& program, const QString& errorText)
{
    if (errorText.size() > 3)
        ShowTimedMessage(program.platform.ui, errorText, 4);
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
    const QString plain = QStringLiteral("UPDATE ") + CertificationTable(s.NamesDbSqlWrite) + QStringLiteral(" SET ")
                          + s.NamesDbCertExpireField + QStringLiteral(" = ? WHERE ") + s.NamesDbIdField
                          + QStringLiteral(" = ?");
    const QString guarded = plain + QStringLiteral(" AND ") + s.NamesDbCertExpireField + QStringLiteral(" < ?");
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
    // A database that cannot compare its stored value with the date text gets the plain update.
    if (connection->execute(guarded, {date, id, date}) || connection->execute(plain, {date, id}))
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
