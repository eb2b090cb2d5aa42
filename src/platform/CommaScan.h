#pragma once

#include <QByteArrayView>

#include <array>
#include <bit>
#include <cstring>
#include <span>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// The positions of a line's first commas, as many as commaAt holds, and whether
// every byte of the line is ASCII: one look at each byte finds both. Told to end
// at the last comma that commaAt holds, the look tells only whether the bytes
// before that comma are ASCII, and looks at none after it. It runs for every
// line of a log, so it is inlined where it is used.
enum class CommaScanEnd { LineEnd, LastComma };
struct CommaScan {
    size_t commas = 0;
    bool ascii = true;
};

namespace CommaScanDetail {

constexpr qsizetype BlockSize = 64;

// A bit for each byte of a block: where the commas stand and where a byte is past ASCII.
struct ByteMasks {
    quint64 commas = 0;
    quint64 high = 0;
};

inline ByteMasks MasksOf(const char* block)
{
    ByteMasks masks;
#ifdef __SSE2__
    const __m128i comma = _mm_set1_epi8(',');
    for (int i = 0; i < 4; ++i) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i));
        masks.commas |= quint64(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, comma)))) << (16 * i);
        masks.high |= quint64(unsigned(_mm_movemask_epi8(bytes))) << (16 * i);
    }
#else
    for (int i = 0; i < BlockSize; ++i) {
        masks.commas |= quint64(block[i] == ',') << i;
        masks.high |= quint64(static_cast<unsigned char>(block[i]) >= 0x80) << i;
    }
#endif
    return masks;
}

// The masks of the bytes from at on, bit 0 for the byte at at. The last bytes of a
// line longer than a block are looked at in a block that overlaps those seen, those
// of a shorter line in a copy filled up with zeros.
inline ByteMasks MasksFrom(const char* begin, qsizetype size, qsizetype at)
{
    if (size - at >= BlockSize)
        return MasksOf(begin + at);
    if (size >= BlockSize) {
        const qsizetype seen = at - (size - BlockSize);
        ByteMasks masks = MasksOf(begin + size - BlockSize);
        masks.commas >>= seen;
        masks.high >>= seen;
        return masks;
    }
    std::array<char, BlockSize> padded{};
    std::memcpy(padded.data(), begin + at, size_t(size - at));
    return MasksOf(padded.data());
}

} // namespace CommaScanDetail

template <CommaScanEnd End = CommaScanEnd::LineEnd, size_t Extent>
CommaScan ScanCommas(QByteArrayView bytes, std::span<qsizetype, Extent> commaAt)
{
    using namespace CommaScanDetail;
    CommaScan scan;
    if (End == CommaScanEnd::LastComma && commaAt.empty())
        return scan;
    quint64 high = 0;
    for (qsizetype at = 0; at < bytes.size(); at += BlockSize) {
        const ByteMasks masks = MasksFrom(bytes.data(), bytes.size(), at);
        for (quint64 found = masks.commas; found && scan.commas < commaAt.size(); found &= found - 1)
            commaAt[scan.commas++] = at + std::countr_zero(found);
        if (End == CommaScanEnd::LastComma && scan.commas == commaAt.size()) {
            high |= masks.high & ((quint64(1) << (commaAt.back() - at)) - 1);
            break;
        }
        high |= masks.high;
    }
    scan.ascii = high == 0;
    return scan;
}
