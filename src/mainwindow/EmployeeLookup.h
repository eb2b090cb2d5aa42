#pragma once

#include <QString>

#include <functional>

class EmployeeIndex;
class IdentificationHost;
struct Program;

// The rules every identification path shares: the badge cut, the lookup in the
// table and the remote names database, the unrecognised key, and the admission of
// the employee found at the test point or at a remote station.

inline const QString LeaveExpiredText =
    QStringLiteral("Sorry, your ID has expired, please see system administrator (leave status = X).");

// The badge cut of a typed text or general RS232 reading: n = BarcodeUseLastChars and
// k = BarcodeSkipChars choose all characters (n 0), the first -n (n < 0), the last n
// (k 0), n after skipping the first k (k > 0) or n before the last -k (k < 0). A text
// too short for the cut is used whole.
QString BadgeCut(const QString& text, qint16 useLastChars, qint16 skipChars);

// Whether the employee's leave letter for today is "X" (the capital only).
bool LeaveExpiredToday(const Program& program, qint32 row);

// Sets CurrentEmployee to the employee of the key and returns it: by NamesDbUsage
// the table (findInTable, the path's match rule) and the remote names database (with
// the remote key) in their order. -1 for nobody; -2 when only the remote database
// was to be asked and it cannot be used.
qint32 LookUpEmployee(Program& program, const QString& remoteKey,
                      const std::function<qint32(EmployeeIndex&)>& findInTable);

// The path's enrolment routine for the badge text when UnknownIdFlags is not 0;
// otherwise no enrolment (an empty function).
std::function<qint32()> EnrolmentInForce(Program& program, const QString& badge, qint32 (*enrol)(Program&, QString&));

// After a lookup that found nobody: enrolment, when the path has it in force, decides
// CurrentEmployee; otherwise row 0 when it is the catch-all employee (ID number "???").
void TakeUnrecognisedKey(Program& program, const std::function<qint32()>& enrolment);

// The not-found text of typed IDs and general RS232 readings.
QString IdNotFoundText(const Program& program);

// The error window with a caption (empty: the window's own), beeping while it counts.
void ShowAlarm(Program& program, const QString& caption, const QString& text, int ticks);

// The local admission of CurrentEmployee after the lookup: nobody found, today's leave
// letter "X", the certification gate refusing, or the test started. The caller shows
// the path's own report of the first two.
enum class Admission { NotFound, LeaveExpired, CertificationRefused, TestStarted };
Admission AdmitEmployee(Program& program, IdentificationHost& host);

// The station admission of CurrentEmployee at station s: the station's tester wait
// stopped, the outcome in the station's grid row, StationEmployee(s) set and the
// station's reader buffer emptied. The general RS232 form also writes the employee's
// name and "Found name".
enum class StationForm { GeneralRS232, Proximity };
void AdmitAtStation(Program& program, int station, StationForm form);
