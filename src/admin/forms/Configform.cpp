/*
 * Builds the general settings window and carries its values between the controls and a
 * GeneralConfiguration. The constructor makes the controls, lays them out in a three-column grid,
 * fills the language list and calls Form_Load; showEvent then scrolls that list. OK collects the
 * values through controls() and passes them on with the tester and the screen saver state, while
 * Cancel drops them. The font button changes only the label, so a chosen font is stored through OK
 * like the other values.
 */
#include "admin/forms/Configform.h"

#include "admin/GeneralSettings.h"
#include "admin/forms/SettingsWindowControls.h"
#include "core/Program.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

// The tester and the screen saver flag are not used by the window itself; they are kept for the
// store call in OKBut_Click. Program and tester are held by reference and must outlive the dialog.
Configform::Configform(Program& program, LocalTester& tester, bool screenSaverWasActive, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      program_(program),
      tester_(tester),
      screenSaverWasActive_(screenSaverWasActive)
{
    setObjectName(QStringLiteral("Configform"));
    setWindowTitle(QStringLiteral("Configuration Window"));
    setModal(true);

    CompanyNameTextBox = NamedControl<QLineEdit>(this, "CompanyNameTextBox");
    ComPortTextBox = NamedControl<QLineEdit>(this, "ComPortTextBox");
    PrinterFontSizeTextBox = NamedControl<QLineEdit>(this, "PrinterFontSizeTextBox");
    // A label rather than a box, so the user can change the font name only through the font
    // dialog.
    PrinterFontNameLabel = NamedControl<QLabel>(this, "PrinterFontNameLabel");
    ChangeFontNameBut = NamedControl<QPushButton>(this, "ChangeFontNameBut", QStringLiteral("Change Font Name"));
    IgnoreWorkGroupTextBox = NamedControl<QLineEdit>(this, "IgnoreWorkGroupTextBox");
    TagText = NamedControl<QLineEdit>(this, "TagText");
    PasswordExpirationTimeText = NamedControl<QLineEdit>(this, "PasswordExpirationTimeText");
    RetestTimeText = NamedControl<QLineEdit>(this, "RetestTimeText");
    TestTimeText = NamedControl<QLineEdit>(this, "TestTimeText");
    GoodReadingStayOnTimeText = NamedControl<QLineEdit>(this, "GoodReadingStayOnTimeText");
    ExitCheck = NamedControl<QCheckBox>(this, "ExitCheck", QStringLiteral("Record exit times"));
    AltViewerText = NamedControl<QLineEdit>(this, "AltViewerText");
    WelcomeText = NamedControl<QLineEdit>(this, "WelcomeText");
    ScanBadgeText = NamedControl<QLineEdit>(this, "ScanBadgeText");
    AllowOfflineTestingCheck =
        NamedControl<QCheckBox>(this, "AllowOfflineTestingCheck", QStringLiteral("Allow offline testing"));
    ShowFailedExceptionsCheck =
        NamedControl<QCheckBox>(this, "ShowFailedExceptionsCheck", QStringLiteral("Show failures only"));
    DisableScreenSaverCheck =
        NamedControl<QCheckBox>(this, "DisableScreenSaverCheck", QStringLiteral("Disable screen saver"));
    LanguageList = NamedControl<QListWidget>(this, "LanguageList");
    MinimizingCheck = NamedControl<QCheckBox>(this, "MinimizingCheck", QStringLiteral("Allow minimizing form"));
    ReducingCheck = NamedControl<QCheckBox>(this, "ReducingCheck", QStringLiteral("Allow reducing form"));
    StationIdText = NamedControl<QLineEdit>(this, "StationIdText");
    OKBut = NamedControl<QPushButton>(this, "OKBut", QStringLiteral("OK"));
    CancelBut = NamedControl<QPushButton>(this, "CancelBut", QStringLiteral("Cancel"));

    auto* grid = new QGridLayout(this);
    int row = 0;
    // Puts a caption in column 0, the control in column 1 and an optional note in column 2, then
    // moves row on. The direct addWidget calls below share row and must advance it themselves, or
    // the next entry lands on top of theirs.
    const auto addRow = [&](const char* label, QWidget* control, const char* note = nullptr) {
        grid->addWidget(new QLabel(QString::fromLatin1(label), this), row, 0);
        grid->addWidget(control, row, 1);
        if (note)
            grid->addWidget(new QLabel(QString::fromLatin1(note), this), row, 2);
        ++row;
    };
    addRow("Company Name:", CompanyNameTextBox);
    addRow("Comm Port:", ComPortTextBox, "( Usually 1-4 depending on which comm board.)");
    addRow("Printer Font Size:", PrinterFontSizeTextBox,
           "( Typically 7.5 , and set Landscape mode for monthly report.)");
    addRow("Printer Font Name:", PrinterFontNameLabel);
    // addRow has already moved on, so row - 1 is the font row: the name went into row 3, row is
    // now 4, and the button joins the name in row 3.
    grid->addWidget(ChangeFontNameBut, row - 1, 2);
    addRow("Ignore workgroup:", IgnoreWorkGroupTextBox, "(The workgroup ID that will be ignored by exception reports.)");
    addRow("Print a tag of type:", TagText);
    addRow("Password expire time:", PasswordExpirationTimeText, "( minutes.  0 = infinite.)");
    addRow("Max retest time (secs):", RetestTimeText);
    addRow("Max test time:", TestTimeText);
    addRow("Good reading time:", GoodReadingStayOnTimeText);
    grid->addWidget(ExitCheck, row++, 1);
    addRow("Alt. viewer program", AltViewerText);
    addRow("Welcome message", WelcomeText);
    addRow("Scan badge message", ScanBadgeText);
    // Row stays put here and moves on with the note, which keeps the two side by side. The check
    // box for failures below works the same way.
    grid->addWidget(AllowOfflineTestingCheck, row, 1);
    grid->addWidget(
        new QLabel(QStringLiteral("( Will not charge battery and will allow unauthorized door entry)"), this), row++, 2);
    grid->addWidget(ShowFailedExceptionsCheck, row, 1);
    grid->addWidget(new QLabel(QStringLiteral(" on exception reports."), this), row++, 2);
    grid->addWidget(DisableScreenSaverCheck, row++, 1);
    addRow("Language", LanguageList);
    grid->addWidget(MinimizingCheck, row++, 1);
    grid->addWidget(ReducingCheck, row++, 1);
    addRow("Station ID", StationIdText);
    grid->addWidget(OKBut, row, 1);
    grid->addWidget(CancelBut, row, 2);

    // A few entries in sight, scrolled an entry at a time: the language notice is
    // about a list scrolled away from the chosen language without a click.
    for (const QString& name : program_.settings.LanguageNames)
        LanguageList->addItem(name);
    // Scrolling by entry makes the scroll bar's value a row number, which controls() relies on
    // when it falls back to that value.
    LanguageList->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    LanguageList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    constexpr int languagesInSight = 4;
    // Room for four rows plus the frame above and below: rows of 17 pixels and a frame of 1 give 4
    // * 17 + 2 * 1 = 70. The entries must be in the list before this, as the height is measured on
    // row 0.
    LanguageList->setFixedHeight(languagesInSight * LanguageList->sizeHintForRow(0) + 2 * LanguageList->frameWidth());

    // Looked up at each click on the font button, so a replacement assigned after construction
    // takes effect.
    chooseFont = [this](const QFont& preset) -> std::optional<QString> {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, preset, this);
        // getFont returns the preset font after a cancel, so only ok tells the two cases apart.
        // The family alone is returned; a size or style picked in the dialog is dropped.
        return ok ? std::optional<QString>(font.family()) : std::nullopt;
    };

    connect(OKBut, &QPushButton::clicked, this, &Configform::OKBut_Click);
    connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
    connect(ChangeFontNameBut, &QPushButton::clicked, this, &Configform::ChangeFontNameBut_Click);
    Form_Load();
}

Configform::~Configform() = default;

void Configform::Form_Load()
{
    const GeneralConfiguration v = LoadGeneralConfiguration(program_.settings);
    CompanyNameTextBox->setText(v.CompanyName);
    ComPortTextBox->setText(v.ComPort);
    PrinterFontSizeTextBox->setText(v.PrinterFontSize);
    PrinterFontNameLabel->setText(v.PrinterFontName);
    IgnoreWorkGroupTextBox->setText(v.IgnoreWorkGroup);
    TagText->setText(v.TagType);
    PasswordExpirationTimeText->setText(v.PasswordExpirationTime);
    RetestTimeText->setText(v.RetestTime);
    TestTimeText->setText(v.TestTime);
    GoodReadingStayOnTimeText->setText(v.GoodReadingStayOnTime);
    ExitCheck->setChecked(v.RecordExitTimes);
    AltViewerText->setText(v.AltViewer);
    WelcomeText->setText(v.WelcomeMessage);
    ScanBadgeText->setText(v.ScanBadgeMessage);
    AllowOfflineTestingCheck->setChecked(v.AllowOfflineTesting);
    ShowFailedExceptionsCheck->setChecked(v.ShowFailuresOnly);
    DisableScreenSaverCheck->setChecked(v.DisableScreenSaver);
    // Needs the list filled first. A row outside the list, such as -1, leaves no entry chosen, and
    // controls() then gives back -1.
    LanguageList->setCurrentRow(v.LanguageSelected);
    MinimizingCheck->setChecked(v.AllowMinimizing);
    ReducingCheck->setChecked(v.AllowReducing);
    StationIdText->setText(v.StationId);
}

// Aims to put the chosen language on top when the window is shown. Near the end of the list it
// cannot get there: with ten entries and four in sight, choosing row 8 leaves row 6 on top.
// controls() allows for this by counting a chosen entry in sight as the top one.
void Configform::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a shown list has a place to scroll its chosen entry to.
    if (QListWidgetItem* current = LanguageList->currentItem())
        LanguageList->scrollToItem(current, QAbstractItemView::PositionAtTop);
}

// Takes a snapshot of the controls without touching the settings. Numbers stay as text, just as
// Form_Load received them.
GeneralConfiguration Configform::controls() const
{
    GeneralConfiguration v;
    v.CompanyName = CompanyNameTextBox->text();
    v.ComPort = ComPortTextBox->text();
    v.PrinterFontSize = PrinterFontSizeTextBox->text();
    v.PrinterFontName = PrinterFontNameLabel->text();
    v.IgnoreWorkGroup = IgnoreWorkGroupTextBox->text();
    v.TagType = TagText->text();
    v.PasswordExpirationTime = PasswordExpirationTimeText->text();
    v.RetestTime = RetestTimeText->text();
    v.TestTime = TestTimeText->text();
    v.GoodReadingStayOnTime = GoodReadingStayOnTimeText->text();
    v.RecordExitTimes = ExitCheck->isChecked();
    v.AltViewer = AltViewerText->text();
    v.WelcomeMessage = WelcomeText->text();
    v.ScanBadgeMessage = ScanBadgeText->text();
    v.AllowOfflineTesting = AllowOfflineTestingCheck->isChecked();
    v.ShowFailuresOnly = ShowFailedExceptionsCheck->isChecked();
    v.DisableScreenSaver = DisableScreenSaverCheck->isChecked();
    const QList<QListWidgetItem*> selected = LanguageList->selectedItems();
    // Goes by the selection, not the current row, because an entry can be current without being
    // selected.
    v.LanguageSelected = selected.isEmpty() ? -1 : LanguageList->row(selected.first());
    // With several entries in sight, a chosen entry still in sight counts as the
    // one on top: the notice is for a list scrolled away from it.
    const QModelIndex top = LanguageList->indexAt(LanguageList->viewport()->rect().topLeft());
    // The row at the list's top edge, or the scroll bar's value when no entry lies at that point.
    v.LanguageTop = top.isValid() ? top.row() : LanguageList->verticalScrollBar()->value();
    // Row 2 chosen with rows 0 to 3 in sight gives a top of 2, equal to the choice. Scrolled to
    // rows 5 to 8, the same choice gives a top of 5, and the two differ. The whole entry has to be
    // in sight; one cut off at an edge keeps the row found above.
    if (!selected.isEmpty() && LanguageList->viewport()->rect().contains(LanguageList->visualItemRect(selected.first())))
        v.LanguageTop = v.LanguageSelected;
    v.AllowMinimizing = MinimizingCheck->isChecked();
    v.AllowReducing = ReducingCheck->isChecked();
    v.StationId = StationIdText->text();
    return v;
}

void Configform::OKBut_Click()
{
    // The controls are read while the window is still shown, since the language position depends
    // on the list as it stands on screen; accept() comes last.
    StoreGeneralConfiguration(program_, controls(), tester_, screenSaverWasActive_);
    accept();
}

void Configform::ChangeFontNameBut_Click()
{
    ShowPrinterFontRequest(program_);
    // The preset comes from the settings, not from the label: after a font was picked but not yet
    // stored by OK, opening the dialog again starts from the stored one.
    QFont preset(program_.settings.PrinterFontName);
    // Qt wants a point size above 0, so a stored 0 opens the dialog at 7.5 while a stored 9 is
    // used as it is.
    preset.setPointSizeF(program_.settings.PrinterFontSize > 0 ? program_.settings.PrinterFontSize : 7.5);
    // An empty family is treated like a cancel, which keeps the label from being blanked.
    if (const std::optional<QString> family = chooseFont(preset); family && !family->isEmpty())
        PrinterFontNameLabel->setText(*family);
    else
        ShowFontDialogCancelled(program_);
}
