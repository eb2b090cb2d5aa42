#pragma once

#include "platform/SingleInstance.h"

#include <QStringList>

// The other copies of the program "running" on the test's desktop, by window title.
class FakeSingleInstance final : public SingleInstance {
public:
    void addRunningCopy(const QString& windowTitle) { running_.append(windowTitle); }

    bool claim(const QString& windowTitle) override
    {
        claims_.append(windowTitle);
        if (running_.contains(windowTitle))
            return false;
        running_.append(windowTitle);
        return true;
    }

    // Every title the program tried to claim, in order.
    const QStringList& claims() const { return claims_; }

private:
    QStringList running_;
    QStringList claims_;
};
