/*
 * Builds the leave status group box and connects its buttons. A status button fills in a letter
 * and today's date but changes no leave data; UseBut then hands the box texts and the leave string
 * to MarkLeaveDays. SummaryBut passes on the leave string and the record, not the boxes, so an
 * entry not yet put through UseBut plays no part there. The owning window moves box texts through
 * boxes() and showBoxes() and keeps the leave string itself; this frame just holds a reference to
 * it.
 */
#include "admin/forms/LeaveControls.h"

#include "core/Program.h"
#include "forms/FormDesign.h"
#include "platform/Clock.h"
#include "platform/SystemInfo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

namespace {

constexpr int buttonWidth = 1215;
constexpr int buttonHeight = 375;
constexpr int buttonColumns = 4;

// One leave letter or none; case counts ("h" and "n" are codes of their own).
class LeaveStatusValidator final : public QValidator {
public:
    using QValidator::QValidator;
    // There is no Intermediate answer, so the line edit refuses a wrong keystroke at once instead
    // of waiting for the end of the edit.
    State validate(QString& input, int&) const override
    {
        return input.isEmpty() || (input.size() == 1 && IsLeaveStatusCode(input[0])) ? Acceptable : Invalid;
    }
};

QLabel* MakeLabel(QWidget* frame, const char* name, const char* caption, const QRect& twips)
{
    auto* label = PlaceControl<QLabel>(frame, name, twips, QString::fromLatin1(caption));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

// The string behind state.leaveCopy belongs to the caller and must live for as long as the buttons
// can be clicked.
LeaveControls::LeaveControls(Program& program, ReportWindows& windows, const char* expiredButtonName, WindowState state,
                             QWidget* parent)
    : QGroupBox(QStringLiteral("Leave Status"), parent), program_(program), windows_(windows), state_(std::move(state))
{
    setObjectName(QStringLiteral("LeaveStatusFrame"));
    StatusLabel = MakeLabel(this, "StatusLabel", "Status =", QRect(120, 300, 975, 315));
    StatusText = PlaceControl<QLineEdit>(this, "StatusText", QRect(1155, 300, 495, 315));
    StatusText->setValidator(new LeaveStatusValidator(StatusText));
    StatusStartDateLabel = MakeLabel(this, "StatusStartDateLabel", "Leave date from:", QRect(1740, 300, 1455, 315));
    StatusStartDateText = PlaceControl<QLineEdit>(this, "StatusStartDateText", QRect(3255, 300, 1215, 315));
    StatusStopDateLabel = MakeLabel(this, "StatusStopDateLabel", "through date:", QRect(1740, 690, 1455, 315));
    StatusStopDateText = PlaceControl<QLineEdit>(this, "StatusStopDateText", QRect(3255, 690, 1215, 315));

    for (size_t i = 0; i < LeaveStatusButtons.size(); ++i) {
        const LeaveStatusButtonDesign& design = LeaveStatusButtons[i];
        // Positions are in twips and repeat every 1275 across and 420 down: index 5 is column 1,
        // row 1, so left 1395 and top 1560.
        const int column = int(i) % buttonColumns;
        const int row = int(i) / buttonColumns;
        // An entry without a control name of its own takes the name given by the owning window.
        QPushButton* button = PlaceControl<QPushButton>(
            this, design.control ? design.control : expiredButtonName,
            QRect(120 + column * (buttonWidth + 60), 1140 + row * (buttonHeight + 45), buttonWidth, buttonHeight),
            QString::fromLatin1(design.caption));
        // Otherwise Enter in a dialog could press a focused status button and overwrite the boxes.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, letter = design.letter] { StatusButton_Click(letter); });
        statusButtons[i] = button;
    }
    // Row 3, top 2400, is shared with the status buttons: UseBut starts at column 1, so the table
    // has room for thirteen entries (indexes 0 to 12) before one would overlap it.
    const int lastRowTop = 1140 + 3 * (buttonHeight + 45);
    UseBut = PlaceControl<QPushButton>(this, "UseBut",
                                       QRect(120 + 1 * (buttonWidth + 60), lastRowTop, buttonWidth, buttonHeight),
                                       QStringLiteral("&Update"));
    SummaryBut = PlaceControl<QPushButton>(
        this, "SummaryBut", QRect(120 + 2 * (buttonWidth + 60), lastRowTop, 2 * buttonWidth + 60, buttonHeight),
        QStringLiteral("&Yearly summary"));
    for (QPushButton* button : {UseBut, SummaryBut})
        button->setAutoDefault(false);
    connect(UseBut, &QPushButton::clicked, this, &LeaveControls::UseBut_Click);
    connect(SummaryBut, &QPushButton::clicked, this, &LeaveControls::SummaryBut_Click);
}

LeaveBoxes LeaveControls::boxes() const
{
    return {StatusText->text(), StatusStartDateText->text(), StatusStopDateText->text()};
}

void LeaveControls::showBoxes(const LeaveBoxes& boxes)
{
    // A status stored before the editors kept to the leave letters is shown as it is.
    StatusText->setText(boxes.status);
    StatusStartDateText->setText(boxes.start);
    StatusStopDateText->setText(boxes.stop);
}

// Relies on statusButtons having the same order as LeaveStatusButtons. The match is
// case-sensitive, and an unknown letter gives nullptr.
QPushButton* LeaveControls::statusButton(QChar letter) const
{
    for (size_t i = 0; i < LeaveStatusButtons.size(); ++i)
        if (LeaveStatusButtons[i].letter == letter)
            return statusButtons[i];
    return nullptr;
}

// Both dates become today, a one-day range that the user can widen before UseBut; dates typed
// earlier are overwritten.
void LeaveControls::StatusButton_Click(QChar letter)
{
    StatusText->setText(QString(letter));
    const QString today = EditorDateText(program_.platform.system.locale(), program_.platform.clock.today());
    StatusStartDateText->setText(today);
    StatusStopDateText->setText(today);
}

void LeaveControls::UseBut_Click()
{
    MarkLeaveDays(program_.platform.ui, program_.platform.system.locale(), program_.platform.clock.today(), boxes(),
                  state_.leaveCopy);
}

// record() is called at each click, so the summary follows the owning window when it moves to
// another record.
void LeaveControls::SummaryBut_Click()
{
    ShowLeaveSummary(program_, windows_, state_.record(), state_.leaveCopy);
}
