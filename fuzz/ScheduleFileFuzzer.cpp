// GENREPORTS.TXT as the report scheduler reads it, in the date forms of a few
// locales, and the table read written out again as the scheduler window does.
#include "FuzzInput.h"

#include "platform/TextFile.h"
#include "scheduler/ScheduleFile.h"

#include <QLocale>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QLocale locales[] = {
        QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::German, QLocale::Germany),
        QLocale(QLocale::Chinese, QLocale::Taiwan),
        QLocale(QLocale::Hungarian, QLocale::Hungary),
    };
    const QDate today(2026, 12, 15);
    const QString text = DecodeText(InputBytes(data, size));
    for (const QLocale& locale : locales) {
        const ScheduleReading reading = ParseScheduleText(text, locale, today);
        ScheduleFileBytes(FormatScheduleText(reading.entries, locale));
    }
    return 0;
}
