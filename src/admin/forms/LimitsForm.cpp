#include "admin/forms/LimitsForm.h"

#include "admin/ChangeAllLimits.h"
#include "admin/forms/SettingsWindowControls.h"
#include "core/Program.h"
#include "platform/UserInterface.h"
#include "settings/NamesFile.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

LimitsForm::LimitsForm(Program& program, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      program_(program)
{
    setObjectName(QStringLiteral("LimitsForm"));
    setWindowTitle(QStringLiteral("Change all limits"));
    setModal(false);
    WristHiText = NamedControl<QLineEdit>(this, "WristHiText");
    WristLoText = NamedControl<QLineEdit>(this, "WristLoText");
    FootHiText = NamedControl<QLineEdit>(this, "FootHiText");
    FootLoText = NamedControl<QLineEdit>(this, "FootLoText");
    WristCheck = NamedControl<QCheckBox>(this, "WristCheck", QStringLiteral("Wrist strap required?"));
    FootCheck = NamedControl<QCheckBox>(this, "FootCheck", QStringLiteral("Foot straps required?"));
    const QString useThisSetting = QStringLiteral("Use this setting");
    ChangeWristHiCheck = NamedControl<QCheckBox>(this, "ChangeWristHiCheck", useThisSetting);
    ChangeWristLoCheck = NamedControl<QCheckBox>(this, "ChangeWristLoCheck", useThisSetting);
    ChangeFootHiCheck = NamedControl<QCheckBox>(this, "ChangeFootHiCheck", useThisSetting);
    ChangeFootLoCheck = NamedControl<QCheckBox>(this, "ChangeFootLoCheck", useThisSetting);
    ChangeWristStrapCheck = NamedControl<QCheckBox>(this, "ChangeWristStrapCheck", useThisSetting);
    ChangeFootStrapCheck = NamedControl<QCheckBox>(this, "ChangeFootStrapCheck", useThisSetting);
    SetDefaultsBut = NamedControl<QPushButton>(this, "SetDefaultsBut", QStringLiteral("Use default combo tester limits"));
    CancelBut = NamedControl<QPushButton>(this, "CancelBut", QStringLiteral("Cancel"));
    OKBut = NamedControl<QPushButton>(this, "OKBut", QStringLiteral("OK"));
    SetDefaultsBut->setDefault(true);
    OKBut->setEnabled(false);

    auto* grid = new QGridLayout(this);
    const std::pair<const char*, QLineEdit*> limits[] = {{"Wrist Hi Megs:", WristHiText},
                                                         {"Wrist Low Megs:", WristLoText},
                                                         {"Foot Hi Megs:", FootHiText},
                                                         {"Foot Low Megs:", FootLoText}};
    QCheckBox* const useChecks[] = {ChangeWristHiCheck, ChangeWristLoCheck, ChangeFootHiCheck,
                                          ChangeFootLoCheck, ChangeWristStrapCheck, ChangeFootStrapCheck};
    int row = 0;
    for (const auto& [caption, box] : limits) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), this), row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(useChecks[row], row, 2);
        ++row;
    }
    grid->addWidget(WristCheck, row, 0, 1, 2);
    grid->addWidget(ChangeWristStrapCheck, row++, 2);
    grid->addWidget(FootCheck, row, 0, 1, 2);
    grid->addWidget(ChangeFootStrapCheck, row++, 2);
    grid->addWidget(SetDefaultsBut, row, 0);
    grid->addWidget(CancelBut, row, 1);
    grid->addWidget(OKBut, row, 2);

    // Any change of a box enables OK, however it came: the mouse, Space, or a screen
    // reader's or switch device's toggle. Clearing a box again counts too.
    for (QCheckBox* check : useChecks)
        connect(check, &QCheckBox::toggled, OKBut, [this] { OKBut->setEnabled(true); });
    connect(SetDefaultsBut, &QPushButton::clicked, this, &LimitsForm::SetDefaultsBut_Click);
    connect(OKBut, &QPushButton::clicked, this, &LimitsForm::OKBut_Click);
    connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
    Form_Load();
}

void LimitsForm::Form_Load()
{
    showValues(LoadAllLimitsChange(program_));
}

void LimitsForm::showValues(const AllLimitsChange& change)
{
    WristHiText->setText(change.wristHi);
    WristLoText->setText(change.wristLo);
    FootHiText->setText(change.footHi);
    FootLoText->setText(change.footLo);
    WristCheck->setChecked(change.wristRequired);
    FootCheck->setChecked(change.footRequired);
}

void LimitsForm::SetDefaultsBut_Click()
{
    AllLimitsChange change;
    UseTesterLimits(change);
    showValues(change);
    program_.platform.ui.messageBox(QStringLiteral("Setting the limits to DipSw will automatically use the limits "
                                                   "that are set into the combo meter DIP switches."),
                                    MessageButtons::Ok);
}

void LimitsForm::OKBut_Click()
{
    if (program_.platform.ui.messageBox(QStringLiteral(" Are you sure you want to change the limits?"),
                                        MessageButtons::OkCancel, MessageIcon::Question)
        != MessageResult::Ok)
        return;
    AllLimitsChange change;
    change.wristHi = WristHiText->text();
    change.wristLo = WristLoText->text();
    change.footHi = FootHiText->text();
    change.footLo = FootLoText->text();
    change.wristRequired = WristCheck->isChecked();
    change.footRequired = FootCheck->isChecked();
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
    LoadNamesFile(program_);
    QDialog::reject();
}
