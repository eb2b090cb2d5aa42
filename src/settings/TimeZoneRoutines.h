#pragma once

struct Program;

// The computer's time zone at the program's present moment, as results rows record it.

// Hours to add to local time to reach UTC, positive west of Greenwich.
float GetGmtOffsetHours(const Program& program);
bool IsDaylightSavingTime(const Program& program);
