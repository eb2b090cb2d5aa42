#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <utility>

// Lines of a byte source read a block at a time, so a file of millions of lines
// never sits in memory whole. Lines end at LF or CR LF; the last line may lack
// its end. A line is handed out as a view into the block, valid until the next
// call. Source: qint64 read(char* into, qint64 most), the bytes read, 0 at the
// end, below 0 on a read error.
template <typename Source>
class LineBlocks {
public:
    // blockBytes: the bytes read at a time; a line longer than a block takes more.
    LineBlocks(Source source, qint64 blockBytes)
        : source_(std::move(source)), blockBytes_(std::max<qint64>(blockBytes, 1))
    {
    }

    // The next line's bytes without its end; false at the end of the source or on
    // a read error. Inlined: it runs for every line.
    bool next(QByteArrayView& line)
    {
        if (position_ >= linesEnd_ && !readNextLines())
            return false;
        const char* const start = bytes_.constData() + position_;
        const auto* end = static_cast<const char*>(std::memchr(start, '\n', size_t(linesEnd_ - position_)));
        position_ = end - bytes_.constData() + 1;
        if (end > start && end[-1] == '\r')
            --end;
        line = QByteArrayView(start, end - start);
        return true;
    }
    // A read error ended the reading early.
    bool failed() const { return failed_; }

    Source& source() { return source_; }
    const Source& source() const { return source_; }

private:
    bool readNextLines()
    {
        // What follows the last line end is the beginning of the next line; it moves to
        // the front, in room the next read reuses.
        const qsizetype begun = bytes_.size() - linesEnd_;
        std::memmove(bytes_.data(), bytes_.constData() + linesEnd_, size_t(begun));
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
                return false;
            }
            if (read == 0) {
                atEnd_ = true;
                if (!bytes_.isEmpty())
                    bytes_ += '\n';  // the last line, without its end
            }
            // Only the bytes just read can hold the first line end: the kept ones had none,
            // so a source without line ends costs one look at each byte.
            const qsizetype newInBlock = QByteArrayView(bytes_).sliced(kept).lastIndexOf('\n');
            if (newInBlock >= 0) {
                linesEnd_ = kept + newInBlock + 1;
                return true;
            }
        }
        return false;
    }

    Source source_;
    qint64 blockBytes_;
    QByteArray bytes_;  // read; whole lines from position_ up to linesEnd_
    qsizetype position_ = 0;
    qsizetype linesEnd_ = 0;  // just past the last line end found in bytes_
    bool atEnd_ = false;
    bool failed_ = false;
};
