/*
 * Identifies an employee from what was typed or scanned into the entry box and asks for the test.
 * The entry is trimmed, cut to a badge key where the reader types into the box, looked up,
 * considered for enrolment and then admitted. These calls hand their results on through Program,
 * so their order has to stay. A box that held text ends up empty, ready for the next entry.
 */
#include "mainwindow/TypedEntry.h"

#include "core/EmployeeIndex.h"
#include "core/Program.h"
#include "mainwindow/EmployeeLookup.h"
#include "mainwindow/Enrolment.h"
#include "mainwindow/IdentificationHost.h"
#include "platform/TextRoutines.h"
#include "settings/TimedMessage.h"

namespace {

constexpr int NotFoundTicks = 16;

// The keyboard, a bar code reader and a USB reader type into the box.
bool TypesIntoTheBox(qint16 barCodeFlag)
{
    return barCodeFlag == 0 || barCodeFlag == 1 || barCodeFlag == 6;
}

void ReportNotFound(Program& program, bool nameLike)
{
    const Settings& s = program.settings;
    const QString incorrectEntry = QStringLiteral("Incorrect entry");
    // Selection types 2 and 3 identify by badge or ID only.
    if (s.UseBadgeToIdentifyFlag != 0 && s.AcceptNameEntry == 0) {
        if (nameLike)
            ShowAlarm(program, incorrectEntry,
                      QStringLiteral("Sorry, names are not accepted, please enter your badge#"), NotFoundTicks);
        else
            ShowAlarm(program, QStringLiteral("Badge# not found"), IdNotFoundText(program), NotFoundTicks);
        return;
    }
    ShowAlarm(program, incorrectEntry,
              nameLike ? QStringLiteral("Sorry, your name was not found")
                       : QStringLiteral("Sorry, your Badge# was not found"),
              NotFoundTicks);
}

} // namespace

void NameOrIDTextN_Enter(Program& program, IdentificationHost& host)
{
    const QString box = host.entryText();
    if (box.isEmpty())
        return;
    const QString entry = TrimBlanks(box).toString();
    if (entry.isEmpty()) {
        host.setEntryText(QString());
        return;
    }
    host.setEntryText(entry);

    const Settings& s = program.settings;
    const bool typedIntoTheBox = TypesIntoTheBox(s.BarCodeFlag);
    // The cut is meant for badge numbers; names are looked up below with the whole entry, which
    // the cut could shorten.
    const QString key = typedIntoTheBox ? BadgeCut(entry, s.BarcodeUseLastChars, s.BarcodeSkipChars) : entry;
    // "4711" is a whole number and "AB12" has no blank or comma, so neither is name-like; "Smith,
    // John" is, as long as its comma or blank survives the cut.
    const bool nameLike = !ReadWholeNumber(entry) && (key.contains(u' ') || key.contains(u','));
    // Each row is tried by every key the entry may match; the lowest row wins.
    LookUpEmployee(program, key, [&](EmployeeIndex& index) {
        qint32 found = index.firstWithBadge(key);
        // With a badge match on row 12 and an ID match on row 4, found becomes 4; a negative row
        // means no match and is passed over.
        const auto consider = [&found](qint32 row) {
            if (row >= 0 && (found < 0 || row < found))
                found = row;
        };
        if (s.AcceptIdEntry != 0)
            consider(index.firstWithIdNumber(key));
        if (s.AcceptNameEntry != 0) {
            consider(index.firstWithFullName(entry));
            consider(index.firstWithFullName(ConvertToLastFirst(entry)));
        }
        return found;
    });
    // Name-like entries, and reader types that do not type into the box, pass an empty function
    // and so bring no enrolment.
    TakeUnrecognisedKey(program, !nameLike && typedIntoTheBox ? EnrolmentInForce(program, key, EnrolUnknownBadge)
                                                              : std::function<qint32()>());
    switch (AdmitEmployee(program, host)) {
    case Admission::NotFound: ReportNotFound(program, nameLike); break;
    case Admission::LeaveExpired: ShowTimedMessage(program.platform.ui, LeaveExpiredText, 6); break;
    case Admission::CertificationRefused:
    case Admission::TestStarted: break;
    }
    host.setEntryText(QString());
}
