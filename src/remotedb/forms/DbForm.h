#pragma once

#include "remotedb/forms/DatabaseSettingsForm.h"

// "Names Data Base Setup Window": the remote names database, with its import and export.
class DbForm final : public DatabaseSettingsForm {
    Q_OBJECT

public:
    DbForm(Program& program, ReportWindows& windows, std::function<void()> enableMenus, QWidget* parent = nullptr);

    QPushButton* ImportNamesBut;
    QPushButton* ExportNamesBut;

private:
    void ImportNamesBut_Click();
    void ExportNamesBut_Click();
};
