#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class ReportWindows;
struct Program;
struct ViewerContent;

// The text viewer: the report or help text, printed whole or in part, or handed
// to the site's print macro.
class DispForm final : public QDialog {
    Q_OBJECT

public:
    DispForm(Program& program, ReportWindows& windows, QWidget* parent = nullptr);

    // The caller's caption, font and text, and whether "Print via macro" is offered.
    void present(const ViewerContent& content);

    QPushButton* CloseBut;
    QPushButton* PrintBut;
    QPushButton* PrintViaMacroBut;
    QPlainTextEdit* TextBox;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void widenForLongestLine();
    void PrintBut_Click();
    void PrintViaMacroBut_Click();

    Program& program_;
    ReportWindows& windows_;
};

// The help window: HELP.TXT of the program directory, beside the main window.
class HelpForm final : public QDialog {
    Q_OBJECT

public:
    explicit HelpForm(Program& program, QWidget* parent = nullptr);

    QPushButton* CloseBut;
    QPlainTextEdit* TextBox;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
