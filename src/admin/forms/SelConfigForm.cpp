/*
 * Lets the user choose the badge reader, the way an employee is identified and a set of on/off
 * options. Form_Load fills the controls from the program settings and OKBut_Click stores them
 * again as one SelectionConfiguration. The radio buttons' group ids are the stored numbers, so the
 * order of the caption tables is part of the settings' meaning. The reader type is also written at
 * the moment it is clicked, because the reader parameters window can be opened before OK.
 */
#include "admin/forms/SelConfigForm.h"

#include "admin/ReaderSettings.h"
#include "admin/forms/ConFigReaderForm.h"
#include "admin/forms/SettingsWindowControls.h"
#include "core/Program.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The flags leave out the close box, so the window is left by OK, Cancel or Escape. The two groups
// keep the reader and the identification choices exclusive among themselves but independent of
// each other.
SelConfigForm::SelConfigForm(Program& program, ReportWindows& windows, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      program_(program),
      windows_(windows),
      readerGroup_(new QButtonGroup(this)),
      identifyGroup_(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("SelConfigForm"));
    setWindowTitle(QStringLiteral("Employee selection and test configuration window"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    auto* readerFrame = new QGroupBox(QStringLiteral("Enter employee identification via"), this);
    auto* readerLayout = new QGridLayout(readerFrame);
    // Names and captions run in parallel, indexed by reader type, and need an entry for each
    // element of readerOptions. Names count from 1 and types from 0, so "Option7" is type 6.
    static constexpr const char* readerNames[] = {"Option1", "Option2", "Option3", "Option4",
                                                  "Option5", "Option6", "Option7"};
    static constexpr const char* readerCaptions[] = {
        "Keyboard",
        "Barcode-Mag (non RS232)",
        "HID 5352 reader",
        "Casi-Rusco 94x, 97x",
        "General RS232 reader",
        "HID RW-400 reader",
        "USB interface readers (includes HID, Casi-Rusco, Indala, Mifare, etc. proximity cards)"};
    for (int type = 0; type < int(readerOptions.size()); ++type) {
        QRadioButton* option =
            NamedControl<QRadioButton>(readerFrame, readerNames[type], QString::fromLatin1(readerCaptions[type]));
        readerOptions[size_t(type)] = option;
        // The id given here is what checkedId() returns in OKBut_Click.
        readerGroup_->addButton(option, type);
        readerLayout->addWidget(option, type, 0);
        // clicked, unlike toggled, is not emitted by setChecked, so loading the form does not
        // write to the settings.
        connect(option, &QRadioButton::clicked, this, [this, type] { ReaderOption_Click(type); });
    }
    // These readers are no longer sold; a setting that holds one still shows it.
    for (QRadioButton* retired : {Option3, Option4, Option6})
        retired->setEnabled(false);
    HelpBut = NamedControl<QPushButton>(readerFrame, "HelpBut", QStringLiteral("Help"));
    EditReaderBut = NamedControl<QPushButton>(readerFrame, "EditReaderBut", QStringLiteral("Edit reader params"));
    readerLayout->addWidget(HelpBut, 0, 1);
    readerLayout->addWidget(EditReaderBut, 1, 1);
    layout->addWidget(readerFrame);

    layout->addWidget(new QLabel(QStringLiteral("Identify  Employee"), this));
    // The position is the stored identify value; inserting a caption in the middle would change
    // what existing settings mean.
    static constexpr const char* identifyCaptions[] = {
        "from list of names", "by scanning badge number or typing name or badge number",
        "by scanning badge number or or typing badge number",
        "by scanning badge number or typing ID number or badge number",
        "by scanning badge number or typing name, ID number, or badge number"};
    for (int type = 0; type < int(Identify.size()); ++type) {
        Identify[size_t(type)] = new QRadioButton(QString::fromLatin1(identifyCaptions[type]), this);
        Identify[size_t(type)]->setObjectName(QStringLiteral("Identify(%1)").arg(type));
        identifyGroup_->addButton(Identify[size_t(type)], type);
        layout->addWidget(Identify[size_t(type)]);
    }
    // These choices stay greyed out until a double click on the window enables them. A stored
    // value from 1 to 3 is still shown as selected.
    for (int type = 1; type <= 3; ++type)
        Identify[size_t(type)]->setEnabled(false);

    struct OptionCheck {
        // A reference to the member pointer, so that the loop below can store each new check box
        // in its own member.
        QCheckBox*& control;
        const char* name;
        const char* caption;
        const char* note;
    };
    // The order here is the order of the rows on screen. An empty note still gets a label, which
    // just shows nothing.
    const OptionCheck optionChecks[] = {
        {NoNumbersCheck, "NoNumbersCheck", "Don't show numbers",
         "( Do not display badge or ID numbers while scanning badges )"},
        {NoMonitorCheckBox, "NoMonitorCheckBox", "No Monitor",
         "( Will cause RS232 window to look for test data after test OK.)"},
        {NoKeyboardCheckBox, "NoKeyboardCheckBox", "No Keyboard", "( Will cause some question boxes to default)"},
        {SimulateModeCheckBox, "SimulateModeCheckBox", "Simulate Mode:", ""},
        {EmployeeSelfChangeCheck, "EmployeeSelfChangeCheck", "Allow employee", "to change own sick time"},
        {ShowNonRequiredStrapCheck, "ShowNonRequiredStrapCheck", "Show results", "of non required strap."},
        {ShowLastPersonCheck, "ShowLastPersonCheck", "Show last person", "that tested"},
        {TestPasswordCheck, "TestPasswordCheck", "Ask for password", "before each test"},
        {BlinkIfOkToTestCheck, "BlinkIfOkToTestCheck", "Blink if OK to test", "(for new units)"},
    };
    auto* optionsGrid = new QGridLayout;
    int row = 0;
    for (const OptionCheck& option : optionChecks) {
        option.control = NamedControl<QCheckBox>(this, option.name, QString::fromLatin1(option.caption));
        optionsGrid->addWidget(option.control, row, 0);
        // row advances with the second widget, which keeps the check box and its note on one row.
        optionsGrid->addWidget(new QLabel(QString::fromLatin1(option.note), this), row++, 1);
    }
    layout->addLayout(optionsGrid);

    std::tie(OKBut, CancelBut) = AddOkCancelRow(this, layout);
    OKBut->setDefault(true);

    // Kept in a member and looked up at each click by the connection below, so a function assigned
    // later takes the place of this one. The dialog runs modally and is gone when the call
    // returns.
    showReaderParameters = [this] { ConFigReaderForm(program_, this).exec(); };
    connect(EditReaderBut, &QPushButton::clicked, this, [this] { showReaderParameters(); });
    connect(HelpBut, &QPushButton::clicked, this, [this] { ShowReaderHelp(program_, windows_); });
    connect(OKBut, &QPushButton::clicked, this, &SelConfigForm::OKBut_Click);
    connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last because it sets controls from each of the sections above.
    Form_Load();
}

void SelConfigForm::Form_Load()
{
    const SelectionConfiguration v = LoadSelectionConfiguration(program_.settings);
    // readerType is used as an index without a check, so LoadSelectionConfiguration has to deliver
    // one that lies within readerOptions.
    readerOptions[size_t(v.readerType)]->setChecked(true);
    EditReaderBut->setVisible(OffersReaderParameters(v.readerType));
    // A negative value means no identification choice, and all of those buttons then stay clear.
    if (v.identify >= 0)
        Identify[size_t(v.identify)]->setChecked(true);
    NoNumbersCheck->setChecked(v.NoNumbers);
    NoMonitorCheckBox->setChecked(v.NoMonitor);
    NoKeyboardCheckBox->setChecked(v.NoKeyboard);
    SimulateModeCheckBox->setChecked(v.SimulateMode);
    EmployeeSelfChangeCheck->setChecked(v.EmployeeSelfChange);
    ShowNonRequiredStrapCheck->setChecked(v.ShowNonRequiredStrap);
    ShowLastPersonCheck->setChecked(v.ShowLastPerson);
    TestPasswordCheck->setChecked(v.TestPassword);
    BlinkIfOkToTestCheck->setChecked(v.BlinkIfOkToTest);
}

// The reader parameters window opened next shows the frames of the type clicked.
void SelConfigForm::ReaderOption_Click(int readerType)
{
    // Written without waiting for OK, so that the parameters window sees the new type. The types 0
    // to 6 fit easily in 16 bits.
    program_.settings.BarCodeFlag = qint16(readerType);
    EditReaderBut->setVisible(OffersReaderParameters(readerType));
}

// Receives double clicks on the window's background and those its child widgets pass up. Nothing
// disables the three choices again, so they remain available for as long as this window exists.
void SelConfigForm::mouseDoubleClickEvent(QMouseEvent* event)
{
    for (int type = 1; type <= 3; ++type)
        Identify[size_t(type)]->setEnabled(true);
    QDialog::mouseDoubleClickEvent(event);
}

void SelConfigForm::OKBut_Click()
{
    SelectionConfiguration v;
    // checkedId() also reports a disabled button, so a retired reader that was loaded and left
    // alone is stored again unchanged.
    v.readerType = readerGroup_->checkedId();
    // Gives -1 when nothing is selected, which fits the negative value that Form_Load accepts.
    v.identify = identifyGroup_->checkedId();
    v.NoNumbers = NoNumbersCheck->isChecked();
    v.NoMonitor = NoMonitorCheckBox->isChecked();
    v.NoKeyboard = NoKeyboardCheckBox->isChecked();
    v.SimulateMode = SimulateModeCheckBox->isChecked();
    v.EmployeeSelfChange = EmployeeSelfChangeCheck->isChecked();
    v.ShowNonRequiredStrap = ShowNonRequiredStrapCheck->isChecked();
    v.ShowLastPerson = ShowLastPersonCheck->isChecked();
    v.TestPassword = TestPasswordCheck->isChecked();
    v.BlinkIfOkToTest = BlinkIfOkToTestCheck->isChecked();
    // Stored before accept(), so a caller waiting in exec() finds the new settings in place when
    // it returns.
    StoreSelectionConfiguration(program_.settings, v);
    accept();
}
