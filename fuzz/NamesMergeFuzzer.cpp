// A test station's Names.txt, merged by the names merge into the server's
// NAMES.TXT, whose employees the station's records may match by name or ID.
#include "FuzzProgram.h"

#include "stations/NamesMerge.h"

#include <QDateTime>
#include <QFile>

namespace {

QByteArray ServerNamesFile()
{
    const QByteArray rest = ", -1.000, 12.50, 0.050, 50.00, -1, 0, A, 12/15/2026, 12/15/2026, 1, 12/15/2027, "
                            + QByteArray(372, 'A') + ", 0, , 0\r\n";
    return "# server\r\n"
           "Berg, Anna,          100-1001:5001"
           + rest + "Lind, Oskar,         100-1002:5002" + rest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzProgram& fuzz = FuzzProgram::fresh();
    fuzz.writeFile(QStringLiteral("NAMES.TXT"), ServerNamesFile());
    // A day old, so that the station's file differs from it in time and is read.
    QFile server(fuzz.path(QStringLiteral("NAMES.TXT")));
    if (!server.open(QIODevice::Append)
        || !server.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime))
        Stop("the server's names file cannot be dated");
    server.close();
    fuzz.writeFile(QStringLiteral("station/Names.txt"), QByteArrayView(data, qsizetype(size)));
    fuzz.writeFile(QStringLiteral("NetList.txt"), fuzz.path(QStringLiteral("station")).toUtf8());
    NamesMergeView quiet;
    RunNamesMerge(fuzz.program, quiet);
    return 0;
}
