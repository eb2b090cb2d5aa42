/*
 * Reads and writes text files whose names may differ in case from what is on disk and whose
 * encoding is found from their bytes. A stored path is first matched against real directory
 * entries; the bytes then go through one decision, the UTF-16 mark, then validity as UTF-8, then
 * Windows-1252. The whole-text, line and block readers must all reach the same decision, so they
 * share the mark helpers, and the first two share the line splitter. The block reader starts over
 * when a later piece disproves UTF-8. Writing goes through a replacement file or a rename.
 */
#include "platform/TextFile.h"

#include "platform/FileReplacement.h"

#include <QDir>
#include <QtEndian>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cstring>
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
    // An exact match wins before the directory is listed, so where "a.txt" and "A.txt" both exist
    // the spelling asked for is the one used.
    if (QFileInfo::exists(dir.filePath(name)))
        return name;
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return name;
}

} // namespace

// Walks the path part by part, matching each one inside the directory resolved so far. With a
// directory "Data" holding "log.txt", "DATA\LOG.TXT" first becomes "DATA/LOG.TXT", then "Data",
// then "Data/log.txt".
QString ResolvePath(const QString& storedPath)
{
    const QString path = NativePath(storedPath);
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;

    const bool absolute = path.startsWith(u'/');
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    // A relative path starts from empty text rather than ".", so the result stays relative and
    // gains no prefix; the lookups below read empty as the current directory.
    QString resolved = absolute ? QStringLiteral("/") : QString();
    bool matching = true;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        QString name = part;
        // "." and ".." are copied as they are, since the listing in MatchEntry leaves them out.
        if (matching && part != u"." && part != u"..") {
            name = MatchEntry(resolved, part);
            // Once a part is not found, nothing below it can exist, so the remaining parts are
            // copied without listing directories.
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

QString DecodeWindows1252(QByteArrayView bytes)
{
    // 0x80-0x9F differ from Latin-1; 0x81, 0x8D, 0x8F, 0x90 and 0x9D are unassigned
    // and kept as the control characters of the same value.
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    QString text;
    text.resize(bytes.size());
    QChar* out = text.data();
    for (const char c : bytes) {
        // Through unsigned char, because a plain char may be signed and bytes from 0x80 up would
        // then be negative and miss the table. Byte 0x80 takes entry 0, 0x20AC; byte 0xE9 is
        // outside the table and stays 0xE9.
        const auto byte = static_cast<unsigned char>(c);
        *out++ = QChar(byte >= 0x80 && byte < 0xA0 ? high[byte - 0x80] : char16_t(byte));
    }
    return text;
}

std::optional<QStringDecoder::Encoding> Utf16Encoding(QByteArrayView bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder::Utf16LE;
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder::Utf16BE;
    return std::nullopt;
}

QByteArrayView WithoutUtf8Mark(QByteArrayView bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
}

namespace {

// The next line of text from next on, without its LF or CR LF; nullopt at the end.
template <typename View, typename Char>
std::optional<View> TakeLine(View text, qsizetype& next, Char lineFeed, Char carriageReturn)
{
    if (next >= text.size())
        return std::nullopt;
    const qsizetype start = next;
    qsizetype end = text.indexOf(lineFeed, start);
    if (end < 0)
        end = text.size();
    // Without a line feed this passes the size by one, and after a final line feed it equals the
    // size; either way the next call reports the end. "a\n" thus gives one line, "a\n\n" gives "a"
    // and an empty one.
    next = end + 1;
    // The test against start keeps an empty line from looking at the character before it. One
    // carriage return at most is dropped, also from a last line that has no line feed.
    if (end > start && text[end - 1] == carriageReturn)
        --end;
    return text.sliced(start, end - start);
}

} // namespace

QString DecodeText(const QByteArray& bytes)
{
    if (const std::optional<QStringDecoder::Encoding> utf16 = Utf16Encoding(bytes)) {
        QStringDecoder decoder(*utf16);
        return decoder(QByteArrayView(bytes).sliced(2));
    }
    const QByteArrayView body = WithoutUtf8Mark(bytes);
    // Stateless makes a character cut off at the end of the bytes an error; otherwise the decoder
    // would hold it back for a next call and the text would pass as valid.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(body);
    if (!utf8.hasError())
        return text;
    // A single invalid sequence anywhere turns the whole text to Windows-1252, including parts
    // that were valid UTF-8.
    return DecodeWindows1252(body);
}

bool IsAsciiLine(QByteArrayView bytes)
{
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    const auto word = [](const char* from) {
        quint64 value;
        // Copied rather than read through a cast pointer, as a line can start at an address not
        // aligned for eight bytes.
        std::memcpy(&value, from, 8);
        return value;
    };
    quint64 any = 0;
    if (end - at >= 8) {
        // Stops with one to eight bytes left, which the read at end - 8 covers. For 20 bytes the
        // words start at 0, 8 and 12.
        for (; end - at > 8; at += 8)
            any |= word(at);
        any |= word(end - 8); // the last eight bytes, overlapping those seen
    } else {
        for (; at < end; ++at)
            any |= static_cast<unsigned char>(*at);
    }
    // A byte is ASCII when its top bit is clear, so one mask tests all those gathered, in whatever
    // order they sit in the word. Empty input counts as ASCII.
    return (any & 0x8080808080808080ULL) == 0;
}

TextFileLines::TextFileLines(QByteArrayView bytes)
{
    if (const std::optional<QStringDecoder::Encoding> utf16 = Utf16Encoding(bytes)) {
        QStringDecoder decoder(*utf16);
        wide_ = decoder(bytes.sliced(2));
        utf16_ = true;
    } else {
        body_ = WithoutUtf8Mark(bytes);
    }
}

bool TextFileLines::next()
{
    if (utf16_) {
        const std::optional<QStringView> line = TakeLine(QStringView(wide_), next_, u'\n', u'\r');
        wideLine_ = line.value_or(QStringView());
        return bool(line);
    }
    const std::optional<QByteArrayView> line = TakeLine(body_, next_, '\n', '\r');
    line_ = line.value_or(QByteArrayView());
    return bool(line);
}

QStringView TextFileLines::text()
{
    if (utf16_)
        return wideLine_;
    if (IsAsciiLine(line_)) {
        decoded_ = QLatin1StringView(line_.data(), line_.size());
        return decoded_;
    }
    // Checked over the whole body, not the line, and remembered: a line valid on its own must
    // still be read as Windows-1252 when another line is not UTF-8. Files of ASCII lines never pay
    // for this check.
    if (!utf8_)
        utf8_ = QUtf8StringView(body_.data(), body_.size()).isValidUtf8();
    if (!*utf8_) {
        decoded_ = DecodeWindows1252(line_);
        return decoded_;
    }
    // The whole body's decoding drops a byte order mark at its start only.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        line_.data() == body_.data()
                            ? QStringDecoder::Flag::Stateless
                            : QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    decoded_ = utf8(line_);
    return decoded_;
}

// At least one byte a block: a request for none would return 0, which readBlock takes for the end
// of the file.
TextFileBlocks::TextFileBlocks(QIODevice& device, qint64 blockBytes)
    : device_(device), blockBytes_(std::max<qint64>(blockBytes, 1))
{}

bool TextFileBlocks::readBlock()
{
    const qsizetype kept = bytes_.size();
    bytes_.resize(kept + blockBytes_);
    const qint64 read = device_.read(bytes_.data() + kept, blockBytes_);
    // Cuts off the room that was not filled, all of it after a failed read, so bytes_ holds only
    // bytes from the device. A short read is not the end; only a read of 0 is.
    bytes_.resize(kept + std::max<qint64>(read, 0));
    if (read == 0)
        atEnd_ = true;
    return read >= 0;
}

// The byte order marks decide the form: enough bytes for the longest are read first.
bool TextFileBlocks::begin()
{
    // A sequential device can only be read from where it stands: its start, the first time.
    if (device_.pos() != 0 && !device_.seek(0))
        return false;
    bytes_.clear();
    handedOut_ = 0;
    piece_ = QByteArrayView();
    atEnd_ = false;
    firstPiece_ = true;
    while (bytes_.size() < 3 && !atEnd_)
        if (!readBlock())
            return false;
    if (const std::optional<QStringDecoder::Encoding> utf16 = Utf16Encoding(bytes_)) {
        form_ = Form::Utf16;
        utf16_.emplace(*utf16);
        bytes_.remove(0, 2);
    } else {
        // On a restart the form is already Windows1252 and must stay so, or the same bytes would
        // be checked and rejected again.
        if (form_ == Form::Unknown)
            form_ = Form::Utf8;
        if (bytes_.startsWith("\xEF\xBB\xBF"))
            bytes_.remove(0, 3);
    }
    return true;
}

TextFileBlocks::Step TextFileBlocks::next()
{
    // A first begin that fails leaves the form Unknown, so a further call tries again from the
    // start.
    if (form_ == Form::Unknown && !begin())
        return Step::ReadError;
    return form_ == Form::Utf16 ? nextOfUtf16() : nextOfBytes();
}

// Pieces end after an LF byte, which is never part of a longer UTF-8 character, so
// each piece is valid UTF-8 alone exactly when it is within the whole.
TextFileBlocks::Step TextFileBlocks::nextOfBytes()
{
    // The piece handed out last is done with: the start of the next line moves to the
    // front, in room the next read reuses.
    if (handedOut_ > 0) {
        std::memmove(bytes_.data(), bytes_.constData() + handedOut_, size_t(bytes_.size() - handedOut_));
        bytes_.resize(bytes_.size() - handedOut_);
        handedOut_ = 0;
    }
    piece_ = QByteArrayView();
    // Takes as many whole lines as are there: of "ab\ncd\nef" the first six bytes go out and "ef"
    // waits for the next read. With no line feed the -1 becomes 0, meaning none yet.
    qsizetype end = bytes_.lastIndexOf('\n') + 1;
    while (end == 0 && !atEnd_) {
        const qsizetype searched = bytes_.size();
        if (!readBlock())
            return Step::ReadError;
        // Only the bytes just read can hold a line end.
        const qsizetype found = QByteArrayView(bytes_).sliced(searched).lastIndexOf('\n');
        end = found < 0 ? 0 : searched + found + 1;
    }
    // At the end of the file what is left is a last line without a line end; if nothing is left
    // either, the reading is over.
    if (end == 0)
        end = bytes_.size();
    if (end == 0)
        return Step::End;
    QByteArrayView piece = QByteArrayView(bytes_).first(end);
    if (form_ == Form::Utf8) {
        // The whole body's decoding drops a byte order mark at its start only.
        if (firstPiece_ && piece.startsWith("\xEF\xBB\xBF"))
            piece = piece.sliced(3);
        if (!IsAsciiLine(piece) && !QUtf8StringView(piece.data(), piece.size()).isValidUtf8()) {
            // Set before begin, which keeps a form already known. Pieces are checked only while
            // the form is Utf8, so a file restarts once at most.
            form_ = Form::Windows1252;
            return begin() ? Step::Restarted : Step::ReadError;
        }
    }
    firstPiece_ = false;
    // Counted from the front of bytes_, so a mark sliced off the piece is released along with it.
    handedOut_ = end;
    piece_ = piece;
    return Step::Lines;
}

TextFileBlocks::Step TextFileBlocks::nextOfUtf16()
{
    // The text kept from before holds no line end: only what is decoded anew is searched.
    qsizetype searched = 0;
    for (;;) {
        if (!bytes_.isEmpty()) {
            searched = wideRest_.size();
            // The decoder keeps its state between calls, so a block may end in the middle of a
            // two-byte unit or a surrogate pair; the rest completes it.
            wideRest_ += (*utf16_)(bytes_);
            bytes_.clear();
        }
        const qsizetype found = QStringView(wideRest_).sliced(searched).lastIndexOf(u'\n');
        const qsizetype end = found < 0 ? 0 : searched + found + 1;
        if (end > 0 || atEnd_) {
            if (wideRest_.isEmpty())
                return Step::End;
            const qsizetype taken = end > 0 ? end : wideRest_.size();
            wideText_ = wideRest_.first(taken);
            wideRest_.remove(0, taken);
            return Step::Lines;
        }
        if (!readBlock())
            return Step::ReadError;
    }
}

QByteArray EncodeText(const QString& text, TextEncoding encoding)
{
    return TextEncoder(encoding).encode(text);
}

QByteArray TextEncoder::encode(QStringView piece)
{
    // Each piece is converted alone, so a caller must not split a surrogate pair between two
    // pieces.
    if (encoding_ == TextEncoding::SystemCodePage)
        return piece.toUtf8();
    QByteArray bytes;
    bytes.reserve(2 + piece.size() * 2);
    // Depends on the call, not on the content: an empty first piece still yields the mark, so an
    // empty UTF-16 text is two bytes long.
    if (!started_)
        bytes.append("\xFF\xFE", 2);
    started_ = true;
    const qsizetype start = bytes.size();
    bytes.resize(start + piece.size() * 2);
    qToLittleEndian<char16_t>(piece.utf16(), piece.size(), bytes.data() + start);
    return bytes;
}

bool ReadFileBytes(const QString& storedPath, QByteArray& bytes, bool* opened)
{
    QFile file(ResolvePath(storedPath));
    const bool isOpen = file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    if (opened)
        *opened = isOpen;
    if (!isOpen)
        return false;
    // Read until the end, as readAll would, into the room already there.
    qsizetype filled = 0;
    // One byte more than the size lets the read that finds the end happen without growing: a
    // 100-byte file gets room for 101, reads 100, then 0. A file that reports size 0 starts with
    // one byte and doubles.
    bytes.resize(std::max<qsizetype>(file.size(), 0) + 1);
    for (;;) {
        const qint64 read = file.read(bytes.data() + filled, bytes.size() - filled);
        if (read < 0)
            return false;
        filled += read;
        if (read == 0)
            break;
        // A full array must grow before the next read, since a read into no room would return 0
        // and look like the end.
        if (filled == bytes.size())
            bytes.resize(bytes.size() * 2);
    }
    bytes.resize(filled);
    return true;
}

std::optional<QString> ReadTextFile(const QString& storedPath, bool* opened)
{
    QByteArray bytes;
    if (!ReadFileBytes(storedPath, bytes, opened))
        return std::nullopt;
    return DecodeText(bytes);
}

QStringList SplitTextLines(const QString& text)
{
    QStringList lines;
    qsizetype next = 0;
    while (const std::optional<QStringView> line = TakeLine(QStringView(text), next, u'\n', u'\r'))
        lines.append(line->toString());
    return lines;
}

// Not an exact inverse of SplitTextLines: "a\nb" split and joined again becomes "a\r\nb\r\n".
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
    // Each step runs only if the one before succeeded, so a partly written file is never
    // committed.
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
    // The form with an error code reports a failed rename through code instead of throwing. Both
    // paths are used as given, without ResolvePath, so their case must already be right.
    std::filesystem::rename(FileSystemPath(from), FileSystemPath(to), code);
    // Only after a successful rename, and with an absolute path because to may be a bare file
    // name.
    if (!code)
        SyncDirectory(QFileInfo(to).absolutePath());
    return !Failed(code, error);
}
