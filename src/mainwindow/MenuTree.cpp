/*
 * Holds the main window's menu bar as constant data and works out from the settings which of its
 * commands are usable. One table gives the titles, commands and separators in display order, and a
 * second pairs some of those commands with a condition on the two database usage modes. The tables
 * are linked only by control names, so a renamed command has to change in both. Nothing is stored
 * between calls: the states are computed afresh from the settings passed in.
 */
#include "mainwindow/MenuTree.h"

#include "core/Settings.h"

#include <iterator>

namespace {

// A command names its menu by the title's control name, and the title row stands before its
// commands. An empty first field makes a row a title, a caption of "-" a separator. In a caption
// the character after & is the access key, so E&xit answers to x.
constexpr MenuItemDesign menuTree[] = {
    {u"", u"mnuFile", u"&File"},
    {u"mnuFile", u"mnuMinimizw", u"Minimize"},
    {u"mnuFile", u"mnuExit", u"E&xit"},

    {u"", u"mnuReports", u"&Reports"},
    {u"mnuReports", u"mnuPrintReport", u"&Print Monthly"},
    {u"mnuReports", u"mnuDisplayReport", u"View or Print &Monthly"},
    {u"mnuReports", u"mnuViewLog", u"View or Print Entire &Log"},
    {u"mnuReports", u"mnuDaily", u"View or Print &Daily Log"},
    {u"mnuReports", u"mnuIndividualLog", u"View or Print &Individual Log"},
    {u"mnuReports", u"mnuExceptions", u"View or Print &Exceptions"},
    {u"mnuReports", u"mnuExceptions2", u"View or Print ExceptionsNotTestedTwice"},
    {u"mnuReports", u"mnuCertification", u"View or Print &Certification Expiratation"},
    {u"mnuReports", u"mnuAttendance", u"View or Print Individual &Attendance"},
    {u"mnuReports", u"mnuVacation", u"View or Print Monthly &Vacation"},
    {u"mnuReports", u"mnuTraining", u"View or Print Training (certification test pass dates)"},
    {u"mnuReports", u"mnuScrub", u"View or Print Update (modify/remove employees using remote database)"},
    {u"mnuReports", u"mnuSep3", u"-"},
    {u"mnuReports", u"mnuAutoGen", u"Auto &Generate Email"},
    {u"mnuReports", u"mnuRunLogSort", u"Run Log&Sort"},

    {u"", u"mnuSetup", u"Setu&p"},
    {u"mnuSetup", u"mnuName", u"All &User Information"},
    {u"mnuSetup", u"mnuCertExp", u"Certification Configuration"},
    {u"mnuSetup", u"mnuChangeAllLimits", u"Change All Limits"},
    {u"mnuSetup", u"mnuChangeEmployeePassword", u"Change employee Password"},
    {u"mnuSetup", u"mnuChangePassWord", u"Change main administrator Password"},
    {u"mnuSetup", u"mnuDirectories", u"Directories"},
    {u"mnuSetup", u"mnuConfig", u"General Configuration"},
    {u"mnuSetup", u"mnuSelConfig", u"Employee selection Configuration"},
    {u"mnuSetup", u"mnuRemoteDataBase", u"Remote Data Base of names"},
    {u"mnuSetup", u"mnuDbLog", u"Remote Data Base of test results"},
    {u"mnuSetup", u"mnuUnknownID", u"Unknown ID Configuration"},
    {u"mnuSetup", u"mnuMultipleReaders", u"Multiple reader configuration"},

    {u"", u"mnuTools", u"&Tools"},
    {u"mnuTools", u"mnuBackupNames", u"Backup Names file through 7 rotations"},
    {u"mnuTools", u"mnuGetNames", u"Add new names entered from test stations"},
    {u"mnuTools", u"mnuSortNamesFile", u"Sort user information Names.txt file"},
    {u"mnuTools", u"mnuSendNames", u"Send user information to test stations"},
    {u"mnuTools", u"mnuFixLog", u"Repair log file"},
    {u"mnuTools", u"mnuSep4", u"-"},
    {u"mnuTools", u"mnuResetLog", u"Reset Log File"},
    {u"mnuTools", u"mnuResetSickTime", u"Reset Vacation/Sick time"},
    {u"mnuTools", u"mnuRunLogSort2", u"Run logsort to combine test station readings"},
    {u"mnuTools", u"mnuUsePassWord", u"Use main administrator Password"},
    {u"mnuTools", u"mnuSep5", u"-"},
    {u"mnuTools", u"mnuImportNamesFromRemoteDatabase", u"Import names from remote database"},
    {u"mnuTools", u"mnuExportNamesToRemoteDatabase", u"Export names to remote database"},

    {u"", u"mnuHelp", u"&Help"},
    {u"mnuHelp", u"mnuSimpleHelp", u"Simple operation &Help"},
    {u"mnuHelp", u"mnuUserManual", u"User manual help"},
    {u"mnuHelp", u"mnuCheckUpdates", u"Check for software updates"},
    {u"mnuHelp", u"mnuNewProducts", u"Check for new products"},
    {u"mnuHelp", u"mnuAbout", u"&About"},
};

// The number in each name is the usage mode compared against; Names and Results tell which setting
// is read. A condition says when a command is disabled, not when it is available.
enum class Condition { NamesDb2, ResultsDb2, EitherDb2, BothDb2, NamesDb4 };

struct MenuCondition {
    QStringView control;
    Condition disabledWhen;
};

// A command without a row here gets no state from EnableMenues, so a new menu entry that depends
// on a database mode needs a row as well. Log sorting sits in two menus under different control
// names and has two rows, which must keep the same condition to agree.
constexpr MenuCondition enableMenuesTable[] = {
    {u"mnuName", Condition::NamesDb2},
    {u"mnuCertification", Condition::NamesDb2},
    {u"mnuAttendance", Condition::NamesDb2},
    {u"mnuVacation", Condition::NamesDb2},
    {u"mnuScrub", Condition::NamesDb2},
    {u"mnuUnknownID", Condition::NamesDb2},
    {u"mnuBackupNames", Condition::NamesDb2},
    {u"mnuGetNames", Condition::NamesDb2},
    {u"mnuSortNamesFile", Condition::NamesDb2},
    {u"mnuSendNames", Condition::NamesDb2},
    {u"mnuResetSickTime", Condition::NamesDb2},
    {u"mnuViewLog", Condition::ResultsDb2},
    {u"mnuDaily", Condition::ResultsDb2},
    {u"mnuResetLog", Condition::ResultsDb2},
    {u"mnuFixLog", Condition::ResultsDb2},
    {u"mnuPrintReport", Condition::EitherDb2},
    {u"mnuDisplayReport", Condition::EitherDb2},
    {u"mnuIndividualLog", Condition::EitherDb2},
    {u"mnuExceptions", Condition::EitherDb2},
    {u"mnuExceptions2", Condition::EitherDb2},
    {u"mnuRunLogSort", Condition::EitherDb2},
    {u"mnuRunLogSort2", Condition::EitherDb2},
    {u"mnuDirectories", Condition::BothDb2},
    {u"mnuImportNamesFromRemoteDatabase", Condition::NamesDb4},
    {u"mnuExportNamesToRemoteDatabase", Condition::NamesDb4},
};

// With NamesDbUsage 2 and ResultsDbUsage 0, NamesDb2 and EitherDb2 hold, while ResultsDb2, BothDb2
// and NamesDb4 do not.
bool Holds(Condition condition, const Settings& s)
{
    const bool names2 = s.NamesDbUsage == 2;
    const bool results2 = s.ResultsDbUsage == 2;
    switch (condition) {
    case Condition::NamesDb2: return names2;
    case Condition::ResultsDb2: return results2;
    case Condition::EitherDb2: return names2 || results2;
    case Condition::BothDb2: return names2 && results2;
    case Condition::NamesDb4: return s.NamesDbUsage == 4;
    }
    // Reached only for a value outside the enumeration; false then leaves the command enabled.
    return false;
}

} // namespace

// The span refers to the constant table itself, so it stays valid for the whole run and callers
// need not copy it.
std::span<const MenuItemDesign> MainMenuTree()
{
    return menuTree;
}

std::vector<std::pair<QStringView, bool>> EnableMenues(const Settings& settings)
{
    std::vector<std::pair<QStringView, bool>> states;
    states.reserve(std::size(enableMenuesTable));
    // The stored flag means enabled, hence the negation: mnuViewLog gets false when ResultsDbUsage
    // is 2 and true otherwise. The views point at string literals and so outlive the settings.
    for (const MenuCondition& entry : enableMenuesTable)
        states.emplace_back(entry.control, !Holds(entry.disabledWhen, settings));
    return states;
}
