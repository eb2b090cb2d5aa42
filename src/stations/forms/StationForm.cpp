/*
 * Edits the station settings in a dialog whose contents live in editor_, while the table only
 * mirrors them. Key presses are caught by eventFilter, passed to the editor, and the changed cell
 * is copied back. A new station count makes the editor change its rows and showGrid rebuild the
 * table. OK lets the editor check and store everything. Editor row 0 holds the headings, so table
 * row n is editor row n + 1.
 */
#include "stations/forms/StationForm.h"

#include "core/Program.h"
#include "forms/FormDesign.h"
#include "forms/GridColumns.h"
#include "platform/UserInterface.h"
#include "reports/ReportViewer.h"
#include "settings/PasswordGate.h"
#include "settings/SettingsFile.h"
#include "stations/StationGrids.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Positions and sizes here are in twips: at 15 to the pixel, 8580 by 6720 is 572 by 448 pixels.
constexpr QSize windowTwips{8580, 6720};
// One share of the grid's width per editor column, in the editor's column order. They add up to
// 0.98, which leaves a little of the width unassigned.
constexpr double columnFractions[StationSettingsEditor::ColumnCount] = {0.09, 0.32, 0.16, 0.16, 0.25};
constexpr int twipsPerPixel = 15;

} // namespace

StationForm::StationForm(Program& program, ReportWindows& windows, QWidget* parent)
    : QDialog(parent), program_(program), windows_(windows), editor_(program.settings)
{
    setObjectName(QStringLiteral("StationForm"));
    setWindowTitle(QStringLiteral("Configure multiple reader window"));
    setFixedSize(TwipsToPixels(windowTwips));

    // Both captions wrap beside their boxes, in the room above the grid: the first
    // needs two lines of its width, the second three.
    Label1 = PlaceControl<QLabel>(this, "Label1", {240, 60, 1935, 660}, QStringLiteral("Number of reader stations"));
    Label1->setWordWrap(true);
    NumberOfStationsText = PlaceControl<QLineEdit>(this, "NumberOfStationsText", {2160, 240, 495, 285});
    Label2 = PlaceControl<QLabel>(this, "Label2", {3120, 60, 1935, 660},
                                  QStringLiteral("Port status check interval (normally 60 secs, 0 to disable)"));
    Label2->setWordWrap(true);
    IntervalText = PlaceControl<QLineEdit>(this, "IntervalText", {5040, 240, 495, 285});
    OKbut = PlaceControl<QPushButton>(this, "OKbut", {5640, 240, 855, 375}, QStringLiteral("OK"));
    CancelBut = PlaceControl<QPushButton>(this, "CancelBut", {6720, 240, 855, 375}, QStringLiteral("Cancel"));
    HelpBut = PlaceControl<QPushButton>(this, "HelpBut", {7680, 240, 855, 375}, QStringLiteral("Help"));
    ConfigGrid = PlaceControl<QTableWidget>(this, "ConfigGrid", {120, 720, 8415, 5895});
    ConfigGrid->verticalHeader()->hide();
    // The window edits the cells itself, key by key.
    ConfigGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ConfigGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    ConfigGrid->setColumnCount(StationSettingsEditor::ColumnCount);
    QStringList headers;
    for (int column = 0; column < StationSettingsEditor::ColumnCount; ++column)
        headers.append(editor_.cell(0, column));
    ConfigGrid->setHorizontalHeaderLabels(headers);
    // The design's fractions, each column at least as wide as its heading.
    std::vector<int> least;
    // FittedColumnWidths gets all its widths in twips, so the least widths, measured in pixels,
    // are multiplied by 15 here and the results divided by 15 below. The division drops the
    // remainder: 757 twips become 50 pixels.
    for (int column = 0; column < StationSettingsEditor::ColumnCount; ++column)
        least.push_back(LeastColumnWidth(*ConfigGrid, column, {}) * twipsPerPixel);
    const std::vector<int> widths = FittedColumnWidths(columnFractions, ConfigGrid->width() * twipsPerPixel, least);
    for (int column = 0; column < StationSettingsEditor::ColumnCount; ++column)
        ConfigGrid->setColumnWidth(column, widths[size_t(column)] / twipsPerPixel);
    // The filter sees each key before the table does, so typed characters reach the editor and not
    // the table's own search by typing.
    ConfigGrid->installEventFilter(this);

    // The boxes and the grid are filled before the signals are connected; otherwise setting the
    // count's text would already run NumberOfStationsText_Change.
    NumberOfStationsText->setText(editor_.numberOfStationsText());
    IntervalText->setText(editor_.intervalText());
    showGrid();

    connect(NumberOfStationsText, &QLineEdit::textChanged, this, &StationForm::NumberOfStationsText_Change);
    // Keeps the editor's current cell in step with the table's. Qt reports -1 when no cell is
    // current, and the editor then keeps its last one.
    connect(ConfigGrid, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        if (row >= 0 && column >= 0)
            editor_.ConfigGrid_EnterCell(row + 1, column);
    });
    connect(OKbut, &QPushButton::clicked, this, &StationForm::OKBut_Click);
    connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBut, &QPushButton::clicked, this, &StationForm::HelpBut_Click);
}

// The grid's lines as the editor holds them; the number column is fixed.
void StationForm::showGrid()
{
    // Changing the row count can move the current cell; with signals blocked, the editor is not
    // told of moves the user did not make.
    const QSignalBlocker blocker(ConfigGrid);
    // The editor's count includes the heading row: 5 editor rows give 4 table rows.
    ConfigGrid->setRowCount(editor_.rowCount() - 1);
    for (int row = 1; row < editor_.rowCount(); ++row)
        for (int column = 0; column < StationSettingsEditor::ColumnCount; ++column) {
            auto* item = new QTableWidgetItem(editor_.cell(row, column));
            // Enabled alone, without the selectable or editable flag, shows the number normally
            // but keeps it from being selected.
            if (column == StationSettingsEditor::Number)
                item->setFlags(Qt::ItemIsEnabled);
            // The table takes ownership of the item and deletes the one it replaces, so repeated
            // rebuilds leak nothing.
            ConfigGrid->setItem(row - 1, column, item);
        }
}

void StationForm::NumberOfStationsText_Change()
{
    // The editor must take the new count first, since showGrid reads its rows.
    editor_.NumberOfStationsText_Change(NumberOfStationsText->text());
    showGrid();
}

bool StationForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ConfigGrid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Backspace always goes to the editor as character 8, whatever text the key event carries.
        // Arrow keys have no text and so fall through to the table below.
        const QString text = key->key() == Qt::Key_Backspace ? QString(QChar(8)) : key->text();
        // Arrows move between cells and Escape and Tab work as usual; Enter is no text for a cell.
        if (text.isEmpty() || key->key() == Qt::Key_Escape || key->key() == Qt::Key_Tab)
            return QDialog::eventFilter(watched, event);
        // One key event can carry several characters; each is judged separately, so one may be
        // refused and the next accepted.
        for (const QChar character : text) {
            switch (editor_.ConfigGrid_KeyPress(character)) {
            case StationSettingsEditor::KeyResult::Changed:
                // Only the cell just edited is rewritten, which leaves the selection and the
                // scroll position alone.
                ConfigGrid->item(editor_.CurrentRow - 1, editor_.CurrentCol)
                    ->setText(editor_.cell(editor_.CurrentRow, editor_.CurrentCol));
                break;
            case StationSettingsEditor::KeyResult::Refused: program_.platform.ui.beep(); break;
            case StationSettingsEditor::KeyResult::Unchanged: break;
            }
        }
        // The key is used up, even when refused, so the table does not act on it too.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void StationForm::OKBut_Click()
{
    // The interval has no change handler: its text is read only now. If the editor returns false,
    // the window stays open for correction.
    if (editor_.OKBut_Click(program_.settings, IntervalText->text(), program_.platform.ui))
        accept();
}

void StationForm::HelpBut_Click()
{
    ShowHelpFile(program_, windows_, program_.settings.StationsHelpPath, QStringLiteral("Help"));
}

void MultipleReaderConfiguration(Program& program, ReportWindows& windows, QWidget* parent,
                                 const std::function<void()>& arrangeMainScreen)
{
    if (!CheckPassWord(program))
        return;
    // exec returns only after the window closes, so an OK has already put its values into
    // program.settings when the next line writes them.
    StationForm(program, windows, parent).exec();
    WriteSettingsFile(program);
    arrangeMainScreen();
}
