/*
 * Fills the controls of three Setup windows from the settings and stores them back on OK. Each
 * window has a Load and Store pair: Load turns settings into texts and ticks, and Store reads them
 * back, telling the person of unreadable day counts, months and commas in message boxes. A refused
 * day count, interval or password keeps its old setting while the rest of the window is still
 * stored. The unknown-ID and certification stores change the settings in memory only, so their
 * caller has to write the file; the directories store writes and reloads it itself.
 */
#include "admin/PolicySettings.h"

#include "admin/SettingsFieldText.h"
#include "core/Program.h"
#include "platform/PasswordHash.h"
#include "platform/TextRoutines.h"
#include "platform/UserInterface.h"
#include "settings/NamesFile.h"
#include "settings/SettingsFile.h"

#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr int idNotFoundTextId = 158;

// Ticked is stored as -1, yet the loads take anything but 0 as ticked, so a setting of 1 shows a
// tick too and becomes -1 at the next OK.
qint16 Flag(bool ticked)
{
    return ticked ? -1 : 0;
}

// The comparison is exact, letter case and final separator included, so another spelling of the
// program directory is shown in full.
QString DirectoryBox(const Settings& s, const QString& directory)
{
    return directory == s.AppDirectory ? QString() : directory;
}

// A default limit: its number, or the tester's own limit (-1) for anything else.
float DefaultLimit(const QString& text)
{
    // "DipSw", which LimitBoxText shows for a limit of 0 or less, does not read as a number and so
    // comes back as -1, while "35.5" gives 35.5. The size is tested before the cast, because a
    // double beyond the float range has no defined float value.
    const std::optional<double> value = ReadNumericText(text);
    if (!value || std::abs(*value) > double(std::numeric_limits<float>::max()))
        return -1;
    return float(*value);
}

} // namespace

DirectoryConfiguration LoadDirectoryConfiguration(const Settings& s)
{
    DirectoryConfiguration v;
    v.names = DirectoryBox(s, s.NamesDirectory);
    v.log = DirectoryBox(s, s.LogDirectory);
    v.reportTxt = DirectoryBox(s, s.ReportTxtDirectory);
    v.reportCsv = DirectoryBox(s, s.ReportCsvDirectory);
    v.lockLog = s.LockLogFile != 0;
    return v;
}

QString StoredDirectory(const QString& typed)
{
    // " C:/logs " becomes "C:/logs\", and "C:/logs/" stays as it is. An empty text gets no
    // separator, so it stays empty.
    QString directory = TrimBlanks(typed).toString();
    if (!directory.isEmpty() && !directory.endsWith(u'\\') && !directory.endsWith(u'/'))
        directory += u'\\';
    if (directory == u"\\" || directory == u"/")
        directory.clear();
    return directory;
}

void StoreDirectoryConfiguration(Program& program, const DirectoryConfiguration& v)
{
    Settings& s = program.settings;
    UserInterface& ui = program.platform.ui;
    // Commas are replaced before StoredDirectory trims, so a blank left by a comma at either end
    // goes too.
    const auto store = [&ui](const QString& typed, const char* name) {
        return StoredDirectory(ReplaceCommas(ui, typed, QString::fromLatin1(name)));
    };
    s.NamesDirectory = store(v.names, "names directory");
    s.LogDirectory = store(v.log, "log directory");
    s.ReportTxtDirectory = store(v.reportTxt, "report .txt directory");
    s.ReportCsvDirectory = store(v.reportCsv, "report .csv directory");
    s.LockLogFile = Flag(v.lockLog);
    // The file paths follow from the directories, and the reader derives them.
    WriteSettingsFile(program);
    ReadSettingsFile(program);
    // Comes last, so that the employees are loaded from the path just derived and not from the
    // former directory.
    LoadNamesFile(program);
}

UnknownIdConfiguration LoadUnknownIdConfiguration(const Program& program)
{
    const Settings& s = program.settings;
    UnknownIdConfiguration v;
    // The ticks are the bits of one number: UnknownIdFlags 5 is 1 + 4 and ticks addUnrecognised
    // and allowNameChange.
    v.addUnrecognised = (s.UnknownIdFlags & 1) != 0;
    v.askName = (s.UnknownIdFlags & 2) != 0;
    v.allowNameChange = (s.UnknownIdFlags & 4) != 0;
    v.allowBadgeChange = (s.UnknownIdFlags & 8) != 0;
    v.message = s.IdNotFoundMessage;
    if (v.message.isEmpty())
        v.message = program.text(idNotFoundTextId);
    if (v.message.isEmpty())
        v.message = s.DefaultIdNotFoundMessage;
    v.workGroup = s.DefaultWorkGroup;
    v.limits = {.wristHi = LimitBoxText(s.DefaultWristMax),
                .wristLo = LimitBoxText(s.DefaultWristMin),
                .footHi = LimitBoxText(s.DefaultFootMax),
                .footLo = LimitBoxText(s.DefaultFootMin),
                .wristRequired = s.DefaultWristRequired != 0,
                .footRequired = s.DefaultFootRequired != 0};
    return v;
}

// messageShownAtLoad has to be the message LoadUnknownIdConfiguration returned, fallback text
// included. With another text an untouched fallback would look edited and be stored as the
// configured message.
void StoreUnknownIdConfiguration(Program& program, const UnknownIdConfiguration& v, const QString& messageShownAtLoad)
{
    Settings& s = program.settings;
    UserInterface& ui = program.platform.ui;
    qint16 flags =
        (v.addUnrecognised ? 1 : 0) | (v.askName ? 2 : 0) | (v.allowNameChange ? 4 : 0) | (v.allowBadgeChange ? 8 : 0);
    // Above 1 means that bit 2, 4 or 8 is set. With askName alone flags is 2, so the person is
    // told and bit 1 is added, giving 3; with addUnrecognised ticked as well it is 3 already and
    // no message appears.
    if (flags > 1) {
        if (!v.addUnrecognised)
            ui.messageBox(QStringLiteral(" You must have AllowUnrecognizedIDs checked if any others are checked."),
                          MessageButtons::Ok);
        flags |= 1;
    }
    s.UnknownIdFlags = flags;
    s.DefaultWorkGroup = ReplaceCommas(ui, v.workGroup, QStringLiteral("work group prefix"));
    // An untouched message keeps an empty setting empty, so it follows the language.
    if (v.message != messageShownAtLoad)
        s.IdNotFoundMessage = v.message;
    // Runs for an unedited message too, so commas already in the stored text are replaced as well.
    s.IdNotFoundMessage = ReplaceCommas(ui, s.IdNotFoundMessage, QStringLiteral("unknown id message"));
    s.DefaultWristMin = DefaultLimit(v.limits.wristLo);
    s.DefaultFootMin = DefaultLimit(v.limits.footLo);
    s.DefaultWristMax = DefaultLimit(v.limits.wristHi);
    s.DefaultFootMax = DefaultLimit(v.limits.footHi);
    s.DefaultWristRequired = Flag(v.limits.wristRequired);
    s.DefaultFootRequired = Flag(v.limits.footRequired);
}

CertificationConfiguration LoadCertificationConfiguration(const Settings& s)
{
    CertificationConfiguration v;
    v.warningDays = QString::number(s.CertWarningDays);
    v.warningInterval = QString::number(s.CertWarningInterval);
    // The box receives the stored hash, and the store hashes only a text that differs from it. An
    // untouched box is therefore not hashed a second time, and an emptied one clears the password.
    v.password = s.CertExpiredPassword;
    // A stored code other than 1 or 2 shows as Always, and the next OK stores it as 0.
    v.access = s.CertExpiredAccess == 1   ? ExpiredAccess::Never
               : s.CertExpiredAccess == 2 ? ExpiredAccess::WithPassword
                                          : ExpiredAccess::Always;
    v.trainingDbPath = s.TrainingDbPath;
    v.retrainingMonths = QString::number(s.TrainingIntervalMonths);
    return v;
}

void StoreCertificationConfiguration(Program& program, const CertificationConfiguration& v)
{
    Settings& s = program.settings;
    UserInterface& ui = program.platform.ui;
    // When ReadShortBox refuses the text it has already told the person, and the old count stays.
    // "7.5" is stored as 8.
    if (const std::optional<qint16> days = ReadShortBox(ui, v.warningDays, QStringLiteral("warning days")))
        s.CertWarningDays = *days;
    if (const std::optional<qint16> days = ReadShortBox(ui, v.warningInterval, QStringLiteral("warning interval")))
        s.CertWarningInterval = *days;
    // A password typed with a comma could never be typed into the prompt that asks for it.
    if (v.password.contains(u','))
        ui.messageBox(QStringLiteral("Sorry, commas are not allowed in the expired certificate password.  The "
                                     "password was not changed."),
                      MessageButtons::Ok, MessageIcon::Warning);
    else if (v.password != s.CertExpiredPassword)
        s.CertExpiredPassword = v.password.isEmpty() ? QString() : HashPassword(v.password);
    // The enumerators' numbers are the stored codes that the load compares with, so renumbering
    // them would change the meaning of existing settings.
    s.CertExpiredAccess = qint16(v.access);
    s.TrainingDbPath = ReplaceCommas(ui, v.trainingDbPath, QStringLiteral("training data base path"));
    const std::optional<double> months = ReadNumericText(v.retrainingMonths);
    // The reader brings the months into range; here they need only be a number.
    if (months && RoundHalfEven(*months) >= std::numeric_limits<qint32>::min()
        && RoundHalfEven(*months) <= std::numeric_limits<qint32>::max())
        s.TrainingIntervalMonths = qint32(RoundHalfEven(*months));
    else
        ui.messageBox(QStringLiteral("The retraining interval must be a number of months."), MessageButtons::Ok,
                      MessageIcon::Warning);
}
