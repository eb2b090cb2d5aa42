#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <optional>

// Text files as the stations share them. The system code page is UTF-8; a file
// that is not valid UTF-8 comes from an older station and is read as
// Windows-1252. Names match without regard to case, and "\" in a stored path is
// a directory separator.

enum class TextEncoding {
    SystemCodePage, // UTF-8, no byte order mark
    Unicode,        // UTF-16 little endian with its byte order mark
};

// "\" becomes "/"; nothing else changes.
QString NativePath(const QString& storedPath);

// The path of an existing file or directory whose name matches each part of the
// path without regard to case; parts that match nothing stay as given, so a new
// file is created with the name the caller wrote.
QString ResolvePath(const QString& storedPath);

// directory + name, with name matched without regard to case.
QString FindFileCaseBlind(const QString& directory, const QString& name);

// UTF-16 with a byte order mark, UTF-8 (with or without one), else Windows-1252.
QString DecodeText(const QByteArray& bytes);
QString DecodeWindows1252(QByteArrayView bytes);
// The encoding of bytes that begin with a UTF-16 byte order mark.
std::optional<QStringDecoder::Encoding> Utf16Encoding(QByteArrayView bytes);
// The bytes without a UTF-8 mark at their start.
QByteArrayView WithoutUtf8Mark(QByteArrayView bytes);

// The bytes hold only ASCII characters (then, in a file that is not UTF-16, they
// are its characters whatever DecodeText finds the file to be).
bool IsAsciiLine(QByteArrayView bytes);
QByteArray EncodeText(const QString& text, TextEncoding encoding);

// Encodes a long text piece by piece, so it need not be held whole; a UTF-16 text
// has its byte order mark before the first piece only.
class TextEncoder {
public:
    explicit TextEncoder(TextEncoding encoding) : encoding_(encoding) {}
    QByteArray encode(QStringView piece);

private:
    TextEncoding encoding_;
    bool started_ = false;
};

// The whole file decoded; nullopt when it cannot be opened or read. When asked,
// opened tells the two apart.
std::optional<QString> ReadTextFile(const QString& storedPath, bool* opened = nullptr);

// The whole file's bytes, in the room bytes already has where it suffices; false
// when it cannot be opened or read, opened then telling the two apart when asked.
bool ReadFileBytes(const QString& storedPath, QByteArray& bytes, bool* opened = nullptr);

// The lines of a text file's bytes, split as SplitTextLines splits them, each
// decoded as DecodeText decodes the whole file: a reader can look at a line's
// bytes first and decode only the lines it needs. A UTF-16 file is decoded whole
// at the start. The bytes must outlive the reader.
class TextFileLines {
public:
    explicit TextFileLines(QByteArrayView bytes);
    // To the next line; false after the last.
    bool next();
    // Whether the file is UTF-16, its lines then having no bytes of their own.
    bool utf16() const { return utf16_; }
    // The line's bytes without its end, in a file that is not UTF-16.
    QByteArrayView bytes() const { return line_; }
    // The line's characters, valid until the next call.
    QStringView text();

private:
    QByteArrayView body_; // the file after a UTF-8 byte order mark
    QString wide_;        // a UTF-16 file, decoded
    qsizetype next_ = 0;  // where the next line starts, in body_ or wide_
    QByteArrayView line_;
    QStringView wideLine_;
    QString decoded_;
    std::optional<bool> utf8_; // whether the body is valid UTF-8, found when a line first needs it
    bool utf16_ = false;
};

// A text file read a block at a time, handed out in pieces of whole lines (each with
// its line end, but for a last line without one), so that neither the file nor its
// text is ever held whole. A piece of a UTF-8 or Windows-1252 file is the file's own
// bytes, to be decoded as DecodeText decodes the whole (a reader decodes only what it
// keeps); a UTF-16 file's piece is its decoded text. Whether the file is UTF-8 is
// known only at its end: one that turns out not to be is read again from its start
// as Windows-1252, and what was taken from the pieces before is dropped.
class TextFileBlocks {
public:
    enum class Step {
        Lines,     // the next piece is there
        Restarted, // the reading starts again at the file's start: drop what was read
        End,
        ReadError,
    };
    enum class Form { Unknown, Utf8, Windows1252, Utf16 };
    // The device is read from its start; blockBytes at a time (a longer line takes more).
    TextFileBlocks(QIODevice& device, qint64 blockBytes);
    Step next();
    // The form of the pieces, known after the first step.
    Form form() const { return form_; }
    // The piece of a file that is not UTF-16, valid until the next step. The bytes of a
    // UTF-8 piece are valid UTF-8, without the marks its decoding would drop.
    QByteArrayView bytes() const { return piece_; }
    // The piece of a UTF-16 file, valid until the next step.
    QStringView text() const { return wideText_; }

private:
    bool readBlock();
    bool begin();
    Step nextOfBytes();
    Step nextOfUtf16();

    QIODevice& device_;
    qint64 blockBytes_;
    Form form_ = Form::Unknown;
    QByteArray bytes_; // read; its first handedOut_ bytes are the piece handed out last
    qsizetype handedOut_ = 0;
    QByteArrayView piece_;
    QString wideRest_; // UTF-16 text after the last line end handed out
    QString wideText_;
    std::optional<QStringDecoder> utf16_;
    bool atEnd_ = false;
    bool firstPiece_ = true;
};

// Lines split at CR LF and at LF alike; a last line without its end counts, the
// empty text after a final line end does not.
QStringList SplitTextLines(const QString& text);

// Joins the lines, each followed by CR LF.
QString JoinCrLfLines(const QStringList& lines);

// Replaces the file whole through a FileReplacement: a crash, a full disk or a
// file-size limit leaves the old file or the new one. False (and the old file
// untouched, no temporary file left) on any failure; error then says why.
bool RewriteFile(const QString& storedPath, const QByteArray& bytes, QString* error = nullptr);

// Whether the directory exists and holds at least one ordinary file; subdirectories
// and hidden files do not count (the test the stations' shared directories pass).
bool DirectoryHoldsOrdinaryFile(const QString& storedPath);

// Renames from to to, replacing an existing to in one step. False on failure; error then says why.
bool MoveFileReplacing(const QString& from, const QString& to, QString* error = nullptr);
