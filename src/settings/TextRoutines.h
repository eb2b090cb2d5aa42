#pragma once

#include <QDate>
#include <QString>

// Numbers and dates in the shared data files, written and read in fixed forms
// that never depend on the computer's locale.

// Fixed decimals: at least three integer digits (two for the short form); any
// negative value is the "automatic" text -1.00; zero is 0.00.
QString FormatTenths(float value);            // 000.0
QString FormatHundredths(float value);        // 000.00
QString FormatThousandths(float value);       // 000.000
QString FormatHundredthsShort(float value);   // 00.00

// mm/dd/yyyy.
QString FormatUsDate(const QDate& date);

// A reading or limit read back from a file: only two- or three-digit fractions count.
float ParseDecimalReading(const QString& text);

// Month first; an invalid QDate is "no date". today gives the year the
// two-digit-year rule counts from.
QDate ParseMdyDate(const QString& text, const QDate& today);
bool IsDateText(const QString& text, const QDate& today);

// A date typed with a two-digit year more than 30 years back moves into this century.
QDate FixCentury(const QDate& date, const QDate& today);

// The position (from 1) of item in a ";"- or ","-separated list, 0 when absent.
int FindListItem(const QString& list, const QString& item);

// The number text of labels and settings: a blank before a value that is not
// negative, at most 7 significant digits, no trailing zeros, "." as the
// decimal point, no 0 before it below 1 (0.75 gives " .75", -1 gives "-1").
QString FormatNumberText(double value);

// Reads the number at the start of a text: blanks skipped, "." as the decimal
// point, reading stops at the first character that cannot continue a number; 0
// when there is none.
double ReadLeadingNumber(const QString& text);
