/*
 * Collects one set of limits, with a tick for each parameter that is to change, and hands them to
 * ChangeAllLimits. Form_Load and SetDefaultsBut_Click just fill the boxes; employee data is
 * touched from OKBut_Click, after a confirmation. The other ways out end in reject(), which reads
 * the names file again before the window closes.
 */
#include "admin/forms/LimitsForm.h"

#include "admin/ChangeAllLimits.h"
#include "admin/forms/SettingsWindowControls.h"
#include "core/Program.h"
#include "platform/UserInterface.h"
#include "settings/NamesFile.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>

LimitsForm::LimitsForm(Program& program, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      program_(program)
{
    setObjectName(QStringLiteral("LimitsForm"));
    setWindowTitle(QStringLiteral("Change all limits"));
    setModal(false);
    // Creates the boxes that showLimitTexts and limitTexts work on, so it has to run before
    // Form_Load.
    makeLimitBoxes(this, Order::HighFirst, QStringLiteral("Wrist strap required?"),
                   QStringLiteral("Foot straps required?"));
    const QString useThisSetting = QStringLiteral("Use this setting");
    ChangeWristHiCheck = NamedControl<QCheckBox>(this, "ChangeWristHiCheck", useThisSetting);
    ChangeWristLoCheck = NamedControl<QCheckBox>(this, "ChangeWristLoCheck", useThisSetting);
    ChangeFootHiCheck = NamedControl<QCheckBox>(this, "ChangeFootHiCheck", useThisSetting);
    ChangeFootLoCheck = NamedControl<QCheckBox>(this, "ChangeFootLoCheck", useThisSetting);
    ChangeWristStrapCheck = NamedControl<QCheckBox>(this, "ChangeWristStrapCheck", useThisSetting);
    ChangeFootStrapCheck = NamedControl<QCheckBox>(this, "ChangeFootStrapCheck", useThisSetting);
    SetDefaultsBut =
        NamedControl<QPushButton>(this, "SetDefaultsBut", QStringLiteral("Use default combo tester limits"));
    CancelBut = NamedControl<QPushButton>(this, "CancelBut", QStringLiteral("Cancel"));
    OKBut = NamedControl<QPushButton>(this, "OKBut", QStringLiteral("OK"));
    // Enter fills in the default limits unless another button has the focus; it does not start the
    // change for all employees.
    SetDefaultsBut->setDefault(true);
    // With no box ticked there is nothing to change, so OK waits for the first toggle.
    OKBut->setEnabled(false);

    auto* grid = new QGridLayout(this);
    // The index in this array is the grid row, so the order must match the rows laid out for
    // Order::HighFirst: wrist high, wrist low, foot high, foot low, then the two strap questions.
    // A swap would put a tick beside the wrong parameter.
    QCheckBox* const useChecks[] = {ChangeWristHiCheck, ChangeWristLoCheck,    ChangeFootHiCheck,
                                    ChangeFootLoCheck,  ChangeWristStrapCheck, ChangeFootStrapCheck};
    const int row = addLimitBoxesToGrid(*grid, 0);
    // Each parameter's "Use this setting" box on its row.
    for (int parameter = 0; parameter < int(std::size(useChecks)); ++parameter)
        grid->addWidget(useChecks[parameter], parameter, 2);
    grid->addWidget(SetDefaultsBut, row, 0);
    grid->addWidget(CancelBut, row, 1);
    grid->addWidget(OKBut, row, 2);

    // Any change of a box enables OK, however it came: the mouse, Space, or a screen
    // reader's or switch device's toggle. Clearing a box again counts too.
    for (QCheckBox* check : useChecks)
        connect(check, &QCheckBox::toggled, OKBut, [this] { OKBut->setEnabled(true); });
    connect(SetDefaultsBut, &QPushButton::clicked, this, &LimitsForm::SetDefaultsBut_Click);
    connect(OKBut, &QPushButton::clicked, this, &LimitsForm::OKBut_Click);
    // reject is virtual, so this connection reaches the override below, as Escape and the close
    // box do.
    connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
    Form_Load();
}

// Takes just the limits from the loaded change; the ticks stay clear, so the user has to choose
// each parameter anew.
void LimitsForm::Form_Load()
{
    showLimitTexts(LoadAllLimitsChange(program_).limits);
}

// Replaces the texts in the boxes, including any typed by hand. The ticks are left alone, so OK
// stays disabled if nothing has been ticked yet.
void LimitsForm::SetDefaultsBut_Click()
{
    AllLimitsChange change;
    UseTesterLimits(change);
    showLimitTexts(change.limits);
    program_.platform.ui.messageBox(QStringLiteral("Setting the limits to DipSw will automatically use the limits "
                                                   "that are set into the combo meter DIP switches."),
                                    MessageButtons::Ok);
}

void LimitsForm::OKBut_Click()
{
    // Any answer but Ok, closing the question included, returns to the window with its entries
    // kept.
    if (program_.platform.ui.messageBox(QStringLiteral(" Are you sure you want to change the limits?"),
                                        MessageButtons::OkCancel, MessageIcon::Question)
        != MessageResult::Ok)
        return;
    AllLimitsChange change;
    // The texts of unticked parameters go along too; the flags set below tell which of them are to
    // be applied.
    change.limits = limitTexts();
    change.changeWristHi = ChangeWristHiCheck->isChecked();
    change.changeWristLo = ChangeWristLoCheck->isChecked();
    change.changeFootHi = ChangeFootHiCheck->isChecked();
    change.changeFootLo = ChangeFootLoCheck->isChecked();
    change.changeWristRequired = ChangeWristStrapCheck->isChecked();
    change.changeFootRequired = ChangeFootStrapCheck->isChecked();
    // The window closes whether or not the file was written; the writer has told why.
    ChangeAllLimits(program_, change);
    accept();
}

// Cancel, Escape and the close box alike.
void LimitsForm::reject()
{
    // Done before the base call, so that code reacting to the dialog's rejected or finished signal
    // already finds the table reread.
    LoadNamesFile(program_);
    QDialog::reject();
}
