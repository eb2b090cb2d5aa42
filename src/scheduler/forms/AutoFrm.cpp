/*
 * Lets the user edit the schedule as text and control the scheduler, which calls back through the
 * host interface to read, replace or mark the text as saved. Typed and programmatic changes both
 * end in GenEdit_Change, which sets changed_ and feeds the undo ring. The enabled buttons carry
 * the state: Pause is enabled once the scheduler is started, and the box is locked until Pause is
 * pressed. Form_Load prepares each opening and Cancel hides the window, so the same object can be
 * opened again.
 */
#include "scheduler/forms/AutoFrm.h"

#include "core/Program.h"
#include "forms/FormDesign.h"
#include "platform/Clock.h"
#include "platform/UserInterface.h"
#include "reports/ReportViewer.h"
#include "reports/forms/WidgetReportWindows.h"
#include "settings/PasswordGate.h"
#include "settings/SettingsFile.h"
#include "stations/forms/LogSortForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Twips, like the other positions in the constructor; all seven buttons share this top and height.
constexpr int ButtonTop = 5400;
constexpr int ButtonHeight = 495;

QFont Arial(qreal points)
{
    return DesignFont(QStringLiteral("Arial"), points, false);
}

} // namespace

AutoFrm::AutoFrm(Program& program, ReportScheduler& scheduler, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      program_(program),
      scheduler_(scheduler)
{
    // The scheduler holds this pointer before the controls exist, so it must not call the host
    // methods until the constructor has finished.
    scheduler_.attachWindow(this);
    setObjectName(QStringLiteral("AutoFrm"));
    setWindowTitle(QStringLiteral("Automatically generate and email reports"));
    setModal(false);
    setFixedSize(TwipsToPixels(QSize(8820, 6000)));
    setFont(Arial(9.75));

    GenEdit = PlaceControl<QPlainTextEdit>(this, "GenEdit", {120, 240, 8655, 4935});
    QFont courier(QStringLiteral("Courier"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPointSizeF(9.75);
    GenEdit->setFont(courier);
    GenEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    GenEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    GenEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // The labels, check boxes and buttons are captioned in Arial 8.25.
    const auto place = [this]<typename Control>(Control*& control, const char* name, const char* caption,
                                                const QRect& twips) {
        // Control is deduced from the member passed in, so one helper creates labels, check boxes
        // and buttons and stores each in its own member.
        control = PlaceControl<Control>(this, name, twips, QString::fromLatin1(caption));
        control->setFont(Arial(8.25));
    };
    place(Label2, "Label2", "Days", {240, 0, 1680, 240});
    place(Label3, "Label3", "Time", {1920, 0, 840, 240});
    place(Label1, "Label1", "Report", {2760, 0, 1080, 240});
    place(Label4, "Label4", " WorkGroup", {3840, 0, 1440, 240});
    place(Label5, "Label5", "Email Address", {5280, 0, 2160, 240});
    place(Label6, "Label6", "Last Executed", {7440, 0, 1335, 240});
    place(AttachBodyCheck, "AttachBodyCheck", "Include message", {120, 5280, 1740, 240});
    place(AttachCsvFileCheck, "AttachCsvFileCheck", "Attach .csv file", {120, 5520, 1740, 240});
    place(AttachTxtFileCheck, "AttachTxtFileCheck", "Attach .txt file", {120, 5760, 1740, 240});
    // "Clear times", in the larger font, takes what the buttons of short captions
    // can spare, so it shows whole; the row keeps its order and ends where it did.
    place(StartBut, "StartBut", "Start", {1920, ButtonTop, 735, ButtonHeight});
    place(PauseBut, "PauseBut", "Pause / Edit", {2760, ButtonTop, 1215, ButtonHeight});
    place(SaveBut, "SaveBut", "Save", {4080, ButtonTop, 735, ButtonHeight});
    place(UndoBut, "UndoBut", "Undo", {4920, ButtonTop, 735, ButtonHeight});
    place(ClearBut, "ClearBut", "Clear times", {5760, ButtonTop, 1215, ButtonHeight});
    ClearBut->setFont(Arial(9.75));
    place(CancelBut, "CancelBut", "Cancel", {7080, ButtonTop, 735, ButtonHeight});
    place(HelpBut, "HelpBut", "Help", {7920, ButtonTop, 780, ButtonHeight});
    // Push buttons in a dialog are auto-default unless told otherwise, and one with the focus
    // would then take Enter. Turning this off leaves Cancel as the default button.
    for (QPushButton* button : {StartBut, PauseBut, SaveBut, UndoBut, ClearBut, HelpBut})
        button->setAutoDefault(false);
    CancelBut->setDefault(true);

    connect(StartBut, &QPushButton::clicked, this, &AutoFrm::StartBut_Click);
    connect(PauseBut, &QPushButton::clicked, this, &AutoFrm::PauseBut_Click);
    connect(SaveBut, &QPushButton::clicked, this, &AutoFrm::SaveBut_Click);
    connect(UndoBut, &QPushButton::clicked, this, &AutoFrm::UndoBut_Click);
    connect(ClearBut, &QPushButton::clicked, this, &AutoFrm::ClearBut_Click);
    connect(CancelBut, &QPushButton::clicked, this, &AutoFrm::CancelBut_Click);
    connect(HelpBut, &QPushButton::clicked, this, &AutoFrm::HelpBut_Click);
    connect(GenEdit, &QPlainTextEdit::textChanged, this, &AutoFrm::GenEdit_Change);
    // clicked, unlike toggled, is not emitted by setChecked(), so filling the boxes in Form_Load
    // does not write the settings file.
    connect(AttachBodyCheck, &QCheckBox::clicked, this, [this] { AttachCheck_Click(AttachBodyCheck, 1); });
    connect(AttachCsvFileCheck, &QCheckBox::clicked, this, [this] { AttachCheck_Click(AttachCsvFileCheck, 2); });
    connect(AttachTxtFileCheck, &QCheckBox::clicked, this, [this] { AttachCheck_Click(AttachTxtFileCheck, 4); });
}

AutoFrm::~AutoFrm()
{
    // After Cancel the window is hidden and already unloaded; only a window still showing has to
    // stop the scheduler here.
    if (isVisible())
        Form_Unload();
    // The scheduler can outlive the window, so its pointer to the host is withdrawn.
    scheduler().attachWindow(nullptr);
}

void AutoFrm::Form_Load()
{
    // One bit for each part to mail: 1 the message, 2 the CSV file, 4 the text file. A value of 5
    // checks the message and the text file.
    const qint16 bits = program_.settings.EmailAttachments;
    AttachBodyCheck->setChecked(bits & 1);
    AttachCsvFileCheck->setChecked(bits & 2);
    AttachTxtFileCheck->setChecked(bits & 4);
    // Emptied before the schedule is read, so Undo cannot reach texts of an earlier opening.
    undo_.clear();
    scheduler().ReadAutoFile();
    scheduler().DisplayVars();
    // Text put into the box counts as a change and may enable Save and Undo, so the buttons and
    // changed_ are set only after the schedule has been read and displayed.
    PauseBut->setEnabled(false);
    SaveBut->setEnabled(false);
    UndoBut->setEnabled(false);
    changed_ = false;
    ClearBut->setEnabled(true);
    StartBut->setEnabled(true);
    GenEdit->setEnabled(true);
    // Must come last: StartBut_Click needs changed_ to be false, or it would ask about saving, and
    // it reverses the button states set above.
    if (program_.settings.AutoStartEmailServer != 0)
        StartBut_Click();
}

void AutoFrm::Form_Unload()
{
    scheduler().stop();
    unsetCursor();
}

void AutoFrm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange)
        scheduler().SchedulerWindowActive = isActiveWindow() ? -1 : 0;
    QDialog::changeEvent(event);
}

void AutoFrm::closeEvent(QCloseEvent* event)
{
    // No close box: only Cancel closes the window.
    event->ignore();
}

void AutoFrm::AskSaveSchedule()
{
    // Any answer but Yes keeps the edited text and leaves changed_ set; scheduleSaved() is what
    // clears it.
    if (program_.platform.ui.messageBox(QStringLiteral("Save schedule changes?"), MessageButtons::YesNo,
                                        MessageIcon::Question)
        == MessageResult::Yes)
        scheduler().SaveAutoGenFile();
}

void AutoFrm::StartBut_Click()
{
    if (changed_)
        AskSaveSchedule();
    // The controls are switched before start(), so that a schedulerStopped() call arriving during
    // it would not be overridden afterwards.
    StartBut->setEnabled(false);
    PauseBut->setEnabled(true);
    SaveBut->setEnabled(false);
    UndoBut->setEnabled(false);
    GenEdit->setEnabled(false);
    ClearBut->setEnabled(false);
    scheduler().start();
}

void AutoFrm::PauseBut_Click()
{
    // A refused password leaves the scheduler running and the box locked.
    if (!CheckPassWord(program_))
        return;
    scheduler().pause();
    PauseBut->setEnabled(false);
    // Edits left unsaved at Start are still marked in changed_, so they can be saved now.
    SaveBut->setEnabled(changed_);
    GenEdit->setEnabled(true);
    UndoBut->setEnabled(undo_.canUndo());
    StartBut->setEnabled(true);
    ClearBut->setEnabled(true);
}

void AutoFrm::SaveBut_Click()
{
    scheduler().SaveAutoGenFile();
}

void AutoFrm::UndoBut_Click()
{
    if (const std::optional<QString> earlier = undo_.stepBack()) {
        // Storing the text again moves the ring on by one, which undone() relies on. With A, B and
        // C stored the count is 3; stepBack() gives B and leaves 1, storing B makes it 2, and
        // undone() then clears the place of C.
        setScheduleText(*earlier);
        undo_.undone();
    }
    // Checked after the step, because GenEdit_Change may just have enabled the button again.
    if (!undo_.canUndo())
        UndoBut->setEnabled(false);
}

void AutoFrm::ClearBut_Click()
{
    if (program_.platform.ui.messageBox(
            QStringLiteral("Are you sure you want to clear all the Last executed times to rerun all of todays tasks?"),
            MessageButtons::YesNo, MessageIcon::Question)
        != MessageResult::Yes)
        return;
    scheduler().clearLastExecuted();
}

void AutoFrm::CancelBut_Click()
{
    if (!CheckPassWord(program_))
        return;
    // Paused before the question, so the scheduler is not left running while the user decides
    // about saving.
    scheduler().pause();
    StartBut->setEnabled(true);
    ClearBut->setEnabled(true);
    if (changed_)
        AskSaveSchedule();
    // Reading the file again drops edits the user chose not to save.
    scheduler().ReadAutoFile();
    scheduler().DisplayVars();
    Form_Unload();
    // Hidden rather than closed, since closeEvent refuses every close.
    hide();
}

void AutoFrm::HelpBut_Click()
{
    WidgetReportWindows windows(program_, this);
    ShowHelpFile(program_, windows, program_.settings.AutoGenHelpFile, QStringLiteral("Help"));
}

void AutoFrm::GenEdit_Change()
{
    changed_ = true;
    // An enabled Pause means the box is locked, so a text the scheduler puts in then must not
    // offer Save or Undo.
    if (!PauseBut->isEnabled()) {
        SaveBut->setEnabled(true);
        UndoBut->setEnabled(true);
    }
    // Stored in either state, so changes made while the box is locked can also be undone after
    // Pause.
    undo_.store(GenEdit->toPlainText());
}

void AutoFrm::AttachCheck_Click(QCheckBox* check, qint16 bit)
{
    qint16& bits = program_.settings.EmailAttachments;
    // Only the given bit changes: with 7 stored, unchecking the CSV file gives 7 & ~2 = 5. The
    // casts are needed because the operators work in int.
    bits = check->isChecked() ? qint16(bits | bit) : qint16(bits & ~bit);
    WriteSettingsFile(program_);
}

QString AutoFrm::scheduleText() const
{
    return GenEdit->toPlainText();
}

void AutoFrm::setScheduleText(const QString& text)
{
    // One change, as the box's own Change event has it, however Qt splits the replacement.
    {
        const QSignalBlocker blocker(GenEdit);
        QString lines = text;
        // toPlainText() separates lines by a single LF, so scheduleText() returns LF even for a
        // text handed in with CR LF.
        GenEdit->setPlainText(lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    GenEdit_Change();
}

void AutoFrm::scheduleSaved()
{
    // The undo ring is kept, so the user can still step back past a save.
    changed_ = false;
    SaveBut->setEnabled(false);
}

void AutoFrm::setWindowBusy(bool busy)
{
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void AutoFrm::schedulerStopped()
{
    // Pause and the edit box stay as they are, so editing again still goes through Pause and its
    // password.
    StartBut->setEnabled(true);
    ClearBut->setEnabled(true);
}

bool AutoFrm::showLogSortWindow()
{
    ShowLogSortWindow(program_, this);
    // Tells RunScheduledTask that the window was shown, so it mails the notice instead of
    // reporting the task as not available.
    return true;
}
