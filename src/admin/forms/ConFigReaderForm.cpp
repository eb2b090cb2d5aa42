/*
 * Builds a modal window for the badge reader settings and moves them between the controls and a
 * ReaderConfiguration. Form_Load shows the groups that fit the current reader type, fills the
 * controls and then runs UseOption_Click, which enables the count and skip controls to suit the
 * chosen option; a later click on an option runs the same method. OK reads the controls back,
 * hidden and disabled ones included, and passes them to the store function.
 */
#include "admin/forms/ConFigReaderForm.h"

#include "admin/ReaderSettings.h"
#include "admin/forms/SettingsWindowControls.h"
#include "core/Program.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The button groups belong to the dialog, which deletes them. Program is held by reference and has
// to outlive the window.
ConFigReaderForm::ConFigReaderForm(Program& program, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      program_(program),
      useGroup_(new QButtonGroup(this)),
      skipGroup_(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("ConFigReaderForm"));
    setWindowTitle(QStringLiteral("Configure badge readers"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    BarCodeFrame = NamedControl<QGroupBox>(this, "BarCodeFrame",
                                           QStringLiteral("Keyboard wedge and General RS232 reader parameters"));
    auto* barCodeLayout = new QHBoxLayout(BarCodeFrame);
    UseCharsFrame = NamedControl<QGroupBox>(BarCodeFrame, "UseCharsFrame", QStringLiteral("Characters to use"));
    auto* useLayout = new QVBoxLayout(UseCharsFrame);
    OptionAll = NamedControl<QRadioButton>(UseCharsFrame, "OptionAll", QStringLiteral("all"));
    OptionFirst = NamedControl<QRadioButton>(UseCharsFrame, "OptionFirst", QStringLiteral("first"));
    OptionMiddle = NamedControl<QRadioButton>(UseCharsFrame, "OptionMiddle", QStringLiteral("middle"));
    OptionLast = NamedControl<QRadioButton>(UseCharsFrame, "OptionLast", QStringLiteral("last"));
    UseLastCharsTextBox = NamedControl<QLineEdit>(UseCharsFrame, "UseLastCharsTextBox");
    const std::pair<QRadioButton*, UseChars> useOptions[] = {{OptionAll, UseChars::All},
                                                             {OptionFirst, UseChars::First},
                                                             {OptionMiddle, UseChars::Middle},
                                                             {OptionLast, UseChars::Last}};
    for (const auto& [option, use] : useOptions) {
        // The id is the enum value, so button() and checkedId() translate between button and
        // setting without a table. The values must not be negative: -1 makes QButtonGroup pick an
        // id itself, and OKBut_Click takes a negative id as no choice.
        useGroup_->addButton(option, int(use));
        useLayout->addWidget(option);
        // The clicked signal comes from the user's action, not from setChecked, so Form_Load has
        // to call UseOption_Click itself.
        connect(option, &QRadioButton::clicked, this, [this, use = use] { UseOption_Click(int(use)); });
    }
    useLayout->addWidget(UseLastCharsTextBox);
    barCodeLayout->addWidget(UseCharsFrame);

    SkipCharsFrame = NamedControl<QGroupBox>(BarCodeFrame, "SkipCharsFrame", QStringLiteral("Characters to skip"));
    auto* skipLayout = new QVBoxLayout(SkipCharsFrame);
    SkipCharsTextBox = NamedControl<QLineEdit>(SkipCharsFrame, "SkipCharsTextBox");
    SkipOptionFirst = NamedControl<QRadioButton>(SkipCharsFrame, "SkipOptionFirst", QStringLiteral("first"));
    SkipOptionLast = NamedControl<QRadioButton>(SkipCharsFrame, "SkipOptionLast", QStringLiteral("last"));
    // SkipChars::None gets no button: it is shown by leaving both of these unchecked.
    skipGroup_->addButton(SkipOptionFirst, int(SkipChars::First));
    skipGroup_->addButton(SkipOptionLast, int(SkipChars::Last));
    skipLayout->addWidget(SkipCharsTextBox);
    skipLayout->addWidget(SkipOptionFirst);
    skipLayout->addWidget(SkipOptionLast);
    barCodeLayout->addWidget(SkipCharsFrame);
    layout->addWidget(BarCodeFrame);

    HidFrame = NamedControl<QGroupBox>(this, "HidFrame", QStringLiteral("HID and Casi-Rusco reader parameters"));
    auto* hidLayout = new QGridLayout(HidFrame);
    ProxUseMiddleCharsTextBox = NamedControl<QLineEdit>(HidFrame, "ProxUseMiddleCharsTextBox");
    ProxSkipCharsTextBox = NamedControl<QLineEdit>(HidFrame, "ProxSkipCharsTextBox");
    hidLayout->addWidget(new QLabel(QStringLiteral("Use middle"), HidFrame), 0, 0);
    hidLayout->addWidget(ProxUseMiddleCharsTextBox, 0, 1);
    hidLayout->addWidget(new QLabel(QStringLiteral("bits"), HidFrame), 0, 2);
    hidLayout->addWidget(new QLabel(QStringLiteral("Skip first"), HidFrame), 1, 0);
    hidLayout->addWidget(ProxSkipCharsTextBox, 1, 1);
    hidLayout->addWidget(new QLabel(QStringLiteral("bits"), HidFrame), 1, 2);
    layout->addWidget(HidFrame);

    ReaderPortLabel = NamedControl<QLabel>(
        this, "ReaderPortLabel", QStringLiteral("Comm Port for all HID, Cassi Rusco, and general RS232 readers:"));
    ProxComPortTextBox = NamedControl<QLineEdit>(this, "ProxComPortTextBox");
    layout->addWidget(ReaderPortLabel);
    layout->addWidget(ProxComPortTextBox);

    std::tie(OKBut, CancelBut) = AddOkCancelRow(this, layout);
    OKBut->setDefault(true);

    connect(OKBut, &QPushButton::clicked, this, &ConFigReaderForm::OKBut_Click);
    connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
    Form_Load();
}

void ConFigReaderForm::Form_Load()
{
    // Hidden controls are still filled below and read back by OKBut_Click, so the texts for the
    // other reader types are carried through.
    const ReaderFrames frames = ReaderFramesFor(program_.settings.BarCodeFlag);
    BarCodeFrame->setVisible(frames.barCode);
    HidFrame->setVisible(frames.hid);
    ReaderPortLabel->setVisible(frames.port);
    ProxComPortTextBox->setVisible(frames.port);

    const ReaderConfiguration v = LoadReaderConfiguration(program_.settings);
    UseLastCharsTextBox->setText(v.useCount);
    SkipCharsTextBox->setText(v.skipCount);
    // button() returns null for an id that was not registered, so v.use has to be one of the four
    // values added in the constructor.
    useGroup_->button(int(v.use))->setChecked(true);
    if (v.skip != SkipChars::None)
        skipGroup_->button(int(v.skip))->setChecked(true);
    // Must follow the setText on the count box: for All it replaces the loaded count with 0. It
    // also sets which controls are enabled before the window is first shown.
    UseOption_Click(int(v.use));
    ProxComPortTextBox->setText(v.proxComPort);
    ProxSkipCharsTextBox->setText(v.proxSkipBits);
    ProxUseMiddleCharsTextBox->setText(v.proxUseBits);
}

// Only "middle" skips characters; "all" needs no count.
void ConFigReaderForm::UseOption_Click(int option)
{
    const auto use = UseChars(option);
    // The earlier count is not kept: with First and 5, a click on All puts 0 in the box, and going
    // back to First enables the box but leaves the 0.
    if (use == UseChars::All)
        UseLastCharsTextBox->setText(QStringLiteral("0"));
    UseLastCharsTextBox->setEnabled(use != UseChars::All);
    const bool skipping = use == UseChars::Middle;
    // The children are switched along with the frame because Qt does not re-enable a child that
    // was disabled by its own call when its parent is enabled. Texts and checks stay as they are
    // while disabled.
    for (QWidget* control :
         std::initializer_list<QWidget*>{SkipCharsFrame, SkipCharsTextBox, SkipOptionFirst, SkipOptionLast})
        control->setEnabled(skipping);
}

void ConFigReaderForm::OKBut_Click()
{
    ReaderConfiguration v;
    // checkedId() is -1 when no button is checked, which is read as All.
    v.use = UseChars(useGroup_->checkedId() < 0 ? int(UseChars::All) : useGroup_->checkedId());
    v.useCount = UseLastCharsTextBox->text();
    // With neither button checked this gives None, the reverse of Form_Load. The enabled state is
    // not looked at, so a skip choice made under Middle is still passed on after switching to
    // Last.
    v.skip = skipGroup_->checkedId() < 0 ? SkipChars::None : SkipChars(skipGroup_->checkedId());
    v.skipCount = SkipCharsTextBox->text();
    v.proxComPort = ProxComPortTextBox->text();
    v.proxSkipBits = ProxSkipCharsTextBox->text();
    v.proxUseBits = ProxUseMiddleCharsTextBox->text();
    StoreReaderConfiguration(program_, v);
    accept();
}
