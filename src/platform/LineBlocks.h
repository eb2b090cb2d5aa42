#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

// Lines of a byte source read a block at a time, so a file of millions of lines
// never sits in memory whole. Lines end at LF or CR LF; the last line may lack
// its end. A line is handed out as a view into the block, valid until the next
// call; one longer than a block is held whole (next) or handed out in parts
// (nextPiece). Source: qint64 read(char* into, qint64 most), the bytes read, 0 at the
// end, below 0 on a read error.
template <typename Source>
class LineBlocks {
public:
    // blockBytes: the bytes read at a time.
    LineBlocks(Source source, qint64 blockBytes)
        : source_(std::move(source)), blockBytes_(std::max<qint64>(blockBytes, 1))
    {}

    // The next line's bytes without its end; false at the end of the source or on
    // a read error. Inlined: it runs for every line.
    bool next(QByteArrayView& line)
    {
        if (position_ >= linesEnd_ && readNextLines(Parts::Never) != Filled::Lines)
            return false;
        line = takeLine();
        return true;
    }

    // What nextPiece handed out.
    enum class Piece {
        End,  // the end of the source, or a read error
        Line, // a line's bytes without its end, or the last part of a longer line
        Part, // the first or a further part of a line without an end in a block's bytes
    };
    // The same as next() for a line that ends within a block's bytes; a longer line
    // comes in parts of about a block each, the last of them without the line's
    // end, so that it is never held whole. A part that ends at the CR of a possible
    // CR LF keeps it for the next piece.
    Piece nextPiece(QByteArrayView& piece)
    {
        if (const std::optional<Piece> read = readWhenTaken(piece))
            return *read;
        piece = takeLine();
        return Piece::Line;
    }
    // The same as nextPiece(), but every whole line held at once: a run of lines,
    // each with its end (LF, or CR LF), for a reader that splits many lines together.
    Piece nextLines(QByteArrayView& lines)
    {
        if (const std::optional<Piece> read = readWhenTaken(lines))
            return *read;
        lines = QByteArrayView(bytes_.constData() + position_, linesEnd_ - position_);
        position_ = linesEnd_;
        return Piece::Line;
    }
    // The last bytes of the piece just handed out come again at the start of the
    // next one (the start of a character that the piece cuts in two).
    void giveBack(qsizetype bytes) { position_ -= bytes; }
    // The bytes read from the source and not yet handed out.
    qsizetype heldAhead() const { return bytes_.size() - position_; }
    // Drops every byte held: the reading goes on wherever the source now stands.
    void restart()
    {
        bytes_.clear();
        position_ = linesEnd_ = 0;
        atEnd_ = failed_ = false;
    }

    // A read error ended the reading early.
    bool failed() const { return failed_; }

    Source& source() { return source_; }
    const Source& source() const { return source_; }

private:
    enum class Parts { Never, Handed };
    enum class Filled { Lines, Part, Nothing };

    // Reads on once every whole line held was taken: nullopt when there are whole
    // lines to take, else the part of a longer line, in piece, or the end.
    std::optional<Piece> readWhenTaken(QByteArrayView& piece)
    {
        if (position_ < linesEnd_)
            return std::nullopt;
        switch (readNextLines(Parts::Handed)) {
        case Filled::Lines: return std::nullopt;
        case Filled::Part: piece = takePart(); return Piece::Part;
        case Filled::Nothing: break;
        }
        return Piece::End;
    }

    QByteArrayView takeLine()
    {
        const char* const start = bytes_.constData() + position_;
        const auto* end = static_cast<const char*>(std::memchr(start, '\n', size_t(linesEnd_ - position_)));
        position_ = end - bytes_.constData() + 1;
        if (end > start && end[-1] == '\r')
            --end;
        return QByteArrayView(start, end - start);
    }

    QByteArrayView takePart()
    {
        qsizetype end = bytes_.size();
        if (bytes_.back() == '\r')
            --end;
        position_ = end;
        return QByteArrayView(bytes_.constData(), end);
    }

    Filled readNextLines(Parts parts)
    {
        // What follows the last line end (or the last part handed out) is the
        // beginning of the next line; it moves to the front, in room the next read reuses.
        const qsizetype begun = bytes_.size() - position_;
        std::memmove(bytes_.data(), bytes_.constData() + position_, size_t(begun));
        bytes_.resize(begun);
        position_ = 0;
        linesEnd_ = 0;
        while (!failed_ && !atEnd_) {
            const qsizetype kept = bytes_.size();
            bytes_.resize(kept + blockBytes_);
            const qint64 read = source_.read(bytes_.data() + kept, blockBytes_);
            bytes_.resize(kept + std::max<qint64>(read, 0));
            if (read < 0) {
                failed_ = true;
                return Filled::Nothing;
            }
            if (read == 0) {
                atEnd_ = true;
                if (!bytes_.isEmpty())
                    bytes_ += '\n'; // the last line, without its end
            }
            // Only the bytes just read can hold the first line end: the kept ones had none,
            // so a source without line ends costs one look at each byte.
            const qsizetype newInBlock = QByteArrayView(bytes_).sliced(kept).lastIndexOf('\n');
            if (newInBlock >= 0) {
                linesEnd_ = kept + newInBlock + 1;
                return Filled::Lines;
            }
            // A block or more held without a line end, and more than a CR that may begin one.
            const qsizetype beforeReturn = bytes_.size() - (bytes_.back() == '\r');
            if (parts == Parts::Handed && bytes_.size() >= blockBytes_ && beforeReturn > 0)
                return Filled::Part;
        }
        return Filled::Nothing;
    }

    Source source_;
    qint64 blockBytes_;
    QByteArray bytes_; // read; whole lines from position_ up to linesEnd_, or a part before position_
    qsizetype position_ = 0;
    qsizetype linesEnd_ = 0; // just past the last line end found in bytes_
    bool atEnd_ = false;
    bool failed_ = false;
};
