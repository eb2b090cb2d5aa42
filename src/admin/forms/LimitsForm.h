#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
struct AllLimitsChange;
struct Program;

// Sets chosen limits and required straps on every employee at once; only the
// parameters whose "Use this setting" box is ticked change. Modeless: the main
// window keeps working beside it.
class LimitsForm final : public QDialog {
    Q_OBJECT

public:
    explicit LimitsForm(Program& program, QWidget* parent = nullptr);

    // Cancel, Escape and the close box: the employee file is read again.
    void reject() override;

    QLineEdit* WristHiText;
    QLineEdit* WristLoText;
    QLineEdit* FootHiText;
    QLineEdit* FootLoText;
    QCheckBox* WristCheck;
    QCheckBox* FootCheck;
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
    // The limit and required boxes; the "Use this setting" boxes stay as they are.
    void showValues(const AllLimitsChange& change);
    void SetDefaultsBut_Click();
    void OKBut_Click();

    Program& program_;
};
