/*
 * Checks how a last name, a first name and an ID are fitted into one report column of fixed width.
 * The first test compares exact strings for names and IDs of chosen lengths, the second looks at
 * the alignment of the ID and at accented letters.
 */
#include "reports/ReportNameColumn.h"

#include "core/EmployeeTable.h"

#include <gtest/gtest.h>

namespace {

QString Letters(int count, char letter)
{
    return QString(count, QChar(letter));
}

} // namespace

// The expected strings are 41 characters wide. Leading blank, commas, gaps and trailing blank take
// at least 7, which leaves 34 for the three texts. Lengths 20, 10 and 21 make 51, so 17 must go: 4
// from the ID (to 17), 1 from the first name (to 9) and 12 from the last name (to 8).
TEST(ReportNameColumn, CutsIdFirstThenTheLongerFirstNameThenTheLastName)
{
    struct Case {
        const char* what;
        QString last, first, id;
        QString expected;
    };
    const Case cases[] = {
        {"nothing cut", Letters(8, 'L'), Letters(5, 'F'), Letters(4, 'I'),
         u' ' + Letters(8, 'L') + ", " + Letters(5, 'F') + "," + QString(19, u' ') + Letters(4, 'I') + u' '},
        {"ID to 17, first name to 9, last name to 8", Letters(20, 'L'), Letters(10, 'F'), Letters(21, 'I'),
         u' ' + Letters(8, 'L') + ", " + Letters(9, 'F') + ",  " + Letters(17, 'I') + u' '},
        {"short first name: the last name takes the cut", Letters(15, 'L'), Letters(3, 'F'), Letters(17, 'I'),
         u' ' + Letters(14, 'L') + ", " + Letters(3, 'F') + ",  " + Letters(17, 'I') + u' '},
        {"short last name: the first name takes the cut", Letters(3, 'L'), Letters(21, 'F'), Letters(17, 'I'),
         u' ' + Letters(3, 'L') + ", " + Letters(14, 'F') + ",  " + Letters(17, 'I') + u' '},
        {"both long: first name to 9, last name stays", Letters(12, 'L'), Letters(12, 'F'), Letters(13, 'I'),
         u' ' + Letters(12, 'L') + ", " + Letters(9, 'F') + ",  " + Letters(13, 'I') + u' '},
        {"first name of 9 is never cut", Letters(9, 'L'), Letters(9, 'F'), Letters(17, 'I'),
         u' ' + Letters(8, 'L') + ", " + Letters(9, 'F') + ",  " + Letters(17, 'I') + u' '},
        {"long ID with short names stays whole", Letters(1, 'L'), Letters(1, 'F'), Letters(20, 'I'),
         u' ' + Letters(1, 'L') + ", " + Letters(1, 'F') + "," + QString(14, u' ') + Letters(20, 'I') + u' '},
        {"all empty", QString(), QString(), QString(), QStringLiteral(" , ,") + QString(37, u' ')},
    };
    for (const Case& c : cases) {
        const QString column = FitNameAndId(c.last, c.first, c.id);
        EXPECT_EQ(column, c.expected) << c.what;
        // Checked apart from the text, so that a changed width constant is noticed even if the
        // strings still match.
        EXPECT_EQ(column.size(), ReportNameColumnWidth) << c.what;
    }
}

TEST(ReportNameColumn, IdsOfSuccessiveRowsEndInTheSameColumn)
{
    EmployeeRecord employee;
    employee.EmployeeLastName = QStringLiteral("Brandt");
    employee.EmployeeFirstName = QStringLiteral("Odile");
    employee.EmployeeId = QStringLiteral("SMT-1042");
    // The name part takes 15 characters, so 17 blanks and the ID with its trailing blank fill the
    // 41.
    EXPECT_EQ(FormatEmployeeNameAndId(employee),
              QStringLiteral(" Brandt, Odile,") + QString(17, u' ') + QStringLiteral("SMT-1042 "));
    // Names counted in characters, not bytes.
    const QString accented = FitNameAndId(QStringLiteral("Öğretmen"), QStringLiteral("Zoë"), QStringLiteral("A-1"));
    // Ö, ğ and ë take two bytes each in UTF-8; padding by bytes would leave this column three
    // characters short.
    EXPECT_EQ(accented.size(), ReportNameColumnWidth);
    EXPECT_TRUE(accented.endsWith(QStringLiteral(" A-1 ")));
}
