/*
 * Builds a fixed-size modal dialog around one editable list of employee names and turns the way it
 * is closed into the program's report selection. The constructor lays out the controls in twips
 * and fills the list, and prepare adjusts the form for one showing. Cancel, All and OK each pass
 * program_.reportSelection to a picker routine before the dialog closes, so the answer lies in
 * that shared selection rather than in the result of exec.
 */
#include "reports/forms/IndividualEmployeeSelectionForm.h"

#include "core/Program.h"
#include "forms/FormDesign.h"
#include "reports/ReportWindows.h"

#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QListView>
#include <QPushButton>

namespace {

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int left)
{
    // The left edge is in twips. With a width of 1095, the lefts 720, 2040 and 3360 leave 225
    // twips between neighbouring buttons.
    return PlaceControl<QPushButton>(parent, name, QRect(left, 120, 1095, 375), caption);
}

// Lists of 100,000 names draw only the rows in sight when every row is one line high.
void UniformRows(QAbstractItemView* view)
{
    if (auto* list = qobject_cast<QListView*>(view))
        list->setUniformItemSizes(true);
}

} // namespace

IndividualEmployeeSelectionForm::IndividualEmployeeSelectionForm(Program& program, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      CancelBut(MakeButton(this, "CancelBut", QStringLiteral("Cancel"), 720)),
      AllBut(MakeButton(this, "AllBut", QStringLiteral("All"), 2040)),
      OKBut(MakeButton(this, "OKBut", QStringLiteral("OK"), 3360)),
      EmployeeSelectionCombo(new QComboBox(this)),
      HelpLab(new QLabel(this)),
      program_(program),
      names_(program.employees)
{
    setObjectName(QStringLiteral("IndividualEmployeeSelectionForm"));
    setWindowTitle(QStringLiteral("Individual Employee Selection Window"));
    setModal(true);
    setFixedSize(TwipsToPixels(QSize(4590, 3045)));
    setFont(ArialBold(8.25));

    EmployeeSelectionCombo->setObjectName(QStringLiteral("EmployeeSelectionCombo"));
    EmployeeSelectionCombo->setGeometry(TwipsToPixels(QRect(120, 720, 4335, 315)));
    EmployeeSelectionCombo->setEditable(true);
    // Return in the edit field must not add the typed text to the list, which holds employees
    // only.
    EmployeeSelectionCombo->setInsertPolicy(QComboBox::NoInsert);
    EmployeeSelectionCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    EmployeeSelectionCombo->setMaxVisibleItems(20);
    // The combo box and its completer share this one model, so the drop-down list and the
    // completions hold the same rows.
    names_.fill();
    EmployeeSelectionCombo->setModel(&names_);
    UniformRows(EmployeeSelectionCombo->view());
    auto* completer = new QCompleter(&names_, EmployeeSelectionCombo);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setFilterMode(Qt::MatchStartsWith);
    completer->setMaxVisibleItems(20);
    EmployeeSelectionCombo->setCompleter(completer);
    UniformRows(completer->popup());
    // Nothing is chosen until the person or the command chooses.
    EmployeeSelectionCombo->setCurrentIndex(-1);
    // OKBut_Click reads the text as well as the index, so both have to start out as "no choice".
    EmployeeSelectionCombo->clearEditText();

    HelpLab->setObjectName(QStringLiteral("HelpLab"));
    HelpLab->setGeometry(TwipsToPixels(QRect(120, 1200, 4335, 1335)));
    HelpLab->setWordWrap(true);
    HelpLab->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    HelpLab->setText(QStringLiteral(
        "If a report is desired for a single employee then click the arrow in the selection box, choose the "
        "emplyee, and press the OK button.  If all employees are desired, then either click the All button or do "
        "not select any employee and click the OK button.  To cancel the report press the Cancel button."));

    OKBut->setDefault(true);
    connect(CancelBut, &QPushButton::clicked, this, &IndividualEmployeeSelectionForm::reject);
    connect(AllBut, &QPushButton::clicked, this, &IndividualEmployeeSelectionForm::AllBut_Click);
    connect(OKBut, &QPushButton::clicked, this, &IndividualEmployeeSelectionForm::OKBut_Click);
    EmployeeSelectionCombo->setFocus();
}

void IndividualEmployeeSelectionForm::prepare(const PickerPreparation& preparation)
{
    AllBut->setEnabled(preparation.allButtonEnabled);
    // An empty help text means the command has none of its own, and the constructor's text stays.
    if (!preparation.helpText.isEmpty())
        HelpLab->setText(preparation.helpText);
    // With no employees the index stays at -1.
    if (preparation.selectFirstEntry && EmployeeSelectionCombo->count() > 0)
        EmployeeSelectionCombo->setCurrentIndex(0);
}

// Cancel, Esc and the title bar's close button alike: no report.
void IndividualEmployeeSelectionForm::reject()
{
    // The selection is written first: QDialog::reject ends the exec loop, after which the caller
    // goes on.
    EmployeePickerCancel(program_.reportSelection);
    QDialog::reject();
}

void IndividualEmployeeSelectionForm::AllBut_Click()
{
    EmployeePickerAll(program_.reportSelection);
    accept();
}

void IndividualEmployeeSelectionForm::OKBut_Click()
{
    // In an editable combo box the typed text can differ from the row of the current index, so
    // both are handed over.
    EmployeePickerOk(program_.reportSelection, program_.employees, EmployeeSelectionCombo->currentText(),
                     EmployeeSelectionCombo->currentIndex());
    accept();
}
