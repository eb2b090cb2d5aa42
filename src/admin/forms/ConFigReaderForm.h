#pragma once

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct Program;

// The badge reader parameters: how many characters of a badge text are used and
// skipped, the bit field of a proximity frame, and the reader's serial port. The
// parts shown follow the reader type. Its OK changes the settings in memory only.
class ConFigReaderForm final : public QDialog {
    Q_OBJECT

public:
    explicit ConFigReaderForm(Program& program, QWidget* parent = nullptr);

    QGroupBox* BarCodeFrame;
    QGroupBox* UseCharsFrame;
    QRadioButton* OptionAll;
    QRadioButton* OptionFirst;
    QRadioButton* OptionMiddle;
    QRadioButton* OptionLast;
    QLineEdit* UseLastCharsTextBox;
    QGroupBox* SkipCharsFrame;
    QLineEdit* SkipCharsTextBox;
    QRadioButton* SkipOptionFirst;
    QRadioButton* SkipOptionLast;
    QGroupBox* HidFrame;
    QLineEdit* ProxUseMiddleCharsTextBox;
    QLineEdit* ProxSkipCharsTextBox;
    QLabel* ReaderPortLabel;
    QLineEdit* ProxComPortTextBox;
    QPushButton* OKBut;
    QPushButton* CancelBut;

private:
    void Form_Load();
    void UseOption_Click(int option);
    void OKBut_Click();

    Program& program_;
    QButtonGroup* useGroup_;
    QButtonGroup* skipGroup_;
};
