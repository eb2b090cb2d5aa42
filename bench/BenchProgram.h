#pragma once

#include "core/Program.h"

#include <QByteArray>
#include <QDateTime>
#include <QTemporaryDir>

#include <memory>

class Database;

// A whole program on the least fakes a benchmark needs, in a fresh program
// directory: the wall clock with waits that return at once, a person who answers
// every question with Yes (and input boxes as told, else with a cancel) and whose
// notices are counted, no serial ports or outside programs, and no databases
// unless one is given.
class BenchProgram {
public:
    // A benchmark with timers that must fire, ports that must carry bytes or a database
    // that must store rows brings its own clock, ports or database.
    explicit BenchProgram(Clock* clock = nullptr, SerialPortFactory* serialPorts = nullptr,
                          Database* database = nullptr);
    ~BenchProgram();

    QString path(const QString& name) const { return directory_.filePath(name); }
    // Notices and message boxes shown so far.
    int shownCount() const;
    // The answer every input box gets from now on.
    void answerInputBoxes(const QString& text);
    // The wall clock's time of day from now on told on this day, so that work
    // that depends on the date does the same on any day it runs.
    void keepDay(const QDate& day);

private:
    struct Fakes;
    QTemporaryDir directory_;
    std::unique_ptr<Fakes> fakes_;

public:
    Program program;
};

// A passed test of the employee numbered employee at the time, as a LOG.TXT line with its CR LF.
QByteArray BenchLogLine(int employee, const QDateTime& at);

// The employees of a large site as rows 0 to count - 1 of the table: names of many
// lands, IDs in 40 work groups, a badge of its own for every third, a tenth with a
// password in its stored form.
void FillSiteEmployees(Program& program, qint32 count);
