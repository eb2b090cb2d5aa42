/*
 * Runs a short Python script as a child process that accepts connections and sends nothing back.
 * The constructor takes the port from the script's first output line; the script rewrites a count
 * file after each accept, and connectionsTaken() reads that file.
 */
#include "support/SilentServer.h"

#include "support/HelperProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

// The count goes to a file, written before the next connection is awaited.
const char script[] = R"(import socket, sys
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(64)
print(server.getsockname()[1], flush=True)
taken = []
while True:
    connection, _ = server.accept()
    taken.append(connection)
    with open(sys.argv[1], "w") as count:
        count.write(str(len(taken)))
)";

} // namespace

SilentServer::SilentServer()
{
    static int servers = 0;
    // The process id keeps test programs running at once apart, the running number several servers
    // within one program.
    countPath_ = QDir::tempPath()
                 + QStringLiteral("/tolvane-silent-%1-%2").arg(QCoreApplication::applicationPid()).arg(++servers);
    python_.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QLatin1String(script), countPath_});
    port_ = FirstLineOf(python_).trimmed().toInt();
}

SilentServer::~SilentServer()
{
    python_.kill();
    // The process must be gone before the file is removed, or it could write the file again.
    python_.waitForFinished();
    QFile::remove(countPath_);
}

int SilentServer::connectionsTaken() const
{
    QFile count(countPath_);
    // Before the first connection there is no file, so a failed open counts as 0.
    return count.open(QIODevice::ReadOnly) ? count.readAll().toInt() : 0;
}

QString SilentServer::postgresConnect() const
{
    return QStringLiteral("DRIVER={PostgreSQL Unicode};Server=127.0.0.1;Port=%1;Database=results;UID=tests;PWD=x")
        .arg(port_);
}
