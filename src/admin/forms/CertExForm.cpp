/*
 * Builds a modal window that edits a copy of the certification settings. The constructor makes the
 * controls and, as its last step, fills them from the loaded configuration. OK gathers the
 * controls into a fresh configuration and hands it to the store function; Cancel closes the window
 * and drops what was typed. The boxes are loaded and stored as text, with no conversion of numbers
 * here.
 */
#include "admin/forms/CertExForm.h"

#include "admin/PolicySettings.h"
#include "admin/forms/SettingsWindowControls.h"
#include "core/Program.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CertExForm::CertExForm(Program& program, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), program_(program)
{
    setObjectName(QStringLiteral("CertExForm"));
    setWindowTitle(QStringLiteral("Certificatiion Expiration Notification Configuration"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    // Captions go into the vertical layout at once, so the order of these calls and of the
    // addWidget calls between them is the order seen on the window.
    const auto addCaption = [&](const char* caption) {
        auto* label = new QLabel(QString::fromLatin1(caption), this);
        label->setWordWrap(true);
        layout->addWidget(label);
    };
    addCaption("Days before the certification expiration date to give a warning notice . Set to -1 to disable.  Set "
               "to 30 for a 1 month advance notification.");
    CertExEdit1 = NamedControl<QLineEdit>(this, "CertExEdit1");
    layout->addWidget(CertExEdit1);
    addCaption("Interval of days before repeating the warning notice.  Set to 7 to be reminded every week.  Set to 0 "
               "to be reminded each time logged in.");
    CertExEdit2 = NamedControl<QLineEdit>(this, "CertExEdit2");
    layout->addWidget(CertExEdit2);
    CertExRadio1 = NamedControl<QRadioButton>(this, "CertExRadio1",
                                              QStringLiteral("Never allow access to expired certificate users."));
    CertExRadio2 = NamedControl<QRadioButton>(
        this, "CertExRadio2",
        QStringLiteral("Allow Expired Certificate users entry with this password (requires keyboard)."));
    CertExEdit3 = NamedControl<QLineEdit>(this, "CertExEdit3");
    CertExEdit3->setEchoMode(QLineEdit::Password);
    CertExRadio3 = NamedControl<QRadioButton>(
        this, "CertExRadio3", QStringLiteral("Always allow access to expired certificate users (default)."));
    // Adding the radio buttons to this layout makes them children of the dialog. Qt's
    // auto-exclusion works among siblings, so they act as one choice of three without a button
    // group.
    layout->addWidget(CertExRadio1);
    layout->addWidget(CertExRadio2);
    layout->addWidget(CertExEdit3);
    layout->addWidget(CertExRadio3);
    addCaption("Certification training data base file path");
    DataBaseFilePathEdit = NamedControl<QLineEdit>(this, "DataBaseFilePathEdit");
    layout->addWidget(DataBaseFilePathEdit);
    addCaption("Interval of months before retraining is again required.");
    RetrainingIntervalMonthsEdit = NamedControl<QLineEdit>(this, "RetrainingIntervalMonthsEdit");
    layout->addWidget(RetrainingIntervalMonthsEdit);

    std::tie(CertExOKBut, CertExCancelBut) = AddOkCancelRow(this, layout, "CertExOKBut", "CertExCancelBut");
    // Enter presses the default button, which is Cancel here. With auto-default off, OK does not
    // take over that role when it gets the focus, so Enter does not save.
    CertExOKBut->setAutoDefault(false);
    CertExCancelBut->setDefault(true);

    connect(CertExOKBut, &QPushButton::clicked, this, &CertExForm::CertExOKBut_Click);
    connect(CertExCancelBut, &QPushButton::clicked, this, &QDialog::reject);
    Form_Load();
}

void CertExForm::Form_Load()
{
    const CertificationConfiguration v = LoadCertificationConfiguration(program_.settings);
    CertExEdit1->setText(v.warningDays);
    CertExEdit2->setText(v.warningInterval);
    CertExEdit3->setText(v.password);
    // Always is checked first as the fallback; checking another button then unchecks it. An access
    // value other than Never or WithPassword therefore shows as Always.
    CertExRadio3->setChecked(true);
    if (v.access == ExpiredAccess::Never)
        CertExRadio1->setChecked(true);
    else if (v.access == ExpiredAccess::WithPassword)
        CertExRadio2->setChecked(true);
    DataBaseFilePathEdit->setText(v.trainingDbPath);
    RetrainingIntervalMonthsEdit->setText(v.retrainingMonths);
}

void CertExForm::CertExOKBut_Click()
{
    CertificationConfiguration v;
    v.warningDays = CertExEdit1->text();
    v.warningInterval = CertExEdit2->text();
    // Taken whichever access is chosen, so a password typed earlier is still passed on while Never
    // or Always is checked.
    v.password = CertExEdit3->text();
    v.access = CertExRadio1->isChecked()   ? ExpiredAccess::Never
               : CertExRadio2->isChecked() ? ExpiredAccess::WithPassword
                                           : ExpiredAccess::Always;
    v.trainingDbPath = DataBaseFilePathEdit->text();
    v.retrainingMonths = RetrainingIntervalMonthsEdit->text();
    StoreCertificationConfiguration(program_, v);
    accept();
}
