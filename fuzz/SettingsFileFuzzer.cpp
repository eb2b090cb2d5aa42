// TOLVANE.INI as a program reads it at start-up. Values read and written back
// must read back as the same file: a second rewrite writes the same bytes.
#include "FuzzProgram.h"

#include "platform/PasswordHash.h"
#include "settings/SettingsFile.h"

#include <QFile>

namespace {

QByteArray SettingsFileBytes(const FuzzProgram& fuzz)
{
    QFile file(fuzz.program.settings.SettingsFilePath);
    if (!file.open(QIODevice::ReadOnly))
        Stop("the settings just written cannot be read");
    return file.readAll();
}

// A plain password is hashed when the file is written, on purpose slowly.
bool HoldsPlainPassword(const Settings& s)
{
    for (const QString* password : {&s.AdminPassword, &s.CertExpiredPassword, &s.VacationPassword})
        if (!password->isEmpty() && !IsHashedPassword(*password))
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzProgram& fuzz = FuzzProgram::fresh();
    Program& program = fuzz.program;
    fuzz.writeFile(QStringLiteral("TOLVANE.INI"), QByteArrayView(data, qsizetype(size)));
    ReadSettingsFile(program);
    if (HoldsPlainPassword(program.settings))
        return 0;
    if (!WriteSettingsFile(program))
        Stop("the settings read could not be written");
    const QByteArray written = SettingsFileBytes(fuzz);
    ReadSettingsFile(program);
    if (!WriteSettingsFile(program))
        Stop("the settings read back could not be written");
    if (SettingsFileBytes(fuzz) != written)
        Stop("the settings read back from a rewrite differ");
    return 0;
}
