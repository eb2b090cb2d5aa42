#pragma once

#include "platform/SingleInstance.h"

#include <QLockFile>

#include <memory>

// A lock file per window title in the user's runtime directory (or /tmp), named
// by a hash of the title. A lock left by a copy that died is taken over; one held
// by a running copy never is, however long it has run.
class QtSingleInstance final : public SingleInstance {
public:
    // The directory of the lock files; empty: $XDG_RUNTIME_DIR, or /tmp when that is not set.
    explicit QtSingleInstance(QString lockDirectory = QString());
    ~QtSingleInstance() override;

    bool claim(const QString& windowTitle) override;

    QString lockFilePath(const QString& windowTitle) const;

private:
    QString lockDirectory_;
    std::unique_ptr<QLockFile> lock_;
};
