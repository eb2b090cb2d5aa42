/*
 * Puts single records through NamesMergeRecordFault and compares its answer with the expected
 * fault text, or with no fault. The last name, first name and ID go in as arguments of their own
 * and the other fifteen fields as one comma-joined text, so both tests start from the same sound
 * list and spoil one thing in it. One test swaps the text of a field, the other changes how many
 * fields there are. The date handed in is fixed, so the day of the run plays no part.
 */
#include "stations/NamesMergeRecordCheck.h"

#include <gtest/gtest.h>

namespace {

// Fields 4 to 18 of a sound record, as the names-file writer writes them.
QStringList SoundRest()
{
    // Each text keeps the blank that follows a comma in the file, because the list is joined with
    // bare commas. Field n sits at index n - 4, so the attendance string, field 15, is at index
    // 11.
    return {QStringLiteral(" .075"),  QStringLiteral(" 10.12"),      QStringLiteral(" .050"),
            QStringLiteral(" 50.00"), QStringLiteral(" -1"),         QStringLiteral(" 0"),
            QStringLiteral(" V"),     QStringLiteral(" 10/14/1997"), QStringLiteral(" 10/20/1997"),
            QStringLiteral(" 1"),     QStringLiteral(" 10/20/2001"), u' ' + QString(372, u'A'),
            QStringLiteral(" 0"),     QStringLiteral(" $pbkdf2$x"),  QStringLiteral(" 1")};
}

TEST(NamesMergeRecordCheck, EachFieldIsCheckedForItsKind)
{
    struct Case {
        int field; // 4 to 18, or 0 for the ID
        QString text;
        const char* fault; // nullptr: sound
    };
    // Accepted texts stand beside refused ones to mark where a check ends. 40000 is made of digits
    // and still refused, so the whole-number check has an upper bound below it. Fields 11, 17 and
    // 18 may be empty, while a status of blanks may not.
    const Case cases[] = {
        {0, QStringLiteral("1-1"), nullptr},
        {4, QStringLiteral(" -1.00"), nullptr},
        {4, QStringLiteral(" abc"), "the wrist minimum is not a number"},
        {7, QStringLiteral(" 5O.00"), "the foot maximum is not a number"},
        {8, QStringLiteral(" 1.5"), "the wrist enable flag is not a whole number"},
        {9, QStringLiteral(" 40000"), "the foot enable flag is not a whole number"},
        {10, QStringLiteral("  "), "the status is empty"},
        {11, QString(), nullptr},
        {11, QStringLiteral(" 12/31"), "the status start date is not a date"},
        {12, QStringLiteral(" yesterday"), "the status stop date is not a date"},
        {14, QStringLiteral(" 2/30/2026"), nullptr}, // carries into March, as the loader reads it
        {15, u' ' + QString(371, u'A'), "the attendance string does not have 372 characters"},
        {16, QStringLiteral(" x"), "the certification warning is not a whole number"},
        {17, QString(), nullptr},
        {18, QString(), nullptr}, // no number: the record counts as unchanged
        {18, QStringLiteral(" x"), nullptr},
        {17, QStringLiteral(" pass\tword"), "the record holds a control character"},
        {0, QStringLiteral("1-1\x1b"), "the record holds a control character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        SCOPED_TRACE(c.text.toStdString());
        QStringList rest = SoundRest();
        QString id = QStringLiteral("1-1");
        if (c.field == 0)
            id = c.text;
        else
            rest[c.field - 4] = c.text;
        const std::optional<QString> fault =
            NamesMergeRecordFault(u"Berg", u"Anna", id, rest.join(u','), QDate(2026, 12, 15));
        // No fault is turned into the word "sound", so a failing case prints a readable text on
        // both sides.
        if (c.fault)
            EXPECT_EQ(fault.value_or(QStringLiteral("sound")), QLatin1String(c.fault));
        else
            EXPECT_EQ(fault.value_or(QStringLiteral("sound")), QStringLiteral("sound"));
    }
}

TEST(NamesMergeRecordCheck, ARecordNeedsAllEighteenFields)
{
    // Fourteen texts and the three arguments before them make the 17 fields of the message.
    QStringList rest = SoundRest();
    rest.removeLast();
    EXPECT_EQ(NamesMergeRecordFault(u"Berg", u"Anna", u"1-1", rest.join(u','), QDate(2026, 12, 15)),
              QStringLiteral("the record has 17 fields instead of 18"));
    // Sixteen texts make 19 fields, so a surplus field is a fault just as a lacking one is.
    rest = SoundRest();
    rest.append(QStringLiteral(" extra"));
    EXPECT_EQ(NamesMergeRecordFault(u"Berg", u"Anna", u"1-1", rest.join(u','), QDate(2026, 12, 15)),
              QStringLiteral("the record has 19 fields instead of 18"));
}

} // namespace
