/*
 * Sets up the results database window and sends the log to that database in steps: a question, the
 * transfer, then an offer to remove what was sent. The count the transfer returns steers the rest:
 * its records decide whether the offer is made, its lines how much is trimmed.
 */
#include "remotedb/forms/DbLogFrm.h"

#include "core/Program.h"
#include "platform/BusyPointer.h"
#include "platform/UserInterface.h"
#include "remotedb/DatabaseSettingsWindows.h"
#include "remotedb/ResultsTransfer.h"
#include "teststation/LogFile.h"

#include <QPushButton>

DbLogFrm::DbLogFrm(Program& program, ReportWindows& windows, std::function<void()> enableMenus, QWidget* parent)
    : DatabaseSettingsForm(program, windows,
                           {ResultsDatabaseWindow(),
                            "DbLogFrm",
                            "Test Results data base configuration form",
                            QSize(7680, 6330),
                            program.settings.LogDbHelpFile,
                            QStringLiteral("Remote Test Storage Data Base Help"),
                            {{{"ExportDataBut", "Export data to remote data base"},
                              {"ImportDataBut", "Import data from remote data base"}}}},
                           std::move(enableMenus), parent)
{
    ExportDataBut = ownButtons[0];
    ImportDataBut = ownButtons[1];
    // The results database is only ever written.
    ImportDataBut->setEnabled(false);
    connect(ExportDataBut, &QPushButton::clicked, this, &DbLogFrm::ExportDataBut_Click);
}

// The transfer works with the settings as stored: edits count only after OK.
void DbLogFrm::ExportDataBut_Click()
{
    if (!asked(QStringLiteral("Append the Log.txt file data to the remote data base?")))
        return;
    BusyPointer busy(program_.platform.ui);
    const TransferCount sent = TransferLogToResultsDatabase(program_, nullptr);
    // Ends the busy state before the message boxes below, which wait for the user; otherwise it
    // would last to the end of the function.
    busy.release();
    if (sent.records == 0) {
        program_.platform.ui.messageBox(QStringLiteral("No lines were transferred"), MessageButtons::Ok);
        return;
    }
    // Eight rows taken from ten lines, two of them skipped in between, pass 10 to the trim, not 8.
    // No leaves the log as it is.
    if (asked(QStringLiteral("Remove the transferred lines from the Log.txt file?")))
        // The lines the rows came from, with the lines skipped between them.
        TrimLogFile(program_, sent.lines);
}
