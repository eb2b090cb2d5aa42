/*
 * Builds a modal window with a path box and a Browse button for each directory, and a check box
 * for the log lock. Form_Load fills the controls from the settings, a Browse button puts the
 * chosen directory into its box, and OK passes the contents to the store function; Cancel drops
 * them. The directory dialog is reached through a replaceable function that is looked up at each
 * click.
 */
#include "admin/forms/DirForm.h"

#include "admin/PolicySettings.h"
#include "admin/forms/SettingsWindowControls.h"
#include "core/Program.h"
#include "platform/TextFile.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

DirForm::DirForm(Program& program, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), program_(program)
{
    setObjectName(QStringLiteral("DirForm"));
    setWindowTitle(QStringLiteral("Directories"));
    setModal(true);
    NamesText = NamedControl<QLineEdit>(this, "NamesText");
    LogText = NamedControl<QLineEdit>(this, "LogText");
    ReportTxtText = NamedControl<QLineEdit>(this, "ReportTxtText");
    ReportCSVText = NamedControl<QLineEdit>(this, "ReportCSVText");
    LockLogCheck =
        NamedControl<QCheckBox>(this, "LockLogCheck", QStringLiteral("Lock Log.txt file access when writing"));
    OKBut = NamedControl<QPushButton>(this, "OKBut", QStringLiteral("OK"));
    CancelBut = NamedControl<QPushButton>(this, "CancelBut", QStringLiteral("Cancel"));

    auto* grid = new QGridLayout(this);
    // The order here must match browseNames and the browseButtons array, since one index serves
    // for the three.
    const std::pair<const char*, QLineEdit*> boxes[] = {{"Names data file Names.txt", NamesText},
                                                        {"Measurement data file Log.txt", LogText},
                                                        {"Report .txt files", ReportTxtText},
                                                        {"Report .csv  files", ReportCSVText}};
    static constexpr const char* browseNames[] = {"NamesBrowseBut", "LogBrowseBut", "ReportTxtBrowseBut",
                                                  "ReportCSVBrowseBut"};
    // Doubles as grid row and as index into the button arrays, so the boxes have to start at row 0
    // and come before the other rows.
    int row = 0;
    for (const auto& [caption, box] : boxes) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), this), row, 0);
        // Spans columns 1 and 2, which leaves column 3 for Browse and lines up with OK and Cancel
        // underneath.
        grid->addWidget(box, row, 1, 1, 2);
        QPushButton* browse = NamedControl<QPushButton>(this, browseNames[row], QStringLiteral("Browse..."));
        browseButtons[size_t(row)] = browse;
        grid->addWidget(browse, row++, 3);
        // Copies the box pointer, because the boxes array ends with the constructor while the
        // connection lives on.
        connect(browse, &QPushButton::clicked, this, [this, box = box] {
            // An empty box stands for the program directory.
            const QString start = box->text().trimmed().isEmpty() ? program_.settings.AppDirectory : box->text();
            // A box holding only blanks starts in the program directory; other text is passed on
            // untrimmed.
            const QString chosen = chooseDirectory(start);
            if (!chosen.isEmpty())
                box->setText(chosen);
        });
    }
    grid->addWidget(LockLogCheck, row++, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Normally these are left blank to use the local directory on this "
                                              "computer."),
                               this),
                    row++, 0, 1, 3);
    grid->addWidget(OKBut, row, 1);
    grid->addWidget(CancelBut, row, 2);

    // The Browse handlers call this only on a click, so it may be set after they are connected.
    chooseDirectory = [this](const QString& start) {
        return QFileDialog::getExistingDirectory(this, windowTitle(), NativePath(start));
    };
    connect(OKBut, &QPushButton::clicked, this, &DirForm::OKBut_Click);
    connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
    Form_Load();
}

void DirForm::Form_Load()
{
    const DirectoryConfiguration v = LoadDirectoryConfiguration(program_.settings);
    NamesText->setText(v.names);
    LogText->setText(v.log);
    ReportTxtText->setText(v.reportTxt);
    ReportCSVText->setText(v.reportCsv);
    LockLogCheck->setChecked(v.lockLog);
}

void DirForm::OKBut_Click()
{
    DirectoryConfiguration v;
    // An empty box is passed on as empty rather than filled with the program directory, which
    // Browse uses only as a starting point.
    v.names = NamesText->text();
    v.log = LogText->text();
    v.reportTxt = ReportTxtText->text();
    v.reportCsv = ReportCSVText->text();
    v.lockLog = LockLogCheck->isChecked();
    StoreDirectoryConfiguration(program_, v);
    accept();
}
