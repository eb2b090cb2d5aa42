/*
 * Runs the administrator's menu commands, each of which asks CheckPassWord first and does nothing
 * more when it refuses. Outside work goes through the platform object in Program: message boxes,
 * the clock and the start of the desktop opener. ShowWebPage is the one way to the browser and
 * checks the address itself, so its callers pass the settings text as it stands. The sick-time
 * reset changes employee rows directly, then writes them to the names file and loads them back.
 */
#include "admin/AdministrationCommands.h"

#include "core/Program.h"
#include "platform/BusyPointer.h"
#include "platform/Clock.h"
#include "platform/ProcessLauncher.h"
#include "platform/TextFile.h"
#include "platform/UserInterface.h"
#include "settings/NamesFile.h"
#include "settings/PasswordGate.h"
#include "settings/TimedMessage.h"

#include <QFileInfo>
#include <QUrl>

namespace {

// The freedesktop opener: the desktop's browser for a web address, its viewer for a document.
const QString desktopOpener = QStringLiteral("xdg-open");

bool Asked(UserInterface& ui, const QString& question)
{
    return ui.messageBox(question, MessageButtons::YesNo) == MessageResult::Yes;
}

void Tell(UserInterface& ui, const QString& text)
{
    ui.messageBox(text, MessageButtons::Ok);
}

bool IsWebAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

void ShowWebPage(Program& program, const QString& address)
{
    // The address is checked first, so a refused one is never handed to the opener. Both failures
    // end in the same message, with the address to type by hand.
    if (!IsWebAddress(address)
        || !program.platform.processes.startDetached(desktopOpener, {address}, program.settings.AppDirectory))
        Tell(program.platform.ui,
             QStringLiteral("Could not open browser. Please open your web browser manually and go to ") + address);
}

} // namespace

void AllUserInformationCommand(Program& program, Timer& idleTimer, const std::function<void()>& showEditor)
{
    if (!CheckPassWord(program))
        return;
    // A missing file is no read-only one: the editor then starts the employee file.
    const QFileInfo names(ResolvePath(program.settings.NamesFilePath));
    if (names.exists() && !(names.permissions() & QFileDevice::WriteOwner)) {
        ShowTimedMessage(program.platform.ui,
                         QStringLiteral("The names.txt file is read only, so can not be modified."), 2);
        return;
    }
    // The earlier state is put back instead of simply restarting, so a timer that was off stays
    // off. showEditor must return only after the editor has closed, or the timer would run beneath
    // it.
    const bool idleTimerWasEnabled = idleTimer.isEnabled();
    idleTimer.stop();
    showEditor();
    idleTimer.setEnabled(idleTimerWasEnabled);
}

void ResetSickTimeCommand(Program& program)
{
    UserInterface& ui = program.platform.ui;
    if (!CheckPassWord(program)
        || !Asked(ui, QStringLiteral("Reset all employees sick and vacation time for the rest of the year?"))
        || !Asked(ui, QStringLiteral("Are you absolutely sure you want to loose all employees sick and vacation time "
                                     "for the rest of the year? You may want to finish generating any reports you "
                                     "need for last year first, or you might want to back up the Names.txt file "
                                     "first in case you ever need to generate any reports for last year.")))
        return;
    // Named so that it lives to the end of the function; an unnamed BusyPointer would be destroyed
    // before the loop began.
    const BusyPointer busy(ui);
    const int today = program.platform.clock.now().date().dayOfYear();
    const int rest = EmployeeTable::AttendanceLength - today;
    for (EmployeeRecord& employee : program.employees.changeRows()) {
        // On day 3, "VSAAV..." keeps "VSA" and gets "A" for each later day. A stored "VS" is first
        // padded to "VSA", so the string still reaches its full length.
        employee.EmployeeAttendance =
            employee.EmployeeAttendance.left(today).leftJustified(today, u'A') + QString(rest, u'A');
        employee.EmployeeUpdateFlag = true;
    }
    if (WriteNamesFile(program))
        LoadNamesFile(program);
}

void CheckForUpdatesCommand(Program& program)
{
    if (!CheckPassWord(program))
        return;
    const Settings& s = program.settings;
    Tell(program.platform.ui,
         QStringLiteral("This is Tolvane version ") + s.VersionText + QStringLiteral(".\r\n")
             + QStringLiteral("Please close this Tolvane program before installing any updates.\r\n")
             + QStringLiteral("If your web browser does not automatically open, then go to \r\n") + u' '
             + s.MakerWebAddress);
    ShowWebPage(program, s.MakerWebAddress);
}

void NewProductsCommand(Program& program)
{
    if (CheckPassWord(program))
        ShowWebPage(program, program.settings.MakerHomeAddress);
}

void UserManualCommand(Program& program)
{
    if (!CheckPassWord(program))
        return;
    const QString& manual = program.settings.TesterManualPath;
    const QFileInfo file(ResolvePath(manual));
    UserInterface& ui = program.platform.ui;
    // isFile refuses a directory as well as a missing file.
    if (!file.isFile()) {
        Tell(ui, QStringLiteral("Could not locate the file ") + manual);
        return;
    }
    // An absolute path, so the opener never takes it for an option.
    if (!program.platform.processes.startDetached(desktopOpener, {file.absoluteFilePath()},
                                                  program.settings.AppDirectory))
        Tell(ui,
             QStringLiteral("Could not automaticaly open Adobe Acrobat.  Please open it manually to read ") + manual);
}
