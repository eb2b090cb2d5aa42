#pragma once

#include <QString>
#include <QStringView>

#include <optional>

class UserInterface;

// The rules the settings windows apply to what is typed into their boxes.

// The settings file separates each value from its comment by a comma, so no text
// setting may hold one: when the text has any, the person is told ("Sorry, commas
// are not allowed in the " and the field's name) and each becomes a blank.
QString ReplaceCommas(UserInterface& ui, QString text, const QString& fieldName);

// The value of a text that reads as a whole as one decimal number: an optional
// sign, digits with "." as the decimal point, an optional exponent, blanks
// around; nullopt for anything else, an infinity included.
std::optional<double> ReadNumericText(QStringView text);

// A number as the windows show it in a box: plain decimal text, no leading blank
// (7.5, 0.75, -1), up to 7 significant digits.
QString PlainNumberText(double value);

// A limit box: "DipSw" (the tester's own limit) for 0 or less, else the number.
QString LimitBoxText(float limit);

// A whole number typed for a 16-bit setting, rounded; nullopt (after telling the
// person which box) when it is no number or does not fit.
std::optional<qint16> ReadShortBox(UserInterface& ui, QStringView text, const QString& boxName);
