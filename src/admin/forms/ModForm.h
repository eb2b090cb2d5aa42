#pragma once

#include "admin/EmployeeRecordEditing.h"
#include "admin/forms/StrapLimitBoxes.h"

#include <QDialog>

class LeaveControls;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QScrollBar;
class ReportWindows;
struct Program;

// "Modify Names": the supervisor's editor of the employee table, one record at a
// time by its line; Modify, Insert, Append and Delete each write NAMES.TXT at once.
class ModForm final : public QDialog,
                      public StrapLimitBoxes {
    Q_OBJECT

public:
    // Opens on CurrentEmployee, with NAMES.TXT read again.
    ModForm(Program& program, ReportWindows& windows, QWidget* parent = nullptr);

    const EmployeeRecordEditor& editor() const { return editor_; }

    QGroupBox* UserFrame;
    QLineEdit* UserNumText;
    QScrollBar* UserNumScroll;
    QLineEdit* LastNameText;
    QLineEdit* FirstNameText;
    QLineEdit* GroupText;
    QLineEdit* IDText;
    QLineEdit* BadgeText;
    QGroupBox* StrapFrame;
    LeaveControls* LeaveFrame;
    QGroupBox* CertificationFrame;
    QLineEdit* CertificationTypeText;
    QLineEdit* CertificationDateText;
    QPushButton* AppendBut;
    QPushButton* InsertBut;
    QPushButton* ModifyBut;
    QPushButton* DeleteBut;
    QPushButton* CancelBut;

protected:
    // Escape and the close box act as Cancel.
    void reject() override;

private:
    RecordFields fields() const;
    void showFields(const RecordFields& fields);
    void showLine(const RecordFields& fields);
    void setScroll();
    void closeWindow();

    void ModifyBut_Click();
    void InsertBut_Click();
    void AppendBut_Click();
    void DeleteBut_Click();
    void CancelBut_Click();
    void UserNumScroll_Change(int position);

    Program& program_;
    EmployeeRecordEditor editor_;
    bool closing_ = false;
};
