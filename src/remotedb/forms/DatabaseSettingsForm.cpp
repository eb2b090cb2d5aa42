/*
 * Builds a database settings dialog from a design table that names each box, its label and the
 * setting behind it, and stores the entries when OK is clicked. The constructor places the boxes
 * by row but lists them in textBoxes in the design's order, and OkBut_Click hands their texts on
 * in that same order. Cancel closes the dialog without storing them.
 */
#include "remotedb/forms/DatabaseSettingsForm.h"

#include "core/Program.h"
#include "forms/FormDesign.h"
#include "forms/TextBoxFit.h"
#include "platform/UserInterface.h"
#include "remotedb/DatabaseSettingsWindows.h"
#include "reports/ReportViewer.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace {

constexpr int Buttons = 5;

// The fields in the order of their places, from the top.
std::vector<const DatabaseTextField*> InPlaceOrder(std::span<const DatabaseTextField> fields, bool across)
{
    std::vector<const DatabaseTextField*> placed;
    for (const DatabaseTextField& field : fields)
        if (field.across == across)
            placed.push_back(&field);
    std::stable_sort(placed.begin(), placed.end(),
                     [](const DatabaseTextField* a, const DatabaseTextField* b) { return a->row < b->row; });
    return placed;
}

} // namespace

DatabaseSettingsForm::DatabaseSettingsForm(Program& program, ReportWindows& windows, const Design& design,
                                           std::function<void()> enableMenus, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      program_(program),
      windows_(windows),
      settingsDesign_(design.settings),
      helpPath_(design.helpPath),
      helpCaption_(design.helpCaption),
      enableMenus_(std::move(enableMenus))
{
    setObjectName(QString::fromLatin1(design.name));
    setWindowTitle(QString::fromLatin1(design.caption));
    setFont(DesignFont(QStringLiteral("MS Sans Serif"), 8.25, false));

    // The connect string and the statement prefixes across the window, the column
    // names in two columns below them; each box as wide as its text needs, so a
    // statement shows whole. The window keeps its designed size where that allows it.
    const DatabaseWindowDesign& fields = design.settings;
    const Settings& settings = program.settings;
    auto* grid = new QGridLayout(this);
    // Keyed by the address of the field in the design, so the boxes made in place order can be
    // found again in the design's order below. A copy of a field would not find its box.
    std::map<const DatabaseTextField*, QLineEdit*> boxes;
    const auto addField = [&](const DatabaseTextField& field, int row, int column, int boxColumns) {
        auto* label = new QLabel(QString::fromLatin1(field.label), this);
        // The field holds a pointer to a member of Settings, so the table alone decides which
        // setting fills the box.
        auto* box = NamedControl<QLineEdit>(this, field.control, settings.*field.setting);
        FitTextBoxToItsText(*box);
        label->setBuddy(box);
        grid->addWidget(label, row, column);
        grid->addWidget(box, row, column + 1, 1, boxColumns);
        boxes[&field] = box;
    };
    int row = 0;
    for (const DatabaseTextField* field : InPlaceOrder(fields.fields, true)) {
        addField(*field, row++, 0, 3);
        // The note goes on a row of its own under the box of row 0, which is why row is advanced
        // again; the boxes after it move down by one.
        if (field->row == 0 && fields.connectNote)
            grid->addWidget(new QLabel(QString::fromLatin1(fields.connectNote), this), row++, 1, 1, 3);
    }
    const std::vector<const DatabaseTextField*> columnFields = InPlaceOrder(fields.fields, false);
    // The left column takes the odd field: of 7 fields, 0 to 3 go left and 4 to 6 go right,
    // starting again at the top row. Without fields the loop does not run, so there is no division
    // by zero.
    const size_t leftColumn = (columnFields.size() + 1) / 2;
    for (size_t i = 0; i < columnFields.size(); ++i)
        addField(*columnFields[i], row + int(i % leftColumn), i < leftColumn ? 0 : 2, 1);
    // Moves below the longer, left column, to the row shared by the usage frame and the buttons.
    row += int(leftColumn);
    // In the Tab key's order: the boxes as the design lists them.
    for (const DatabaseTextField& field : fields.fields)
        textBoxes.push_back(boxes[&field]);

    // The usage frame at the bottom left; its captions are long, so each wraps beside its button.
    UsageFrame = NamedControl<QGroupBox>(this, "UsageFrame", QStringLiteral("Usage"));
    auto* usage = new QGridLayout(UsageFrame);
    usage->setColumnStretch(1, 1);
    // Usages count from 1 and the arrays from 0, hence the i + 1 here and in OkBut_Click.
    const int shown = ShownDatabaseUsage(settings.*fields.usage);
    for (int i = 0; i < 4; ++i) {
        const QByteArray control = "UsageRadio" + QByteArray::number(i + 1);
        auto* radio = NamedControl<QRadioButton>(UsageFrame, control.constData());
        // A radio button's own text does not wrap, so the caption is a separate label. The button
        // then has no text, and the accessible name gives screen readers the caption instead.
        auto* caption = NamedControl<QLabel>(UsageFrame, (control + "Caption").constData(),
                                             QString::fromLatin1(fields.usageCaptions[size_t(i)]));
        caption->setWordWrap(true);
        caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        caption->setBuddy(radio);
        radio->setAccessibleName(caption->text());
        // The four buttons share UsageFrame as their parent, which makes Qt clear the others when
        // one is checked.
        radio->setChecked(i + 1 == shown);
        usage->addWidget(radio, i, 0, Qt::AlignTop);
        usage->addWidget(caption, i, 1);
        usageRadios[size_t(i)] = radio;
        usageCaptions[size_t(i)] = caption;
    }
    grid->addWidget(UsageFrame, row, 0, 1, 3);

    // The column of buttons at the bottom right, after the boxes and the usage in the order of the Tab key.
    const std::pair<const char*, const char*> buttons[Buttons] = {
        design.ownButtons[0], design.ownButtons[1], {"OkBut", "OK"}, {"CancelBut", "Cancel"}, {"HelpBut", "Help"}};
    auto* buttonColumn = new QVBoxLayout;
    buttonColumn->addStretch();
    std::array<QPushButton*, Buttons> placed{};
    for (int place = 0; place < Buttons; ++place) {
        placed[size_t(place)] =
            NamedControl<QPushButton>(this, buttons[place].first, QString::fromLatin1(buttons[place].second));
        // Buttons in a QDialog are otherwise auto-default, and Enter in a text box would click one
        // of them.
        placed[size_t(place)]->setAutoDefault(false);
        buttonColumn->addWidget(placed[size_t(place)]);
    }
    grid->addLayout(buttonColumn, row, 3);
    grid->setRowStretch(row, 1);
    ownButtons = {placed[0], placed[1]};
    OkBut = placed[2];
    CancelBut = placed[3];
    HelpBut = placed[4];

    const QSize designed = TwipsToPixels(design.twips);
    // The width is settled first, because the wrapped captions need more height in a narrower
    // window. The design gives the least size: designed 400 wide with contents needing 520, the
    // window becomes 520.
    const int width = std::max(designed.width(), grid->sizeHint().width());
    const int height = grid->hasHeightForWidth() ? grid->totalHeightForWidth(width) : grid->sizeHint().height();
    setFixedSize(width, std::max(designed.height(), height));

    connect(OkBut, &QPushButton::clicked, this, &DatabaseSettingsForm::OkBut_Click);
    connect(CancelBut, &QPushButton::clicked, this, &DatabaseSettingsForm::reject);
    connect(HelpBut, &QPushButton::clicked, this, &DatabaseSettingsForm::HelpBut_Click);
}

// Only Yes counts as agreement; any other result of the message box is false.
bool DatabaseSettingsForm::asked(const QString& question)
{
    return program_.platform.ui.messageBox(question, MessageButtons::YesNo, MessageIcon::Question) == MessageResult::Yes;
}

// Finds a box by its exact control name; null when the design has no such box, so the caller must
// allow for that.
QLineEdit* DatabaseSettingsForm::textBox(const char* control) const
{
    for (QLineEdit* box : textBoxes)
        if (box->objectName() == QLatin1StringView(control))
            return box;
    return nullptr;
}

void DatabaseSettingsForm::OkBut_Click()
{
    std::vector<QString> texts;
    for (const QLineEdit* box : textBoxes)
        texts.push_back(box->text());
    // Stays 0 when no usage button is checked.
    int usage = 0;
    for (int i = 0; i < 4; ++i)
        if (usageRadios[size_t(i)]->isChecked())
            usage = i + 1;
    // Stores before accept closes the dialog, so the settings have been handed over by the time
    // the caller sees it accepted. The texts carry no names: each is matched to its field by
    // position.
    StoreDatabaseSettings(program_.settings, program_.platform.ui, settingsDesign_, texts, usage, enableMenus_);
    accept();
}

void DatabaseSettingsForm::HelpBut_Click()
{
    ShowHelpFile(program_, windows_, helpPath_, helpCaption_);
}
