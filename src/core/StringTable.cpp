/*
 * Fills one hash with the texts of every language block and answers lookups by id. Each id of a
 * block first gets a blank placeholder, which the lines of its resource file then replace, so a
 * missing file or line still yields a text.
 */
#include "core/StringTable.h"

#include <QFile>
#include <QStringList>

namespace {

struct LanguageBlock {
    const char* file;
    int firstId;
    int lastId;
};

// Chinese ends at 581 and Polish at 680; the other blocks hold 100 ids.
// clang-format off
constexpr LanguageBlock blocks[] = {
    {":/strings/en.txt", 101, 200},    {":/strings/es.txt", 201, 300}, {":/strings/pt.txt", 301, 400},
    {":/strings/it.txt", 401, 500},    {":/strings/zh_TW.txt", 501, 581}, {":/strings/pl.txt", 601, 680},
    {":/strings/hu.txt", 701, 800},    {":/strings/fr.txt", 801, 900},
};
// clang-format on
constexpr int chineseFirstId = 501;

} // namespace

StringTable::StringTable()
{
    for (const LanguageBlock& block : blocks) {
        // Every Chinese text carries its own line break.
        const QString ending = block.firstId == chineseFirstId ? QStringLiteral("\r\n") : QString();
        for (int id = block.firstId; id <= block.lastId; ++id)
            texts_.insert(id, QStringLiteral(" ") + ending);

        QFile file(QString::fromLatin1(block.file));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
        for (const QString& line : lines) {
            const qsizetype tab = line.indexOf(u'\t');
            bool ok = false;
            // Without a tab, indexOf() gives -1 and left() returns the whole line; the test of tab
            // below drops such a line even if it is a number.
            const int id = line.left(tab).toInt(&ok);
            if (tab > 0 && ok && id >= block.firstId && id <= block.lastId)
                texts_.insert(id, line.mid(tab + 1) + ending);
        }
    }
}

QString StringTable::text(int id) const
{
    // An id between blocks, such as 590, gives an empty string, not the blank placeholder.
    return texts_.value(id);
}

QString WithoutTableLineBreaks(QString text)
{
    return text.remove(QStringLiteral("\r\n"));
}
