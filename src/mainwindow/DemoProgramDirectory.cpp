/*
 * Fills a program directory that has no TOLVANE.INI with what a demonstration needs: settings with
 * the simulator on, a serial port map, sample employees, a help text and a report schedule. The
 * settings are made first, because the sample employees take their defaults from them and the text
 * files go to the directory they name. Each text file is written only where none of that name
 * exists, so a site's own files survive. An existing TOLVANE.INI stops the whole setup before
 * anything is changed.
 */
#include "mainwindow/DemoProgramDirectory.h"

#include "core/Program.h"
#include "platform/Clock.h"
#include "platform/TextFile.h"
#include "settings/NamesFileFormat.h"
#include "settings/SettingsFile.h"

#include <QFileInfo>

namespace {

// Every line is a comment, so the file maps no port by itself: port 1 stays /dev/ttyS0 until a #
// is removed. The Simulation value quoted here is set in MakeDemoProgramDirectoryIfEmpty; keep the
// two in step.
const QStringList serialPortsText = {
    QStringLiteral("# The serial ports of this computer, by the port numbers of the settings"),
    QStringLiteral("# (the tester port, the badge reader port and the station ports)."),
    QStringLiteral("#"),
    QStringLiteral("# One line per port: the port number, a blank and the device. A port without"),
    QStringLiteral("# a line here is /dev/ttyS(n-1): port 1 is /dev/ttyS0, port 2 is /dev/ttyS1."),
    QStringLiteral("# A USB serial adapter shows up as /dev/ttyUSB0 or /dev/ttyACM0; its name under"),
    QStringLiteral("# /dev/serial/by-id/ stays the same when it is plugged in elsewhere. The user"),
    QStringLiteral("# of the program needs to be in the group dialout to open serial ports."),
    QStringLiteral("#"),
    QStringLiteral("# The simulator is on in this demo (Simulation -1 in TOLVANE.INI), so no tester"),
    QStringLiteral("# is needed. To connect one, remove the # before a line like these:"),
    QStringLiteral("# 1 /dev/ttyUSB0"),
    QStringLiteral("# 2 /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A12345-if00-port0"),
};

// The last lines invite a site to replace this text, which works because WriteNewTextFile leaves
// an existing HELP.TXT alone.
const QStringList helpText = {
    QStringLiteral("Simple operation help"),
    QStringLiteral(""),
    QStringLiteral("Testing"),
    QStringLiteral("1. Click your name in the list (or type it, or scan your badge)."),
    QStringLiteral("2. The test window opens and tells you what to do: plug in the wrist strap,"),
    QStringLiteral("   step on the foot plate and press and hold the tester's button."),
    QStringLiteral("3. The result of each strap shows in the window. After a pass the window"),
    QStringLiteral("   closes by itself; after a failure check the strap and test again."),
    QStringLiteral("   Esc, Enter or Cancel closes the window."),
    QStringLiteral(""),
    QStringLiteral("This demo has no tester: the simulator window stands in for it. Type the"),
    QStringLiteral("readings in megohms, choose the rocker switch position and click Simulate."),
    QStringLiteral(""),
    QStringLiteral("Supervisors"),
    QStringLiteral("The Reports, Setup and Tools menus ask the administrator password; the demo"),
    QStringLiteral("has none, so they open at once. Set one under Setup, Change main"),
    QStringLiteral("administrator Password. Every report is shown in a viewer from"),
    QStringLiteral("which it can be printed; reports larger than 32000 bytes open in the outside"),
    QStringLiteral("viewer program instead."),
    QStringLiteral(""),
    QStringLiteral("This file is HELP.TXT in the program directory: put your site's own"),
    QStringLiteral("instructions here."),
};

// An empty schedule: the scheduler window opens on it and its Start, Cancel and
// Save work without a complaint about a missing file.
const QStringList scheduleText = {
    QStringLiteral("; The report schedule: one task a line, the days, the time, the report, the work group"),
    QStringLiteral("; and the mail addresses (see Help in this window), for example"),
    QStringLiteral("; MoTuWeThFr     07:30 Exception   ALL       esd-reports@example.com"),
};

// The station table's one line is a valid station, not in use: the station
// settings window's OK takes it. Its ports are neither the tester's (1) nor the
// badge reader's (2).
const char* const demoStationReaderPort = "3";
// Text and not a number, because the station port entries of the settings are strings.
const char* const demoStationMeterPort = "4";

// The simulator's readings are 5.67, 30.12 and 50.45 megohms; the tester's own foot
// limit of 50 would fail the right foot of the first demo test.
constexpr float demoFootMax = 60;

// Plain character pointers let the table be a compile-time constant. SampleNamesFile reads them as
// Latin-1, so a name with characters beyond ASCII would come out wrong from a UTF-8 source file.
struct SampleEmployee {
    const char* lastName;
    const char* firstName;
    const char* id;
    const char* badge;
};

// clang-format off
constexpr SampleEmployee sampleEmployees[] = {
    {"Berg", "Anna", "100-1001", "5001"},
    {"Lind", "Oskar", "100-1002", "5002"},
    {"Moreau", "Claire", "200-2001", "5003"},
    {"Novak", "Petra", "200-2002", "5004"},
    {"Okafor", "Daniel", "300-3001", "5005"},
};
// clang-format on

// NAMES.TXT as the writer lays it out, with the defaults of new employees.
QStringList SampleNamesFile(const Program& program)
{
    // Taken from the writer's own header, so the sample file opens with the same two lines the
    // writer uses.
    const NamesFileHeader& header = NamesFileWriterHeader();
    QStringList lines{header.line1, header.line2};
    // Read once, so that all sample employees get the same day even when midnight passes during
    // the loop.
    const QDate today = program.platform.clock.today();
    for (const SampleEmployee& sample : sampleEmployees) {
        EmployeeRecord employee;
        employee.EmployeeLastName = QString::fromLatin1(sample.lastName);
        employee.EmployeeFirstName = QString::fromLatin1(sample.firstName);
        employee.EmployeeId = QString::fromLatin1(sample.id);
        employee.EmployeeBadge = QString::fromLatin1(sample.badge);
        // Runs before the expiration is set, so the date below stands whatever the defaults put
        // there.
        InitNewEmployee(employee, program.settings, today);
        // A date is needed: CheckCertificationExpiry counts a record without one as -1 days, which
        // is expired. A year ahead is at least 365 days on the day of writing, so a warning window
        // of up to 365 days shows no warning then. From 29 February 2024 the date becomes 28
        // February 2025, which is 365 days.
        employee.CertificationExpiration = today.addYears(1);
        lines.append(FormatNamesLine(employee));
    }
    return lines;
}

// Writes the lines only when no file of that name exists, whatever the case of its letters: an
// existing names.txt keeps its employees when NAMES.TXT is asked for. Otherwise the path that was
// looked up is also the one written to.
void WriteNewTextFile(const Settings& s, const QString& name, const QStringList& lines)
{
    const QString path = FindFileCaseBlind(s.AppDirectory, name);
    if (!QFileInfo::exists(path))
        RewriteFile(path, EncodeText(JoinCrLfLines(lines), TextEncoding::SystemCodePage));
}

} // namespace

// Returns true when the demo was set up, and the settings in memory are then the demo's as well;
// false means that a TOLVANE.INI was found and the program's settings were left as they were.
bool MakeDemoProgramDirectoryIfEmpty(Program& program)
{
    if (QFileInfo::exists(FindFileCaseBlind(program.currentDirectory, QStringLiteral("TOLVANE.INI"))))
        return false;
    // Has to come before the demo's own values, which the startup values could otherwise replace.
    SetStartupValues(program);
    Settings& s = program.settings;
    s.Simulation = -1;
    s.DefaultFootMax = demoFootMax;
    // The settings keep station 1 as entry 1.
    s.StationReaderPort[1] = QString::fromLatin1(demoStationReaderPort);
    // The arrays are indexed by station number, so entry 0 is left as the startup values made it.
    s.StationMeterPort[1] = QString::fromLatin1(demoStationMeterPort);
    // Comes after the last change to the settings; a value changed further down would not reach
    // TOLVANE.INI. The changes made through s arrive here because s refers to program.settings.
    WriteSettingsFile(program);
    WriteNewTextFile(s, QStringLiteral("SerialPorts.txt"), serialPortsText);
    // Needs the settings filled in, since InitNewEmployee is given them for the defaults of each
    // sample employee.
    WriteNewTextFile(s, QStringLiteral("NAMES.TXT"), SampleNamesFile(program));
    WriteNewTextFile(s, QStringLiteral("HELP.TXT"), helpText);
    WriteNewTextFile(s, QStringLiteral("GENREPORTS.TXT"), scheduleText);
    return true;
}
