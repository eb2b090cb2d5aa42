#include "settings/TextRoutines.h"

#include <cmath>

QString FormatNumberText(double value)
{
    // The value as the single-precision number it is held as, rounded to 7 significant digits.
    const double single = static_cast<float>(value);
    if (single == 0)
        return QStringLiteral(" 0");
    QString digits = QString::number(std::fabs(single), 'g', 7).toUpper();
    if (digits.startsWith(QStringLiteral("0.")))
        digits.remove(0, 1);
    return (single < 0 ? u'-' : u' ') + digits;
}
