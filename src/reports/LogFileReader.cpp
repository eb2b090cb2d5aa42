#include "reports/LogFileReader.h"

#include "core/Program.h"
#include "platform/TextFile.h"
#include "reports/ReportFile.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <optional>

LogFileReader::LogFileReader(const QString& storedPath, qint64 chunkSize)
    : file_(ResolvePath(storedPath)), lines_(OpenFile{&file_}, chunkSize)
{
    file_.open(QIODevice::ReadOnly);
}

namespace {

// Bytes of a part that hold a whole line's start: those of an encoding's mark,
// and of a second UTF-8 mark after it, which decoding also passes over.
constexpr qsizetype LeastFirstPart = 6;

// Where the bytes end but for the start of a UTF-8 character whose bytes run on
// past them.
qsizetype WholeUtf8End(QByteArrayView bytes)
{
    const qsizetype size = bytes.size();
    for (qsizetype back = 1; back <= std::min<qsizetype>(3, size); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[size - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte
        const qsizetype length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? size - back : size;
    }
    return size;
}

// Decodes bytes onto the end of text.
void AppendDecoded(QStringDecoder& decoder, QByteArrayView bytes, QString& text)
{
    const qsizetype had = text.size();
    text.resize(had + decoder.requiredSpace(bytes.size()));
    const QChar* const end = decoder.appendToBuffer(text.data() + had, bytes);
    text.truncate(end - text.constData());
}

} // namespace

bool LogFileReader::readLine(QStringView& line)
{
    QByteArrayView bytes;
    switch (readLineBytesOrText(bytes, line)) {
    case Line::Bytes: line = DecodeLogLine(bytes, decoded_); return true;
    case Line::Text: return true;
    case Line::End: break;
    }
    return false;
}

LogFileReader::Pieces::Piece LogFileReader::firstPiece(QByteArrayView& piece)
{
    for (;;) {
        const Pieces::Piece kind = lines_.nextPiece(piece);
        if (kind != Pieces::Piece::Part || piece.size() >= LeastFirstPart)
            return kind;
        lines_.giveBack(piece.size());
    }
}

// The line is decoded as DecodeLogLine decodes it whole: UTF-16 after its mark,
// else UTF-8 without a mark, each piece cut before a character it splits, or,
// when a piece is no UTF-8, the whole line as Windows-1252.
LogFileReader::Line LogFileReader::readLongLine(QByteArrayView part, QStringView& text)
{
    // Where the line starts in the file: it is read again from there should it
    // turn out not to be UTF-8.
    lines_.giveBack(part.size());
    const qint64 lineStart = file_.pos() - lines_.heldAhead();
    decoded_.clear();
    QByteArrayView piece;
    Pieces::Piece kind = firstPiece(piece);
    if (kind == Pieces::Piece::End)
        return Line::End;
    if (kind == Pieces::Piece::Line) {
        text = DecodeLogLine(piece, decoded_);
        return Line::Text;
    }
    if (const std::optional<QStringDecoder::Encoding> utf16 = Utf16Encoding(piece)) {
        QStringDecoder decoder(*utf16);
        AppendDecoded(decoder, piece.sliced(2), decoded_);
        while ((kind = lines_.nextPiece(piece)) == Pieces::Piece::Part)
            AppendDecoded(decoder, piece, decoded_);
        text = decoded_;
        return kind == Pieces::Piece::Line ? Line::Text : Line::End;
    }
    piece = WithoutUtf8Mark(piece);
    // The first piece passes over a mark at its start, as the whole line's decoding does; the others keep it.
    QStringDecoder first(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QStringDecoder others(QStringDecoder::Utf8,
                          QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QStringDecoder* decoder = &first;
    for (;;) {
        const qsizetype whole = kind == Pieces::Piece::Part ? WholeUtf8End(piece) : piece.size();
        lines_.giveBack(piece.size() - whole);
        AppendDecoded(*decoder, piece.first(whole), decoded_);
        if (decoder->hasError())
            return rereadAsWindows1252(lineStart, text);
        if (kind == Pieces::Piece::Line)
            break;
        // A part of only a character's start is kept whole for the next.
        if (whole > 0)
            decoder = &others;
        kind = lines_.nextPiece(piece);
        if (kind == Pieces::Piece::End)
            return Line::End;
    }
    text = decoded_;
    return Line::Text;
}

LogFileReader::Line LogFileReader::rereadAsWindows1252(qint64 lineStart, QStringView& text)
{
    decoded_.clear();
    lines_.restart();
    if (!file_.seek(lineStart)) {
        rereadFailed_ = true;
        return Line::End;
    }
    QByteArrayView piece;
    Pieces::Piece kind = firstPiece(piece);
    piece = WithoutUtf8Mark(piece);
    for (; kind != Pieces::Piece::End; kind = lines_.nextPiece(piece)) {
        decoded_ += DecodeWindows1252(piece);
        if (kind == Pieces::Piece::Line) {
            text = decoded_;
            return Line::Text;
        }
    }
    return Line::End;
}

QStringView DecodeLogLine(QByteArrayView bytes, QString& buffer)
{
    if (IsAsciiLine(bytes))
        buffer = QLatin1StringView(bytes.data(), bytes.size());
    else
        buffer = DecodeText(bytes.toByteArray());
    return buffer;
}

const QString& LogFilePathOf(const Program& program)
{
    return program.settings.LogFilePath;
}

bool FailReadingLog(Program& program, BusyPointer& busy, const ReportMessages& messages, const LogFileReader& log)
{
    ReportFailure(program, busy, messages, log.isOpen() ? messages.logNotRead : messages.logNotOpened, log.errorText());
    return false;
}
