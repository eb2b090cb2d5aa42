#pragma once

#include "admin/forms/StrapLimitBoxes.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
struct Program;

// What happens to an employee ID or badge that is not in the employee table, the
// message shown then, and the defaults of employees added that way. Its OK changes
// the settings in memory only.
class UnKnowFo final : public QDialog,
                       public StrapLimitBoxes {
    Q_OBJECT

public:
    explicit UnKnowFo(Program& program, QWidget* parent = nullptr);

    QCheckBox* EnableUnkownCheck;
    QCheckBox* AskNameCheck;
    QCheckBox* AllowNameChangeCheck;
    QCheckBox* AllowIdChangeOnNameCheck;
    QLineEdit* UnknownIDmessageText;
    QLineEdit* WorkGroupText;
    QPushButton* OkBut;
    QPushButton* CancelBut;

private:
    void Form_Load();
    void OkBut_Click();

    Program& program_;
    // The message as it was shown: only an edited one is stored.
    QString messageShownAtLoad_;
};
