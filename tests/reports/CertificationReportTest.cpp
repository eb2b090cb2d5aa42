/*
 * Runs the certification report against employees with chosen expiry dates and checks the text and
 * CSV files it writes. The fixture sets the day of the report to 14 December 2026; the tests then
 * vary the work group, the number of employees and the regional settings. The text file has four
 * heading lines, so the first employee is at index 4, while the CSV file has just the date above
 * its rows.
 */
#include "reports/ReportFixture.h"
#include "reports/ReportGenerators.h"

#include <gtest/gtest.h>

class CertificationReport : public ReportFixture {
protected:
    CertificationReport() { selection.ReportDate = QDate(2026, 12, 14); }
};

TEST_F(CertificationReport, ListsWhoExpiresOnOrBeforeTheDay)
{
    // Expires on the day of the report itself and is listed; the next employee, one day later, is
    // the first who is not.
    addEmployee("Brandt", "Odile", "SMT-1042", true, true).CertificationExpiration = QDate(2026, 12, 14);
    addEmployee("Ferreira", "Joao", "SMT-2001", true, false).CertificationExpiration = QDate(2026, 12, 15);
    addEmployee("Kowalski", "Anna", "PCB-0007", false, true).CertificationExpiration = QDate(); // the zero date
    EmployeeRecord& old = addEmployee("Lindqvist", "Per", "PCB-0100", false, false);
    old.CertificationExpiration = QDate(2005, 1, 5);
    old.CertificationType = QStringLiteral("2");
    addEmployee("Okafor", "Chidi", "!M!-5", true, true).CertificationExpiration = QDate(2026, 6, 1);
    addEmployee("Quinn", "Ro", "77", true, true).CertificationExpiration = QDate(2026, 1, 1);
    WriteCertificationReport(program);
    expectGoldens(QStringLiteral("CERTIF"), QStringLiteral("certification/expired"));

    // An employee whose ID has no work group is not one of a named group.
    selection.ReportWorkGroup = QStringLiteral("PCB");
    WriteCertificationReport(program);
    QStringList lines = fileLines(QStringLiteral("CERTIF.TXT"));
    // Four heading lines and two employees, numbered from 1 within the group. Kowalski is among
    // them, so a date that was never set counts as expired.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("  1  Kowalski")));
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("  2  Lindqvist")));

    // A row beyond the table: the heading lines only.
    selection.ReportWorkGroup.clear();
    selection.ReportEmployeeIndex = 65535;
    WriteCertificationReport(program);
    EXPECT_EQ(fileLines(QStringLiteral("CERTIF.TXT")).size(), 4);
    EXPECT_EQ(test.readFile(QStringLiteral("CERTIF.CSV")), QByteArray("12/14/2026\r\n"));
}

// Numbers are padded to three characters, and 1000 no longer fits: its line gets longer instead of
// losing a digit.
TEST_F(CertificationReport, AFourDigitNumberTakesItsFullWidth)
{
    for (int i = 0; i < 1000; ++i)
        addEmployee(QStringLiteral("Staff%1").arg(i), QStringLiteral("Member"), QStringLiteral("W-%1").arg(i), true,
                    true)
            .CertificationExpiration = QDate(2026, 1, 1);
    WriteCertificationReport(program);
    const QStringList lines = fileLines(QStringLiteral("CERTIF.TXT"));
    ASSERT_EQ(lines.size(), 1004);
    // Employee i is at index i + 4 with the number i + 1, so index 1002 holds Staff998 as number
    // 999.
    EXPECT_TRUE(lines[1002].startsWith(QStringLiteral("999  Staff998")));
    EXPECT_TRUE(lines[1003].startsWith(QStringLiteral("1000  Staff999")));
}

TEST_F(CertificationReport, DatesFollowTheSystemsRegionalSettings)
{
    test.system.setLocale(QLocale(QLocale::German, QLocale::Germany));
    addEmployee("Brandt", "Odile", "SMT-1042", true, true).CertificationExpiration = QDate(2026, 3, 5);
    WriteCertificationReport(program);
    const QStringList txt = fileLines(QStringLiteral("CERTIF.TXT"));
    // The day of the report is written in the long form of the locale, the time of the run in its
    // short form.
    EXPECT_EQ(txt[0], QStringLiteral(" Acme Tools ESD Protection Test Certification Report for Montag, 14. Dezember 2026"
                                     "    as of 15.12.26 09:00:00"));
    // Month first, in the system's separator.
    EXPECT_TRUE(txt[4].endsWith(QStringLiteral("SMT-1042 1, 3.5.2026")));
    // The CSV rows give the year two digits where the text file gives four; the date on top has
    // four in both the default and the German settings.
    EXPECT_EQ(fileLines(QStringLiteral("CERTIF.CSV")),
              (QStringList{QStringLiteral("12.14.2026"), QStringLiteral(" 1, Brandt, Odile, SMT-1042, 1, 3.5.26")}));
}
