#include "platform/qt/QtProcessLauncher.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(QtProcessLauncher, StartsAProgramAndReturnsAtOnceOrSaysWhyItCannot)
{
    QTemporaryDir directory;
    QtProcessLauncher launcher;
    EXPECT_TRUE(launcher.startDetached(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 0")},
                                       directory.path()));
    EXPECT_TRUE(launcher.errorText().isEmpty());

    EXPECT_FALSE(launcher.startDetached(directory.filePath(QStringLiteral("missing-program")), {}, directory.path()));
    EXPECT_FALSE(launcher.errorText().isEmpty());
}
