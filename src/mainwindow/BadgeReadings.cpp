/*
 * Turns the bytes a badge reader has delivered so far into an identified employee and a started
 * test. Decoding is left to the pure functions of BadgeDecoders; the code here acts on the state
 * they return: it waits, reports a problem, or goes on to lookup, enrolment and admission. The
 * handlers can be called repeatedly on a growing buffer, which they leave alone while the reading
 * is incomplete and empty once it is used or refused. A test under way is ended before the lookup,
 * so that the new badge can start its own.
 */
#include "mainwindow/BadgeReadings.h"

#include "core/EmployeeIndex.h"
#include "core/Program.h"
#include "mainwindow/BadgeDecoders.h"
#include "mainwindow/EmployeeLookup.h"
#include "mainwindow/Enrolment.h"
#include "mainwindow/IdentificationHost.h"
#include "settings/TimedMessage.h"

namespace {

constexpr int NotFoundTicks = 16;
// IdentifyBadgeNumber takes one duration for both its alarms, so after a full Casi-Rusco frame the
// expired-leave alarm lasts this long too.
constexpr int CasiNotFoundTicks = 20;
constexpr int CommunicationsErrorTicks = 16;
constexpr int HiddenCommunicationsErrorTicks = 8;

// A badge read during a test ends that test.
void EndTestUnderWay(Program& program, IdentificationHost& host)
{
    if (program.test.AcceptTesterInput != 0)
        host.UnloadTestWindow();
}

// Also drops bytes appended since the reading was taken, so the next reading starts from an empty
// buffer.
void Finish(IdentificationHost& host, QByteArray& proxBuffer)
{
    host.setEntryText(QString());
    proxBuffer.clear();
}

// Lookup, enrolment and admission of a decoded badge number.
void IdentifyBadgeNumber(Program& program, IdentificationHost& host, QByteArray& proxBuffer, const QString& hexText,
                         qint64 number, int ticks)
{
    // The index is searched by a double, which is exact here: ReadBitField refuses numbers too
    // large to keep exactly, and a Casi-Rusco number is at most 524287 * 1000000 + 524287 =
    // 524287524287, far below 2^53.
    LookUpEmployee(program, hexText,
                   [number](EmployeeIndex& index) { return index.firstWithBadgeValue(double(number)); });
    // The enrolment key is the number in decimal, not the hex text given to the lookup: a badge
    // that decodes to 5001 is offered as "5001".
    TakeUnrecognisedKey(program, EnrolmentInForce(program, QString::number(number), EnrolUnknownBadge));
    switch (AdmitEmployee(program, host)) {
    case Admission::NotFound:
        ShowAlarm(program, QString(), QStringLiteral("Sorry, your badge was not found"), ticks);
        break;
    case Admission::LeaveExpired: ShowAlarm(program, QString(), LeaveExpiredText, ticks); break;
    case Admission::CertificationRefused:
    case Admission::TestStarted: break;
    }
    Finish(host, proxBuffer);
}

} // namespace

void HandleGeneralRS232Reading(Program& program, IdentificationHost& host, QByteArray& proxBuffer)
{
    const GeneralRS232Reading reading = ReadGeneralRS232(proxBuffer);
    switch (reading.state) {
    case GeneralRS232Reading::State::Waiting: return;
    case GeneralRS232Reading::State::Incomplete: host.setEntryText(reading.shown); return;
    case GeneralRS232Reading::State::Illegal:
        // Cleared at once, so that the next scan starts a reading of its own; the trimmed reading
        // stays in the entry box beside the notice.
        proxBuffer.clear();
        host.setEntryText(reading.shown);
        ShowTimedMessage(program.platform.ui, IllegalCharacterNotice(reading.illegal), 2);
        return;
    case GeneralRS232Reading::State::Complete: break;
    }
    // The decoded reading holds its own strings, so the buffer can go before they are used.
    proxBuffer.clear();
    // Nothing but punctuation or a single character: no badge to look for.
    if (reading.text.isEmpty()) {
        host.setEntryText(QString());
        return;
    }
    host.setEntryText(reading.text);
    EndTestUnderWay(program, host);
    const Settings& s = program.settings;
    // The same cut key serves the lookup and the enrolment, so a badge enrolled here is found
    // again only while both barcode settings cut it the same way.
    const QString key = BadgeCut(reading.text, s.BarcodeUseLastChars, s.BarcodeSkipChars);
    LookUpEmployee(program, key, [&key](EmployeeIndex& index) { return index.firstWithBadge(key); });
    TakeUnrecognisedKey(program, EnrolmentInForce(program, key, EnrolUnknownBadge));
    switch (AdmitEmployee(program, host)) {
    case Admission::NotFound:
        ShowAlarm(program, QStringLiteral("ID not found"), IdNotFoundText(program), NotFoundTicks);
        break;
    case Admission::LeaveExpired: ShowTimedMessage(program.platform.ui, LeaveExpiredText, 2); break;
    case Admission::CertificationRefused:
    case Admission::TestStarted: break;
    }
    Finish(host, proxBuffer);
}

void HandleProxReading(Program& program, IdentificationHost& host, QByteArray& proxBuffer)
{
    const Settings& s = program.settings;
    const ProxReading reading = ReadProxReading(s.BarCodeFlag, s.UseProxMiddleBits, proxBuffer);
    switch (reading.state) {
    case ProxReading::State::Waiting: return;
    // Only an HID 5352 text gets here; its bytes stay for a later receive event to complete.
    case ProxReading::State::Incomplete: host.setEntryText(QString::fromLatin1(proxBuffer)); return;
    // Dropped without an alarm, and the entry box keeps what it showed.
    case ProxReading::State::NoCard: proxBuffer.clear(); return;
    case ProxReading::State::ShortCasiFrame:
        // The bytes stay: the next scan is read together with them.
        ShowAlarm(program, QStringLiteral("Please scan again"),
                  QStringLiteral("Did not receive all 44 characters, please scan again"), NotFoundTicks);
        return;
    case ProxReading::State::FullCasiFrame: HandleCasiReading(program, host, proxBuffer); return;
    case ProxReading::State::HexText: break;
    }
    // Refers to the string inside the local reading, not to proxBuffer, so it stays valid after
    // the clearing below.
    const QString& hexText = reading.hexText;
    host.setEntryText(hexText);
    // The HID 5352's text stays until the reading is used; the others' bytes are taken now.
    if (s.BarCodeFlag != 2)
        proxBuffer.clear();
    // A line end with nothing before it: no badge to look for.
    if (hexText.isEmpty()) {
        // For the HID 5352 the bare line end is still in the buffer at this point and goes here.
        Finish(host, proxBuffer);
        return;
    }
    // Comes before the bits are read, so even an unreadable badge ends the test under way.
    EndTestUnderWay(program, host);
    const BitFieldReading bits = ReadBitField(hexText, s.SkipProxBits, s.UseProxMiddleBits);
    if (!bits.read()) {
        const bool hidden = s.HideCardNumbers != 0;
        ShowAlarm(program, QStringLiteral("Communications error"),
                  CommunicationsErrorText(hexText, bits.badPosition, hidden),
                  hidden ? HiddenCommunicationsErrorTicks : CommunicationsErrorTicks);
        Finish(host, proxBuffer);
        return;
    }
    IdentifyBadgeNumber(program, host, proxBuffer, hexText, bits.number, NotFoundTicks);
}

void HandleCasiReading(Program& program, IdentificationHost& host, QByteArray& proxBuffer)
{
    const QString hexText = CasiHexText(proxBuffer);
    host.setEntryText(hexText);
    // Both decoders need the raw bytes, so they run before the clearing. Halves of 12 and 345 give
    // 12 * 1000000 + 345 = 12000345; the hex text plays no part in the number.
    const qint64 number = CasiFrameNumber(proxBuffer);
    proxBuffer.clear();
    EndTestUnderWay(program, host);
    IdentifyBadgeNumber(program, host, proxBuffer, hexText, number, CasiNotFoundTicks);
}
