#include "remotedb/forms/DatabaseSettingsForm.h"

#include "core/Program.h"
#include "forms/FormDesign.h"
#include "platform/UserInterface.h"
#include "remotedb/DatabaseSettingsWindows.h"
#include "reports/ReportViewer.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

constexpr int Margin = 120;
constexpr int RowHeight = 390;
constexpr int BoxHeight = 315;
constexpr int ButtonHeight = 375;
constexpr int ButtonGap = 60;
constexpr int NoteHeight = 255;
constexpr int Buttons = 5;
constexpr int ShortestBox = 1200;
constexpr int TextPadding = 8;  // pixels beside a caption

// The width in twips that shows the widest of the captions in the window's font.
template <typename Captions, typename Caption>
int WidestCaption(const QFontMetrics& metrics, const Captions& captions, Caption caption)
{
    int widest = 0;
    for (const auto& item : captions)
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromLatin1(caption(item))));
    return (widest + TextPadding) * 15;
}

} // namespace

DatabaseSettingsForm::DatabaseSettingsForm(Program& program, ReportWindows& windows, const Design& design,
                                           std::function<void()> enableMenus, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      program_(program), windows_(windows), settingsDesign_(design.settings), helpPath_(design.helpPath),
      helpCaption_(design.helpCaption), twips_(design.twips), enableMenus_(std::move(enableMenus))
{
    setObjectName(QString::fromLatin1(design.name));
    setWindowTitle(QString::fromLatin1(design.caption));
    setFont(DesignFont(QStringLiteral("MS Sans Serif"), 8.25, false));
    setFixedSize(TwipsToPixels(twips_));

    // The connect string across the window with its note; the other boxes in two
    // columns, their labels as wide as the widest needs in the font at hand.
    const DatabaseWindowDesign& fields = design.settings;
    const int width = twips_.width() - 2 * Margin;
    const int columnWidth = width / 2;
    const int labelWidth = std::min(WidestCaption(fontMetrics(), fields.fields,
                                                  [](const DatabaseTextField& field) { return field.label; }),
                                    columnWidth - Margin - ShortestBox);
    // The column of buttons at the bottom right, as wide as its widest caption needs,
    // after the boxes and the usage in the order of the Tab key.
    const std::pair<const char*, const char*> buttons[Buttons] = {
        design.ownButtons[0], design.ownButtons[1], {"OkBut", "OK"}, {"CancelBut", "Cancel"}, {"HelpBut", "Help"}};
    const int buttonWidth = std::min(
        WidestCaption(fontMetrics(), buttons, [](const std::pair<const char*, const char*>& b) { return b.second; }),
        width / 2);
    const int perColumn = int(fields.fields.size()) / 2;
    const int columnsTop = Margin + RowHeight + (fields.connectNote ? NoteHeight : 0);
    const Settings& settings = program.settings;
    for (const DatabaseTextField& field : fields.fields) {
        QRect label;
        QRect box;
        if (field.row == 0) {
            label = QRect(Margin, Margin, labelWidth, BoxHeight);
            box = QRect(Margin + labelWidth, Margin, width - labelWidth, BoxHeight);
        } else {
            const int column = (field.row - 1) / perColumn;
            const int top = columnsTop + ((field.row - 1) % perColumn) * RowHeight;
            const int left = Margin + column * columnWidth;
            label = QRect(left, top, labelWidth, BoxHeight);
            box = QRect(left + labelWidth, top, columnWidth - labelWidth - Margin, BoxHeight);
        }
        auto* fieldLabel = new QLabel(QString::fromLatin1(field.label), this);
        fieldLabel->setGeometry(TwipsToPixels(label));
        auto* text = PlaceControl<QLineEdit>(this, field.control, box, settings.*field.setting);
        fieldLabel->setBuddy(text);
        textBoxes.push_back(text);
    }
    if (fields.connectNote) {
        auto* note = new QLabel(QString::fromLatin1(fields.connectNote), this);
        note->setGeometry(
            TwipsToPixels(QRect(Margin + labelWidth, Margin + BoxHeight, width - labelWidth, NoteHeight)));
    }

    // The usage frame at the bottom left; its captions are long, so each wraps beside its button.
    const int frameTop = columnsTop + perColumn * RowHeight;
    const int frameWidth = width - buttonWidth - Margin;
    const int frameHeight = twips_.height() - frameTop - Margin;
    UsageFrame = PlaceControl<QGroupBox>(this, "UsageFrame", QRect(Margin, frameTop, frameWidth, frameHeight),
                                         QStringLiteral("Usage"));
    const int optionHeight = (frameHeight - 300) / 4;
    const int shown = ShownDatabaseUsage(settings.*fields.usage);
    for (int i = 0; i < 4; ++i) {
        const QByteArray control = "UsageRadio" + QByteArray::number(i + 1);
        const int top = 240 + i * optionHeight;
        auto* radio = PlaceControl<QRadioButton>(UsageFrame, control.constData(), QRect(120, top, 255, 255));
        auto* caption = PlaceControl<QLabel>(UsageFrame, (control + "Caption").constData(),
                                             QRect(420, top - 30, frameWidth - 540, optionHeight),
                                             QString::fromLatin1(fields.usageCaptions[size_t(i)]));
        caption->setWordWrap(true);
        caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        caption->setBuddy(radio);
        radio->setAccessibleName(caption->text());
        radio->setChecked(i + 1 == shown);
        usageRadios[size_t(i)] = radio;
        usageCaptions[size_t(i)] = caption;
    }

    std::array<QPushButton*, Buttons> placed{};
    for (int place = 0; place < Buttons; ++place) {
        const int top = twips_.height() - Margin - (Buttons - place) * (ButtonHeight + ButtonGap) + ButtonGap;
        placed[size_t(place)] = PlaceControl<QPushButton>(
            this, buttons[place].first, QRect(twips_.width() - Margin - buttonWidth, top, buttonWidth, ButtonHeight),
            QString::fromLatin1(buttons[place].second));
        placed[size_t(place)]->setAutoDefault(false);
    }
    ownButtons = {placed[0], placed[1]};
    OkBut = placed[2];
    CancelBut = placed[3];
    HelpBut = placed[4];
    connect(OkBut, &QPushButton::clicked, this, &DatabaseSettingsForm::OkBut_Click);
    connect(CancelBut, &QPushButton::clicked, this, &DatabaseSettingsForm::reject);
    connect(HelpBut, &QPushButton::clicked, this, &DatabaseSettingsForm::HelpBut_Click);
}

bool DatabaseSettingsForm::asked(const QString& question)
{
    return program_.platform.ui.messageBox(question, MessageButtons::YesNo, MessageIcon::Question)
           == MessageResult::Yes;
}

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
    int usage = 0;
    for (int i = 0; i < 4; ++i)
        if (usageRadios[size_t(i)]->isChecked())
            usage = i + 1;
    StoreDatabaseSettings(program_.settings, program_.platform.ui, settingsDesign_, texts, usage, enableMenus_);
    accept();
}

void DatabaseSettingsForm::HelpBut_Click()
{
    ShowHelpFile(program_, windows_, helpPath_, helpCaption_);
}
