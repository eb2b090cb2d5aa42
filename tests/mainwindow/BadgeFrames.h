#pragma once

#include <QByteArray>

// A Casi-Rusco frame: one ignored byte, the 19 bits of each half (most significant
// first) as bit bytes, then filler up to the given length.
inline QByteArray CasiFrame(qint64 high, qint64 low, qsizetype length = 44)
{
    QByteArray frame(1, '\x01');
    for (const qint64 half : {high, low})
        for (int bit = 18; bit >= 0; --bit)
            frame += (half >> bit) & 1 ? '\xF8' : '\x10';
    while (frame.size() < length)
        frame += '\x10';
    return frame;
}
