#include "settings/NamesFile.h"

#include "core/Program.h"
#include "platform/BusyPointer.h"
#include "platform/Clock.h"
#include "platform/FileReplacement.h"
#include "platform/PasswordHash.h"
#include "platform/TextFile.h"
#include "platform/UserInterface.h"
#include "settings/NamesFileMaintenance.h"
#include "settings/StaleTemporaryFiles.h"
#include "settings/TimedMessage.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <numeric>
#include <thread>

namespace {

constexpr int OpenAttempts = 21;
constexpr int RetryMilliseconds = 250;
constexpr int ReplaceMilliseconds = 5000;
constexpr int BackupRetryMilliseconds = 1000;
constexpr int BackupFailuresAllowed = 16;
constexpr int LoadMessageSeconds = 180;
// The file is read, decoded and parsed so much at a time.
constexpr qint64 ReadBlockBytes = 1 << 20;
// A large site's file is parsed on a few cores; the demo's and a small site's are
// read before threads would have started.
constexpr int MostParseThreads = 4;
constexpr qint64 ParseThreadsFromBytes = 4 << 20;

// Marks the names file as in use for a scope; scopes may nest.
class NamesFileInUse {
public:
    explicit NamesFileInUse(EmployeeTable& table) : table_(table), before_(table.NamesFileBusy)
    {
        table.NamesFileBusy = true;
    }
    ~NamesFileInUse() { table_.NamesFileBusy = before_; }
    NamesFileInUse(const NamesFileInUse&) = delete;
    NamesFileInUse& operator=(const NamesFileInUse&) = delete;

private:
    EmployeeTable& table_;
    const bool before_;
};

struct FileStamp {
    QDateTime time;
    qint64 size = -1;
};

FileStamp StampOf(const QFileInfo& file)
{
    return {file.lastModified(), file.size()};
}

QString NamesPath(const Program& program)
{
    return ResolvePath(program.settings.NamesFilePath);
}

void Notify(Program& program, const QString& text, int seconds)
{
    ShowTimedMessage(program.platform.ui, text, seconds);
}

bool IsPlainPassword(const QString& password)
{
    return !password.isEmpty() && !IsHashedPassword(password);
}

QString ReadErrorText(int linesRead)
{
    return linesRead < 5
               ? QStringLiteral("Error reading Names.txt . Make sure there is at least one name in the file.")
               : QStringLiteral("Error reading Names.txt . Make sure there are no extra carrage returns at the end "
                                "of the file, and that there are less than the maximim number of names.");
}

// Reads NAMES.TXT into rows of its own, leaving the program's table alone.
// False, after the message, when there is nobody to take.
bool LoadNamesAside(Program& program, std::vector<EmployeeRecord>& loaded, FileStamp& stamp)
{
    const Settings& s = program.settings;
    QFile file;
    for (int attempt = 1;; ++attempt) {
        // Looked up at each attempt: the file may come back under a name of another case.
        const QString path = NamesPath(program);
        file.setFileName(path);
        // Stamped before reading: a change made while reading is then seen at the next check.
        stamp = StampOf(QFileInfo(path));
        if (file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            break;
        if (attempt == OpenAttempts) {
            if (program.employees.EmployeeCount == 0)
                Notify(program,
                       QStringLiteral("Error opening ") + s.NamesFilePath + QStringLiteral(".  Either add the ")
                           + s.NamesFilePath
                           + QStringLiteral(" file, or set the path to the correct Names.txt file location in the "
                                            "directories window, or manually generate a new file by entering names "
                                            "in the Setup User information window. ")
                           + file.errorString(),
                       LoadMessageSeconds);
            return false;
        }
        program.platform.clock.wait(RetryMilliseconds);
    }
    // About one row for each 500 bytes of a written file.
    loaded.reserve(
        std::min(size_t(std::max<qint64>(file.size(), 0) / 500 + 16), size_t(EmployeeTable::FullCapacity) + 1));
    const NamesParseThreads threads{int(std::min(std::thread::hardware_concurrency(), unsigned(MostParseThreads))),
                                    ParseThreadsFromBytes};
    const NamesFileReading reading =
        ReadNamesFile(file, ReadBlockBytes, loaded, s, program.platform.clock.today(), threads);
    file.close();
    switch (reading.outcome) {
    case NamesFileReading::Outcome::ReadError:
        Notify(program, ReadErrorText(reading.linesRead), LoadMessageSeconds);
        return false;
    case NamesFileReading::Outcome::NoNames:
        Notify(program,
               QStringLiteral("Did not find any names in the names.txt file.  Please add some by clicking Setup "
                              "All_User_Information."),
               LoadMessageSeconds);
        return false;
    case NamesFileReading::Outcome::Employees: break;
    }
    return true;
}

bool IsReadOnly(const QFileInfo& file)
{
    // The owner's write bit is the read-only mark; the check of access alone would
    // pass every file for the superuser.
    return !file.isWritable() || !(file.permissions() & QFileDevice::WriteOwner);
}

std::vector<qint32> AllRows(const EmployeeTable& table)
{
    std::vector<qint32> rows(size_t(std::max(table.EmployeeCount, qint32(0))));
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

// Rewrites a file whose plain passwords were hashed since it was loaded, so that
// they leave the shared file. A read-only file stays as it is.
void StoreHashedPasswords(Program& program)
{
    // Asked of no one: a file gone or read-only since the load is left as it is.
    const QFileInfo names(NamesPath(program));
    if (!names.exists() || IsReadOnly(names))
        return;
    if (!WriteNamesFile(program))
        return;
    // The table is what was just written: its stamp is the new file's.
    const FileStamp stamp = StampOf(QFileInfo(NamesPath(program)));
    program.employees.NamesFileTime = stamp.time;
    program.employees.NamesFileSize = stamp.size;
}

// The hashes of the migration go to the rows that still hold the plain value each
// was made from: a row edited or a table loaded since keeps what it holds now.
// Waits for the workers when they are not done. The number of rows changed.
int TakeMigratedPasswords(Program& program)
{
    if (!program.passwordMigration.pending())
        return 0;
    const BusyPointer busy(program.platform.ui);
    EmployeeTable& table = program.employees;
    int taken = 0;
    for (const PasswordToHash& p : program.passwordMigration.take())
        if (table.isValidRow(p.row) && table[p.row].EmployeePassword == p.plain && IsHashedPassword(p.stored)) {
            table.changeRow(p.row).EmployeePassword = p.stored;
            ++taken;
        }
    return taken;
}

// An older file's plain passwords are hashed on worker threads, so the windows
// are usable at once; until the hashes are in, the plain values verify as before.
// Then the file is rewritten once, so that no later load hashes them again.
void StartPasswordMigration(Program& program)
{
    const EmployeeTable& table = program.employees;
    std::vector<PasswordToHash> plain;
    for (qint32 row = 0; row < table.EmployeeCount; ++row)
        if (IsPlainPassword(table[row].EmployeePassword))
            plain.push_back({row, table[row].EmployeePassword, QString()});
    if (plain.empty()) {
        program.passwordMigration.stop();
        return;
    }
    program.passwordMigration.start(std::move(plain), EmployeePasswordIterations, [&program] {
        // A load or write under way runs events in its waits; the next poll takes them.
        if (program.employees.NamesFileBusy)
            return;
        if (TakeMigratedPasswords(program) > 0)
            StoreHashedPasswords(program);
    });
}

// The one place a load replaces the program's table.
void TakeLoadedTable(Program& program, std::vector<EmployeeRecord>& loaded, const FileStamp& stamp)
{
    program.employees.replaceRows(loaded);
    program.employees.NamesFileTime = stamp.time;
    program.employees.NamesFileSize = stamp.size;
    FillNamesList(program);
    StartPasswordMigration(program);
}

// NamesTemp<n>.txt with n from 0 to 9999, created new.
bool CreateTemporaryFile(Program& program, FileReplacement& file)
{
    const QString directory = ResolvePath(program.settings.NamesDirectory);
    for (int attempt = 1; attempt <= OpenAttempts; ++attempt) {
        const int number = int(QRandomGenerator::global()->bounded(10000));
        // Never over a file of the same name: another writer may be filling it.
        if (file.openAs(FindFileCaseBlind(directory, QStringLiteral("NamesTemp") + QString::number(number)
                                                         + QStringLiteral(".txt"))))
            return true;
        if (attempt < OpenAttempts)
            program.platform.clock.wait(RetryMilliseconds);
    }
    return false;
}

// The header and the rows, encoded and written a piece at a time so that 100,000
// rows need no text of their own; then synced and closed.
bool WriteContents(FileReplacement& file, const NamesFileHeader& header, const EmployeeTable& table,
                   const std::vector<qint32>& rows, TextEncoding encoding)
{
    constexpr qsizetype PieceSize = 1 << 20;
    const QLatin1StringView lineEnd("\r\n");
    TextEncoder encoder(encoding);
    NamesLineFormatter formatter;
    QString piece;
    piece.reserve(PieceSize + 4096);
    const auto writePiece = [&] {
        const QByteArray bytes = encoder.encode(piece);
        piece.resize(0);
        return file.write(bytes);
    };
    piece += header.line1;
    piece += lineEnd;
    piece += header.line2;
    piece += lineEnd;
    for (const qint32 row : rows) {
        formatter.append(piece, table[row]);
        piece += lineEnd;
        if (piece.size() >= PieceSize && !writePiece())
            return false;
    }
    return writePiece() && file.finish();
}

// Puts the temporary file in the place of NAMES.TXT in one step, retrying while
// another computer holds the file.
bool ReplaceNamesFile(Program& program, FileReplacement& file)
{
    Clock& clock = program.platform.clock;
    const QDateTime deadline = clock.now().addMSecs(ReplaceMilliseconds);
    for (;;) {
        if (file.moveIntoPlace() && QFileInfo::exists(file.targetPath()))
            return true;
        if (clock.now() >= deadline)
            return false;
        clock.wait(RetryMilliseconds);
    }
}

// One step of a backup rotation, retried each second; false once the rotation has
// failed too often (the failures of the rotation count together).
bool BackupStep(Program& program, int& failures, const std::function<bool(QString&)>& step)
{
    for (;;) {
        QString error;
        if (step(error))
            return true;
        if (++failures > BackupFailuresAllowed) {
            Notify(program,
                   QStringLiteral("Could not back up ") + program.settings.NamesFilePath + QStringLiteral(" because ")
                       + error,
                   2);
            return false;
        }
        program.platform.clock.wait(BackupRetryMilliseconds);
    }
}

void RotateBackups(Program& program, const QString& stem, int count)
{
    const QString directory = ResolvePath(program.settings.NamesDirectory);
    const auto backup = [&](int k) {
        return FindFileCaseBlind(directory, stem + QString::number(k) + QStringLiteral(".txt"));
    };
    int failures = 0;
    const QString newest = backup(count);
    if (QFileInfo::exists(newest)) {
        const bool removed = BackupStep(program, failures, [&](QString& error) {
            QFile file(newest);
            if (file.remove() || !file.exists())
                return true;
            error = file.errorString();
            return false;
        });
        if (!removed)
            return;
    }
    for (int k = count - 1; k >= 1; --k) {
        const QString from = backup(k);
        if (!QFileInfo::exists(from))
            continue;
        const QString to = backup(k + 1);
        if (!BackupStep(program, failures, [&](QString& error) { return MoveFileReplacing(from, to, &error); }))
            return;
    }
    const QString names = NamesPath(program);
    if (QFileInfo::exists(names)) {
        const QString first = backup(1);
        BackupStep(program, failures, [&](QString& error) { return CopyFileReplacing(names, first, &error); });
    }
}

} // namespace

bool NamesFileChangedSinceLoad(const Program& program, const QFileInfo& file)
{
    const EmployeeTable& table = program.employees;
    return !table.NamesFileTime.isValid() || file.lastModified() != table.NamesFileTime
           || file.size() != table.NamesFileSize;
}

bool LoadNamesFile(Program& program)
{
    const NamesFileInUse inUse(program.employees);
    std::vector<EmployeeRecord> loaded;
    FileStamp stamp;
    if (!LoadNamesAside(program, loaded, stamp))
        return false;
    TakeLoadedTable(program, loaded, stamp);
    return true;
}

bool WriteNamesFile(Program& program)
{
    return WriteNamesFileRows(program, NamesFileWriterHeader(), AllRows(program.employees));
}

bool WriteNamesFileRows(Program& program, const NamesFileHeader& header, const std::vector<qint32>& rows)
{
    const NamesFileInUse inUse(program.employees);
    const Settings& s = program.settings;
    UserInterface& ui = program.platform.ui;
    if (program.employees.EmployeeCount < 1) {
        Notify(program,
               QStringLiteral("There are no names to write, please enter a user name in the setup user window"), 5);
        return false;
    }
    if (!DirectoryHoldsOrdinaryFile(s.NamesDirectory)) {
        Notify(program,
               QStringLiteral("The names.txt file directory ") + s.NamesDirectory
                   + QStringLiteral(" can not be found.  Check the set directories window or the startup icon start "
                                    "location."),
               2);
        return false;
    }
    const QString names = NamesPath(program);
    const QFileInfo existing(names);
    if (existing.exists()) {
        if (IsReadOnly(existing)) {
            Notify(program, QStringLiteral("The names.txt file is read only, so can not be modified."), 2);
            return false;
        }
        if (program.employees.NamesFileTime.isValid() && NamesFileChangedSinceLoad(program, existing)) {
            // Writing now would overwrite the other computer's change; the file is taken
            // instead, and the caller learns that its own change was not saved.
            Notify(program,
                   QStringLiteral("The names.txt file has been modified, so will reread it before rewriting it."), 2);
            std::vector<EmployeeRecord> loaded;
            FileStamp stamp;
            if (LoadNamesAside(program, loaded, stamp))
                TakeLoadedTable(program, loaded, stamp);
            return false;
        }
    } else if (ui.messageBox(QStringLiteral("The names.txt file ") + s.NamesFilePath
                                 + QStringLiteral(" could not be found, so will create a new one.  Is this OK?"),
                             MessageButtons::YesNo)
               != MessageResult::Yes) {
        return false;
    }

    // Whatever set a password, none leaves in the clear: the migration's hashes are
    // taken, and what is plain still (a password just set) is hashed by the same
    // workers, waited for here.
    TakeMigratedPasswords(program);
    StartPasswordMigration(program);
    TakeMigratedPasswords(program);
    RotateNameModBackups(program);

    RemoveStaleNamesTemporaryFiles(program);
    FileReplacement temporary(names);
    if (!CreateTemporaryFile(program, temporary)) {
        Notify(program, QStringLiteral("Error opening Names.txt for writing. ") + temporary.errorText(), 2);
        return false;
    }
    const TextEncoding encoding = s.UnicodeOutput ? TextEncoding::Unicode : TextEncoding::SystemCodePage;
    if (!WriteContents(temporary, header, program.employees, rows, encoding)) {
        Notify(program, QStringLiteral("Error writing to Names.txt. ") + temporary.errorText(), 2);
        return false;
    }
    if (!ReplaceNamesFile(program, temporary)) {
        ui.messageBox(QStringLiteral(" Could not rename ") + temporary.temporaryPath() + QStringLiteral(" to")
                          + s.NamesFilePath + QStringLiteral(" . ") + temporary.errorText()
                          + QStringLiteral(".  Can find a copy of it in NameModRot1.txt"),
                      MessageButtons::Ok);
        return false;
    }
    FillNamesList(program);
    return true;
}

void RotateNameModBackups(Program& program)
{
    RotateBackups(program, QStringLiteral("NameModRot"), 5);
}

void RotateNameBakBackups(Program& program)
{
    RotateBackups(program, QStringLiteral("NameBakRot"), 7);
}

void DeleteEmployee(Program& program, qint32 row)
{
    EmployeeTable& table = program.employees;
    if (!table.removeRow(row))
        return;
    if (WriteNamesFile(program) && table.EmployeeCount > 0)
        LoadNamesFile(program);
    table.CurrentEmployee = std::clamp(table.CurrentEmployee, qint32(0), std::max(table.EmployeeCount - 1, qint32(0)));
}
