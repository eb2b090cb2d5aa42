#pragma once

#include "platform/ProcessLauncher.h"

#include <QPointer>

#include <vector>

class QProcess;

// Starts programs through QProcess: detached, or as children whose end is
// reported from the event loop.
class QtProcessLauncher final : public ProcessLauncher {
public:
    QtProcessLauncher() = default;
    QtProcessLauncher(const QtProcessLauncher&) = delete;
    QtProcessLauncher& operator=(const QtProcessLauncher&) = delete;
    ~QtProcessLauncher() override;

    bool startDetached(const QString& program, const QStringList& arguments, const QString& workingDirectory) override;
    bool startWatched(const QString& program, const QStringList& arguments, const QString& workingDirectory,
                      std::function<void(const ProgramEnd&)> ended) override;
    QString errorText() const override { return error_; }

private:
    QString error_;
    // The watched programs not yet deleted; each deletes itself when it ends.
    std::vector<QPointer<QProcess>> watched_;
};
