#include "platform/qt/QtProcessLauncher.h"

#include <QProcess>

#include <algorithm>

namespace {

// A watched program's process; one still running when the launcher goes is let go.
class WatchedProcess final : public QProcess {
public:
    // Deleting a QProcess kills a program it still counts as running: counted as
    // ended, the program (a viewer the person still reads) keeps running unwatched.
    void letGo() { setProcessState(QProcess::NotRunning); }
};

void Prepare(QProcess& process, const QString& program, const QStringList& arguments, const QString& workingDirectory)
{
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingDirectory);
    // The started program keeps nothing of this one's terminal.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
}

} // namespace

QtProcessLauncher::~QtProcessLauncher()
{
    // Each process goes with the launcher, also one whose end was told and whose
    // deletion still waits for the event loop.
    for (const QPointer<QProcess>& process : watched_) {
        if (!process)
            continue;
        process->disconnect();
        static_cast<WatchedProcess*>(process.data())->letGo();
        delete process.data();
    }
}

bool QtProcessLauncher::startDetached(const QString& program, const QStringList& arguments,
                                      const QString& workingDirectory)
{
    QProcess process;
    Prepare(process, program, arguments, workingDirectory);
    if (process.startDetached()) {
        error_.clear();
        return true;
    }
    error_ = process.errorString();
    return false;
}

bool QtProcessLauncher::startWatched(const QString& program, const QStringList& arguments,
                                     const QString& workingDirectory, std::function<void(const ProgramEnd&)> ended)
{
    auto* process = new WatchedProcess;
    Prepare(*process, program, arguments, workingDirectory);
    process->start();
    // Returns once the program runs or could not be started, not when it ends.
    if (!process->waitForStarted(-1)) {
        error_ = process->errorString();
        delete process;
        return false;
    }
    error_.clear();
    std::erase_if(watched_, [](const QPointer<QProcess>& running) { return running.isNull(); });
    watched_.emplace_back(process);
    QObject::connect(process, &QProcess::finished, process,
                     [process, ended = std::move(ended)](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         ended(ProgramEnd{status == QProcess::CrashExit ? 0 : exitCode, status == QProcess::CrashExit});
                     });
    return true;
}
