#pragma once

#include "platform/ProcessLauncher.h"

#include <vector>

// Starts nothing: keeps every program the program asked to start, for the test to read.
class CapturingProcessLauncher final : public ProcessLauncher {
public:
    struct Launch {
        QString program;
        QStringList arguments;
        QString workingDirectory;

        bool operator==(const Launch&) const = default;
    };

    // The test's side.
    void failStarts(bool fail) { fail_ = fail; }
    const std::vector<Launch>& launches() const { return launches_; }

    // The program's side: recorded even when it fails.
    bool startDetached(const QString& program, const QStringList& arguments,
                       const QString& workingDirectory) override
    {
        launches_.push_back({program, arguments, workingDirectory});
        return !fail_;
    }
    QString errorText() const override { return fail_ ? QStringLiteral("No such file or directory") : QString(); }

private:
    bool fail_ = false;
    std::vector<Launch> launches_;
};
