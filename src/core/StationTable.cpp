/*
 * Starts and stops the wait for a station's tester, keeping the port state and its timer in step;
 * a number outside 0 to 16 changes nothing.
 */
#include "core/StationTable.h"

namespace {

size_t TesterPort(int station)
{
    // Station 3 gives port 7; station 16 gives 33, the last of 34.
    return size_t(2 * station + 1);
}

} // namespace

void StopMeterTimer(StationTable& stations, int station)
{
    if (!StationTable::isStation(station))
        return;
    if (Timer* timer = stations.ComTimer[TesterPort(station)].get())
        timer->stop();
    stations.StationPortState[TesterPort(station)] = StationTable::PortIdle;
}

void ReStartMeterTimer(StationTable& stations, int station, qint16 secondsToRetest)
{
    if (!StationTable::isStation(station))
        return;
    stations.StationTimedOut[size_t(station)] = false;
    stations.StationPortState[TesterPort(station)] = StationTable::AwaitingTest;
    if (Timer* timer = stations.ComTimer[TesterPort(station)].get())
        timer->restart(int(secondsToRetest) * 1000);
}
