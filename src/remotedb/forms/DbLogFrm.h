#pragma once

#include "remotedb/forms/DatabaseSettingsForm.h"

// "Test Results data base configuration form": the remote results database, with the log transfer.
class DbLogFrm final : public DatabaseSettingsForm {
    Q_OBJECT

public:
    DbLogFrm(Program& program, ReportWindows& windows, std::function<void()> enableMenus, QWidget* parent = nullptr);

    QPushButton* ExportDataBut;
    QPushButton* ImportDataBut;

private:
    void ExportDataBut_Click();
};
