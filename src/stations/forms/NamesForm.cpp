/*
 * Runs the names merge behind a window that needs no answer from the user. The constructor starts
 * Timer1, the base class then calls run, and RunNamesMerge reports through the show methods. When
 * it ends, runEnded either closes the window at once or starts Timer2 for a delayed close.
 * GetNamesCommand wraps this and reloads the names afterwards.
 */
#include "stations/forms/NamesForm.h"

#include "core/Program.h"
#include "forms/GridLabel.h"
#include "platform/BusyPointer.h"
#include "platform/Clock.h"
#include "settings/NamesFile.h"
#include "settings/PasswordGate.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int StartDelayMilliseconds = 50;
constexpr int CloseDelayMilliseconds = 2000;

} // namespace

// Timer2 is declared before program_ and so is initialized first: its initializer must use the
// parameter program, as the member program_ is not bound yet.
NamesForm::NamesForm(Program& program, QWidget* parent)
    : RunWindow(program, StartDelayMilliseconds, parent), Timer2(program.platform.clock.createTimer()), program_(program)
{
    setObjectName(QStringLiteral("NamesForm"));
    setWindowTitle(QStringLiteral("Combine Name Information"));
    auto* grid = new QGridLayout(this);
    AddGridLabel(grid, "Label1", 0, 0, QStringLiteral("Combining names files."), 3);
    AddGridLabel(grid, "Label2", 1, 1, QStringLiteral("File Name"));
    AddGridLabel(grid, "Label3", 1, 2, QStringLiteral("Lines Processed"));
    AddGridLabel(grid, "Label4", 2, 0, QStringLiteral("Input file"));
    AddGridLabel(grid, "Label5", 3, 0, QStringLiteral("Output file"));
    FileLabel = AddGridLabel(grid, "FileLabel", 2, 1);
    LinesLabel = AddGridLabel(grid, "LinesLabel", 2, 2);
    OutFileLabel = AddGridLabel(grid, "OutFileLabel", 3, 1);
    OutLinesLabel = AddGridLabel(grid, "OutLinesLabel", 3, 2);
    for (QLabel* name : {FileLabel, OutFileLabel}) {
        name->setMinimumWidth(360);
        name->setWordWrap(true);
    }
    StatusLabel = AddGridLabel(grid, "StatusLabel", 4, 0, QString(), 3);
    OkBut = new QPushButton(QStringLiteral("OK"));
    OkBut->setObjectName(QStringLiteral("OkBut"));
    grid->addWidget(OkBut, 5, 2);
    setStopButton(OkBut);

    Timer2->setInterval(CloseDelayMilliseconds);
    // The handler captures this, which holds because the form owns Timer2 and the two end
    // together.
    Timer2->setTimeoutHandler([this] { Timer2_Timer(); });
    Timer1->start();
}

NamesForm::~NamesForm() = default;

void NamesForm::run()
{
    outcome_ = RunNamesMerge(program_, *this);
}

// OK during the run closes the window as soon as it ends; else it closes itself later.
void NamesForm::runEnded()
{
    // Set for a stopped run too: it says that the run is over, not that names were merged.
    finished_ = true;
    if (stopRequested())
        done(Accepted);
    else
        Timer2->start();
}

void NamesForm::Timer2_Timer()
{
    // Stopped before done, so that no further tick can close the window a second time.
    Timer2->stop();
    done(Accepted);
}

void NamesForm::reject()
{
    // A close by hand within the two seconds must cancel the pending one; the base class then
    // handles the rest.
    Timer2->stop();
    RunWindow::reject();
}

void NamesForm::showStatus(const QString& text)
{
    StatusLabel->setText(text);
}

void NamesForm::showInputFile(const QString& path)
{
    FileLabel->setText(path);
}

void NamesForm::showInputLines(const QString& count)
{
    LinesLabel->setText(count);
}

void NamesForm::showOutputFile(const QString& path)
{
    OutFileLabel->setText(path);
}

void NamesForm::showOutputLines(const QString& count)
{
    OutLinesLabel->setText(count);
}

bool NamesForm::cancelRequested()
{
    return stopRequested();
}

void GetNamesCommand(Program& program)
{
    if (!CheckPassWord(program))
        return;
    // Lives to the end of the function, so the busy pointer covers the reload as well as the
    // window.
    const BusyPointer busy(program.platform.ui);
    NamesForm form(program);
    form.exec();
    // The form's outcome is not consulted: the file is loaded again even after a stopped run.
    LoadNamesFile(program);
}
