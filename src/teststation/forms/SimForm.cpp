/*
 * Lets a test be run without a tester, by turning typed readings into a reply line. A click or
 * Enter collects the entries, has SimulateReply build the line for the tested employee, puts it
 * into the shared TesterBuffer and calls the judge callback. From there the reply takes the same
 * path as a real one. The window is placed anew each time it is shown, provided placeBelow has
 * named its neighbours, and unloading only hides it.
 */
#include "teststation/forms/SimForm.h"

#include "core/Program.h"
#include "forms/FormDesign.h"
#include "teststation/Simulator.h"
#include "teststation/TestStart.h"
#include "teststation/TestWindowPlacement.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace {

// The window's design, wider by what the two frames' captions need side by
// side; the switch frame's three options sit closer, so the foot option lies
// inside the frame.
const QRect windowDesign(75, 7350, 4980, 2160);
// The columns fit side by side: 60 + 2715 = 2775 ends before 2835, and 2835 + 2085 = 4920 ends
// inside the window's 4980.
const QRect resultsFrame(60, 0, 2715, 2040);
const QRect switchFrame(2835, 0, 2085, 1380);
const QRect simulateBut(2835, 1500, 2085, 540);
constexpr int boxLeft = 1020;
constexpr int boxWidth = 1335;
constexpr int rowHeight = 420;
// With the 420 of the reading rows the third option would end at 300 + 2 * 420 + 315 = 1455, below
// the frame's 1380; with 345 it ends at 1305.
constexpr int optionRowHeight = 345;
constexpr int firstRowTop = 300;

// The caption runs from 120 to 120 + 840 = 960, which leaves 60 before the box at 1020. The
// caption label is not kept, as its text never changes and the frame deletes it.
QLineEdit* MakeReadingBox(QGroupBox* frame, const char* name, const char* caption, const char* reading, int row)
{
    const int top = firstRowTop + row * rowHeight;
    auto* label = new QLabel(QString::fromLatin1(caption), frame);
    label->setGeometry(TwipsToPixels(QRect(120, top, boxLeft - 180, 315)));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return PlaceControl<QLineEdit>(frame, name, QRect(boxLeft, top, boxWidth, 315), QString::fromLatin1(reading));
}

// Radio buttons with the same parent exclude each other, so putting all three into one frame is
// what makes them a single choice.
QRadioButton* MakeOption(QGroupBox* frame, const char* name, const char* caption, int row)
{
    return PlaceControl<QRadioButton>(frame, name, QRect(180, firstRowTop + row * optionRowHeight, 1725, 315),
                                      QString::fromLatin1(caption));
}

} // namespace

SimForm::SimForm(Program& program, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), program_(program)
{
    setObjectName(QStringLiteral("SimForm"));
    setWindowTitle(QStringLiteral("Simulate Test Button Press"));
    setFont(ArialBold(8.25));
    setGeometry(TwipsToPixels(windowDesign));
    setFixedSize(size());

    ResultsFrame = new QGroupBox(QStringLiteral("Results (megohms) to simulate"), this);
    ResultsFrame->setGeometry(TwipsToPixels(resultsFrame));
    // These readings are a starting point; each simulation overwrites them with the values of its
    // reply.
    WristText = MakeReadingBox(ResultsFrame, "WristText", "Wrist :", "5.67", 0);
    LeftText = MakeReadingBox(ResultsFrame, "LeftText", "Left:", "30.12", 1);
    RightText = MakeReadingBox(ResultsFrame, "RightText", "Right:", "50.45", 2);
    ComFailCheck = new QCheckBox(QStringLiteral("Com Fail"), ResultsFrame);
    ComFailCheck->setObjectName(QStringLiteral("ComFailCheck"));
    ComFailCheck->setGeometry(TwipsToPixels(QRect(boxLeft, firstRowTop + 3 * rowHeight, boxWidth, 315)));

    SwitchFrame = new QGroupBox(QStringLiteral("Rocker switch position"), this);
    SwitchFrame->setGeometry(TwipsToPixels(switchFrame));
    WristOption = MakeOption(SwitchFrame, "WristOption", "wrist ", 0);
    MidOption = MakeOption(SwitchFrame, "MidOption", "mid", 1);
    FootOption = MakeOption(SwitchFrame, "FootOption", "foot", 2);
    // One option is checked from the start, so a simulation run at once already has a definite
    // switch position.
    WristOption->setChecked(true);

    SimulateBut = new QPushButton(QStringLiteral("Simulate"), this);
    SimulateBut->setObjectName(QStringLiteral("SimulateBut"));
    SimulateBut->setGeometry(TwipsToPixels(simulateBut));
    connect(SimulateBut, &QPushButton::clicked, this, &SimForm::SimulateBut_Click);
}

// Keeps the addresses, not copies, so both windows must live as long as this one can be shown.
void SimForm::placeBelow(const QWidget& testWindow, const QWidget& pictures)
{
    testWindow_ = &testWindow;
    pictures_ = &pictures;
}

// Placed before it is shown, so it does not jump, and anew each time, because the other windows
// may have moved. The focus comes last and lets the operator simulate at once.
void SimForm::showSimulator()
{
    if (const QScreen* display = screen())
        placeOn(display->availableGeometry());
    show();
    SimulateBut->setFocus();
}

void SimForm::placeOn(const QRect& screenArea)
{
    // Until placeBelow has been called the window keeps its present place. Sizes and positions
    // include the window frames, so title bars count as covered area.
    if (testWindow_ && pictures_)
        move(SimulatorPlace(TwipsToPixels(windowDesign).topLeft(), FrameOnScreen(*this).size(),
                            FrameOnScreen(*testWindow_), FrameOnScreen(*pictures_), screenArea));
}

// The entries stay, so the next test or a retest starts with the last values.
void SimForm::Form_Unload()
{
    hide();
}

void SimForm::SimulateBut_Click()
{
    SimulatorEntry entry;
    entry.wrist = WristText->text();
    entry.leftFoot = LeftText->text();
    entry.rightFoot = RightText->text();
    entry.comFail = ComFailCheck->isChecked();
    // Mid is what remains when neither wrist nor foot is checked.
    entry.position = WristOption->isChecked()  ? RockerSwitch::Wrist
                     : FootOption->isChecked() ? RockerSwitch::Foot
                                               : RockerSwitch::Mid;
    const SimulatedReply reply = SimulateReply(entry, TestedEmployee(program_));
    // The boxes take over the values the reply reports, so they agree with the line about to be
    // judged.
    WristText->setText(reply.wrist);
    LeftText->setText(reply.leftFoot);
    RightText->setText(reply.rightFoot);

    CurrentTest& test = program_.test;
    test.TesterBuffer = reply.line;
    // A simulated reply is a reply received: closing the window afterwards logs no exit.
    test.NoReadingYet = 0;
    // The judge reads TesterBuffer, so it runs after the line is stored. It can hide this window
    // in the course of the outcome, which is why nothing follows it.
    if (judge)
        judge();
}

void SimForm::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: SimulateBut_Click(); return;
    case Qt::Key_Escape:
        if (closeTestWindow)
            closeTestWindow();
        // Esc ends here even when no callback is set, and is not passed on.
        return;
    default: QWidget::keyPressEvent(event);
    }
}
