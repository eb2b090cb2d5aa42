#pragma once

#include "admin/forms/StrapLimitBoxes.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
struct AllLimitsChange;
struct Program;

// Sets chosen limits and required straps on every employee at once; only the
// parameters whose "Use this setting" box is ticked change. Modeless: the main
// window keeps working beside it.
class LimitsForm final : public QDialog,
                         public StrapLimitBoxes {
    Q_OBJECT

public:
    explicit LimitsForm(Program& program, QWidget* parent = nullptr);

    // Cancel, Escape and the close box: the employee file is read again.
    void reject() override;

    QCheckBox* ChangeWristHiCheck;
    QCheckBox* ChangeWristLoCheck;
    QCheckBox* ChangeFootHiCheck;
    QCheckBox* ChangeFootLoCheck;
    QCheckBox* ChangeWristStrapCheck;
    QCheckBox* ChangeFootStrapCheck;
    QPushButton* SetDefaultsBut;
    QPushButton* CancelBut;
    QPushButton* OKBut;

private:
    void Form_Load();
    void SetDefaultsBut_Click();
    void OKBut_Click();

    Program& program_;
};
