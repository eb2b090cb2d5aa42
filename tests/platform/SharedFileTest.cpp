#include "platform/SharedFile.h"
#include "support/FileSizeLimit.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

} // namespace

TEST(SharedFileAppend, LineAfterAHalfLineStartsOnALineOfItsOwn)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/LOG.TXT");
    struct Case {
        const char* name;
        QByteArray before;
        QByteArray after;
    };
    const Case cases[] = {
        {"empty file", "", "next\r\n"},
        {"whole lines", "a\r\n", "a\r\nnext\r\n"},
        {"lines ended by LF alone", "a\n", "a\nnext\r\n"},
        {"half line", "a\r\nhal", "a\r\nhal\r\nnext\r\n"},
    };
    for (const Case& c : cases) {
        Write(path, c.before);
        std::optional<SharedFile> file = SharedFile::open(path, SharedFile::Mode::Append, SharedFile::Lock::Shared);
        ASSERT_TRUE(file) << c.name;
        EXPECT_TRUE(file->appendLine("next\r\n")) << c.name;
        EXPECT_TRUE(file->close());
        EXPECT_EQ(Read(path), c.after) << c.name;
    }
}

TEST(SharedFileAppend, AppendCutByAFileSizeLimitTakesItsHalfLineBack)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/LOG.TXT");
    const QByteArray before = "first line\r\n";
    for (const SharedFile::Lock lock : {SharedFile::Lock::Shared, SharedFile::Lock::Exclusive}) {
        Write(path, before);
        const int result = RunWithFileSizeLimit(before.size() + 10, [&] {
            std::optional<SharedFile> file = SharedFile::open(path, SharedFile::Mode::Append, lock);
            return file && !file->appendLine(QByteArray(100, 'x') + "\r\n") ? 0 : 1;
        });
        EXPECT_EQ(result, 0) << "the cut append reports its failure";
        EXPECT_EQ(Read(path), before) << "no half line stays";
    }
}
