#pragma once

#include "reports/EmployeePicker.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
struct PickerPreparation;
struct Program;

// The employee picker of the report commands: pick a name from the list or
// type it (the list completes it), or take every employee. Its buttons write
// ReportEmployeeName and ReportEmployeeIndex; closing it otherwise is a Cancel.
class IndividualEmployeeSelectionForm final : public QDialog {
    Q_OBJECT

public:
    // The load: the list holds every employee's full name.
    explicit IndividualEmployeeSelectionForm(Program& program, QWidget* parent = nullptr);

    // A command's changes for this showing.
    void prepare(const PickerPreparation& preparation);

    QPushButton* CancelBut;
    QPushButton* AllBut;
    QPushButton* OKBut;
    QComboBox* EmployeeSelectionCombo;
    QLabel* HelpLab;

    void reject() override;

private:
    void AllBut_Click();
    void OKBut_Click();

    Program& program_;
    EmployeeNamesModel names_;
};
