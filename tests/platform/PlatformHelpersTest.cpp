/*
 * Checks the small platform helpers by plain input and expected output: serial line settings and
 * device names, masking of connect strings, password hashes, and the language id and time zone
 * values given to programs in Windows terms. The helpers are free functions and the tests share no
 * state. Apart from the temporary directory of the port map, nothing has to be set up first.
 */
#include "platform/Database.h"
#include "platform/PasswordHash.h"
#include "platform/SerialPort.h"
#include "platform/SystemInfo.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(SerialLineSettings, ReadsTheSettingsTextAndRefusesOthers)
{
    const auto tester = ParseSerialLineSettings(QStringLiteral("9600,N,7,1"));
    ASSERT_TRUE(tester);
    EXPECT_EQ(tester->baudRate, 9600);
    EXPECT_EQ(tester->parity, 'N');
    EXPECT_EQ(tester->dataBits, 7);
    EXPECT_EQ(tester->stopBits, 1);
    // A small parity letter is accepted and comes back as a capital.
    EXPECT_EQ(ParseSerialLineSettings(QStringLiteral("57600,n,8,1"))->parity, 'N');
    // The refused texts cover missing fields, a baud rate that is no number, an unknown parity
    // letter, data bits just outside what is taken (4 and 9) and a stop bit count of 3.
    for (const char* bad :
         {"", "9600", "9600,N,7", "fast,N,8,1", "9600,X,8,1", "9600,N,4,1", "9600,N,9,1", "9600,N,8,3"})
        EXPECT_FALSE(ParseSerialLineSettings(QString::fromLatin1(bad))) << bad;
}

TEST(SerialLineSettings, PortNumbersMapThroughSerialPortsTxtElseToTtyS)
{
    QTemporaryDir dir;
    // The directory is still empty, so the fallback applies: ports count from 1 and ttyS devices
    // from 0, which makes port 3 ttyS2.
    EXPECT_EQ(SerialDeviceForPort(3, dir.path()), QStringLiteral("/dev/ttyS2"));
    QFile map(dir.path() + QStringLiteral("/serialports.TXT"));
    ASSERT_TRUE(map.open(QIODevice::WriteOnly));
    // Mixes what the reader has to get past: a comment, CRLF line ends, a leading blank, a tab as
    // separator and a line that maps nothing.
    map.write("# port device\r\n1 /dev/ttyUSB0\r\n 12\t/dev/pts/7\r\nnonsense\r\n");
    map.close();
    EXPECT_EQ(SerialDeviceForPort(1, dir.path()), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(SerialDeviceForPort(12, dir.path()), QStringLiteral("/dev/pts/7"));
    // The file exists but has no line for port 2, so the fallback works for a single port too.
    EXPECT_EQ(SerialDeviceForPort(2, dir.path()), QStringLiteral("/dev/ttyS1"));
}

TEST(ConnectString, CredentialsAreMaskedAndTheRestKept)
{
    // Pairs of the text as written and as masked. Blanks around an attribute name stay, while the
    // value goes whole with its leading blank. A semicolon inside braces belongs to the value:
    // {a;b} becomes one ***, and no "b}" is left behind.
    const std::pair<const char*, const char*> cases[] = {
        {"DRIVER=SQLite3;PWD=Tr4inSecret;Database=/x/Sco.mdb", "DRIVER=SQLite3;PWD=***;Database=/x/Sco.mdb"},
        {"DSN=Names;UID=clerk; pwd = s3cret", "DSN=Names;UID=clerk; pwd =***"},
        {"Driver=PostgreSQL;Password={a;b};Server=db", "Driver=PostgreSQL;Password=***;Server=db"},
        {"PASSWORD=x", "PASSWORD=***"},
        // Only whole attribute names count.
        {"Database=/data/MYPWD=1.db", "Database=/data/MYPWD=1.db"},
        {"C:\\ScolariRecords\\ScoStudentRecords.mdb", "C:\\ScolariRecords\\ScoStudentRecords.mdb"},
    };
    for (const auto& [connect, masked] : cases)
        EXPECT_EQ(MaskConnectString(QString::fromLatin1(connect)), QString::fromLatin1(masked)) << connect;
}

TEST(PasswordHash, HashesVerifyAndCarryNeitherCommaNorBlank)
{
    const QString stored = HashPassword(QStringLiteral("Se cret,1"), 1000);
    EXPECT_TRUE(IsHashedPassword(stored));
    EXPECT_FALSE(stored.contains(u',')) << stored.toStdString();
    EXPECT_FALSE(stored.contains(u' '));
    // No iteration count is passed here although the hash was made with 1000, so it has to come
    // from the stored text.
    EXPECT_TRUE(VerifyPassword(QStringLiteral("Se cret,1"), stored));
    EXPECT_FALSE(VerifyPassword(QStringLiteral("se cret,1"), stored)) << "case counts";
    EXPECT_FALSE(VerifyPassword(QStringLiteral("Se cret,1 "), stored)) << "blanks count";
    // Equal passwords give different stored texts, so two hashes can't be compared to check a
    // password; that takes VerifyPassword.
    EXPECT_NE(HashPassword(QStringLiteral("x"), 1000), HashPassword(QStringLiteral("x"), 1000)) << "salted";
}

TEST(PasswordHash, AStoredCountFarAboveWhatThisProgramWritesIsRefusedWithoutHashing)
{
    const QString stored = HashPassword(QStringLiteral("plum"));
    ASSERT_TRUE(VerifyPassword(QStringLiteral("plum"), stored));
    // The count stands between dollar signs in the stored text. If it were not found there, the
    // replace below would change nothing and the loop would try the good hash.
    const QString count = QStringLiteral("$") + QString::number(DefaultPasswordIterations) + QStringLiteral("$");
    ASSERT_TRUE(stored.contains(count));
    // Hashed, either would hold the window from seconds to half an hour.
    for (const char* hostile : {"1200001", "2147483647"}) {
        QString raised = stored;
        raised.replace(count, QStringLiteral("$") + QLatin1String(hostile) + QStringLiteral("$"));
        EXPECT_FALSE(VerifyPassword(QStringLiteral("plum"), raised)) << hostile;
    }
}

TEST(PasswordHash, PlainAndEmptyStoredValuesFromOlderFiles)
{
    EXPECT_TRUE(VerifyPassword(QStringLiteral("abc"), QStringLiteral("abc")));
    EXPECT_FALSE(VerifyPassword(QStringLiteral("ABC"), QStringLiteral("abc")));
    EXPECT_TRUE(VerifyPassword(QString(), QString()));
    EXPECT_FALSE(VerifyPassword(QStringLiteral("x"), QString()));
    // A text that starts like a hash but can't be read must not pass as an empty password.
    EXPECT_FALSE(VerifyPassword(QString(), QStringLiteral("$pbkdf2-sha256$garbled")));
    // No password stays an empty text and is not hashed, so it can still be told from a set one.
    EXPECT_EQ(StoredPasswordForm(QString()), QString());
    const QString hashed = StoredPasswordForm(QStringLiteral("abc"), 1000);
    EXPECT_TRUE(VerifyPassword(QStringLiteral("abc"), hashed));
    EXPECT_EQ(StoredPasswordForm(hashed), hashed) << "a hash is not hashed again";
}

TEST(SystemInfo, WindowsLanguageIdsOfTheLocales)
{
    // A Windows language id is the sublanguage times 1024 plus the language: Spanish is 10, so
    // Spain gives 3 * 1024 + 10 = 3082 and Mexico 2 * 1024 + 10 = 2058. German is expected to give
    // 1033, the id of US English.
    struct Case {
        QLocale locale;
        qint32 id;
    };
    // clang-format off
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), 1033},
        {QLocale(QLocale::Spanish, QLocale::Spain), 3082},
        {QLocale(QLocale::Spanish, QLocale::Mexico), 2058},
        {QLocale(QLocale::Portuguese, QLocale::Brazil), 1046},
        {QLocale(QLocale::Chinese, QLocale::Taiwan), 1028},
        {QLocale(QLocale::Hungarian, QLocale::Hungary), 1038},
        {QLocale(QLocale::French, QLocale::Canada), 3084},
        {QLocale(QLocale::French, QLocale::France), 1036},
        {QLocale(QLocale::German, QLocale::Germany), 1033},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(WindowsLanguageId(c.locale), c.id) << c.locale.name().toStdString();
}

TEST(SystemInfo, GmtOffsetCountsHoursWest)
{
    const QTimeZone berlin("Europe/Berlin");
    const QTimeZone newYork("America/New_York");
    const QTimeZone kolkata("Asia/Kolkata");
    const QDateTime winter(QDate(2026, 1, 15), QTime(12, 0), QTimeZone::utc());
    const QDateTime summer(QDate(2026, 7, 15), QTime(12, 0), QTimeZone::utc());
    // The sign is the reverse of the usual UTC offset: Berlin in winter is UTC+1 and gives -1.
    // Daylight saving is included, so New York in July gives 4 and not 5, and half hours are kept,
    // as Kolkata's -5.5 shows.
    EXPECT_FLOAT_EQ(GmtOffsetHoursWest(berlin, winter), -1.0f);
    EXPECT_FLOAT_EQ(GmtOffsetHoursWest(newYork, summer), 4.0f);
    EXPECT_FLOAT_EQ(GmtOffsetHoursWest(kolkata, winter), -5.5f);
    EXPECT_TRUE(IsDaylightSavingTime(newYork, summer));
    EXPECT_FALSE(IsDaylightSavingTime(newYork, winter));
}
