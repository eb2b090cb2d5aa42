#include "mainwindow/CertificationGate.h"

#include "core/Program.h"
#include "mainwindow/EmployeeLookup.h"
#include "platform/Clock.h"
#include "platform/PasswordHash.h"
#include "platform/UserInterface.h"
#include "settings/NamesChangeSaving.h"
#include "settings/TimedMessage.h"

namespace {

constexpr int WindowTicks = 20;

bool ExpiredCertificationPasses(Program& program)
{
    const Settings& s = program.settings;
    switch (s.CertExpiredAccess) {
    case 1:
        ShowAlarm(program, QStringLiteral("Certificate Expired!"),
                  QStringLiteral("Sorry, your training certification has expired.  Please see your supervisor."),
                  WindowTicks);
        return false;
    case 2: {
        // A cancel is the empty answer, which passes only while no password is set.
        const QString answer = program.platform.ui
                                   .passwordPrompt(QStringLiteral("Sorry, your training certification has expired.  "
                                                                  "Please see your supervisor for a password."),
                                                   QStringLiteral("Enter password for expired certificates"))
                                   .value_or(QString());
        if (VerifyPassword(answer, s.CertExpiredPassword))
            return true;
        if (!answer.isEmpty())
            ShowTimedMessage(program.platform.ui, QStringLiteral("Incorrect password"), 2);
        return false;
    }
    default: return true;
    }
}

// Gives the employee the countdown and, when asked, saves it to NAMES.TXT; the
// employee becomes CurrentEmployee again (-1 when gone). It is found again by ID and
// badge, since the window shown before runs events that may have reloaded the table.
void StoreCountdown(Program& program, const QString& id, const QString& badge, qint32 hintRow, qint16 countdown,
                    bool save)
{
    EmployeeTable& table = program.employees;
    const auto change = [&] {
        const qint32 row = FindEmployeeAgain(table, id, badge, hintRow);
        if (row >= 0) {
            EmployeeRecord& employee = table.changeRow(row);
            employee.CertificationWarning = countdown;
            employee.EmployeeUpdateFlag = true;
        }
        return row;
    };
    table.CurrentEmployee = save ? ChangeAndSaveNamesFile(program, change) : change();
}

} // namespace

bool CheckCertificationExpiry(Program& program)
{
    EmployeeTable& table = program.employees;
    const qint32 row = table.CurrentEmployee;
    if (!table.isValidRow(row))
        return false;
    const Settings& s = program.settings;
    const EmployeeRecord& e = table[row];
    const QString id = e.EmployeeId;
    const QString badge = e.EmployeeBadge;
    const QDate expiration = e.CertificationExpiration;
    // An employee without a date has no valid certification.
    const qint64 days = expiration.isValid() ? program.platform.clock.today().daysTo(expiration) : -1;
    if (days < 0)
        return ExpiredCertificationPasses(program);

    if (s.CertWarningDays > 0 && days < s.CertWarningDays) {
        // A new countdown starts at the window's length, which is always above the days left.
        const qint16 running = e.CertificationWarning < 1 ? s.CertWarningDays : e.CertificationWarning;
        if (days >= running)
            return true;
        const qint16 countdown = qint16(std::max(running - s.CertWarningInterval, 0));
        ShowAlarm(program, QStringLiteral("Certificate Will Expire Soon!"),
                  QStringLiteral("Your training certification will expire in ") + u' ' + QString::number(days)
                      + QStringLiteral(" days.  Please see your supervisor for recertification."),
                  WindowTicks);
        StoreCountdown(program, id, badge, row, countdown, s.CertWarningInterval > 0);
        return true;
    }

    if (e.CertificationWarning == 0)
        return true;
    StoreCountdown(program, id, badge, row, 0, true);
    return true;
}
