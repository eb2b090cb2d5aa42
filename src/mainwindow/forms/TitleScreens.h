#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class Timer;
struct Program;

// The English title screen, also the About window: it closes after 5 seconds,
// on Ok (Enter, Esc), a click on the window or a key.
class TitleForm final : public QDialog {
    Q_OBJECT

public:
    TitleForm(Program& program, QWidget* parent = nullptr);
    ~TitleForm() override;

    QLabel* Label1;
    QPushButton* Command1;
    std::unique_ptr<Timer> Timer1;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// The title screen of the other languages: the distributor's picture, the
// version line and a close button in the user's language, for 5 seconds.
class TitleOther final : public QDialog {
    Q_OBJECT

public:
    TitleOther(Program& program, const QPixmap& logo, QWidget* parent = nullptr);
    ~TitleOther() override;

    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* CommandButton1;
    std::unique_ptr<Timer> Timer1;

protected:
    // Only its button and its timer close it.
    void keyPressEvent(QKeyEvent* event) override;
};

// The title screen for the user's language: TitleOther when the language is
// not English and DistributorLogo.bmp loads, else TitleForm. Not yet shown.
std::unique_ptr<QDialog> LoadTitleScreen(Program& program, QWidget* parent = nullptr);
