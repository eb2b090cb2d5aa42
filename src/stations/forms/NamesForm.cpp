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

NamesForm::NamesForm(Program& program, QWidget* parent)
    : QDialog(parent), Timer1(program.platform.clock.createTimer()), Timer2(program.platform.clock.createTimer()),
      program_(program)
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
    connect(OkBut, &QPushButton::clicked, this, &NamesForm::OkBut_Click);

    Timer1->setInterval(StartDelayMilliseconds);
    Timer1->setTimeoutHandler([this] { Timer1_Timer(); });
    Timer2->setInterval(CloseDelayMilliseconds);
    Timer2->setTimeoutHandler([this] { Timer2_Timer(); });
    Timer1->start();
}

NamesForm::~NamesForm() = default;

void NamesForm::Timer1_Timer()
{
    Timer1->stop();
    running_ = true;
    outcome_ = RunNamesMerge(program_, *this);
    running_ = false;
    finished_ = true;
    if (closeRequested_)
        done(Accepted);
    else
        Timer2->start();
}

void NamesForm::Timer2_Timer()
{
    Timer2->stop();
    done(Accepted);
}

void NamesForm::OkBut_Click()
{
    reject();
}

void NamesForm::reject()
{
    Timer1->stop();
    Timer2->stop();
    if (running_) {
        closeRequested_ = true;
        OkBut->setEnabled(false);
        return;
    }
    done(Rejected);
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
    return closeRequested_;
}

void GetNamesCommand(Program& program)
{
    if (!CheckPassWord(program))
        return;
    const BusyPointer busy(program.platform.ui);
    NamesForm form(program);
    form.exec();
    LoadNamesFile(program);
}
