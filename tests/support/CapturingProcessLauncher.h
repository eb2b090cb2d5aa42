#pragma once

#include "platform/ProcessLauncher.h"

#include <functional>
#include <vector>

// Starts nothing: keeps every program the program asked to start, for the test to read.
class CapturingProcessLauncher final : public ProcessLauncher {
public:
    struct Launch {
        QString program;
        QStringList arguments;
        QString workingDirectory;
        // Started to be told its end.
        bool watched = false;

        bool operator==(const Launch&) const = default;
    };

    // The test's side.
    void failStarts(bool fail) { fail_ = fail; }
    const std::vector<Launch>& launches() const { return launches_; }
    // The last watched program that started ends so.
    void endWatched(const ProgramEnd& end)
    {
        std::function<void(const ProgramEnd&)> ended = std::move(running_.back());
        running_.pop_back();
        ended(end);
    }
    size_t watchedRunning() const { return running_.size(); }

    // The program's side: recorded even when it fails.
    bool startDetached(const QString& program, const QStringList& arguments, const QString& workingDirectory) override
    {
        launches_.push_back({program, arguments, workingDirectory});
        return !fail_;
    }
    bool startWatched(const QString& program, const QStringList& arguments, const QString& workingDirectory,
                      std::function<void(const ProgramEnd&)> ended) override
    {
        launches_.push_back({program, arguments, workingDirectory, true});
        if (!fail_)
            running_.push_back(std::move(ended));
        return !fail_;
    }
    QString errorText() const override { return fail_ ? QStringLiteral("No such file or directory") : QString(); }

private:
    bool fail_ = false;
    std::vector<Launch> launches_;
    std::vector<std::function<void(const ProgramEnd&)>> running_;
};
