#include "platform/TextFile.h"

#include "platform/FileReplacement.h"

#include <QDir>
#include <QtEndian>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <filesystem>
#include <system_error>

QString NativePath(const QString& storedPath)
{
    QString path = storedPath;
    path.replace(u'\\', u'/');
    return path;
}

namespace {

// The entry of directory whose name equals name without regard to case, or name.
QString MatchEntry(const QString& directory, const QString& name)
{
    const QDir dir(directory.isEmpty() ? QStringLiteral(".") : directory);
    if (QFileInfo::exists(dir.filePath(name)))
        return name;
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return name;
}

} // namespace

QString ResolvePath(const QString& storedPath)
{
    const QString path = NativePath(storedPath);
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;

    const bool absolute = path.startsWith(u'/');
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    QString resolved = absolute ? QStringLiteral("/") : QString();
    bool matching = true;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        QString name = part;
        if (matching && part != u"." && part != u"..") {
            name = MatchEntry(resolved, part);
            matching = QFileInfo::exists(QDir(resolved.isEmpty() ? QStringLiteral(".") : resolved).filePath(name));
        }
        if (!resolved.isEmpty() && !resolved.endsWith(u'/'))
            resolved += u'/';
        resolved += name;
    }
    if (path.endsWith(u'/'))
        resolved += u'/';
    return resolved;
}

QString FindFileCaseBlind(const QString& directory, const QString& name)
{
    const QString dir = ResolvePath(directory);
    QString joined = dir;
    if (!joined.isEmpty() && !joined.endsWith(u'/'))
        joined += u'/';
    return joined + MatchEntry(dir, name);
}

QString DecodeWindows1252(const QByteArray& bytes)
{
    // 0x80-0x9F differ from Latin-1; 0x81, 0x8D, 0x8F, 0x90 and 0x9D are unassigned
    // and kept as the control characters of the same value.
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    QString text;
    text.resize(bytes.size());
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = QChar(byte >= 0x80 && byte < 0xA0 ? high[byte - 0x80] : char16_t(byte));
    }
    return text;
}

QString DecodeText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        return decoder(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringDecoder::Utf16BE);
        return decoder(bytes.mid(2));
    }
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(body);
    if (!utf8.hasError())
        return text;
    return DecodeWindows1252(body);
}

QByteArray EncodeText(const QString& text, TextEncoding encoding)
{
    return TextEncoder(encoding).encode(text);
}

QByteArray TextEncoder::encode(QStringView piece)
{
    if (encoding_ == TextEncoding::SystemCodePage)
        return piece.toUtf8();
    QByteArray bytes;
    bytes.reserve(2 + piece.size() * 2);
    if (!started_)
        bytes.append("\xFF\xFE", 2);
    started_ = true;
    const qsizetype start = bytes.size();
    bytes.resize(start + piece.size() * 2);
    qToLittleEndian<char16_t>(piece.utf16(), piece.size(), bytes.data() + start);
    return bytes;
}

std::optional<QString> ReadTextFile(const QString& storedPath, bool* opened)
{
    QFile file(ResolvePath(storedPath));
    const bool isOpen = file.open(QIODevice::ReadOnly);
    if (opened)
        *opened = isOpen;
    if (!isOpen)
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return DecodeText(bytes);
}

QStringList SplitTextLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = size;
        qsizetype stop = end;
        if (stop > start && text.at(stop - 1) == u'\r')
            --stop;
        lines.append(text.mid(start, stop - start));
        start = end + 1;
    }
    return lines;
}

QString JoinCrLfLines(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    return text;
}

bool RewriteFile(const QString& storedPath, const QByteArray& bytes, QString* error)
{
    FileReplacement file(ResolvePath(storedPath));
    const bool ok = file.open() && file.write(bytes) && file.commit();
    if (!ok && error)
        *error = file.errorText();
    return ok;
}

bool DirectoryHoldsOrdinaryFile(const QString& storedPath)
{
    const QDir dir(ResolvePath(storedPath));
    return dir.exists() && !dir.entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty();
}

namespace {

std::filesystem::path FileSystemPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

bool Failed(const std::error_code& code, QString* error)
{
    if (code && error)
        *error = QString::fromLocal8Bit(code.message());
    return bool(code);
}

} // namespace

bool MoveFileReplacing(const QString& from, const QString& to, QString* error)
{
    std::error_code code;
    std::filesystem::rename(FileSystemPath(from), FileSystemPath(to), code);
    if (!code)
        SyncDirectory(QFileInfo(to).absolutePath());
    return !Failed(code, error);
}
