/*
 * Maps the menu control of a settings command to its window and opens that window inside the
 * callback handed to RunSettingsCommand. The limits window alone is modeless and lives on as a
 * child of parent. The others are built on the spot and run with exec(), so the callback does not
 * go on until they are closed and destroyed. A control that matches no branch opens nothing.
 */
#include "admin/forms/SettingsWindowCommands.h"

#include "admin/SettingsCommands.h"
#include "admin/forms/CertExForm.h"
#include "admin/forms/Configform.h"
#include "admin/forms/DirForm.h"
#include "admin/forms/LimitsForm.h"
#include "admin/forms/SelConfigForm.h"
#include "admin/forms/UnKnowFo.h"
#include "remotedb/forms/DbForm.h"
#include "remotedb/forms/DbLogFrm.h"
#include "reports/forms/WidgetReportWindows.h"

namespace {

// No pointer to the open window is kept: it is looked up by type among the direct children of
// parent, which therefore must not be null.
void ShowLimitsForm(Program& program, QWidget* parent)
{
    LimitsForm* form = parent->findChild<LimitsForm*>(QString(), Qt::FindDirectChildrenOnly);
    if (!form) {
        form = new LimitsForm(program, parent);
        // Closing deletes the window, so a later call finds no child and builds a new one.
        form->setAttribute(Qt::WA_DeleteOnClose);
    }
    form->show();
    form->raise();
    form->activateWindow();
}

} // namespace

void RunSettingsWindowCommand(Program& program, SettingsCommandHost& host, ProxComPortOpener& readerPort,
                              LocalTester& tester, bool screenSaverWasActive, const SettingsCommand& command,
                              QWidget* parent, const std::function<void()>& enableMenues)
{
    // The view owns no text, so command has to stay alive while the callback runs.
    const QStringView control = command.control;
    RunSettingsCommand(program, host, readerPort, command, [&] {
        if (control == u"mnuCertExp") {
            CertExForm(program, parent).exec();
        } else if (control == u"mnuChangeAllLimits") {
            ShowLimitsForm(program, parent);
        } else if (control == u"mnuDirectories") {
            DirForm(program, parent).exec();
        } else if (control == u"mnuConfig") {
            Configform(program, tester, screenSaverWasActive, parent).exec();
        } else if (control == u"mnuSelConfig") {
            // Declared before the form because the form keeps a reference to it for as long as
            // exec() runs.
            WidgetReportWindows windows(program, parent);
            SelConfigForm(program, windows, parent).exec();
        } else if (control == u"mnuUnknownID") {
            UnKnowFo(program, parent).exec();
        } else if (control == u"mnuRemoteDataBase") {
            WidgetReportWindows windows(program, parent);
            DbForm(program, windows, enableMenues, parent).exec();
        } else if (control == u"mnuDbLog") {
            WidgetReportWindows windows(program, parent);
            DbLogFrm(program, windows, enableMenues, parent).exec();
        }
    });
}
