#pragma once

#include <QByteArray>
#include <QProcess>

// The first line a helper program writes (a Python server telling its port), waited
// for as long as a busy machine takes to start it, and until the line is whole: an
// unbuffered Python (PYTHONUNBUFFERED) writes a line's end apart from its text.
// Empty when the helper did not start or ended first.
QByteArray FirstLineOf(QProcess& helper);
