#pragma once

#include <QColor>
#include <QFont>
#include <QFontInfo>
#include <QPalette>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <QtGlobal>

#include <utility>

// The windows are designed in twips (15 to a pixel at 96 dpi) with colours
// written &H00BBGGRR&; these turn the design values into Qt's.

inline int TwipsToPixels(int twips)
{
    return qRound(twips / 15.0);
}

inline QSize TwipsToPixels(QSize twips)
{
    return QSize(TwipsToPixels(twips.width()), TwipsToPixels(twips.height()));
}

inline QRect TwipsToPixels(const QRect& twips)
{
    return QRect(TwipsToPixels(twips.x()), TwipsToPixels(twips.y()), TwipsToPixels(twips.width()),
                 TwipsToPixels(twips.height()));
}

inline QColor ColorFromBgr(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// The CJK font of the package list, asked for by name: fontconfig's own choice for
// the Chinese texts depends on what else a machine has (a printing machine brings
// another CJK font of other line heights), and the windows are laid out for this one.
inline const QString& CjkFontFamily()
{
    static const QString family = QStringLiteral("WenQuanYi Micro Hei");
    return family;
}

inline QFont DesignFont(const QString& family, qreal pointSize, bool bold = true)
{
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    // A list of families is taken by name, without fontconfig's substitutes: the
    // design's family comes first as the substitute it resolves to, so Latin texts keep it.
    font.setFamilies({QFontInfo(font).family(), CjkFontFamily()});
    return font;
}

inline QFont ArialBold(qreal pointSize)
{
    return DesignFont(QStringLiteral("Arial"), pointSize);
}

// A window that only shows something beside the one the person answers (the test
// window's button prompt and result pictures): neither its showing nor a click on it
// takes the keyboard, so Esc and Enter still reach the window in front.
inline void KeepFocusElsewhere(QWidget& window)
{
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    window.setWindowFlag(Qt::WindowDoesNotAcceptFocus);
}

// The screen area a window covers, its frame included. A window manager tells a
// frame only once the window is shown; until then (and without a window manager)
// a title bar's height is counted below the window's top, where it will go.
inline QRect FrameOnScreen(const QWidget& window)
{
    constexpr int titleBarAllowance = 30;
    const QRect frame = window.frameGeometry();
    if (frame != window.geometry())
        return frame;
    return QRect(window.pos(), QSize(frame.width(), frame.height() + titleBarAllowance));
}

// The back colour of a window or label; boxes, lists and grids inside keep their own.
inline void SetBackColor(QWidget& widget, const QColor& color)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, color);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

inline void SetForeColor(QWidget& widget, const QColor& color)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget.setPalette(palette);
}

// A control under its design name, placed by its window's layout. The arguments
// are the control's own, before its parent.
template <typename Control, typename... Arguments>
Control* NamedControl(QWidget* parent, const char* name, Arguments&&... arguments)
{
    auto* control = new Control(std::forward<Arguments>(arguments)..., parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// A control as the design lays it out: under its design name, at its place in
// twips. The arguments are the control's own, before its parent.
template <typename Control, typename... Arguments>
Control* PlaceControl(QWidget* parent, const char* name, const QRect& twips, Arguments&&... arguments)
{
    auto* control = new Control(std::forward<Arguments>(arguments)..., parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(TwipsToPixels(twips));
    return control;
}
