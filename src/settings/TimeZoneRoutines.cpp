/*
 * Both answers combine the system's time zone with the present moment of the program's own clock,
 * taken afresh at each call.
 */
#include "settings/TimeZoneRoutines.h"

#include "core/Program.h"
#include "platform/Clock.h"
#include "platform/SystemInfo.h"

float GetGmtOffsetHours(const Program& program)
{
    return GmtOffsetHoursWest(program.platform.system.timeZone(), program.platform.clock.now());
}

bool IsDaylightSavingTime(const Program& program)
{
    return IsDaylightSavingTime(program.platform.system.timeZone(), program.platform.clock.now());
}
