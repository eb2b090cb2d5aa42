#pragma once

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The fuzz input as bytes.
inline QByteArray InputBytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Ends the run on a broken promise of the code or a failure of the target's own
// work; libFuzzer keeps the input as a crash.
[[noreturn]] inline void Stop(const char* why)
{
    std::fprintf(stderr, "fuzz target stopped: %s\n", why);
    std::abort();
}
