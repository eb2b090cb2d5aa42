/*
 * Fills the shared settings window with the names database's design and adds a transfer in each
 * direction. The constructor gives the base its texts, size and help file, then connects the two
 * extra buttons. Each click asks first and runs its transfer only on Yes.
 */
#include "remotedb/forms/DbForm.h"

#include "core/Program.h"
#include "platform/BusyPointer.h"
#include "remotedb/DatabaseSettingsWindows.h"
#include "remotedb/NamesImportExport.h"

#include <QPushButton>

DbForm::DbForm(Program& program, ReportWindows& windows, std::function<void()> enableMenus, QWidget* parent)
    : DatabaseSettingsForm(program, windows,
                           {NamesDatabaseWindow(),
                            "DbForm",
                            "Names Data Base Setup Window",
                            QSize(8235, 7470),
                            program.settings.NamesDbHelpFile,
                            QStringLiteral("Remote Data Base Help"),
                            {{{"ImportNamesBut", "Import names.txt file from remote database"},
                              {"ExportNamesBut", "Emport names.txt file to remote database"}}}},
                           std::move(enableMenus), parent)
{
    // Index 0 is the first pair handed to the base above; reordering those pairs alone would put
    // each caption on the other transfer.
    ImportNamesBut = ownButtons[0];
    ExportNamesBut = ownButtons[1];
    connect(ImportNamesBut, &QPushButton::clicked, this, &DbForm::ImportNamesBut_Click);
    connect(ExportNamesBut, &QPushButton::clicked, this, &DbForm::ExportNamesBut_Click);
}

// The import and export work with the settings as stored: edits count only after OK.
void DbForm::ImportNamesBut_Click()
{
    if (!asked(ImportNamesQuestion()))
        return;
    // Made only after the answer, so the question is not asked under it; it lasts until the import
    // returns.
    BusyPointer busy(program_.platform.ui);
    ImportNamesFromRemoteDatabase(program_);
}

void DbForm::ExportNamesBut_Click()
{
    if (!asked(ExportNamesQuestion(program_.settings, ExportQuestionWording::NamesWindow)))
        return;
    BusyPointer busy(program_.platform.ui);
    ExportNamesToRemoteDatabase(program_);
}
