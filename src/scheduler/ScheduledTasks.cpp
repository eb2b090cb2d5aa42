/*
 * Carries out one scheduled task according to its type code. Types listed in a table share one
 * path: the generator runs, then its text and CSV files are mailed. Other types go through a
 * switch whose branches do the work in place and then mail a short notice, except where a branch
 * returns by itself. The result tells the caller whether the type had an action, not whether the
 * work succeeded.
 */
#include "scheduler/ScheduledTasks.h"

#include "core/Program.h"
#include "platform/ProcessLauncher.h"
#include "platform/TextFile.h"
#include "platform/UserInterface.h"
#include "remotedb/NamesScrub.h"
#include "reports/ReportGenerators.h"
#include "scheduler/ReportMail.h"
#include "scheduler/ReportScheduler.h"
#include "scheduler/ScheduleFile.h"
#include "settings/NamesFile.h"
#include "settings/NamesFileMaintenance.h"
#include "stations/NamesMerge.h"

#include <QFileInfo>

namespace {

struct ReportAction {
    qint16 taskType;
    void (*generator)(Program&);
    // Pointers to members, so a row names a setting rather than a fixed path; the path is looked
    // up in the program's settings after the generator has returned.
    QString Settings::*txtPath;
    QString Settings::*csvPath;
};

// A type must stand either here or in the switch of RunScheduledTask; the table is searched first,
// so a row here would hide a case there. Both exception reports use the same pair of paths.
const ReportAction ReportActions[] = {
    {ReportTask::Exception, WriteExceptionReport, &Settings::ExceptTxtPath, &Settings::ExceptCsvPath},
    {ReportTask::Certificate, WriteCertificationReport, &Settings::CertifTxtPath, &Settings::CertifCsvPath},
    {ReportTask::DailyLog, WriteDailyLogReport, &Settings::DailyTxtPath, &Settings::DailyCsvPath},
    {ReportTask::Monthly, WriteMonthlyReport, &Settings::ReportTxtPath, &Settings::ReportCsvPath},
    {ReportTask::Vacation, WriteVacationReport, &Settings::VacationTxtPath, &Settings::VacationCsvPath},
    {ReportTask::TwiceTestedException, WriteTwiceTestedReport, &Settings::ExceptTxtPath, &Settings::ExceptCsvPath},
    {ReportTask::Training, WriteTrainingReport, &Settings::TrainingTxtPath, &Settings::TrainingCsvPath},
    {ReportTask::Update, ScrubEmployeesWithRemoteDatabase, &Settings::RemovedTxtPath, &Settings::RemovedCsvPath},
};

// The names merge without its window: nobody watches a scheduled run, whose
// problems are timed messages. The table is loaded again to show the merged file.
void MergeStationNames(Program& program)
{
    // Stands in for the window that the merge expects. The names are loaded again only when the
    // merge reports a written file; otherwise the table in memory stays as it was.
    NamesMergeView unwatched;
    if (RunNamesMerge(program, unwatched).written)
        LoadNamesFile(program);
}

// A task whose work this version of the program does not hold: said, and no notice mailed. True: the task had its turn.
bool ShowNotAvailable(Program& program, qint16 taskType)
{
    program.platform.ui.messageBox(QStringLiteral("The scheduled task ") + ReportTaskWord(taskType)
                                       + QStringLiteral(" is not available in this version."),
                                   MessageButtons::Ok, MessageIcon::Warning);
    return true;
}

} // namespace

void RunTaskBatch(Program& program, int number)
{
    const QString directory = program.settings.AppDirectory;
    const QString batch = FindFileCaseBlind(directory, QStringLiteral("M%1Task.BAT").arg(number));
    // Without a regular file of that name nothing is started, and the caller is not told.
    if (QFileInfo(batch).isFile())
        program.platform.processes.startBatchFile(batch, NativePath(directory));
}

bool RunScheduledTask(Program& program, SchedulerWindowHost* host, qint16& schedulerStopped, const ScheduleEntry& task)
{
    const qint16 type = task.TaskType;
    const Settings& s = program.settings;
    for (const ReportAction& report : ReportActions)
        if (report.taskType == type) {
            report.generator(program);
            SendEmailTo(program, schedulerStopped, task.TaskEmail, s.*report.txtPath, s.*report.csvPath);
            return true;
        }

    // Built before the switch for the branches that break out of it; type 11, for example, gives
    // "M3Task was run".
    const QString notice = ReportTaskWord(type) + QStringLiteral(" was run");
    switch (type) {
    case ReportTask::LogSort:
        // Without a host the test stops before the call, so a scheduler running without its window
        // reports the task as not available.
        if (!host || !host->showLogSortWindow())
            return ShowNotAvailable(program, type);
        break;
    case ReportTask::GetNames: MergeStationNames(program); break;
    case ReportTask::SendNames: SendNamesToStations(program); break;
    case ReportTask::BackupNames:
        RotateNameBakBackups(program);
        // This message replaces the general notice, hence the return here instead of a break.
        SendEmailMsgTo(program, schedulerStopped, task.TaskEmail,
                       QStringLiteral("Names file was backed up through 7 rotations.  Backup file name is "
                                      "NameBakRot1.txt"));
        return true;
    default:
        if (type < ReportTask::M1Task || type > ReportTask::M5Task)
            return false;
        // The codes 9 to 13 become the batch numbers 1 to 5: type 11 gives 11 - 9 + 1 = 3, hence
        // M3Task.BAT.
        RunTaskBatch(program, type - ReportTask::M1Task + 1);
        break;
    }
    SendEmailMsgTo(program, schedulerStopped, task.TaskEmail, notice);
    return true;
}
