#include "platform/FileReplacement.h"
#include "platform/PendingCopies.h"
#include "platform/TextFile.h"
#include "support/FileSizeLimit.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList Files(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

void MakeOld(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
}

} // namespace

TEST(FileReplacement, RewriteCutByAFileSizeLimitKeepsTheOldFileAndLeavesNoTemporary)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/TOLVANE.INI");
    const QByteArray old(3000, 'o');
    Write(path, old);
    // Larger than the limit: a buffered writer would find out only at its last flush.
    const QByteArray replacement(20000, 'n');
    const int result = RunWithFileSizeLimit(8192, [&] {
        QString error;
        const bool written = RewriteFile(path, replacement, &error);
        return written ? 1 : error.isEmpty() ? 2 : 0;
    });
    EXPECT_EQ(result, 0) << "1: reported success, 2: failure without a reason";
    EXPECT_EQ(Read(path), old);
    EXPECT_EQ(Files(dir), QStringList{"TOLVANE.INI"});

    ASSERT_TRUE(RewriteFile(path, replacement));
    EXPECT_EQ(Read(path), replacement);
}

TEST(FileReplacement, NewFileTakesTheOldOnesPermissions)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/NAMES.TXT");
    Write(path, "old");
    const QFileDevice::Permissions shared = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                            | QFileDevice::WriteGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(path, shared));
    ASSERT_TRUE(RewriteFile(path, "new"));
    // The "user" bits say what this process may do; the others are the file's own.
    const QFileDevice::Permissions user = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    EXPECT_EQ(QFile::permissions(path) & ~user, shared);
}

TEST(FileReplacement, AbandonedReplacementRemovesItsTemporaryFile)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/REPORT.TXT");
    Write(path, "old");
    {
        FileReplacement file(path);
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write("half"));
        EXPECT_EQ(Files(dir).size(), 2);
    }
    EXPECT_EQ(Files(dir), QStringList{"REPORT.TXT"});
    EXPECT_EQ(Read(path), "old");
}

// The kernel copies within one file system; from another (a tmpfs where there is
// one) the copy falls back to reads and writes.
TEST(FileReplacement, CopyKeepsContentPermissionsAndTimeAndLeavesNoTemporary)
{
    QTemporaryDir dir;
    QTemporaryDir otherFileSystem(QStringLiteral("/dev/shm/tolvane-copy-XXXXXX"));
    QStringList sourceDirectories{dir.path()};
    if (otherFileSystem.isValid())
        sourceDirectories.append(otherFileSystem.path());
    QByteArray content;
    for (int n = 0; n < 300000; ++n)
        content += "line " + QByteArray::number(n) + "\r\n";
    for (const QString& sourceDirectory : sourceDirectories) {
        SCOPED_TRACE(sourceDirectory.toStdString());
        const QString from = sourceDirectory + QStringLiteral("/NAMES.TXT");
        const QString to = dir.path() + QStringLiteral("/NameModRot1.txt");
        Write(from, content);
        MakeOld(from);
        Write(to, "older copy");
        ASSERT_TRUE(CopyFileReplacing(from, to));
        EXPECT_EQ(Read(to), content);
        EXPECT_EQ(QFileInfo(to).lastModified(), QFileInfo(from).lastModified());
        EXPECT_EQ(QFile::permissions(to), QFile::permissions(from));
        EXPECT_EQ(Files(dir), (QStringList{"NAMES.TXT", "NameModRot1.txt"}));

        QString error;
        EXPECT_FALSE(CopyFileReplacing(dir.path() + QStringLiteral("/missing.txt"), to, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(Read(to), content);
    }
}

// Backups taken at the start of a run hold what the files held then, though the log
// grows before they land; a copy never landed leaves the old backup and no temporary.
TEST(PendingCopies, LandWhatWasTakenInOrderAndUnlandedOnesLeaveTheOldFiles)
{
    QTemporaryDir dir;
    const QString log = dir.path() + QStringLiteral("/log.txt");
    const QString backup1 = dir.path() + QStringLiteral("/logbak1.txt");
    const QString backup2 = dir.path() + QStringLiteral("/logbak2.txt");
    const QStringList files{"log.txt", "logbak1.txt", "logbak2.txt"};
    Write(log, "first\r\n");
    Write(backup1, "older\r\n");
    Write(backup2, "oldest\r\n");
    {
        PendingCopies copies;
        ASSERT_TRUE(copies.begin(backup1, backup2));
        ASSERT_TRUE(copies.begin(log, backup1));
        Write(log, "first\r\nsecond\r\n");
        EXPECT_EQ(Read(backup1), "older\r\n");
        EXPECT_TRUE(copies.land().empty());
    }
    EXPECT_EQ(Read(backup2), "older\r\n");
    EXPECT_EQ(Read(backup1), "first\r\n");
    EXPECT_EQ(Files(dir), files);
    {
        PendingCopies copies;
        ASSERT_TRUE(copies.begin(log, backup1));
        EXPECT_FALSE(copies.begin(dir.path() + QStringLiteral("/missing.txt"), backup2));
    }
    EXPECT_EQ(Read(backup1), "first\r\n");
    EXPECT_EQ(Read(backup2), "older\r\n");
    EXPECT_EQ(Files(dir), files);
}

// The older backup takes the newer one's file under its own name, whatever stood
// there: nothing, another file or already the same file. From another file system
// it is a copy. Every way the time stays the file's and no temporary name is left.
TEST(FileReplacement, LinkGivesTheTargetTheFileAndLeavesNoTemporary)
{
    QTemporaryDir dir;
    QTemporaryDir otherFileSystem(QStringLiteral("/dev/shm/tolvane-link-XXXXXX"));
    const QString backup2 = dir.path() + QStringLiteral("/logbak2.txt");
    const auto sameFile = [](const QString& a, const QString& b) {
        struct stat first {};
        struct stat second {};
        return ::stat(QFile::encodeName(a).constData(), &first) == 0
               && ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev
               && first.st_ino == second.st_ino;
    };
    enum class Before { Missing, OtherFile, SameFile };
    struct Case {
        const char* what;
        Before before;
        bool otherFileSystem;
    };
    const Case cases[] = {
        {"no older backup yet", Before::Missing, false},
        {"an older backup", Before::OtherFile, false},
        // As after a run whose copy of the log failed: a rename between two names of
        // one file does nothing and would leave the temporary name.
        {"already the same file", Before::SameFile, false},
        {"from another file system", Before::OtherFile, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.otherFileSystem && !otherFileSystem.isValid())
            continue;
        const QString backup1 =
            (c.otherFileSystem ? otherFileSystem.path() : dir.path()) + QStringLiteral("/logbak1.txt");
        QFile::remove(backup2);
        Write(backup1, "newer\r\n");
        MakeOld(backup1);
        if (c.before == Before::OtherFile)
            Write(backup2, "older\r\n");
        if (c.before == Before::SameFile) {
            ASSERT_EQ(::link(QFile::encodeName(backup1).constData(), QFile::encodeName(backup2).constData()), 0);
        }

        QString error;
        ASSERT_TRUE(LinkFileReplacing(backup1, backup2, &error)) << error.toStdString();
        EXPECT_EQ(Read(backup2), "newer\r\n");
        EXPECT_EQ(QFileInfo(backup2).lastModified(), QFileInfo(backup1).lastModified());
        EXPECT_EQ(sameFile(backup1, backup2), !c.otherFileSystem);
        EXPECT_EQ(Files(dir),
                  (c.otherFileSystem ? QStringList{"logbak2.txt"} : QStringList{"logbak1.txt", "logbak2.txt"}));
        QFile::remove(backup1);
    }

    Write(backup2, "older\r\n");
    QString error;
    EXPECT_FALSE(LinkFileReplacing(dir.path() + QStringLiteral("/missing.txt"), backup2, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Read(backup2), "older\r\n");
    EXPECT_EQ(Files(dir), QStringList{"logbak2.txt"});
}

// The older backup is linked when the copies land, in its turn: it takes the file
// that the copy landed after it replaces, and a copy that never lands leaves both
// names on that file.
TEST(PendingCopies, ALinkLandsInItsTurn)
{
    QTemporaryDir dir;
    const QString names = dir.path() + QStringLiteral("/NAMES.TXT");
    const QString backup1 = dir.path() + QStringLiteral("/Namebak1.txt");
    const QString backup2 = dir.path() + QStringLiteral("/Namebak2.txt");
    Write(names, "names\r\n");
    Write(backup1, "older\r\n");
    {
        PendingCopies copies;
        copies.linkWhenLanding(backup1, backup2);
        ASSERT_TRUE(copies.begin(names, backup1));
        EXPECT_FALSE(QFileInfo::exists(backup2));
        EXPECT_TRUE(copies.land().empty());
    }
    EXPECT_EQ(Read(backup2), "older\r\n");
    EXPECT_EQ(Read(backup1), "names\r\n");
    const QString missing = dir.path() + QStringLiteral("/missing.txt");
    {
        PendingCopies copies;
        copies.linkWhenLanding(backup1, backup2);
        EXPECT_FALSE(copies.begin(missing, backup1));
        EXPECT_TRUE(copies.land().empty());
    }
    EXPECT_EQ(Read(backup2), "names\r\n");
    EXPECT_EQ(Read(backup1), "names\r\n");
    PendingCopies copies;
    copies.linkWhenLanding(missing, backup2);
    EXPECT_EQ(copies.land(), (std::vector<std::pair<QString, QString>>{{missing, backup2}}));
    EXPECT_EQ(Read(backup2), "names\r\n");
    EXPECT_EQ(Files(dir), (QStringList{"NAMES.TXT", "Namebak1.txt", "Namebak2.txt"}));
}

TEST(FileReplacement, CopyCutByAFileSizeLimitKeepsTheOldCopy)
{
    QTemporaryDir dir;
    const QString from = dir.path() + QStringLiteral("/NAMES.TXT");
    const QString to = dir.path() + QStringLiteral("/NameModRot1.txt");
    Write(from, QByteArray(50000, 'n'));
    Write(to, "older copy");
    EXPECT_EQ(RunWithFileSizeLimit(4096, [&] { return CopyFileReplacing(from, to) ? 1 : 0; }), 0);
    EXPECT_EQ(Read(to), "older copy");
    EXPECT_EQ(Files(dir), (QStringList{"NAMES.TXT", "NameModRot1.txt"}));
}

// Every writer's temporary file has a name of the one rule, whatever its target,
// and one pattern finds them all: the stale ones go, a live or fresh one and every
// other file stay.
TEST(FileReplacement, StaleTemporariesOfEveryWriterGoButLiveFreshAndOtherFilesStay)
{
    QTemporaryDir dir;
    const auto at = [&](const char* name) { return dir.path() + u'/' + QLatin1String(name); };
    {
        FileReplacement writing(at("INDIV.CSV"));
        ASSERT_TRUE(writing.open());
        EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(TemporaryFilePattern()))
                        .match(QFileInfo(writing.temporaryPath()).fileName())
                        .hasMatch())
            << writing.temporaryPath().toStdString();
        EXPECT_TRUE(writing.temporaryPath().startsWith(at("INDIV.CSV.tolvane-")));
    }
    for (const char* name : {"TOLVANE.INI", "TOLVANE.INI.tolvane-a1B2c3", "LOG.TXT.tolvane-ZZZZZZ",
                             "Namebak1.txt.TOLVANE-b2C3d4", "TOLVANE.INI.tolvane-fresh1", "TOLVANE.INI.tolvane-live00",
                             "TOLVANE.INI.tolvane-toolong1", "NAMES.TXT.backup", "NAMES.TXT.a1B2c3"})
        Write(at(name), "x");
    for (const char* name :
         {"TOLVANE.INI", "TOLVANE.INI.tolvane-a1B2c3", "LOG.TXT.tolvane-ZZZZZZ", "Namebak1.txt.TOLVANE-b2C3d4",
          "TOLVANE.INI.tolvane-live00", "TOLVANE.INI.tolvane-toolong1", "NAMES.TXT.backup", "NAMES.TXT.a1B2c3"})
        MakeOld(at(name));
    // A writer that still holds its temporary file, however old, keeps it.
    const int live = ::open(QFile::encodeName(at("TOLVANE.INI.tolvane-live00")).constData(), O_RDONLY);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    EXPECT_EQ(RemoveStaleTemporaryFiles(dir.path(), TemporaryFilePattern()), 3);
    EXPECT_EQ(Files(dir),
              (QStringList{"NAMES.TXT.a1B2c3", "NAMES.TXT.backup", "TOLVANE.INI", "TOLVANE.INI.tolvane-fresh1",
                           "TOLVANE.INI.tolvane-live00", "TOLVANE.INI.tolvane-toolong1"}));
    ::close(live);
}
