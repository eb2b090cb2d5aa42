#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>

#include <QtGlobal>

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

inline QFont ArialBold(qreal pointSize)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(pointSize);
    font.setBold(true);
    return font;
}
