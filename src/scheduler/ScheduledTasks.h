#pragma once

#include <QtGlobal>

struct Program;
struct ScheduleEntry;
class SchedulerWindowHost;

// Runs the action of a scheduled task and mails its files or its notice to the
// task's addresses. False, having done nothing, for a task type without an action.
// host: the scheduler window, or none when the scheduler runs without it.
bool RunScheduledTask(Program& program, SchedulerWindowHost* host, qint16& schedulerStopped, const ScheduleEntry& task);

// Starts M1Task.BAT to M5Task.BAT of the program directory, when present,
// without waiting for it; a failure to start is ignored.
void RunTaskBatch(Program& program, int number);
