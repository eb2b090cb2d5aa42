// A test station's Log.txt, collected by the log sort into the server's log,
// whose lines the station's interleave with.
#include "FuzzProgram.h"

#include "stations/LogSort.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzProgram& fuzz = FuzzProgram::fresh();
    fuzz.writeFile(
        QStringLiteral("log.txt"),
        "Lind, Oskar         , 100-1002           , 03-04-2024, 09:00:00, Wok, Lok, Rok, 05.67, 30.12, 50.45\r\n"
        "Brandt, Odile       , SMT-1042           , 12-14-2026, 07:58:12, Wok, Lok, Rok, 05.67, 30.12, 50.45\r\n");
    // The station holds a file besides its log, so it counts as reachable.
    fuzz.writeFile(QStringLiteral("station/Names.txt"), "names\r\n");
    fuzz.writeFile(QStringLiteral("station/Log.txt"), QByteArrayView(data, qsizetype(size)));
    fuzz.writeFile(QStringLiteral("NetList.txt"), fuzz.path(QStringLiteral("station")).toUtf8());
    LogSortView quiet;
    RunLogSort(fuzz.program, quiet);
    return 0;
}
