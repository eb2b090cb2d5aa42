// The training report: certification course completions taken from the
// training-records product move the employees' certification expirations
// forward, and the employees with a pass date are listed.

#include "core/Program.h"
#include "platform/BusyPointer.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/SystemInfo.h"
#include "platform/TextFile.h"
#include "platform/TextRoutines.h"
#include "reports/ReportFile.h"
#include "reports/ReportGenerators.h"
#include "reports/ReportPrompts.h"
#include "settings/NamesFile.h"
#include "settings/NamesFileMaintenance.h"
#include "settings/TimedMessage.h"

#include <QDir>
#include <QFile>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The joins give one row per user and completion date, so a user with several completions appears
// several times. The reader fetches the columns by these names, so a renamed column must change
// there too.
const QString trainingQuery =
    u"SELECT DISTINCT Users.UserName, Users.FirstName, Users.LastName, UserCourseInfo.DateLastCompleted "_s
    u"FROM Users, UserCourseInfo, Courses "_s
    u"WHERE Users.ID = UserCourseInfo.UserID "_s
    u"AND   UserCourseInfo.CourseID = Courses.ID "_s
    u"AND   UserCourseInfo.DateLastCompleted > '01/01/2001'"_s;

// One completed course of one person. The expiry is the completion plus the configured interval in
// months, except in a record file without a readable activity date, where it stays at today.
struct TrainingRecord {
    QString id;
    QString firstName;
    QString lastName;
    QDate completion;
    QDate expiry;
};

// Text compares IDs character by character, for database rows. Number compares their numeric
// values, for record files, so that "0042" and "42" are the same employee.
enum class IdRule { Text, Number };

void Tell(Program& program, const QString& text)
{
    ShowTimedMessage(program.platform.ui, text, 2);
}

// Both files, each of the lines; false, after the message, when one cannot be written.
bool WriteTrainingFiles(Program& program, const QStringList& txtLines, const QStringList& csvLines)
{
    const Settings& s = program.settings;
    ReportFile txt(s.TrainingTxtPath);
    for (const QString& line : txtLines)
        txt.writeLine(line);
    ReportFile csv(s.TrainingCsvPath);
    for (const QString& line : csvLines)
        csv.writeLine(line);
    // The comma file is committed only after the text file succeeded.
    if (txt.commit() && csv.commit())
        return true;
    Tell(program, u"Could not open or write to "_s + s.TrainingTxtPath);
    return false;
}

// Gathers the pass dates of one run by table row and then writes them out. Rows must keep their
// places from construction to writeReport, so the names are loaded before a run is made.
class TrainingRun {
public:
    // Every row starts with an invalid date, which means not passed. A negative count is taken as
    // 0, since the cast to size_t would turn it into a huge size.
    explicit TrainingRun(Program& program)
        : program_(program), passDates_(size_t(std::max(program.employees.EmployeeCount, qint32(0))))
    {}

    // The completion moves the employee's expiration forward and becomes the pass date.
    void apply(const TrainingRecord& record, IdRule rule)
    {
        // With 2 only the remote database is updated and the table and pass dates stay untouched;
        // with 3 both are updated; with other values only the table.
        const qint32 usage = program_.settings.NamesDbUsage;
        if (usage == 2 || usage == 3)
            program_.remoteDatabase->UpdateRemoteCertification(program_, record.id, record.expiry);
        if (usage == 2)
            return;
        EmployeeTable& table = program_.employees;
        // The first matching row takes the record and ends the search, so one record never changes
        // two employees.
        for (qint32 row = 0; row < table.EmployeeCount; ++row) {
            const EmployeeRecord& e = table[row];
            if (!matches(e, record, rule))
                continue;
            // An earlier or equal expiry changes nothing, so an old course cannot shorten a
            // certification. An employee without an expiration takes the new one, as an invalid
            // QDate sorts before every valid one.
            if (e.CertificationExpiration < record.expiry)
                table.changeRow(row).CertificationExpiration = record.expiry;
            // Set even when the expiration did not move. Of several records for one employee, the
            // last one applied stays.
            passDates_[size_t(row)] = record.completion;
            return;
        }
    }

    void writeReport()
    {
        const Settings& s = program_.settings;
        const EmployeeTable& table = program_.employees;
        // Lower case on both sides makes the group test ignore case here, unlike
        // IsSelectedEmployee, and lets "all" be typed in any case.
        const QString group = program_.reportSelection.ReportWorkGroup.toLower();
        QStringList txt{s.CompanyName + u" Certification Training Report as of "_s
                            + FormatLogDate(program_.platform.clock.today()),
                        u"LastName, FirstName            Grp  ID       Date course was passed"_s, QString()};
        QStringList csv;
        const QString separator = u", "_s;
        // The second test keeps the index inside passDates_ if the table has grown since the run
        // was made.
        for (qint32 row = 0; row < table.EmployeeCount && size_t(row) < passDates_.size(); ++row) {
            const QDate& passed = passDates_[size_t(row)];
            const EmployeeRecord& e = table[row];
            const QString workGroup = GetWorkGroup(e.EmployeeId);
            if (!passed.isValid()
                || !(group.isEmpty() || group == u"all" || FindListItem(group, workGroup.toLower()) > 0))
                continue;
            const QString id = GetIdNumber(e.EmployeeId);
            const QString name = e.EmployeeLastName + separator + e.EmployeeFirstName;
            // Each part is padded to a total width: the name to 30, the group to 35, the ID to 45.
            // Nothing is cut, and a later padding can absorb an excess: a name of 32 with a group
            // of 1 and its blank makes 34, so the ID still starts after 35.
            txt.append(((name.leftJustified(30) + workGroup + u' ').leftJustified(35) + id + u' ').leftJustified(45)
                       + FormatUsDate(passed));
            // The name holds a comma of its own, so a line has five fields: last name, first name,
            // group, ID and date.
            csv.append(name + separator + workGroup + separator + id + separator + FormatUsDate(passed));
        }
        // The order matters: the changed expirations are saved only after both report files are
        // written, and the names are loaded again only after that save succeeded.
        if (WriteTrainingFiles(program_, txt, csv) && WriteNamesFile(program_))
            LoadNamesFile(program_);
    }

private:
    static bool matches(const EmployeeRecord& e, const TrainingRecord& record, IdRule rule)
    {
        const QString id = GetIdNumber(e.EmployeeId);
        // Requiring a number above 0 keeps two IDs without a number from matching each other as 0.
        const bool sameId = rule == IdRule::Text ? id == record.id
                                                 : ReadLeadingNumber(record.id) > 0
                                                       && ReadLeadingNumber(record.id) == ReadLeadingNumber(id);
        // Equal names are enough even when the IDs differ; both must match exactly, letter case
        // included.
        return sameId || (e.EmployeeLastName == record.lastName && e.EmployeeFirstName == record.firstName);
    }

    Program& program_;
    std::vector<QDate> passDates_;
};

// The connection text of the training database: the path in the Access
// driver's form, or a whole connect string as the site wrote it.
QString TrainingConnectText(const Settings& s)
{
    // An equals sign marks a whole connect string, which is used unchanged; then the separate
    // account text is not added.
    if (s.TrainingDbPath.contains(u'='))
        return s.TrainingDbPath;
    return u"Driver={Microsoft Access Driver (*.mdb)};Dbq={"_s + NativePath(s.TrainingDbPath) + u"};"_s
           + s.TrainingDbAccount;
}

// False when the database or a row failed, after the message.
bool ReadTrainingDatabase(Program& program, TrainingRun& run)
{
    const Settings& s = program.settings;
    DatabaseError error;
    // Declared before rows, so the connection is destroyed after the rows read through it.
    std::unique_ptr<DatabaseConnection> connection = program.platform.database.open(TrainingConnectText(s), &error);
    std::unique_ptr<DatabaseRows> rows = connection ? connection->read(trainingQuery) : nullptr;
    // Serves a failed open, a failed query and a bad row alike; the first bad row ends the
    // reading. The setting may be a connect string, hence the masking in the message.
    const auto failure = [&] {
        Tell(program,
             u"Could not find the certification training data base file "_s + MaskConnectString(s.TrainingDbPath));
        return false;
    };
    if (!rows)
        return failure();
    const QDate today = program.platform.clock.today();
    const QLocale locale = program.platform.system.locale();
    while (rows->next()) {
        const QString userName = u"UserName"_s, firstName = u"FirstName"_s, lastName = u"LastName"_s,
                      completed = u"DateLastCompleted"_s;
        // Tested before any text is taken, so a missing value is not mistaken for an empty name or
        // date.
        if (rows->isNull(userName) || rows->isNull(firstName) || rows->isNull(lastName) || rows->isNull(completed))
            return failure();
        TrainingRecord record{rows->text(userName).trimmed(), rows->text(firstName), rows->text(lastName), {}, {}};
        const QString date = rows->text(completed).trimmed();
        // The first 10 characters leave out a time of day: "2024-03-05 00:00:00" is 5 March 2024.
        // Other forms are left to the locale's reading below.
        record.completion = QDate::fromString(date.left(10), Qt::ISODate);
        if (!record.completion.isValid())
            record.completion = ReadLocaleDate(locale, date, today);
        if (!record.completion.isValid())
            return failure();
        // addMonths keeps to the calendar: 31 August 2024 plus 6 months is 28 February 2025.
        record.expiry = record.completion.addMonths(s.TrainingIntervalMonths);
        run.apply(record, IdRule::Text);
    }
    return true;
}

// A record file's name: 12 characters, the first and the last a lower-case "d".
bool IsTrainingRecordFileName(const QString& name)
{
    // The length is tested first because front and back need a text that is not empty.
    return name.size() == 12 && name.front() == u'd' && name.back() == u'd';
}

// The accepted completion of one record file; nullopt when it has none.
std::optional<TrainingRecord> ReadTrainingRecordFile(Program& program, const QStringList& lines)
{
    const Settings& s = program.settings;
    const QDate today = program.platform.clock.today();
    const QLocale locale = program.platform.system.locale();
    // The second line holds the ID, the third the name, and the entries start at the fourth; the
    // first line is not used.
    if (lines.size() < 3)
        return std::nullopt;
    TrainingRecord record;
    record.id = lines[1].trimmed();
    const QString name = lines[2];
    // Split at the first blank: "First Middle Last" gives "First" and "Middle Last". A name
    // without a blank serves as both first and last name.
    const qsizetype blank = name.indexOf(u' ');
    record.firstName = (blank < 0 ? name : name.left(blank)).trimmed();
    record.lastName = (blank < 0 ? name : name.mid(blank + 1)).trimmed();
    record.expiry = today;
    // Entries are taken in file order: an activity line sets the dates for the tests after it, and
    // the first test that passes decides the whole file.
    for (qsizetype n = 3; n < lines.size(); ++n) {
        const QString& line = lines[n];
        if (line.contains(u"[Last Activity]")) {
            // Keeps what lies between the first comma and the bracket: "Mon, 03/05/2024 [Last
            // Activity]" gives "03/05/2024". Without the cut, the letters would send the text to
            // the locale's long and short forms.
            const qsizetype comma = line.indexOf(u',');
            QString text = comma < 0 ? line : line.mid(comma + 1);
            const qsizetype bracket = text.indexOf(u'[');
            if (bracket >= 0)
                text.truncate(bracket);
            const QDate completion = ReadLocaleDate(locale, text.trimmed(), today);
            if (completion.isValid()) {
                record.completion = completion;
                record.expiry = completion.addMonths(s.TrainingIntervalMonths);
            }
            continue;
        }
        if (!line.contains(u"*[Cert. Test]*"))
            continue;
        const QString trimmed = line.trimmed();
        const qsizetype percent = trimmed.indexOf(u'%');
        if (percent < 0)
            continue;
        // A result below 70 is passed over, so a later test in the same file can still count;
        // exactly 70 passes.
        if (ReadLeadingNumber(trimmed.left(percent).trimmed()) < 70)
            continue;
        // Refuses the whole file, not just this test. With an interval of 12 months and today 1
        // June 2024, an expiry of 1 June 2023 or earlier is too old, which means a completion of 1
        // June 2022 or earlier.
        if (record.id.isEmpty() || record.firstName.isEmpty() || record.lastName.isEmpty()
            || record.expiry <= today.addMonths(-s.TrainingIntervalMonths))
            return std::nullopt;
        return record;
    }
    return std::nullopt;
}

// False when the folder or its first record file cannot be read, after the message.
bool ReadTrainingFolder(Program& program, TrainingRun& run)
{
    const Settings& s = program.settings;
    QString folder = s.TrainingDbPath;
    // The closing backslash lets the message below join folder and file name directly.
    if (!folder.endsWith(u'\\'))
        folder += u'\\';
    const QDir directory(ResolvePath(folder));
    if (!directory.exists()) {
        Tell(program, u"Could not find the certification training data base file "_s + s.TrainingDbPath);
        return false;
    }
    bool first = true;
    // Unsorted leaves the order to the file system, so which file counts as the first is not
    // fixed.
    for (const QString& name : directory.entryList(QDir::Files, QDir::Unsorted)) {
        if (!IsTrainingRecordFileName(name))
            continue;
        bool opened = false;
        const std::optional<QString> text = ReadTextFile(directory.filePath(name), &opened);
        // Only a failure on the first record file ends the run; later unreadable files are
        // skipped.
        if (!text && first) {
            Tell(program, u"Could not find the certification training data base file "_s + folder + name);
            return false;
        }
        first = false;
        if (!text)
            continue;
        if (const std::optional<TrainingRecord> record = ReadTrainingRecordFile(program, SplitTextLines(*text)))
            run.apply(*record, IdRule::Number);
    }
    return true;
}

} // namespace

void WriteTrainingReport(Program& program)
{
    // Comes first because TrainingRun sizes its pass dates from the employee count.
    ReloadNamesIfChanged(program);
    BusyPointer busy(program.platform.ui);
    const Settings& s = program.settings;
    // The notice is mailed by the scheduler: a connect string's password stays out of it.
    const QString notice = u"Could not find or read the data base file "_s + MaskConnectString(s.TrainingDbPath);
    // Both files get the notice before any reading, so a run that stops early leaves the notice
    // there and not an older report. It also ends the run before any expiration changes when the
    // files cannot be written.
    if (!WriteTrainingFiles(program, {notice}, {notice}))
        return;
    // Fewer than four characters cannot hold even the ending ".mdb".
    if (s.TrainingDbPath.size() < 4) {
        Tell(program, u"Training data base not found.  Please enter the path or connection string in the Setup "_s
                      u"Certification window."_s);
        return;
    }
    TrainingRun run(program);
    // Tested before the ".mdb" ending, so a path with this folder part is read as a folder
    // whatever it ends in.
    if (s.TrainingDbPath.contains(u"\\ESD\\Records")) {
        if (!ReadTrainingFolder(program, run))
            return;
    } else if (s.TrainingDbPath.endsWith(u".mdb")) {
        if (!ReadTrainingDatabase(program, run))
            return;
    } else {
        Tell(program, u"The certification training data base was not recognized"_s);
    }
    // Not reached when reading failed, so the notice then stays in both files.
    run.writeReport();
}
