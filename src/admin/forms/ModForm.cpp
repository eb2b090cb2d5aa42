/*
 * Shows one employee record at a time and carries its texts between the boxes and
 * EmployeeRecordEditor, which does the actual editing. A button handler gathers the boxes with
 * fields(), calls the editor, then refreshes the line and the scroll bar. The editor's RecordIndex
 * ties the parts together: the scroll bar mirrors it, and the leave frame looks up its record by
 * it. Leaving the window goes through closeWindow(), in most cases after a question about unsaved
 * changes.
 */
#include "admin/forms/ModForm.h"

#include "admin/forms/LeaveControls.h"
#include "core/Program.h"
#include "forms/FormDesign.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

// All measures are twips. Frame rectangles are relative to the window and leave a margin of 120:
// the strap frame ends at 5040 + 4920 = 9960 of 10080.
const QSize windowDesign(10080, 7005);
const QRect userFrame(120, 120, 4800, 2580);
const QRect strapFrame(5040, 120, 4920, 2580);
const QRect leaveFrame(120, 2820, 5400, 3330);
const QRect certificationFrame(5640, 2820, 4320, 1260);
constexpr int rowHeight = 420;
constexpr int firstRowTop = 300;
constexpr int buttonTop = 6360;
constexpr int buttonWidth = 1815;
constexpr int buttonHeight = 435;

// Gives a rectangle relative to its frame: row 4 starts at 300 + 4 * 420 = 1980 and ends at 2295,
// still inside the 2580 high user frame.
QRect Row(int left, int row, int width)
{
    return QRect(left, firstRowTop + row * rowHeight, width, 315);
}

void PlaceCaption(QLabel& label, int row, int left, int width)
{
    label.setGeometry(TwipsToPixels(Row(left, row, width)));
    label.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// The caption label is owned by the frame and not kept. labelLeft allows a second pair on the same
// row: the ID caption starts at 2520, right of the group box, which ends at 1395 + 1095 = 2490.
QLineEdit* MakeBox(QWidget* frame, const char* name, const char* caption, int row, int labelWidth, int boxLeft,
                   int boxWidth, int labelLeft = 120)
{
    PlaceCaption(*new QLabel(QString::fromLatin1(caption), frame), row, labelLeft, labelWidth);
    return PlaceControl<QLineEdit>(frame, name, Row(boxLeft, row, boxWidth));
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, int column)
{
    auto* button = PlaceControl<QPushButton>(
        parent, name, QRect(120 + column * (buttonWidth + 150), buttonTop, buttonWidth, buttonHeight),
        QString::fromLatin1(caption));
    // Keeps Enter from pressing whichever button has the focus, so that it goes to the default
    // button.
    button->setAutoDefault(false);
    return button;
}

} // namespace

ModForm::ModForm(Program& program, ReportWindows& windows, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      program_(program),
      editor_(program)
{
    setObjectName(QStringLiteral("ModForm"));
    setWindowTitle(QStringLiteral("Modify Names"));
    setFont(DesignFont(QStringLiteral("MS Sans Serif"), 8.25, false));
    setFixedSize(TwipsToPixels(windowDesign));

    UserFrame = PlaceControl<QGroupBox>(this, "UserFrame", userFrame, QStringLiteral("User Information"));
    UserNumText = MakeBox(UserFrame, "UserNumText", "Line", 0, 1215, 1395, 1095);
    // At 435 high it is 120 taller than the line box, so it starts 60 higher to stay centred on
    // it.
    UserNumScroll =
        PlaceControl<QScrollBar>(UserFrame, "UserNumScroll", QRect(2550, firstRowTop - 60, 255, 435), Qt::Vertical);
    UserNumScroll->setSingleStep(1);
    UserNumScroll->setPageStep(10);
    LastNameText = MakeBox(UserFrame, "LastNameText", "Last Name:", 1, 1215, 1395, 3255);
    FirstNameText = MakeBox(UserFrame, "FirstNameText", "First Name:", 2, 1215, 1395, 3255);
    GroupText = MakeBox(UserFrame, "GroupText", "Grp:", 3, 1215, 1395, 1095);
    IDText = MakeBox(UserFrame, "IDText", "ID:", 3, 495, 3015, 1635, 2520);
    BadgeText = MakeBox(UserFrame, "BadgeText", "Badge:", 4, 1215, 1395, 3255);

    StrapFrame = PlaceControl<QGroupBox>(this, "StrapFrame", strapFrame, QStringLiteral("Strap Parameters"));
    makeLimitBoxes(StrapFrame, Order::LowFirst, QStringLiteral("Wrist Strap?"), QStringLiteral("Foot straps?"));
    int row = 0;
    for (const auto& [caption, box] : captionedLimitBoxes()) {
        PlaceCaption(*caption, row, 120, 1815);
        // row advances here, after the caption has used it, so caption and box share a row.
        box->setGeometry(TwipsToPixels(Row(1995, row++, 1095)));
    }
    // Each check stands beside the first row of its limits: wrist at row 0, foot at row 2. This
    // depends on the order of captionedLimitBoxes().
    WristCheck->setGeometry(TwipsToPixels(Row(3255, 0, 1545)));
    FootCheck->setGeometry(TwipsToPixels(Row(3255, 2, 1545)));

    // The leave frame works directly on the editor's LeaveCopy. The lambda reads RecordIndex when
    // it is called, so it gives the record shown at that time, not the one the window opened on.
    LeaveFrame = new LeaveControls(
        program, windows, "eXpiredBut",
        {editor_.LeaveCopy, [this]() -> const EmployeeRecord& { return program_.employees[editor_.RecordIndex]; }},
        this);
    LeaveFrame->setGeometry(TwipsToPixels(leaveFrame));

    CertificationFrame =
        PlaceControl<QGroupBox>(this, "CertificationFrame", certificationFrame, QStringLiteral("Certification"));
    CertificationTypeText = MakeBox(CertificationFrame, "CertificationTypeText", "Type", 0, 1815, 1995, 495);
    CertificationDateText = MakeBox(CertificationFrame, "CertificationDateText", "Expiration Date", 1, 1815, 1995, 1455);

    AppendBut = MakeButton(this, "AppendBut", "Append", 0);
    InsertBut = MakeButton(this, "InsertBut", "Insert", 1);
    ModifyBut = MakeButton(this, "ModifyBut", "&Modify", 2);
    DeleteBut = MakeButton(this, "DeleteBut", "Delete", 3);
    CancelBut = MakeButton(this, "CancelBut", "&Cancel", 4);
    // Enter and Escape both act as Cancel.
    CancelBut->setDefault(true);

    connect(ModifyBut, &QPushButton::clicked, this, &ModForm::ModifyBut_Click);
    connect(InsertBut, &QPushButton::clicked, this, &ModForm::InsertBut_Click);
    connect(AppendBut, &QPushButton::clicked, this, &ModForm::AppendBut_Click);
    connect(DeleteBut, &QPushButton::clicked, this, &ModForm::DeleteBut_Click);
    connect(CancelBut, &QPushButton::clicked, this, &ModForm::CancelBut_Click);
    connect(UserNumScroll, &QScrollBar::valueChanged, this, &ModForm::UserNumScroll_Change);

    // open() comes first because setScroll takes both the range and the position from the editor.
    const RecordFields shown = editor_.open();
    setScroll();
    showFields(shown);
}

// Copies the texts unchecked. It mirrors showFields, so a new field has to be added to both, or
// what the user typed for it would not reach the editor.
RecordFields ModForm::fields() const
{
    RecordFields f;
    f.line = UserNumText->text();
    f.lastName = LastNameText->text();
    f.firstName = FirstNameText->text();
    f.group = GroupText->text();
    f.id = IDText->text();
    f.badge = BadgeText->text();
    f.limits = limitTexts();
    const LeaveBoxes leave = LeaveFrame->boxes();
    f.status = leave.status;
    f.statusStart = leave.start;
    f.statusStop = leave.stop;
    f.certificationType = CertificationTypeText->text();
    f.certificationDate = CertificationDateText->text();
    return f;
}

void ModForm::showFields(const RecordFields& f)
{
    showLine(f);
    LastNameText->setText(f.lastName);
    FirstNameText->setText(f.firstName);
    GroupText->setText(f.group);
    IDText->setText(f.id);
    BadgeText->setText(f.badge);
    showLimitTexts(f.limits);
    LeaveFrame->showBoxes({f.status, f.statusStart, f.statusStop});
    CertificationTypeText->setText(f.certificationType);
    CertificationDateText->setText(f.certificationDate);
}

void ModForm::showLine(const RecordFields& f)
{
    UserNumText->setText(f.line);
}

void ModForm::setScroll()
{
    // Without the blocker, setting the range or value could emit valueChanged and run
    // UserNumScroll_Change, which would ask about unsaved changes and load a record in the middle
    // of another operation.
    const QSignalBlocker quiet(UserNumScroll);
    // The range goes first because setValue clamps to it: if the maximum were still 39, a record
    // appended at index 40 would show as 39.
    UserNumScroll->setRange(0, editor_.scrollMaximum());
    UserNumScroll->setValue(editor_.RecordIndex);
}

// Calls the base reject directly, past the override and its question. closing_ is not cleared
// again, so each opening needs a new ModForm.
void ModForm::closeWindow()
{
    closing_ = true;
    QDialog::reject();
}

void ModForm::ModifyBut_Click()
{
    RecordFields f = fields();
    const EmployeeRecordEditor::Next next = editor_.Modify(f);
    if (next == EmployeeRecordEditor::Next::Close)
        return closeWindow();
    // Shows the line that f holds after the call; the other boxes keep what the user typed.
    showLine(f);
    setScroll();
}

void ModForm::InsertBut_Click()
{
    RecordFields f = fields();
    editor_.Insert(f);
    showLine(f);
    setScroll();
}

void ModForm::AppendBut_Click()
{
    RecordFields f = fields();
    editor_.Append(f);
    showLine(f);
    setScroll();
}

void ModForm::DeleteBut_Click()
{
    const std::optional<RecordFields> shown = editor_.Delete();
    // An empty result means there is no record to show instead, so boxes and scroll bar stay as
    // they are.
    if (!shown)
        return;
    showFields(*shown);
    setScroll();
}

void ModForm::CancelBut_Click()
{
    RecordFields f = fields();
    // The answer is not looked at, since the window closes in either case.
    editor_.ConfirmUnsavedChanges(f);
    closeWindow();
}

// Reached by the user's own moves, as setScroll blocks the signal.
void ModForm::UserNumScroll_Change(int position)
{
    RecordFields f = fields();
    // RecordIndex still points to the record being left, so the question is about that one.
    // Setting the new position earlier would match the old texts with the wrong record.
    if (editor_.ConfirmUnsavedChanges(f) == EmployeeRecordEditor::Next::Close)
        return closeWindow();
    editor_.RecordIndex = position;
    showFields(editor_.ShowRecord());
    setScroll();
}

void ModForm::reject()
{
    // Stops a further reject() during closing from asking again.
    if (!closing_)
        CancelBut_Click();
}
