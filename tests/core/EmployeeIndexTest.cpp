#include "core/EmployeeIndex.h"
#include "core/EmployeeTable.h"

#include <gtest/gtest.h>

namespace {

class EmployeeIndexTest : public testing::Test {
protected:
    EmployeeIndexTest()
    {
        table.EnsureEmployeeCapacity(0);
        table.MaxEmployees = EmployeeTable::FullCapacity;
    }

    qint32 add(const char* last, const char* first, const char* id, const char* badge)
    {
        EmployeeRecord record;
        record.EmployeeLastName = QString::fromLatin1(last);
        record.EmployeeFirstName = QString::fromLatin1(first);
        record.EmployeeFullName = record.EmployeeLastName + QStringLiteral(", ") + record.EmployeeFirstName;
        record.EmployeeId = QString::fromLatin1(id);
        record.EmployeeBadge = QString::fromLatin1(badge);
        return table.appendRow(record);
    }

    EmployeeTable table;
    EmployeeIndex index{table};
};

// Reports and identification both take the first row of a repeated key, as a
// scan of the table from row 0 would.
TEST_F(EmployeeIndexTest, RepeatedKeysGiveTheirFirstRow)
{
    add("Berg", "Anna", "1-10", "500");
    add("Lind", "Oskar", "1-11", "501");
    add("BERG", "anna", "2-10", "0500");
    add("Lind", "Oskar", "2-11", "501");
    EXPECT_EQ(index.firstWithFullName(QStringLiteral("berg, ANNA")), 0);
    EXPECT_EQ(index.firstWithFullName(QStringLiteral("Lind, Oskar")), 1);
    EXPECT_EQ(index.firstWithIdNumber(QStringLiteral("10")), 0);
    EXPECT_EQ(index.firstWithBadge(QStringLiteral("501")), 1);
    EXPECT_EQ(index.firstWithBadgeValue(500), 0);
}

// A large table with every key three times over, keys longer than a slot holds and
// keys whose case folds beyond ASCII: each key still gives its first row.
TEST_F(EmployeeIndexTest, TheFirstRowOfEachKeyWinsInALargeTable)
{
    constexpr int Distinct = 1000;
    for (int row = 0; row < 3 * Distinct; ++row) {
        const QByteArray number = QByteArray::number(row % Distinct);
        const QByteArray last = "Abernathey-Lindqvist-" + number;
        add(last.constData(), "\xd8verby", ("7-" + number).constData(), number.constData());
    }
    for (int key = 0; key < Distinct; ++key) {
        const QString number = QString::number(key);
        ASSERT_EQ(index.firstWithBadge(number), key);
        ASSERT_EQ(index.firstWithBadgeValue(key), key);
        ASSERT_EQ(index.firstWithIdNumber(number), key);
        ASSERT_EQ(index.firstWithFullName(QStringLiteral("ABERNATHEY-lindqvist-%1, øVERBY").arg(key)), key);
    }
    EXPECT_EQ(index.firstWithBadge(QString::number(Distinct)), -1);
    EXPECT_EQ(index.firstWithBadgeValue(Distinct), -1);
    EXPECT_EQ(index.firstWithFullName(QStringLiteral("Abernathey-Lindqvist-1, Overby")), -1);
}

// A key is kept in its slot when it is short and Latin-1 once folded, else in the
// store beside the table; each form finds its own row and no other, whichever case
// the lookup is typed in, as a badge (slots of 11 characters) and as a full name
// (slots of 27). The folds cross the Latin-1 border both ways: the micro sign folds
// beyond it, the Y with diaeresis folds into it.
TEST_F(EmployeeIndexTest, EveryFormOfKeyFindsItsRowAlone)
{
    struct Case {
        const char16_t* key;
        const char16_t* lookedUp;
    };
    // clang-format off
    const Case cases[] = {
        {u"a", u"A"},
        {u"abcdefghijk", u"ABCDEFGHIJK"},    // as long as a badge's slot holds
        {u"abcdefghijkl", u"ABCDEFGHIJKL"},  // one longer
        {u"Abernathey-Lindqvist, Marta", u"ABERNATHEY-LINDQVIST, MARTA"},    // as long as a name's slot holds
        {u"Abernathey-Lindqvist, Martha", u"abernathey-lindqvist, martha"},  // one longer
        {u"\u00f8verby-12345", u"\u00d8VERBY-12345"},  // Latin-1 beyond ASCII
        {u"\u00b5m-77", u"\u039cM-77"},              // micro sign: folds to Greek mu
        {u"\u0178-1", u"\u00ff-1"},                  // Y with diaeresis: folds to Latin-1
        {u"\u0391\u0392\u0393", u"\u03b1\u03b2\u03b3"},  // beyond Latin-1
        {u"0123456789012345678901234567890123456789012345678901234567890123", nullptr},  // 64
        {u"0123456789012345678901234567890123456789012345678901234567890123X",
         u"0123456789012345678901234567890123456789012345678901234567890123x"},  // 65
    };
    // clang-format on
    for (const Case& c : cases) {
        const QString key = QString::fromUtf16(c.key);
        // Each after a neighbour that differs in the last character only.
        for (const QString& text : {key.chopped(1) + u'#', key}) {
            EmployeeRecord& row = table.changeRow(add("", "", "", ""));
            row.EmployeeBadge = text;
            row.EmployeeFullName = text;
        }
    }
    qint32 row = 1;
    for (const Case& c : cases) {
        const QString key = QString::fromUtf16(c.key);
        SCOPED_TRACE(key.toStdString());
        for (const auto lookUp : {&EmployeeIndex::firstWithBadge, &EmployeeIndex::firstWithFullName}) {
            EXPECT_EQ((index.*lookUp)(key), row);
            if (c.lookedUp) {
                EXPECT_EQ((index.*lookUp)(QString::fromUtf16(c.lookedUp)), row);
            }
            EXPECT_EQ((index.*lookUp)(key.chopped(1) + u'$'), -1);
            EXPECT_EQ((index.*lookUp)(key + u'$'), -1);
        }
        row += 2;
    }
}

// Whole values up to 2^32 - 1 and every other value are kept apart: each finds its
// row alone, at the border on both sides, and a value never finds its neighbour.
TEST_F(EmployeeIndexTest, EveryBadgeValueFindsItsRowAlone)
{
    struct Case {
        const char* badge;
        double value;
    };
    // clang-format off
    const Case cases[] = {
        {"0", 0},
        {"4294967295", 4294967295.0},  // the largest whole value of the small slots
        {"4294967296", 4294967296.0},  // one more
        {"-1", -1},
        {"2.5", 2.5},
        {"123456789012345", 123456789012345.0},
    };
    // clang-format on
    for (const Case& c : cases)
        add("", "", "", c.badge);
    for (qint32 row = 0; row < qint32(std::size(cases)); ++row) {
        const double value = cases[row].value;
        SCOPED_TRACE(cases[row].badge);
        EXPECT_EQ(index.firstWithBadgeValue(value), row);
        EXPECT_EQ(index.firstWithBadgeValue(value + 0.5), -1);
        EXPECT_EQ(index.firstWithBadgeValue(value - 0.5), -1);
    }
    EXPECT_EQ(index.firstWithBadgeValue(-0.0), 0);
    EXPECT_EQ(index.firstWithBadgeValue(1), -1);
}

// Rows past EmployeeCount hold what a longer table once had: they match nothing.
TEST_F(EmployeeIndexTest, RowsBeyondTheEmployeeCountMatchNothing)
{
    add("Berg", "Anna", "1-10", "500");
    add("Lind", "Oskar", "1-11", "501");
    EXPECT_EQ(index.firstWithBadge(QStringLiteral("501")), 1);
    ASSERT_TRUE(table.removeRow(1));
    EXPECT_EQ(table[1].EmployeeBadge, QString()) << "the removed row is emptied";
    table.changeRow(1).EmployeeBadge = QStringLiteral("501"); // left over in the spare row
    EXPECT_EQ(index.firstWithBadge(QStringLiteral("501")), -1);
    EXPECT_EQ(index.firstWithFullName(QStringLiteral("Lind, Oskar")), -1);
}

// A table whose rows were replaced (a reload, also after a write that failed
// and reloaded the file) is looked up afresh.
TEST_F(EmployeeIndexTest, ALoadedTableIsLookedUpAfresh)
{
    add("Berg", "Anna", "1-10", "500");
    EXPECT_EQ(index.firstWithBadge(QStringLiteral("500")), 0);
    std::vector<EmployeeRecord> loaded(2);
    loaded[0].EmployeeBadge = QStringLiteral("700");
    loaded[1].EmployeeBadge = QStringLiteral("500");
    table.replaceRows(loaded);
    EXPECT_EQ(index.firstWithBadge(QStringLiteral("500")), 1);
    EXPECT_EQ(index.firstWithBadge(QStringLiteral("700")), 0);
}

} // namespace
