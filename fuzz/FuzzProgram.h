#pragma once

#include "FuzzInput.h"
#include "core/Program.h"
#include "platform/UserInterface.h"
#include "support/ProgramFakes.h"

#include <QByteArrayView>
#include <QTemporaryDir>

// The person at the screen during a fuzz run: every question is answered the
// way that ends the work (Ok, Cancel, No, Abort, no input), and nothing is kept.
class QuietUserInterface final : public UserInterface {
public:
    void showErrorWindow(const ErrorWindowRequest&) override {}
    MessageResult messageBox(const QString&, MessageButtons buttons, MessageIcon, const QString&) override;
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> passwordPrompt(const QString&, const QString&) override { return std::nullopt; }
    void setBusy(bool) override {}
    std::unique_ptr<ProgressWindow> openProgressWindow(const QString&) override;
    void beep() override {}
};

// A whole program on the tests' fakes in a program directory of its own. Its
// employee table alone takes longer to make than most inputs take to run, so a
// fuzz target of a file routine keeps one program and starts it afresh for each
// input: the directory emptied, then started there without a settings file, so
// no input sees what an earlier one left. The directory lies below TMPDIR (a
// memory file system there makes the renames and syncs cheap).
class FuzzProgram : public ProgramFakes {
public:
    // The process's program, started afresh.
    static FuzzProgram& fresh();

    QuietUserInterface ui;

private:
    FuzzProgram();

    // Made before the program, which is started in it.
    QTemporaryDir directory_;

public:
    Program program;

    FuzzProgram(const FuzzProgram&) = delete;
    FuzzProgram& operator=(const FuzzProgram&) = delete;

    // A path in the program directory.
    QString path(const QString& name) const;
    // Writes a file of the program directory, making its directory; a failure ends the run.
    void writeFile(const QString& name, QByteArrayView bytes) const;
};
