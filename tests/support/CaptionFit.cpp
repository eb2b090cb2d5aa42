/*
 * Finds text in a window that is wider or higher than the space its control gives it. Each of the
 * three public functions walks the window's child widgets, works out for each text the size it
 * needs and the room it has, and returns a description of those that don't fit; an empty list
 * means nothing was cut. The room is computed with the widget's own style and font, so the results
 * depend on both. CutCaptions also compares with what is visible on screen, so the window must be
 * shown and laid out first.
 */
#include "support/CaptionFit.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

#include <optional>

namespace {

// A control without an object name is described by its class name, so the message still tells what
// kind of control it was. A result reads like: OKbut "OK" needs 20x13 px, has 15x13.
QString Describe(const QWidget& control, const QString& text, QSize needed, QSize room)
{
    const QString name =
        control.objectName().isEmpty() ? QString::fromLatin1(control.metaObject()->className()) : control.objectName();
    return QStringLiteral("%1 \"%2\" needs %3x%4 px, has %5x%6")
        .arg(name, text)
        .arg(needed.width())
        .arg(needed.height())
        .arg(room.width())
        .arg(room.height());
}

// Text that fills the room exactly still fits; one pixel more in either direction does not.
bool Fits(QSize needed, QSize room)
{
    return needed.width() <= room.width() && needed.height() <= room.height();
}

// Where a caption's text goes in its control, and the room the control gives it there.
struct CaptionPlace {
    QRect text;
    QRect room;
};

CaptionPlace LabelPlace(const QLabel& label)
{
    QRect room = label.contentsRect();
    // The margin comes off all four sides, while the indent below is taken from the left only. The
    // default indent is negative and is skipped.
    room.adjust(label.margin(), label.margin(), -label.margin(), -label.margin());
    if (label.indent() > 0)
        room.adjust(label.indent(), 0, 0, 0);
    // Follows the label's own rule: automatic format counts as rich only if the text looks like
    // markup. Measured as plain text, its tags would add to the width.
    const bool rich =
        label.textFormat() == Qt::RichText || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
    if (rich) {
        QTextDocument document;
        // A text document has a margin of its own by default, which would be counted as part of
        // the text.
        document.setDocumentMargin(0);
        document.setDefaultFont(label.font());
        document.setHtml(label.text());
        // Without a set width the document stays as wide as its longest line, and a wrapping label
        // would be reported as too narrow instead of being measured in height.
        if (label.wordWrap())
            document.setTextWidth(room.width());
        return {QStyle::alignedRect(label.layoutDirection(), label.alignment(), document.size().toSize(), room), room};
    }
    int flags = int(label.alignment());
    if (label.wordWrap())
        flags |= Qt::TextWordWrap;
    // The ampersand marks a shortcut only when the label has a buddy. Otherwise it is drawn as a
    // character and has to be counted in the width.
    flags |= label.buddy() ? Qt::TextShowMnemonic : 0;
    // The rectangle isn't limited to the room: text that is too long extends past it, which is
    // what the containment check in CutCaptions relies on.
    return {label.fontMetrics().boundingRect(room, flags, label.text()), room};
}

// The button's own method for filling this option is protected, so the parts that matter for the
// layout are copied by hand. The default and flat features are included because a style may set
// aside a different amount of space for them.
QStyleOptionButton ButtonOption(const QAbstractButton& button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    if (const auto* push = qobject_cast<const QPushButton*>(&button)) {
        if (push->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
        if (push->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->isFlat())
            option.features |= QStyleOptionButton::Flat;
    }
    return option;
}

// Asks the style for the area left for the text, which excludes a check mark or radio circle.
// Button types other than these three give no place and so are not checked.
std::optional<CaptionPlace> ButtonPlace(const QAbstractButton& button)
{
    QStyle::SubElement contents;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    if (qobject_cast<const QCheckBox*>(&button)) {
        contents = QStyle::SE_CheckBoxContents;
    } else if (qobject_cast<const QRadioButton*>(&button)) {
        contents = QStyle::SE_RadioButtonContents;
    } else if (qobject_cast<const QPushButton*>(&button)) {
        contents = QStyle::SE_PushButtonContents;
        alignment = Qt::AlignCenter;
    } else {
        return std::nullopt;
    }
    const QStyleOptionButton option = ButtonOption(button);
    const QRect room = button.style()->subElementRect(contents, &option, &button);
    // Measured with the shortcut mark taken out, so &OK needs only the width of OK.
    QSize needed = button.fontMetrics().size(Qt::TextShowMnemonic, button.text());
    // An icon shares the room with the text: one 16 pixels wide adds 20 with the gap.
    if (!button.icon().isNull())
        needed.rwidth() += button.iconSize().width() + 4;
    return CaptionPlace{QStyle::alignedRect(button.layoutDirection(), alignment, needed, room), room};
}

// The style decides where the title goes, so the option has to describe the frame as it is drawn,
// including a check box that moves the title along. The room is the whole frame.
CaptionPlace FrameTitlePlace(const QGroupBox& frame)
{
    QStyleOptionGroupBox option;
    option.initFrom(&frame);
    option.text = frame.title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = frame.alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (frame.isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (frame.isFlat())
        option.features |= QStyleOptionFrame::Flat;
    return {frame.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &frame), frame.rect()};
}

std::optional<CaptionPlace> CaptionPlaceOf(const QWidget& control)
{
    // An empty caption gives no place, so it can't be reported as cut. The explicit optional is
    // needed because the two branches must have a common type, which nullopt and a plain
    // CaptionPlace don't have.
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return label->text().isEmpty() ? std::nullopt : std::optional(LabelPlace(*label));
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        return button->text().isEmpty() ? std::nullopt : ButtonPlace(*button);
    if (const auto* frame = qobject_cast<const QGroupBox*>(&control))
        return frame->title().isEmpty() ? std::nullopt : std::optional(FrameTitlePlace(*frame));
    return std::nullopt;
}

// Covers the same three kinds of control as CaptionPlaceOf; a kind added there needs its text here
// too, or it would be reported with an empty caption.
QString CaptionOf(const QWidget& control)
{
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        return button->text();
    if (const auto* frame = qobject_cast<const QGroupBox*>(&control))
        return frame->title();
    return QString();
}

// The part of a rect of the control that its window shows: not cut off by a
// parent's edge, nor covered by a control drawn over it.
QRegion HiddenPart(const QWidget& control, const QRect& rect)
{
    // What is left after the subtraction is the part that can't be seen, so an empty region means
    // the text is fully in view. For a control that isn't on screen the visible region is empty
    // and the whole rect comes back.
    return QRegion(rect) - control.visibleRegion();
}

// A cell's text laid out as the grid's delegate lays it out: in lines as wide as
// the cell when the grid wraps, else in one line; the widest line and the height.
QSize CellTextSize(const QTableView& grid, const QString& text, int width)
{
    QTextLayout layout(text, grid.font());
    QTextOption option;
    // Without word wrap, lines break only where the text itself has a line separator.
    option.setWrapMode(grid.wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
    layout.setTextOption(option);
    qreal widest = 0;
    qreal height = 0;
    layout.beginLayout();
    // createLine returns an invalid line once the text is used up, which ends the loop. Each line
    // must be given its width before it is measured, since that is what decides how much text it
    // takes.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        widest = std::max(widest, line.naturalTextWidth());
        height += line.height();
    }
    layout.endLayout();
    // Rounded up, so a text of 50.2 pixels needs 51 and isn't passed as fitting into 50.
    return QSize(int(std::ceil(widest)), int(std::ceil(height)));
}

} // namespace

QStringList CutCaptions(const QWidget& window)
{
    QStringList cut;
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        // Controls of a child dialog are also found as descendants, but they belong to another
        // window and are left out.
        if (!control->isVisibleTo(&window) || control->window() != &window)
            continue;
        const std::optional<CaptionPlace> place = CaptionPlaceOf(*control);
        if (!place)
            continue;
        // Checks position as well as size: a caption small enough for its room is still cut if it
        // lies partly outside. The hidden part is looked at only when this passes, so a control is
        // listed once at most.
        if (!place->room.contains(place->text))
            cut.append(Describe(*control, CaptionOf(*control), place->text.size(), place->room.size()));
        else if (const QRegion hidden = HiddenPart(*control, place->text); !hidden.isEmpty())
            cut.append(Describe(*control, CaptionOf(*control), place->text.size(), place->room.size())
                       + QStringLiteral(", of which %1x%2 px are hidden by its parent's edge or a control over it")
                             .arg(hidden.boundingRect().width())
                             .arg(hidden.boundingRect().height()));
    }
    return cut;
}

QStringList CutGridTexts(const QWidget& window)
{
    QStringList cut;
    for (const QTableView* grid : window.findChildren<QTableView*>()) {
        // A grid without a model has no texts to read, and the reference taken below would be
        // invalid.
        if (!grid->isVisibleTo(&window) || !grid->model())
            continue;
        const QAbstractItemModel& model = *grid->model();
        const QHeaderView& header = *grid->horizontalHeader();
        // The item delegate keeps a margin on either side of a cell's text.
        const int cellMargin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
        for (int column = 0; column < model.columnCount(); ++column) {
            if (grid->isColumnHidden(column))
                continue;
            const int width = grid->columnWidth(column);
            const QString heading = model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
            // The heading is measured separately from the cells, in the header's own font and
            // against the area the style leaves for its label.
            if (!header.isHidden() && !heading.isEmpty()) {
                QStyleOptionHeader option;
                option.initFrom(&header);
                option.rect = QRect(0, 0, width, header.height());
                option.text = heading;
                option.section = column;
                const QRect room = header.style()->subElementRect(QStyle::SE_HeaderLabel, &option, &header);
                // Taken as a single line, so a heading that needs more width is reported even
                // where the header has height to spare.
                const QSize needed(header.fontMetrics().horizontalAdvance(heading), header.fontMetrics().height());
                if (!Fits(needed, room.size()))
                    cut.append(QStringLiteral("header ") + Describe(*grid, heading, needed, room.size()));
            }
            for (int row = 0; row < model.rowCount(); ++row) {
                const QString text = model.index(row, column).data(Qt::DisplayRole).toString();
                if (text.isEmpty())
                    continue;
                const int gridLine = grid->showGrid() ? 1 : 0;
                // The grid line and the two margins are taken from the column. A column of 100
                // pixels with a line of 1 and margins of 3 leaves 93. In height only the grid line
                // is taken off.
                const QSize room(width - gridLine - 2 * cellMargin, grid->rowHeight(row) - gridLine);
                // The text is laid out in the room's width. In a wrapping grid a long text
                // therefore shows up as too high, and in others as too wide.
                const QSize needed = CellTextSize(*grid, text, room.width());
                if (!Fits(needed, room))
                    cut.append(QStringLiteral("row %1 ").arg(row + 1) + Describe(*grid, text, needed, room));
            }
        }
    }
    return cut;
}

QStringList CutBoxTexts(const QWidget& window)
{
    QStringList cut;
    for (const QLineEdit* box : window.findChildren<QLineEdit*>()) {
        // Besides hidden and empty boxes, those that mask their input are skipped: they draw other
        // characters than text() returns, so the measured width would be wrong.
        if (!box->isVisibleTo(&window) || box->window() != &window || box->text().isEmpty()
            || box->echoMode() != QLineEdit::Normal)
            continue;
        QStyleOptionFrame option;
        option.initFrom(box);
        // A box without a frame has a line width of 0 and keeps that space for its text.
        option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
        option.features = QStyleOptionFrame::None;
        QRect room = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
        const QMargins margins = box->textMargins();
        // Margins set on the box itself are taken off here, separately from the area that the
        // style returns.
        room = room.marginsRemoved(margins);
        // The box keeps a margin of its own on either side of its text.
        constexpr int boxTextMargin = 2;
        room.adjust(boxTextMargin, 0, -boxTextMargin, 0);
        // A line edit scrolls text that is too long instead of wrapping it, so whatever goes
        // beyond the room in width is out of sight.
        const QSize needed(box->fontMetrics().horizontalAdvance(box->text()), box->fontMetrics().height());
        if (!Fits(needed, room.size()))
            cut.append(Describe(*box, box->text(), needed, room.size()));
    }
    return cut;
}
