/*
 * Gives the fuzz targets one program that runs with nobody at the screen. A target calls fresh(),
 * puts its input in place with writeFile() and then runs the routine under test on the program
 * member, whose windows and questions are answered here at once. The program lives as long as the
 * process, so fresh() has to undo what the last input left, on disk and in memory. A directory or
 * file that cannot be prepared ends the run through Stop().
 */
#include "FuzzProgram.h"

#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class QuietProgress final : public ProgressWindow {
public:
    bool setProgress(const QString&, int, int) override { return true; }
};

} // namespace

MessageResult QuietUserInterface::messageBox(const QString&, MessageButtons buttons, MessageIcon, const QString&)
{
    // The kinds that break have a Cancel button and share the return below, which also answers a
    // value outside the enumeration.
    switch (buttons) {
    case MessageButtons::Ok: return MessageResult::Ok;
    case MessageButtons::YesNo: return MessageResult::No;
    case MessageButtons::AbortRetryIgnore: return MessageResult::Abort;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
    case MessageButtons::RetryCancel: break;
    }
    return MessageResult::Cancel;
}

std::unique_ptr<ProgressWindow> QuietUserInterface::openProgressWindow(const QString&)
{
    return std::make_unique<QuietProgress>();
}

FuzzProgram::FuzzProgram() : program(services(ui), directory_.path())
{
    if (!directory_.isValid())
        Stop(qPrintable(QStringLiteral("cannot make a program directory below ") + QDir::tempPath()));
}

FuzzProgram& FuzzProgram::fresh()
{
    static FuzzProgram fuzz;
    QDir directory(fuzz.directory_.path());
    // removeRecursively() deletes the directory itself as well, so mkpath(".") makes it again at
    // the same path, the one the program was started with.
    if (!directory.removeRecursively() || !directory.mkpath(QStringLiteral(".")))
        Stop(qPrintable(QStringLiteral("cannot empty the program directory ") + directory.path()));
    Program& program = fuzz.program;
    // Changes in the program object outlast an input unless they are reset here or by the settings
    // read below.
    program.stations = StationTable();
    program.logWriter = LogWriterState();
    fuzz.mail.clear();
    // The start-up values and the rules after reading, which make the program
    // directory every data directory; the employee table counts as empty.
    ReadSettingsFile(program);
    return fuzz;
}

QString FuzzProgram::path(const QString& name) const
{
    return directory_.path() + u'/' + name;
}

void FuzzProgram::writeFile(const QString& name, QByteArrayView bytes) const
{
    const QString target = path(name);
    // QFile makes no directories, and fresh() has removed any earlier one, so a name such as
    // station/Log.txt needs its parent made first.
    QDir().mkpath(QFileInfo(target).path());
    QFile file(target);
    // write() may only fill the buffer, so a full disk can show first at flush().
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), bytes.size()) != bytes.size() || !file.flush())
        Stop(qPrintable(QStringLiteral("cannot write ") + target));
}
