/*
 * Turns a badge or typed key into an employee and decides whether that employee may be tested.
 * CurrentEmployee in program.employees carries the result between the steps: LookUpEmployee sets
 * it, TakeUnrecognisedKey may replace a negative value, and AdmitEmployee or AdmitAtStation reads
 * it, so they must run in that order. Both admissions check the row first, then today's leave
 * letter, then the certification gate.
 */
#include "mainwindow/EmployeeLookup.h"

#include "core/Program.h"
#include "mainwindow/CertificationGate.h"
#include "mainwindow/IdentificationHost.h"
#include "platform/Clock.h"
#include "platform/UserInterface.h"

namespace {

constexpr int IdNotFoundTextId = 158;

bool AsksRemoteFirst(qint32 usage)
{
    return usage == 2 || usage == 3;
}

} // namespace

QString BadgeCut(const QString& text, qint16 useLastChars, qint16 skipChars)
{
    const qsizetype length = text.size();
    const qsizetype n = useLastChars;
    const qsizetype k = skipChars;
    if (n >= 1 && length >= n) {
        // With n 4 and k 2, "123456789" gives "3456". A text shorter than n + k falls through to
        // the last n: "12345" gives "2345".
        if (k >= 1 && length >= n + k)
            return text.mid(k, n);
        // With n 4 and k -2, "123456789" starts at 9 - 4 - 2 = 3 and gives "4567". The floor at 0
        // keeps a short text in range: "12345" gives "1234".
        if (k < 0)
            return text.mid(std::max(length - n + k, qsizetype(0)), n);
        return text.right(n);
    }
    if (n < 0 && length >= -n)
        return text.left(-n);
    return text;
}

bool LeaveExpiredToday(const Program& program, qint32 row)
{
    if (!program.employees.isValidRow(row))
        return false;
    const QString& attendance = program.employees[row].EmployeeAttendance;
    // The attendance text holds one letter per day of the year: 1 February is day 32 and reads
    // index 31. A text that ends before today counts as not expired.
    const int day = program.platform.clock.today().dayOfYear();
    return day >= 1 && day <= attendance.size() && attendance[day - 1] == u'X';
}

qint32 LookUpEmployee(Program& program, const QString& remoteKey,
                      const std::function<qint32(EmployeeIndex&)>& findInTable)
{
    EmployeeTable& table = program.employees;
    const qint32 usage = program.settings.NamesDbUsage;
    const auto askRemote = [&] { return program.remoteDatabase->LookUpEmployeeInRemoteDatabase(program, remoteKey, 0); };
    table.CurrentEmployee = -1;
    if (AsksRemoteFirst(usage))
        table.CurrentEmployee = askRemote();
    // Usage 3 falls back on the table only when the database cannot be used; with 2
    // the table is never searched.
    if (!AsksRemoteFirst(usage) || (usage == 3 && table.CurrentEmployee == -2))
        table.CurrentEmployee = findInTable(program.employeeIndex);
    // Usage 1 is the reverse order: the table first, the database after a miss. A usage outside 1
    // to 3 searches the table alone.
    if (usage == 1 && table.CurrentEmployee == -1)
        table.CurrentEmployee = askRemote();
    return table.CurrentEmployee;
}

std::function<qint32()> EnrolmentInForce(Program& program, const QString& badge, qint32 (*enrol)(Program&, QString&))
{
    if (program.settings.UnknownIdFlags == 0)
        return {};
    // The function holds its own copy of the badge but a reference to program, which must outlive
    // it. The second copy is needed because enrol cleans its argument in place.
    return [&program, badge, enrol] {
        QString enrolled = badge;
        return enrol(program, enrolled);
    };
}

void TakeUnrecognisedKey(Program& program, const std::function<qint32()>& enrolment)
{
    EmployeeTable& table = program.employees;
    // A -2 from the lookup passes here too, so enrolment or the catch-all employee can still
    // replace it.
    if (table.CurrentEmployee >= 0)
        return;
    if (enrolment) {
        // A declined enrolment is final: the catch-all employee is not tried.
        table.CurrentEmployee = enrolment();
        return;
    }
    if (table.EmployeeCount > 0 && GetIdNumber(table[0].EmployeeId) == QStringLiteral("???"))
        table.CurrentEmployee = 0;
}

QString IdNotFoundText(const Program& program)
{
    const Settings& s = program.settings;
    if (!s.IdNotFoundMessage.isEmpty())
        return s.IdNotFoundMessage;
    const QString text = program.text(IdNotFoundTextId);
    return text.isEmpty() ? s.DefaultIdNotFoundMessage : text;
}

void ShowAlarm(Program& program, const QString& caption, const QString& text, int ticks)
{
    ErrorWindowRequest request;
    request.caption = caption;
    request.text = text;
    request.ticks = ticks;
    request.beepWhileCounting = true;
    program.platform.ui.showErrorWindow(request);
}

Admission AdmitEmployee(Program& program, IdentificationHost& host)
{
    const qint32 row = program.employees.CurrentEmployee;
    if (!program.employees.isValidRow(row))
        return Admission::NotFound;
    if (LeaveExpiredToday(program, row))
        return Admission::LeaveExpired;
    if (!CheckCertificationExpiry(program))
        return Admission::CertificationRefused;
    host.StartEmployeeTest();
    return Admission::TestStarted;
}

void AdmitAtStation(Program& program, int station, StationForm form)
{
    StationTable& stations = program.stations;
    if (!StationTable::isStation(station))
        return;
    EmployeeTable& table = program.employees;
    // The grid is one row ahead of the other station arrays: station 0 writes grid row 1 but uses
    // index 0 of the buffer and StationEmployee.
    auto& gridRow = stations.StationStatusGrid[size_t(station) + 1];
    QString& action = gridRow[StationTable::ActionColumn];
    StopMeterTimer(stations, station);
    if (!table.isValidRow(table.CurrentEmployee)) {
        action = QStringLiteral("Badge not found");
        program.platform.ui.beep();
    } else {
        if (form == StationForm::GeneralRS232)
            gridRow[StationTable::EmployeeNameColumn] = table[table.CurrentEmployee].EmployeeFullName;
        if (LeaveExpiredToday(program, table.CurrentEmployee)) {
            action = QStringLiteral("Badge has eXpired");
        } else if (CheckCertificationExpiry(program)) {
            // The tester wait was stopped above for all outcomes; it starts again just for an
            // admitted employee.
            ReStartMeterTimer(stations, station, program.settings.SecondsToRetest);
            if (form == StationForm::GeneralRS232)
                action = QStringLiteral("Found name");
        } else {
            action = QStringLiteral("Certification expired");
        }
    }
    // Done after refusals as well, so the next reading starts from an empty buffer.
    stations.StationReaderBuffer[size_t(station)].clear();
    stations.StationEmployee[size_t(station)] = table.CurrentEmployee;
}
