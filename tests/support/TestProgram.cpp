/*
 * Sets up a Program on fakes in a temporary directory and gives tests helpers to write, read and
 * list files there. The program's AppDirectory is that same directory, so a file a test writes by
 * name is where the program looks for it. Two free functions reach the test data directory
 * instead.
 */
#include "support/TestProgram.h"

#include "platform/FileReplacement.h"
#include "remotedb/RemoteDatabases.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

// ui and directory_ are declared before program, so they exist when it is built and outlive it.
TestProgram::TestProgram() : program(services(ui), directory_.path())
{
    program.settings.AppDirectory = directoryPath();
    program.employees.EnsureEmployeeCapacity(0);
    program.remoteDatabase = std::make_unique<RemoteDatabases>();
}

void TestProgram::writeFile(const QString& name, const QByteArray& bytes) const
{
    QFile file(path(name));
    // ASSERT_TRUE leaves only this function; the calling test goes on, marked as failed.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
    file.write(bytes);
}

QByteArray TestProgram::readFile(const QString& name) const
{
    QFile file(path(name));
    // A missing file and an empty one both give an empty array; fileExists() tells them apart.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool TestProgram::fileExists(const QString& name) const
{
    return QFileInfo::exists(path(name));
}

QStringList TestProgram::replacementTemporaries() const
{
    const QRegularExpression temporary(QRegularExpression::anchoredPattern(TemporaryFilePattern()),
                                       QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    for (const QString& name : QDir(directoryPath()).entryList(QDir::Files | QDir::Hidden))
        if (temporary.match(name).hasMatch())
            found.append(name);
    return found;
}

void TestProgram::writeSettings(const std::function<void(Settings&)>& change)
{
    SetStartupValues(program);
    // The change also stays in the running program's settings, not just in the file.
    change(program.settings);
    WriteSettingsFile(program);
}

QString TestDataPath(const QString& name)
{
    return QStringLiteral(TOLVANE_TEST_DATA_DIR "/") + name;
}

QByteArray ReadTestData(const QString& name)
{
    QFile file(TestDataPath(name));
    // The failure is recorded without stopping the test, which gets an empty array.
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing test data " << name.toStdString();
    return file.readAll();
}
