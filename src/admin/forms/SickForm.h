#pragma once

#include "admin/EmployeeLeaveEditing.h"

#include <QDialog>

class LeaveControls;
class QPushButton;
class ReportWindows;
struct Program;

// "Modify sick and vacation time": the employee at the test point changes their
// own leave; OK writes NAMES.TXT.
class SickForm final : public QDialog {
    Q_OBJECT

public:
    // Opens on CurrentEmployee, with NAMES.TXT read again.
    SickForm(Program& program, ReportWindows& windows, QWidget* parent = nullptr);

    const EmployeeLeaveEditor& editor() const { return editor_; }

    LeaveControls* LeaveFrame;
    QPushButton* OKBut;
    QPushButton* CancelBut;
    QPushButton* HelpBut;

private:
    void OKBut_Click();
    void HelpBut_Click();

    Program& program_;
    ReportWindows& windows_;
    EmployeeLeaveEditor editor_;
};
