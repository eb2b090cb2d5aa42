#pragma once

#include "admin/LeaveStatusEditing.h"

#include <QGroupBox>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class ReportWindows;
struct EmployeeRecord;
struct Program;

// The "Leave Status" frame of the record editor and the leave editor: the
// status buttons, the status box, the leave dates, "&Update" and "&Yearly
// summary", working on the leave copy of the window that holds them.
class LeaveControls final : public QGroupBox {
    Q_OBJECT

public:
    struct WindowState {
        QString& leaveCopy;
        // The record whose names and ID the summary shows.
        std::function<const EmployeeRecord&()> record;
    };

    LeaveControls(Program& program, ReportWindows& windows, const char* expiredButtonName, WindowState state,
                  QWidget* parent);

    LeaveBoxes boxes() const;
    void showBoxes(const LeaveBoxes& boxes);
    // The status button of a leave letter.
    QPushButton* statusButton(QChar letter) const;

    QLabel* StatusLabel;
    QLineEdit* StatusText;
    QLabel* StatusStartDateLabel;
    QLineEdit* StatusStartDateText;
    QLabel* StatusStopDateLabel;
    QLineEdit* StatusStopDateText;
    std::array<QPushButton*, LeaveStatusButtons.size()> statusButtons{};
    QPushButton* UseBut;
    QPushButton* SummaryBut;

private:
    void StatusButton_Click(QChar letter);
    void UseBut_Click();
    void SummaryBut_Click();

    Program& program_;
    ReportWindows& windows_;
    WindowState state_;
};
