/*
 * Shows the settings for unrecognised IDs and hands the edited values back when OK is clicked. The
 * constructor builds the controls and then calls Form_Load, which fills them from
 * LoadUnknownIdConfiguration. OkBut_Click gathers the same fields again and passes them to
 * StoreUnknownIdConfiguration with the message remembered from loading. Cancel closes the window
 * without storing anything.
 */
#include "admin/forms/UnKnowFo.h"

#include "admin/PolicySettings.h"
#include "admin/forms/SettingsWindowControls.h"
#include "core/Program.h"
#include "forms/TextBoxFit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The flags customise the title bar and leave out the close button hint, so the window is meant to
// be left through its buttons.
UnKnowFo::UnKnowFo(Program& program, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), program_(program)
{
    setObjectName(QStringLiteral("UnKnowFo"));
    setWindowTitle(QStringLiteral("UnRecognized Employee Configuration Window"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    // Qt's default tab order follows the order in which controls are created, so moving these
    // lines changes the keyboard order.
    EnableUnkownCheck = NamedControl<QCheckBox>(this, "EnableUnkownCheck",
                                                QStringLiteral("Allow unrecognized employee IDs to be added"));
    AskNameCheck = NamedControl<QCheckBox>(this, "AskNameCheck", QStringLiteral("Ask for new name on new Badges"));
    AllowNameChangeCheck =
        NamedControl<QCheckBox>(this, "AllowNameChangeCheck", QStringLiteral("Allow for name change on old Badges"));
    AllowIdChangeOnNameCheck = NamedControl<QCheckBox>(this, "AllowIdChangeOnNameCheck",
                                                       QStringLiteral("Allow for new Badge# change on old name"));
    for (QWidget* check : std::initializer_list<QWidget*>{EnableUnkownCheck, AskNameCheck, AllowNameChangeCheck,
                                                          AllowIdChangeOnNameCheck})
        layout->addWidget(check);
    layout->addWidget(new QLabel(QStringLiteral("Unknown ID message"), this));
    UnknownIDmessageText = NamedControl<QLineEdit>(this, "UnknownIDmessageText");
    layout->addWidget(UnknownIDmessageText);

    auto* defaults = new QGroupBox(QStringLiteral("Default values"), this);
    auto* grid = new QGridLayout(defaults);
    grid->addWidget(new QLabel(QStringLiteral("(Set limits to DIP to automatically read test box settings.)"), defaults),
                    0, 0, 1, 2);
    // The group box is the parent of these boxes, so they sit inside it and are deleted with it.
    // Making them before WorkGroupText keeps them ahead of it in the tab order.
    makeLimitBoxes(defaults, Order::HighFirst, QStringLiteral("Wrist strap required?"),
                   QStringLiteral("Foot straps required?"));
    // Row 0 holds the hint about DIP, so the boxes start at row 1. The returned row is the first
    // one free below the ticks, here 7.
    const int row = addLimitBoxesToGrid(*grid, 1);
    WorkGroupText = NamedControl<QLineEdit>(defaults, "WorkGroupText");
    grid->addWidget(new QLabel(QStringLiteral("Work group prefix"), defaults), row, 0);
    grid->addWidget(WorkGroupText, row, 1);
    layout->addWidget(defaults);

    // The name is passed because the helper's default is "OKBut", which differs in case from this
    // window's member.
    std::tie(OkBut, CancelBut) = AddOkCancelRow(this, layout, "OkBut");

    connect(OkBut, &QPushButton::clicked, this, &UnKnowFo::OkBut_Click);
    connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last because it writes into controls that must already exist.
    Form_Load();
}

void UnKnowFo::Form_Load()
{
    const UnknownIdConfiguration v = LoadUnknownIdConfiguration(program_);
    EnableUnkownCheck->setChecked(v.addUnrecognised);
    AskNameCheck->setChecked(v.askName);
    AllowNameChangeCheck->setChecked(v.allowNameChange);
    AllowIdChangeOnNameCheck->setChecked(v.allowBadgeChange);
    UnknownIDmessageText->setText(v.message);
    FitTextBoxToItsText(*UnknownIDmessageText);
    // Kept from the loaded value so that storing can compare it with the text in the box when OK
    // is clicked.
    messageShownAtLoad_ = v.message;
    showLimitTexts(v.limits);
    WorkGroupText->setText(v.workGroup);
}

void UnKnowFo::OkBut_Click()
{
    // This starts as a new object, not as a copy of the loaded one. A field added to the
    // configuration has to be copied both here and in Form_Load, or OK would pass on its default
    // value.
    UnknownIdConfiguration v;
    v.addUnrecognised = EnableUnkownCheck->isChecked();
    v.askName = AskNameCheck->isChecked();
    v.allowNameChange = AllowNameChangeCheck->isChecked();
    v.allowBadgeChange = AllowIdChangeOnNameCheck->isChecked();
    v.message = UnknownIDmessageText->text();
    v.limits = limitTexts();
    v.workGroup = WorkGroupText->text();
    StoreUnknownIdConfiguration(program_, v, messageShownAtLoad_);
    accept();
}
