/*
 * Takes what a station's reader has sent from that station's buffer to an admission decision. Each
 * handler decodes the buffer, shows the reading on the station's grid row, looks the key up, lets
 * enrolment deal with an unrecognised one and ends in AdmitAtStation. The employee passes between
 * these steps through the shared CurrentEmployee, so it is set to -1 before each lookup; otherwise
 * the previous badge's employee could be admitted.
 */
#include "stations/StationReadings.h"

#include "core/EmployeeIndex.h"
#include "core/Program.h"
#include "mainwindow/BadgeDecoders.h"
#include "mainwindow/EmployeeLookup.h"
#include "mainwindow/Enrolment.h"
#include "platform/UserInterface.h"

namespace {

using GridRow = std::array<QString, StationTable::StatusGridColumns>;

// Grid rows start at 1 for station 0, whereas the reader buffers and StationEmployee are indexed
// by the station itself.
GridRow& StationRow(Program& program, int station)
{
    return program.stations.StationStatusGrid[size_t(station) + 1];
}

QByteArray& ReaderBuffer(Program& program, int station)
{
    return program.stations.StationReaderBuffer[size_t(station)];
}

// A new reading on the station's row: the action and the ID, and nothing else yet.
void ShowReading(Program& program, int station, const QString& action, const QString& employeeId)
{
    GridRow& row = StationRow(program, station);
    row[StationTable::ActionColumn] = action;
    row[StationTable::EmployeeIdColumn] = employeeId;
    row[StationTable::EmployeeNameColumn].clear();
    row[StationTable::ReadingsColumn].clear();
}

// Lookup by badge number, enrolment without questions, and the station admission.
void IdentifyBadgeNumberAtStation(Program& program, int station, const QString& hexText, qint64 number)
{
    // An empty text skips lookup and enrolment but not the admission, which then runs with the
    // CurrentEmployee of -1 that both callers have set.
    if (!hexText.isEmpty()) {
        LookUpEmployee(program, hexText,
                       [number](EmployeeIndex& index) { return index.firstWithBadgeValue(double(number)); });
        TakeUnrecognisedKey(program, EnrolmentInForce(program, QString::number(number), AddBadgeAsNewEmployee));
    }
    AdmitAtStation(program, station, StationForm::Proximity);
}

} // namespace

void HandleGeneralRS232ReadingMultiple(Program& program, int station)
{
    if (!StationTable::isStation(station))
        return;
    const StationGeneralRS232Reading reading = ReadStationGeneralRS232(ReaderBuffer(program, station));
    if (reading.state == StationGeneralRS232Reading::State::Waiting)
        return;
    ShowReading(program, station, QStringLiteral("Scanning"), reading.shown);
    // An incomplete reading is shown on the row, but the station keeps its employee; only a
    // complete one resets it below.
    if (reading.state == StationGeneralRS232Reading::State::Incomplete)
        return;
    program.employees.CurrentEmployee = -1;
    program.stations.StationEmployee[size_t(station)] = -1;
    // Cleaned once, so the key looked for is the badge an enrolment stores.
    const Settings& s = program.settings;
    const QString key = BadgeCut(CleanBadgeText(reading.text), s.BarcodeUseLastChars, s.BarcodeSkipChars);
    // Cleaning and cutting can leave nothing. No lookup or enrolment is tried then, yet
    // AdmitAtStation still runs, with no current employee.
    if (!key.isEmpty()) {
        LookUpEmployee(program, key, [&key](EmployeeIndex& index) { return index.firstWithBadge(key); });
        TakeUnrecognisedKey(program, EnrolmentInForce(program, key, EnrolUnknownBadge));
    }
    AdmitAtStation(program, station, StationForm::GeneralRS232);
}

void HandleProxReadingMultiple(Program& program, int station)
{
    if (!StationTable::isStation(station))
        return;
    const Settings& s = program.settings;
    QByteArray& buffer = ReaderBuffer(program, station);
    // Reset before the state is known, so even a waiting or incomplete reading leaves no current
    // employee.
    program.employees.CurrentEmployee = -1;
    const ProxReading reading = ReadProxReading(s.BarCodeFlag, s.UseProxMiddleBits, buffer);
    switch (reading.state) {
    case ProxReading::State::Waiting:
    case ProxReading::State::Incomplete: return;
    case ProxReading::State::NoCard: buffer.clear(); return;
    case ProxReading::State::ShortCasiFrame:
        ShowReading(program, station, QStringLiteral("Error Scan Again"), QString::fromLatin1(buffer));
        return;
    // The Casi handler decodes the same buffer again, so it must not be cleared before this call.
    case ProxReading::State::FullCasiFrame: HandleCasiReadingMultiple(program, station); return;
    case ProxReading::State::HexText: break;
    }
    // With other values of BarCodeFlag the station keeps its StationEmployee here, also when the
    // bit field below cannot be read.
    if (s.BarCodeFlag == 3)
        program.stations.StationEmployee[size_t(station)] = -1;
    ShowReading(program, station, QStringLiteral("Scanning"), reading.hexText);
    const BitFieldReading bits = ReadBitField(reading.hexText, s.SkipProxBits, s.UseProxMiddleBits);
    // Replaces the "Scanning" just shown but leaves the hex text in the ID cell. The buffer is
    // emptied so that the next scan does not join the bad one, and there is no lookup or
    // admission.
    if (!bits.read()) {
        StationRow(program, station)[StationTable::ActionColumn] = QStringLiteral("Scanning error - please rescan");
        program.platform.ui.beep();
        buffer.clear();
        return;
    }
    IdentifyBadgeNumberAtStation(program, station, reading.hexText, bits.number);
}

void HandleCasiReadingMultiple(Program& program, int station)
{
    if (!StationTable::isStation(station))
        return;
    program.employees.CurrentEmployee = -1;
    program.stations.StationEmployee[size_t(station)] = -1;
    const QByteArray& buffer = ReaderBuffer(program, station);
    const QString hexText = CasiHexText(buffer);
    ShowReading(program, station, QStringLiteral("Scanning"), hexText);
    // The number comes from the frame's bytes, not from hexText, and is what the lookup and the
    // enrolment use.
    IdentifyBadgeNumberAtStation(program, station, hexText, CasiFrameNumber(buffer));
}
