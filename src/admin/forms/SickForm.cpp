/*
 * Builds the leave window at fixed design positions and joins its boxes to an EmployeeLeaveEditor.
 * The constructor creates the controls first and then fills them from editor_.open(). OK passes
 * the edited boxes back through StoreAndSave and closes the window, while Cancel only rejects.
 */
#include "admin/forms/SickForm.h"

#include "admin/forms/LeaveControls.h"
#include "core/Program.h"
#include "forms/FormDesign.h"
#include "reports/ReportViewer.h"

#include <QPushButton>

namespace {

// These measures are in twips and go through TwipsToPixels before use.
const QSize windowDesign(5760, 4440);
const QRect leaveFrame(120, 120, 5400, 3330);
constexpr int buttonTop = 3600;

// Columns are 1860 twips apart and buttons 1695 wide: column 2 starts at 120 + 2 * 1860 = 3840 and
// ends at 5535, inside the window width of 5760.
QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, int column)
{
    auto* button = PlaceControl<QPushButton>(parent, name, QRect(120 + column * 1860, buttonTop, 1695, 435),
                                             QString::fromLatin1(caption));
    // Push buttons in a QDialog are auto-default, so Enter in a box could otherwise press one.
    button->setAutoDefault(false);
    return button;
}

} // namespace

SickForm::SickForm(Program& program, ReportWindows& windows, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      program_(program),
      windows_(windows),
      editor_(program)
{
    setObjectName(QStringLiteral("SickForm"));
    setWindowTitle(QStringLiteral("Modify sick and vacation time"));
    setFont(DesignFont(QStringLiteral("MS Sans Serif"), 8.25, false));
    setFixedSize(TwipsToPixels(windowDesign));

    // The callback asks editor_ for its record at each call, because open() runs only at the end
    // of this constructor.
    LeaveFrame =
        new LeaveControls(program, windows, "Command1",
                          {editor_.LeaveCopy, [this]() -> const EmployeeRecord& { return editor_.record(); }}, this);
    LeaveFrame->setGeometry(TwipsToPixels(leaveFrame));
    OKBut = MakeButton(this, "OKBut", "OK", 0);
    CancelBut = MakeButton(this, "CancelBut", "Cancel", 1);
    HelpBut = MakeButton(this, "HelpBut", "Help", 2);
    connect(OKBut, &QPushButton::clicked, this, &SickForm::OKBut_Click);
    connect(CancelBut, &QPushButton::clicked, this, &SickForm::reject);
    connect(HelpBut, &QPushButton::clicked, this, &SickForm::HelpBut_Click);

    LeaveFrame->showBoxes(editor_.open());
}

void SickForm::OKBut_Click()
{
    editor_.StoreAndSave(LeaveFrame->boxes());
    accept();
}

void SickForm::HelpBut_Click()
{
    ShowHelpFile(program_, windows_, program_.settings.VacationHelpPath, QStringLiteral("Help"));
}
