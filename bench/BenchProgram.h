#pragma once

#include "core/Program.h"

#include <QByteArray>
#include <QDateTime>
#include <QTemporaryDir>

#include <memory>

// A whole program on the least fakes a benchmark needs, in a fresh program
// directory: the wall clock with waits that return at once, a person who answers
// every question with Yes (and input boxes as told, else with a cancel) and whose
// notices are counted, no serial ports, databases or outside programs.
class BenchProgram {
public:
    // A benchmark with timers that must fire, or ports that must carry bytes, brings its own clock or ports.
    explicit BenchProgram(Clock* clock = nullptr, SerialPortFactory* serialPorts = nullptr);
    ~BenchProgram();

    QString path(const QString& name) const { return directory_.filePath(name); }
    // Notices and message boxes shown so far.
    int shownCount() const;
    // The answer every input box gets from now on.
    void answerInputBoxes(const QString& text);

private:
    struct Fakes;
    QTemporaryDir directory_;
    std::unique_ptr<Fakes> fakes_;

public:
    Program program;
};

// A passed test of the employee numbered employee at the time, as a LOG.TXT line with its CR LF.
QByteArray BenchLogLine(int employee, const QDateTime& at);
