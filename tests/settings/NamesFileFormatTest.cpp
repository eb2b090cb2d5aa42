#include "NamesFileFixture.h"

namespace {

const QDate Today(2026, 12, 15);
const QString Attendance(372, u'A');

Settings LoaderSettings()
{
    Settings settings;
    SetNamesDefaults(settings);
    return settings;
}

EmployeeRecord Employee(const char* last, const char* first, const char* id, const char* badge)
{
    EmployeeRecord e;
    e.EmployeeLastName = QString::fromUtf8(last);
    e.EmployeeFirstName = QString::fromUtf8(first);
    e.EmployeeId = QString::fromUtf8(id);
    e.EmployeeBadge = QString::fromUtf8(badge);
    e.WristMin = 0.75f;
    e.WristMax = 10.0f;
    e.FootMin = 0.75f;
    e.FootMax = 99.98f;
    e.WristRequired = -1;
    e.FootRequired = 0;
    e.EmployeeStatus = QStringLiteral("A");
    e.StatusStartDate = Today;
    e.StatusStopDate = Today;
    e.CertificationType = QStringLiteral("1");
    e.CertificationExpiration = Today.addDays(30);
    e.EmployeeAttendance = Attendance;
    return e;
}

// What follows the ID part of a line for Employee()'s values.
QString DefaultTail()
{
    return QStringLiteral("000.750, 010.00, 000.750, 099.98, -1,  0, A, 12/15/2026, 12/15/2026, 1, 01/14/2027, ")
           + Attendance + QStringLiteral(", 0, , 0");
}

TEST(FormatNamesLine, PadsTheNameAndIdPartsAndJoinsTheBadgeOnlyWhenItDiffersFromTheNumber)
{
    struct Case {
        EmployeeRecord employee;
        QString start; // the line up to the wrist low limit
    };
    const Case cases[] = {
        // Short names put the ID at column 22 and the wrist low limit at column 44.
        {Employee("Smith", "John", "123-456", "456"), QStringLiteral("Smith, John,         123-456,              ")},
        {Employee("Smith", "John", "123-456", "78"), QStringLiteral("Smith, John,         123-456:78,           ")},
        // A 23-character name part is not cut, and the ID part follows it at once.
        {Employee("Abernathey", "Christina", "B-7", "7"), QStringLiteral("Abernathey, Christina, B-7,                ")},
        // Without a dash the whole ID is the number; the comparison counts case.
        {Employee("Ng", "Al", "456", "456"), QStringLiteral("Ng, Al,              456,                  ")},
        {Employee("Ng", "Al", "9-ab", "AB"), QStringLiteral("Ng, Al,              9-ab:AB,              ")},
        // A name and ID longer than 43 characters are not cut either.
        {Employee("Vandermeulenbroeck", "Maximiliana", "12345-678901", "678901"),
         QStringLiteral("Vandermeulenbroeck, Maximiliana, 12345-678901, ")},
    };
    for (const Case& c : cases) {
        const QString line = FormatNamesLine(c.employee);
        EXPECT_EQ(line, c.start + DefaultTail()) << c.start.toStdString();
    }
    EXPECT_EQ(FormatNamesLine(cases[0].employee).size(), 507);
}

TEST(FormatNamesLine, WritesLimitsFlagsDatesWarningPasswordAndUpdateFlagInTheirForms)
{
    EmployeeRecord e = Employee("Ng", "Al", "9-1", "1");
    e.WristMin = -0.5f;
    e.WristMax = 0;
    e.FootMin = 9.9996f;
    e.FootMax = 12.345f;
    e.WristRequired = 0;
    e.FootRequired = -1;
    e.EmployeeStatus = QStringLiteral("V");
    e.StatusStartDate = QDate(2004, 3, 5);
    e.StatusStopDate = QDate();
    e.CertificationType = QStringLiteral("T2");
    e.CertificationWarning = -12;
    e.EmployeePassword = QStringLiteral("$pbkdf2-sha256$10000$c2FsdA==$aGFzaA==");
    e.EmployeeUpdateFlag = true;
    const QString tail = FormatNamesLine(e).mid(43);
    EXPECT_EQ(tail, QStringLiteral("-1.000, 0.00, 010.000, 012.35,  0, -1, V, 03/05/2004, , T2, 01/14/2027, ")
                        + Attendance + QStringLiteral(", -12, $pbkdf2-sha256$10000$c2FsdA==$aGFzaA==, 1"));
}

class ReadNamesTextTest : public testing::Test {
protected:
    NamesFileReading read(const QString& text) { return ReadNamesText(text, rows, settings, Today); }

    Settings settings = LoaderSettings();
    std::vector<EmployeeRecord> rows;
};

// The line of one employee with each field given, joined as the writer joins them.
QString Line(const QStringList& fields)
{
    return fields.join(QStringLiteral(", "));
}

QStringList FullFields()
{
    return {QStringLiteral("Smith"),
            QStringLiteral("John"),
            QStringLiteral("123-456:78"),
            QStringLiteral("001.500"),
            QStringLiteral("020.00"),
            QStringLiteral("002.500"),
            QStringLiteral("040.00"),
            QStringLiteral(" 0"),
            QStringLiteral("-1"),
            QStringLiteral("V"),
            QStringLiteral("10/14/1997"),
            QStringLiteral("10/20/1997"),
            QStringLiteral("T"),
            QStringLiteral("10/20/2001"),
            QString(372, u'S'),
            QStringLiteral("3"),
            QStringLiteral("$pbkdf2-sha256$10000$c2FsdA==$aGFzaA=="),
            QStringLiteral("1")};
}

TEST_F(ReadNamesTextTest, TakesEveryFieldOfAWholeLineAndSplitsTheBadgeOff)
{
    ASSERT_EQ(read(Line(FullFields())).outcome, NamesFileReading::Outcome::Employees);
    ASSERT_EQ(rows.size(), 1u);
    const EmployeeRecord& e = rows[0];
    EXPECT_EQ(e.EmployeeFullName, QStringLiteral("Smith, John"));
    EXPECT_EQ(e.EmployeeId, QStringLiteral("123-456"));
    EXPECT_EQ(e.EmployeeBadge, QStringLiteral("78"));
    EXPECT_FLOAT_EQ(e.WristMin, 1.5f);
    EXPECT_FLOAT_EQ(e.WristMax, 20.0f);
    EXPECT_FLOAT_EQ(e.FootMin, 2.5f);
    EXPECT_FLOAT_EQ(e.FootMax, 40.0f);
    EXPECT_EQ(e.WristRequired, 0);
    EXPECT_EQ(e.FootRequired, -1);
    EXPECT_EQ(e.EmployeeStatus, QStringLiteral("V"));
    EXPECT_EQ(e.StatusStartDate, QDate(1997, 10, 14)); // month first whatever the locale
    EXPECT_EQ(e.StatusStopDate, QDate(1997, 10, 20));
    EXPECT_EQ(e.CertificationType, QStringLiteral("T"));
    EXPECT_EQ(e.CertificationExpiration, QDate(2001, 10, 20));
    EXPECT_EQ(e.EmployeeAttendance, QString(372, u'S'));
    EXPECT_EQ(e.CertificationWarning, 3);
    EXPECT_EQ(e.EmployeePassword, QStringLiteral("$pbkdf2-sha256$10000$c2FsdA==$aGFzaA=="));
    EXPECT_TRUE(e.EmployeeUpdateFlag);
}

TEST_F(ReadNamesTextTest, IdTextGivesIdAndBadgeWithTheDefaultWorkGroup)
{
    struct Case {
        const char* idText;
        const char* id;
        const char* badge;
    };
    // clang-format off
    const Case cases[] = {
        {"123-456:78", "123-456", "78"}, {"123-456", "123-456", "456"}, {"456", "7-456", "456"},
        {"-456", "7-456", "456"},        {"456:78", "7-456", "78"},     {"B-7-8", "B-7-8", "7-8"},
        // The dash is looked for before the badge is split off, so one in the badge counts.
        {"456:7-8", "456", "7-8"},
    };
    // clang-format on
    for (const Case& c : cases) {
        ASSERT_EQ(read(QStringLiteral("Smith, John, ") + QString::fromLatin1(c.idText)).outcome,
                  NamesFileReading::Outcome::Employees);
        EXPECT_EQ(rows[0].EmployeeId, QString::fromLatin1(c.id)) << c.idText;
        EXPECT_EQ(rows[0].EmployeeBadge, QString::fromLatin1(c.badge)) << c.idText;
    }
}

TEST_F(ReadNamesTextTest, ALineEndingEarlyLeavesTheLoaderDefaultsFromTheFieldItCouldNotTake)
{
    // Each case changes one field of a whole line; the fields from "first default"
    // on keep the loader's defaults.
    struct Case {
        int field; // 1-based; 0: the line is cut after "keep" fields
        QString text;
        int keep;         // the line as given ends after this many fields
        int firstDefault; // the first field that keeps its default
    };
    // clang-format off
    const Case cases[] = {
        {0, {}, 3, 4},                          // three fields: defaults from the limits on
        {10, QString(), 18, 10},                // an empty status in the middle ends the line
        {15, QString(371, u'S'), 18, 15},       // attendance one letter short
        {15, QString(373, u'S'), 18, 15},       // one letter long
        {11, QStringLiteral("soon"), 18, 11},   // not a date
        {8, QString(), 18, 8},                  // empty required flag
        {0, {}, 14, 15},                        // an older 14-field line: its last field is a date
        {0, {}, 4, 5},                          // a limit as the last field must be a whole number
        {16, QString(), 18, 19},                // an empty warning in the middle is taken as 0
        {17, QString(), 18, 19},                // an empty password does not end the line
    };
    // clang-format on
    const EmployeeRecord whole = [&] {
        read(Line(FullFields()));
        return rows[0];
    }();
    for (const Case& c : cases) {
        QStringList fields = FullFields();
        if (c.field > 0)
            fields[c.field - 1] = c.text;
        fields = fields.mid(0, c.keep);
        ASSERT_EQ(read(Line(fields)).outcome, NamesFileReading::Outcome::Employees) << c.field << " " << c.keep;
        EmployeeRecord expected;
        BeginLoadedEmployee(expected, 0, settings, Today);
        expected.EmployeeLastName = whole.EmployeeLastName;
        const EmployeeRecord& e = rows[0];
        const auto check = [&](int field, auto member) {
            const auto& wanted = field < c.firstDefault ? whole.*member : expected.*member;
            if (field == c.field && field < c.firstDefault)
                return; // the changed field itself, taken as given
            EXPECT_EQ(e.*member, wanted) << "field " << field << " in case " << c.field << "/" << c.keep;
        };
        check(2, &EmployeeRecord::EmployeeFirstName);
        check(4, &EmployeeRecord::WristMin);
        check(5, &EmployeeRecord::WristMax);
        check(6, &EmployeeRecord::FootMin);
        check(7, &EmployeeRecord::FootMax);
        check(8, &EmployeeRecord::WristRequired);
        check(9, &EmployeeRecord::FootRequired);
        check(10, &EmployeeRecord::EmployeeStatus);
        check(11, &EmployeeRecord::StatusStartDate);
        check(12, &EmployeeRecord::StatusStopDate);
        check(13, &EmployeeRecord::CertificationType);
        check(14, &EmployeeRecord::CertificationExpiration);
        check(15, &EmployeeRecord::EmployeeAttendance);
        check(18, &EmployeeRecord::EmployeeUpdateFlag);
    }
}

TEST_F(ReadNamesTextTest, NumbersInTheMiddleAreTheirLeadingNumberAndAsLastFieldMustBeWhole)
{
    read(QStringLiteral("Smith, John, 1-1, abc, 12.5x, 7"));
    EXPECT_FLOAT_EQ(rows[0].WristMin, 0.0f); // no leading number: 0
    EXPECT_FLOAT_EQ(rows[0].WristMax, 12.5f);
    EXPECT_FLOAT_EQ(rows[0].FootMin, 7.0f); // last field, one number
    read(QStringLiteral("Smith, John, 1-1, 1, 2, 3x"));
    EXPECT_FLOAT_EQ(rows[0].FootMin, 0.5f); // last field, not a number: the default stays
    read(QStringLiteral("Smith, John, 1-1, 1, 2, 3, 4, 2.5, -1.5"));
    EXPECT_EQ(rows[0].WristRequired, 2); // rounded half to even
    EXPECT_EQ(rows[0].FootRequired, -2);
}

TEST_F(ReadNamesTextTest, ALineReadsTheSameWhateverTheLineBeforeIt)
{
    // Lines that repeat most fields of the line before, each changing a few, in turn.
    QStringList changed = FullFields();
    changed[3] = QStringLiteral("009.000");
    changed[9] = QStringLiteral("S");
    changed[10] = QStringLiteral("1/2/2003");
    changed[14] = QString(372, u'V');
    QStringList shorter = FullFields().mid(0, 12);
    QStringList text;
    for (int i = 0; i < 500; ++i)
        text << Line(FullFields()) << Line(changed) << Line(shorter);
    ASSERT_EQ(read(text.join(u'\n')).outcome, NamesFileReading::Outcome::Employees);
    const std::vector<EmployeeRecord> together = rows;
    ASSERT_EQ(together.size(), 1500u);
    for (size_t row = 0; row < 3; ++row) {
        read(text[qsizetype(row)]);
        const EmployeeRecord& alone = rows[0];
        for (size_t again = row; again < together.size(); again += 3) {
            const EmployeeRecord& e = together[again];
            ASSERT_EQ(e.EmployeeFirstName, alone.EmployeeFirstName) << again;
            ASSERT_EQ(e.WristMin, alone.WristMin) << again;
            ASSERT_EQ(e.EmployeeStatus, alone.EmployeeStatus) << again;
            ASSERT_EQ(e.StatusStartDate, alone.StatusStartDate) << again;
            ASSERT_EQ(e.StatusStopDate, alone.StatusStopDate) << again;
            ASSERT_EQ(e.CertificationType, alone.CertificationType) << again;
            ASSERT_EQ(e.CertificationExpiration, alone.CertificationExpiration) << again;
            ASSERT_EQ(e.EmployeeAttendance, alone.EmployeeAttendance) << again;
            ASSERT_EQ(e.CertificationWarning, alone.CertificationWarning) << again;
            ASSERT_EQ(e.EmployeeUpdateFlag, alone.EmployeeUpdateFlag) << again;
        }
    }
}

TEST_F(ReadNamesTextTest, ALineWithMoreThanEighteenFieldsGivesItsFirstEighteen)
{
    ASSERT_EQ(read(Line(FullFields() + QStringList{QStringLiteral("0"), QStringLiteral("extra")})).outcome,
              NamesFileReading::Outcome::Employees);
    EXPECT_TRUE(rows[0].EmployeeUpdateFlag);
    EXPECT_EQ(rows.size(), 1u);
}

TEST_F(ReadNamesTextTest, AFieldLeftEmptyRightBeforeItsCommaReadsAsWithABlankAndItsWrittenLineReadsBack)
{
    struct Case {
        const char* firstName;
        const char* id;
        const char* type;
        bool updateFlag;
    };
    // The lines of the fixture, in order.
    const Case cases[] = {
        {"Anna", "100-1001", "1", false}, // ", 0,,": the empty password ends the line
        {"Anna", "100-1001", "1", true},  // ", 0,,1": the empty password is taken, then the flag
        {"Anna", "100-1001", "1", false}, // ", 0,,,1": the empty flag ends the line
        {"zzz", "7-0", "1", false},       // an empty first name ends the line
        {"Anna", "7-0", "1", false},      // an empty ID too
        {"Anna", "100-1001", "1", false}, // an empty certification type too
    };
    QStringList lines;
    for (const QString& line : QString::fromLatin1(ReadTestData(QStringLiteral("names/empty-field-without-blank.txt")))
                                   .split(QStringLiteral("\r\n")))
        if (!line.isEmpty() && !line.startsWith(u'#'))
            lines.append(line);
    ASSERT_EQ(lines.size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        ASSERT_EQ(read(lines[i]).outcome, NamesFileReading::Outcome::Employees);
        const EmployeeRecord e = rows[0];
        EXPECT_EQ(e.EmployeeFirstName, QLatin1String(c.firstName));
        EXPECT_EQ(e.EmployeeId, QLatin1String(c.id));
        EXPECT_EQ(e.CertificationType, QLatin1String(c.type));
        EXPECT_EQ(e.EmployeePassword, QString());
        EXPECT_EQ(e.EmployeeUpdateFlag, c.updateFlag);
        const QString written = FormatNamesLine(e);
        QString withBlank = lines[i];
        while (withBlank.contains(QStringLiteral(",,")))
            withBlank.replace(QStringLiteral(",,"), QStringLiteral(", ,"));
        ASSERT_EQ(read(withBlank).outcome, NamesFileReading::Outcome::Employees);
        EXPECT_EQ(FormatNamesLine(rows[0]), written);
        ASSERT_EQ(read(written).outcome, NamesFileReading::Outcome::Employees);
        EXPECT_EQ(FormatNamesLine(rows[0]), written);
    }
}

TEST_F(ReadNamesTextTest, OutcomesOfWholeTexts)
{
    struct Case {
        QString text;
        NamesFileReading::Outcome outcome;
        int linesRead;
        size_t employees; // rows read, up to the one that stopped a read error
    };
    const QString employee = Line(FullFields());
    // A required flag as the last field, and the warning in the middle, at the ends of the 16-bit range.
    const auto flagLine = [](const char* flag) {
        return Line(FullFields().mid(0, 7) + QStringList{QLatin1String(flag)});
    };
    const auto warningLine = [](const char* warning) {
        QStringList fields = FullFields();
        fields[15] = QLatin1String(warning);
        return Line(fields);
    };
    const QString rangeError = flagLine("32768");
    using O = NamesFileReading::Outcome;
    const Case cases[] = {
        {QString(), O::ReadError, 0, 0},
        {QStringLiteral("# one\r\n; two\r\n/ three\r\n' four\r\n"), O::NoNames, 4, 0},
        {QStringLiteral("# header\r\n\r\n") + employee, O::ReadError, 2, 0},
        {QStringLiteral("no comma here\n") + employee, O::ReadError, 1, 0},
        {QStringLiteral(", starts with a comma\n") + employee, O::ReadError, 1, 0},
        {employee + QStringLiteral("\n\n  \nno comma\n") + employee, O::Employees, 5, 2},
        {employee + u'\n' + rangeError, O::ReadError, 2, 2},
        {employee + u'\n' + flagLine("32767"), O::Employees, 2, 2},
        {employee + u'\n' + flagLine("-32768"), O::Employees, 2, 2},
        {employee + u'\n' + flagLine("-32769"), O::ReadError, 2, 2},
        {employee + u'\n' + warningLine("32767"), O::Employees, 2, 2},
        {employee + u'\n' + warningLine("32768"), O::ReadError, 2, 2},
        {employee + u'\n' + warningLine("-32768"), O::Employees, 2, 2},
        {employee + u'\n' + warningLine("-32769"), O::ReadError, 2, 2},
        {employee + QStringLiteral("\nSmith, John, 1-1, 1, 2, 3, 4, -1, 0, A, 1/1/99999, 1/1/2000"), O::ReadError, 2, 2},
        // As last field a date outside the calendar stops the read too.
        {employee + QStringLiteral("\nSmith, John, 1-1, 1, 2, 3, 4, -1, 0, A, 13/45/99999"), O::ReadError, 2, 2},
        {QStringLiteral("Smith, John, 1-1, 1, 2, 3, 4, -1, 0, A, 1/1/2000, 1/1/2000, 1, 1/1/2000, ")
             + QString(372, u'A') + QStringLiteral(", 99999, , 1"),
         O::ReadError, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.right(50).toStdString());
        const NamesFileReading reading = read(c.text);
        EXPECT_EQ(reading.outcome, c.outcome) << c.text.left(60).toStdString();
        EXPECT_EQ(reading.linesRead, c.linesRead) << c.text.left(60).toStdString();
        EXPECT_EQ(rows.size(), c.employees) << c.text.left(60).toStdString();
    }
}

TEST_F(ReadNamesTextTest, MoreEmployeesThanTheTableHoldsIsAReadError)
{
    QString text;
    const QString line = QStringLiteral("A, B\n");
    text.reserve(line.size() * (EmployeeTable::FullCapacity + 2));
    for (qint32 row = 0; row <= EmployeeTable::FullCapacity; ++row)
        text += line;
    EXPECT_EQ(read(text).outcome, NamesFileReading::Outcome::Employees);
    EXPECT_EQ(rows.size(), size_t(EmployeeTable::FullCapacity) + 1);
    text += line;
    EXPECT_EQ(read(text).outcome, NamesFileReading::Outcome::ReadError);
}

} // namespace
