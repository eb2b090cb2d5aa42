/*
 * Converts between the text of settings boxes and the values stored, for the Setup windows to
 * share. Reading refuses unusable text by returning nullopt, and ReadShortBox also tells the
 * person.
 */
#include "admin/SettingsFieldText.h"

#include "platform/TextRoutines.h"
#include "platform/UserInterface.h"
#include "settings/CommaNotices.h"

#include <QLocale>

#include <cmath>
#include <limits>

QString ReplaceCommas(UserInterface& ui, QString text, const QString& fieldName)
{
    // The notice needs the text with its commas still in it, so it comes before the replacement.
    TellOfCommas(ui, text, CommaNoticeFor(fieldName).toUtf8().constData());
    return WithoutCommas(std::move(text), u' ');
}

std::optional<double> ReadNumericText(QStringView text)
{
    const QStringView number = TrimBlanks(text);
    // The C locale reads sign, digits, point and exponent only, without group separators.
    for (const QChar c : number)
        if (!(c.isDigit() || c == u'.' || c == u'+' || c == u'-' || c == u'e' || c == u'E'))
            return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(number, &ok);
    // An empty or blank box fails here too.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString PlainNumberText(double value)
{
    // Seven digits hide the float's rounding error: 0.1f shows as "0.1".
    return QString::number(value, 'g', 7);
}

QString LimitBoxText(float limit)
{
    return limit <= 0 ? QStringLiteral("DipSw") : PlainNumberText(limit);
}

std::optional<qint16> ReadShortBox(UserInterface& ui, QStringView text, const QString& boxName)
{
    const std::optional<double> value = ReadNumericText(text);
    // Rounded before the range test: "32767.4" is accepted as 32767, "32767.5" becomes 32768 and
    // is refused.
    const double whole = value ? RoundHalfEven(*value) : 0;
    if (value && whole >= std::numeric_limits<qint16>::min() && whole <= std::numeric_limits<qint16>::max())
        return qint16(whole);
    ui.messageBox(QStringLiteral("The ") + boxName + QStringLiteral(" must be a whole number from -32768 to 32767."),
                  MessageButtons::Ok, MessageIcon::Warning);
    return std::nullopt;
}
