#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// How a started program ended: its exit code, or killed before it could give one.
struct ProgramEnd {
    int exitCode = 0;
    bool crashed = false;

    bool failed() const { return crashed || exitCode != 0; }
};

// Starts outside programs and the site's batch files: a program with its
// arguments as a list (never a shell command line), in a working directory,
// running on its own while this program goes on.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;

    // Returns at once; false, with the reason in errorText(), when the program could not be started.
    virtual bool startDetached(const QString& program, const QStringList& arguments,
                               const QString& workingDirectory) = 0;
    // Starts the program as startDetached does, and once it has ended tells ended how,
    // from the event loop: nothing waits for it meanwhile. A program still running
    // when this program ends keeps running.
    virtual bool startWatched(const QString& program, const QStringList& arguments, const QString& workingDirectory,
                              std::function<void(const ProgramEnd&)> ended) = 0;
    virtual QString errorText() const = 0;

    // A site's batch file (.BAT) runs under /bin/sh, started as startDetached starts a program.
    bool startBatchFile(const QString& batchFile, const QString& workingDirectory)
    {
        return startDetached(QStringLiteral("/bin/sh"), {batchFile}, workingDirectory);
    }
};
