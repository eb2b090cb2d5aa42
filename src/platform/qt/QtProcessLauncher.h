#pragma once

#include "platform/ProcessLauncher.h"

// Starts programs detached through QProcess.
class QtProcessLauncher final : public ProcessLauncher {
public:
    bool startDetached(const QString& program, const QStringList& arguments,
                       const QString& workingDirectory) override;
    QString errorText() const override { return error_; }

private:
    QString error_;
};
