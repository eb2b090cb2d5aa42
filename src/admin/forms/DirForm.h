#pragma once

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
struct Program;

// The directories of the employee file, the log and the report files, and the
// log lock. Its OK writes and reads the settings and loads the employee file,
// since the file paths follow from the directories.
class DirForm final : public QDialog {
    Q_OBJECT

public:
    explicit DirForm(Program& program, QWidget* parent = nullptr);

    QLineEdit* NamesText;
    QLineEdit* LogText;
    QLineEdit* ReportTxtText;
    QLineEdit* ReportCSVText;
    QCheckBox* LockLogCheck;
    QPushButton* OKBut;
    QPushButton* CancelBut;
    // "Browse..." beside each box, in the boxes' order.
    std::array<QPushButton*, 4> browseButtons;

    // The directory dialog, opened on the box's directory; the empty text after a
    // cancel. Qt's own unless a test replaces it.
    std::function<QString(const QString& start)> chooseDirectory;

private:
    void Form_Load();
    void OKBut_Click();

    Program& program_;
};
