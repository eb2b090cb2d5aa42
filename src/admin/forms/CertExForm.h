#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;
struct Program;

// The certification warnings and their repetition, the access of employees whose
// certification has expired (with its password, typed masked), and the training
// records database. Its OK changes the settings in memory only.
class CertExForm final : public QDialog {
    Q_OBJECT

public:
    explicit CertExForm(Program& program, QWidget* parent = nullptr);

    QLineEdit* CertExEdit1;
    QLineEdit* CertExEdit2;
    QRadioButton* CertExRadio1;
    QRadioButton* CertExRadio2;
    QLineEdit* CertExEdit3;
    QRadioButton* CertExRadio3;
    QLineEdit* DataBaseFilePathEdit;
    QLineEdit* RetrainingIntervalMonthsEdit;
    QPushButton* CertExOKBut;
    QPushButton* CertExCancelBut;

private:
    void Form_Load();
    void CertExOKBut_Click();

    Program& program_;
};
