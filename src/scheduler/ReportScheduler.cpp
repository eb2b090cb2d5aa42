/*
 * Runs the schedule table from a one-second timer. Each pass stops the timer, rereads the schedule
 * file if its stamp has changed, goes through the entries in table order against a single reading
 * of the clock, and starts the timer again. A task that ran is marked in the table and the table
 * is saved at once. Events are processed during a pass, so the window's buttons can change the
 * table or ask for a stop in the middle of it; a non-zero SchedulerStopped is that request, shared
 * with the file reading and the tasks.
 */
#include "scheduler/ReportScheduler.h"

#include "core/Program.h"
#include "mainwindow/MainScreenFocus.h"
#include "platform/Clock.h"
#include "platform/SystemInfo.h"
#include "platform/TextFile.h"
#include "platform/TextRoutines.h"
#include "platform/UserInterface.h"
#include "scheduler/ScheduledTasks.h"
#include "settings/SettingsFile.h"
#include "settings/TimedMessage.h"

#include <QFile>
#include <QFileInfo>

ReportScheduler::ReportScheduler(Program& program) : program_(program), timer_(program.platform.clock.createTimer())
{
    timer_->setInterval(1000);
    timer_->setTimeoutHandler([this] { runPass(); });
}

// Defined here because the header only declares Timer, and destroying the unique_ptr needs the
// complete type.
ReportScheduler::~ReportScheduler() = default;

// The empty stamp stands for a file that does not exist.
QString ReportScheduler::fileStamp(const QString& path) const
{
    const QFileInfo file(path);
    // The size as well: two writes can fall within one millisecond.
    return file.exists() ? QString::number(file.lastModified().toMSecsSinceEpoch()) + QStringLiteral(":")
                               + QString::number(file.size())
                         : QString();
}

void ReportScheduler::ReadAutoFile()
{
    // Cleared first, so a file that cannot be read leaves an empty table instead of the former
    // one.
    entries_.clear();
    const QString& name = program_.settings.AutoGenFile;
    const QString path = ResolvePath(name);
    UserInterface& ui = program_.platform.ui;
    const auto readFailure = [&](const QString& reason) {
        // Stopped once, rather than failing again at every pass.
        SchedulerStopped = -1;
        ui.messageBox(QStringLiteral(" Error opening to read the file ") + name + QStringLiteral("  ") + reason,
                      MessageButtons::Ok, MessageIcon::Critical);
    };

    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (!file.isOpen() || file.error() != QFileDevice::NoError)
        return readFailure(file.errorString());
    file.close();

    ScheduleReading reading =
        ParseScheduleText(DecodeText(bytes), program_.platform.system.locale(), program_.platform.clock.today());
    entries_ = std::move(reading.entries);
    // The stamp is recorded only after a complete read, so a changed file that failed still counts
    // as changed. After a parse failure the table holds the entries up to and including the line
    // that failed.
    switch (reading.failure) {
    case ScheduleReading::Failure::None: AutoGenFileStamp = fileStamp(path); break;
    case ScheduleReading::Failure::Parse:
        SchedulerStopped = -1;
        ui.messageBox(reading.message, MessageButtons::Ok);
        break;
    case ScheduleReading::Failure::Other: readFailure(reading.message); break;
    }
}

void ReportScheduler::start()
{
    if (running_) {
        DisplayVars();
        return setWindowBusy(true);
    }
    // Has to come before ReadAutoFile, which sets the flag to -1 again when it fails. The timer is
    // started even then, and the first pass sees the flag and ends in stopPass.
    SchedulerStopped = 0;
    program_.settings.AutoStartEmailServer = -1;
    WriteSettingsFile(program_);
    ReadAutoFile();
    DisplayVars();
    setWindowBusy(true);
    running_ = true;
    timer_->start();
}

void ReportScheduler::pause()
{
    timer_->stop();
    running_ = false;
    SchedulerStopped = -1;
    program_.settings.AutoStartEmailServer = 0;
    WriteSettingsFile(program_);
    setWindowBusy(false);
}

void ReportScheduler::stop()
{
    timer_->stop();
    running_ = false;
    // A pass running events ends before its next entry.
    SchedulerStopped = -1;
    // Kept in memory only.
    program_.settings.AutoStartEmailServer = 0;
    setWindowBusy(false);
}

void ReportScheduler::setWindowBusy(bool busy)
{
    if (window_)
        window_->setWindowBusy(busy);
}

void ReportScheduler::DisplayVars()
{
    if (window_)
        window_->setScheduleText(FormatScheduleText(entries_, program_.platform.system.locale()));
}

void ReportScheduler::SaveAutoGenFile()
{
    const QString& name = program_.settings.AutoGenFile;
    const QString path = ResolvePath(name);
    QString error;
    // Without a window the text is the table's, as DisplayVars would have shown it.
    const QString text =
        window_ ? window_->scheduleText() : FormatScheduleText(entries_, program_.platform.system.locale());
    if (!RewriteFile(path, ScheduleFileBytes(text), &error)) {
        program_.platform.ui.messageBox(QStringLiteral(" Error saving ") + name + QStringLiteral("  ") + error,
                                        MessageButtons::Ok, MessageIcon::Critical);
        return;
    }
    if (window_)
        window_->scheduleSaved();
    // Taken after the scheduler's own write; otherwise the next pass would see a changed file and
    // read it all again.
    AutoGenFileStamp = fileStamp(path);
}

void ReportScheduler::ReReadAutoFileIfNeeded()
{
    const QString stamp = fileStamp(ResolvePath(program_.settings.AutoGenFile));
    // While the file is missing, the table in memory goes on being used.
    if (stamp.isEmpty() || stamp == AutoGenFileStamp)
        return;
    ReadAutoFile();
    DisplayVars();
}

void ReportScheduler::clearLastExecuted()
{
    for (ScheduleEntry& entry : entries_) {
        entry.TaskLastDate = QDate();
        entry.TaskLastTime.clear();
    }
    DisplayVars();
}

// Called only within a pass, when runPass has already stopped the timer. It leaves
// AutoStartEmailServer as it is, unlike pause and stop.
void ReportScheduler::stopPass()
{
    running_ = false;
    if (window_)
        window_->schedulerStopped();
    setWindowBusy(false);
}

void ReportScheduler::runPass()
{
    Clock& clock = program_.platform.clock;
    // Noted before any events run, so that runEntry can tell whether the scheduler window became
    // active during this pass.
    const bool wasActive = SchedulerWindowActive != 0;
    // A running timer could begin another pass from inside processEvents.
    timer_->stop();
    ReReadAutoFileIfNeeded();
    // One time serves the whole pass. A task that falls due while a long one runs waits for the
    // next pass.
    const QDateTime now = clock.now();
    // Fixed at the start: a table that grows during the pass does not lengthen it.
    const qsizetype count = entries_.size();
    for (qsizetype index = 0; index < count; ++index) {
        // Events come before the test of the flag, so that a waiting click on Pause takes effect
        // before the next entry.
        clock.processEvents();
        if (SchedulerStopped != 0)
            return stopPass();
        setWindowBusy(true);
        // Cancel reads the file again while events run, which may shorten the table.
        if (index >= std::ssize(entries_))
            break;
        // runEntry has called stopPass itself in this case, so the plain return leaves the timer
        // stopped.
        if (runEntry(index, now, wasActive) == EntryOutcome::StopPass)
            return;
    }
    // A stop asked by the last entry, or by a reread of an empty table, ends the passes here.
    if (SchedulerStopped != 0)
        return stopPass();
    timer_->start();
}

ReportScheduler::EntryOutcome ReportScheduler::runEntry(qsizetype index, const QDateTime& now, bool wasActive)
{
    // This reference is good only until events run, because a reread replaces the elements of
    // entries_. Nothing after RunScheduledTask may use it.
    ScheduleEntry& entry = entries_[index];
    const QDate today = now.date();
    if (!entry.isTask() || !IsTaskDueOn(entry.TaskDays, today) || !IsAfterTaskTime(entry.TaskTime, now.time())
        || !IsFirstRunToday(entry.TaskLastDate, today))
        return EntryOutcome::PassedOver;

    // Marked before the action, so a task whose report or mail fails still counts as run today.
    entry.TaskLastDate = today;
    entry.TaskLastTime = FormatLogTime(now.time());

    ReportSelection& selection = program_.reportSelection;
    selection.ReportWorkGroup =
        entry.TaskWorkGroup.compare(u"all", Qt::CaseInsensitive) == 0 ? QString() : entry.TaskWorkGroup;
    // A task set for 00:00 reports on the day just ended. Run on 1 May, it gets 30 April as
    // ReportDate and 4 as ReportMonth.
    selection.ReportDate = entry.TaskTime == 0 ? today.addDays(-1) : today;
    selection.ReportMonth = static_cast<qint16>(selection.ReportDate.month());
    selection.ReportEmployeeName.clear();
    selection.ReportEmployeeIndex = -1;

    // The action runs events, during which the table may be read again: it works on a copy.
    const ScheduleEntry task = entry;
    if (!RunScheduledTask(program_, window_, SchedulerStopped, task)) {
        program_.platform.ui.messageBox(QStringLiteral("No such case of report"), MessageButtons::Ok);
        stopPass();
        return EntryOutcome::StopPass;
    }
    // The order matters: with a window attached, SaveAutoGenFile takes the text from its edit box,
    // which DisplayVars has to bring up to date first.
    DisplayVars();
    SaveAutoGenFile();
    program_.platform.clock.processEvents();

    // The focus moves back only if the scheduler window became active since the pass began; a
    // window that was already active keeps it.
    if (!wasActive && SchedulerWindowActive != 0 && mainScreen_ && mainScreen_->isEntryBoxVisible()) {
        ShowTimedMessage(program_.platform.ui,
                         QStringLiteral("The AutoEmail task scheduler has been rehidden since the employee "
                                        "selection mode is set for badge scanning."),
                         1);
        mainScreen_->focusMainWindow();
        mainScreen_->focusEntryBox();
    }
    return EntryOutcome::Ran;
}

bool IsTaskDueOn(qint16 taskDays, const QDate& day)
{
    // Qt counts Monday as 1 and Sunday as 7, which gives bits 1 to 64 as in DayCodes; Wednesday is
    // 1 << 2 = 4.
    const qint16 weekday = static_cast<qint16>(1 << (day.dayOfWeek() - 1));
    // The last day of a month is the one whose next day is day 1, which holds for leap years too.
    return (taskDays & weekday) != 0 || (day.day() == 1 && (taskDays & ScheduleDay::FirstOfMonth) != 0)
           || (day.addDays(1).day() == 1 && (taskDays & ScheduleDay::LastOfMonth) != 0);
}

bool IsAfterTaskTime(qint16 taskTime, const QTime& timeOfDay)
{
    // Minutes above 59 carry into the next hour.
    const int taskSeconds = (taskTime / 100 * 60 + taskTime % 100) * 60;
    // For 130 the task second is (60 + 30) * 60 = 5400, so 01:30:00 is not yet late enough and
    // 01:30:01 is. A time of 1270 counts as 13:10.
    return timeOfDay.msecsSinceStartOfDay() / 1000 > taskSeconds;
}

bool IsFirstRunToday(const QDate& lastDate, const QDate& today)
{
    // A last date in the future gives a negative count, so the task waits until the day after that
    // date.
    return !lastDate.isValid() || lastDate.daysTo(today) >= 1;
}
