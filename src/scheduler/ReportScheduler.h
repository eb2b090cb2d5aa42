#pragma once

#include "scheduler/ScheduleFile.h"

#include <QString>

#include <memory>
#include <vector>

class MainScreenFocus;
struct Program;
class Timer;

// What the scheduler needs of its window (AutoFrm) and of the windows it opens.
class SchedulerWindowHost {
public:
    virtual ~SchedulerWindowHost() = default;

    // The schedule as text in the window's edit box; setting it counts as a change of the box.
    virtual QString scheduleText() const = 0;
    virtual void setScheduleText(const QString& text) = 0;
    // The box's text was saved: its changed flag is cleared and Save disabled.
    virtual void scheduleSaved() = 0;

    // The hourglass over the window while the scheduler runs.
    virtual void setWindowBusy(bool busy) = 0;
    // The scheduler stopped itself: Start and Clear times are offered again.
    virtual void schedulerStopped() = 0;

    // The station log merge in its own modal window; returns when it has closed.
    // False when this program has no such window, and nothing was done.
    virtual bool showLogSortWindow() = 0;
};

// The report scheduler: the schedule table read from GENREPORTS.TXT, and the
// once-a-second pass that runs each due task once a day. Start, Pause and stop
// are its own; the scheduler window, while attached, shows the table as text and
// edits it. Without a window the passes run alike: the table's text is what is saved.
class ReportScheduler {
public:
    ReportScheduler(Program& program);
    ~ReportScheduler();
    ReportScheduler(const ReportScheduler&) = delete;
    ReportScheduler& operator=(const ReportScheduler&) = delete;

    // The window attaches at its construction and detaches (nullptr) at its end.
    void attachWindow(SchedulerWindowHost* window) { window_ = window; }
    // The main window, which takes the focus back after a task when it reads
    // badges in its entry box; none until it is made.
    void attachMainScreen(MainScreenFocus* mainScreen) { mainScreen_ = mainScreen; }

    // Start: AutoStartEmailServer set and written to the settings file, the schedule
    // read again (edits not saved are dropped) and shown, the passes started. While
    // running, only shows the schedule to a window attached since.
    void start();
    // Pause: the passes stopped, AutoStartEmailServer cleared and written.
    void pause();
    // The end of the passes when the window goes or the program ends: the settings
    // file keeps the state Start or Pause left there.
    void stop();
    bool isRunning() const { return running_; }

    // The schedule file.
    void ReadAutoFile();
    void DisplayVars();
    void SaveAutoGenFile();
    void ReReadAutoFileIfNeeded();

    // Timer1, the one-second timer whose tick is a pass.
    Timer& Timer1() { return *timer_; }
    void runPass();

    // Forgets when every task last ran, so each runs again today.
    void clearLastExecuted();

    std::vector<ScheduleEntry>& entries() { return entries_; }
    // The index of the last entry; -1 for an empty schedule.
    qint16 TaskLineCount() const { return static_cast<qint16>(entries_.size()) - 1; }

    // Non-zero asks the running scheduler to stop before its next entry.
    qint16 SchedulerStopped = 0;
    // -1 while the scheduler window is the active window.
    qint16 SchedulerWindowActive = 0;

private:
    enum class EntryOutcome { PassedOver, Ran, StopPass };
    EntryOutcome runEntry(qsizetype index, const QDateTime& now, bool wasActive);
    void stopPass();
    QString fileStamp(const QString& path) const;

    void setWindowBusy(bool busy);

    Program& program_;
    MainScreenFocus* mainScreen_ = nullptr;
    SchedulerWindowHost* window_ = nullptr;
    bool running_ = false;
    std::unique_ptr<Timer> timer_;
    std::vector<ScheduleEntry> entries_;
    QString AutoGenFileStamp;
};

// Whether the task is due on that day by its day bits: its weekday, the first
// day of the month or the last one.
bool IsTaskDueOn(qint16 taskDays, const QDate& day);
// Whether the time of day is strictly later than the task time (hours × 100 + minutes).
bool IsAfterTaskTime(qint16 taskTime, const QTime& timeOfDay);
// Whether at least one calendar day lies between the last run and today; always when it never ran.
bool IsFirstRunToday(const QDate& lastDate, const QDate& today);
