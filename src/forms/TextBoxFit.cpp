/*
 * Widens a line edit to the width its present text takes with margins and frame, so it has to be
 * called again after the text, font or margins change.
 */
#include "forms/TextBoxFit.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {

// The margin a text box keeps of its own on either side of its text.
constexpr int boxTextMargin = 2;

} // namespace

void FitTextBoxToItsText(QLineEdit& box)
{
    QStyleOptionFrame option;
    option.initFrom(&box);
    option.lineWidth = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box) : 0;
    const QMargins margins = box.textMargins();
    const QSize text(box.fontMetrics().horizontalAdvance(box.text()) + 2 * boxTextMargin + margins.left()
                         + margins.right(),
                     box.fontMetrics().height());
    int width = box.style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, &box).width();
    // The cap is three quarters of the usable screen width: 1440 pixels on a screen of 1920.
    if (const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen())
        width = std::min(width, screen->availableGeometry().width() * 3 / 4);
    // A larger minimum set before is kept; the box is not narrowed.
    box.setMinimumWidth(std::max(box.minimumWidth(), width));
    box.setCursorPosition(0);
}
