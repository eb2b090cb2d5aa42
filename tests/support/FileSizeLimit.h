#pragma once

#include <QtGlobal>

#include <functional>

// Runs body in a child process whose files cannot grow past limitBytes: a write
// beyond the limit fails part-way (EFBIG, SIGXFSZ ignored), as on a full disk, and
// no root is needed. Returns the body's result, -1 when the child did not end
// normally. The child shares nothing with the test afterwards but the files it
// left, so the body reports what it saw through its result.
int RunWithFileSizeLimit(qint64 limitBytes, const std::function<int()>& body);
