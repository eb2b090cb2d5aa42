/*
 * Answers questions about locale and time zone with plain values: a language identifier looked up
 * in a fixed table, and a zone's offset and daylight saving state at a given moment. Nothing is
 * kept between calls, and input without an answer gets a default instead of an error.
 */
#include "platform/SystemInfo.h"

#include <array>

namespace {

// A language with rows for single territories also needs an AnyTerritory row, or its other
// territories fall through to the final default. The table's length is fixed at 39, so a new row
// means raising it.
struct LanguageIdRow {
    QLocale::Language language;
    QLocale::Territory territory; // AnyTerritory: the language's main identifier
    qint32 id;
};

// The identifiers the language choice knows, and the main one of each language.
constexpr std::array<LanguageIdRow, 39> languageIds{{
    {QLocale::English, QLocale::AnyTerritory, 1033},
    {QLocale::Spanish, QLocale::Spain, 3082},
    {QLocale::Spanish, QLocale::Mexico, 2058},
    {QLocale::Spanish, QLocale::Guatemala, 4106},
    {QLocale::Spanish, QLocale::CostaRica, 5130},
    {QLocale::Spanish, QLocale::Panama, 6154},
    {QLocale::Spanish, QLocale::DominicanRepublic, 7178},
    {QLocale::Spanish, QLocale::Venezuela, 8202},
    {QLocale::Spanish, QLocale::Colombia, 9226},
    {QLocale::Spanish, QLocale::Peru, 10250},
    {QLocale::Spanish, QLocale::Argentina, 11274},
    {QLocale::Spanish, QLocale::Ecuador, 12298},
    {QLocale::Spanish, QLocale::Chile, 13322},
    {QLocale::Spanish, QLocale::Uruguay, 14346},
    {QLocale::Spanish, QLocale::Paraguay, 15370},
    {QLocale::Spanish, QLocale::Bolivia, 16394},
    {QLocale::Spanish, QLocale::ElSalvador, 17418},
    {QLocale::Spanish, QLocale::Honduras, 18442},
    {QLocale::Spanish, QLocale::Nicaragua, 19466},
    {QLocale::Spanish, QLocale::PuertoRico, 20490},
    {QLocale::Spanish, QLocale::AnyTerritory, 3082},
    {QLocale::Portuguese, QLocale::Brazil, 1046},
    {QLocale::Portuguese, QLocale::Portugal, 2070},
    {QLocale::Portuguese, QLocale::AnyTerritory, 1046},
    {QLocale::Italian, QLocale::Switzerland, 2064},
    {QLocale::Italian, QLocale::AnyTerritory, 1040},
    {QLocale::Chinese, QLocale::Taiwan, 1028},
    {QLocale::Chinese, QLocale::China, 2052},
    {QLocale::Chinese, QLocale::HongKong, 3076},
    {QLocale::Chinese, QLocale::Singapore, 4100},
    {QLocale::Chinese, QLocale::Macao, 5124},
    {QLocale::Chinese, QLocale::AnyTerritory, 2052},
    {QLocale::Polish, QLocale::AnyTerritory, 1045},
    {QLocale::Hungarian, QLocale::AnyTerritory, 1038},
    {QLocale::French, QLocale::Belgium, 2060},
    {QLocale::French, QLocale::Canada, 3084},
    {QLocale::French, QLocale::Switzerland, 4108},
    {QLocale::French, QLocale::Luxembourg, 5132},
    {QLocale::French, QLocale::AnyTerritory, 1036},
}};

} // namespace

qint32 WindowsLanguageId(const QLocale& locale)
{
    // The exact pair goes first: French in Canada gives 3084 here, while French in Senegal matches
    // no pair and takes 1036 from the second pass.
    for (const LanguageIdRow& row : languageIds)
        if (row.language == locale.language() && row.territory == locale.territory())
            return row.id;
    for (const LanguageIdRow& row : languageIds)
        if (row.language == locale.language() && row.territory == QLocale::AnyTerritory)
            return row.id;
    // A language without rows, such as German, gets the same identifier as English.
    return 1033;
}

float GmtOffsetHoursWest(const QTimeZone& zone, const QDateTime& at)
{
    if (!zone.isValid())
        return 0.0f;
    // Qt counts seconds east of UTC, so the sign is turned: 3600 becomes -1.0 and -18000 becomes
    // 5.0. Daylight saving time in force at that moment is included, and half hours survive: 19800
    // gives -5.5.
    return static_cast<float>(-zone.offsetFromUtc(at) / 3600.0);
}

bool IsDaylightSavingTime(const QTimeZone& zone, const QDateTime& at)
{
    // An invalid zone counts as standard time, in line with its offset of 0 above.
    return zone.isValid() && zone.isDaylightTime(at);
}
