/*
 * Describes the two database settings windows as tables and stores the input of either through one
 * routine. Each table row points to a member of Settings, so StoreDatabaseSettings writes the
 * texts without knowing which window they came from. Texts and rows are matched by position alone,
 * and the first row must be the connect string, because trimming and the length check go by index
 * 0. The question functions at the end only supply wording and change nothing.
 */
#include "remotedb/DatabaseSettingsWindows.h"

#include "platform/TextRoutines.h"
#include "platform/UserInterface.h"
#include "remotedb/NamesImportExport.h"
#include "settings/CommaNotices.h"

namespace {

// Counted on the stored text, after trimming: "  ab " leaves 2 characters, which is too short,
// while "abc" is enough.
constexpr int ShortestConnectString = 3;

const char* const CommasInConnectString = "Sorry, commas are not allowed in the connect string.";

// clang-format off
const DatabaseTextField NamesFields[] = {
    {"RemoteDbConnectStringText", "Connect string", &Settings::NamesDbConnect, CommasInConnectString, 0, true},
    {"SqlReadText", "SQL read prefix", &Settings::NamesDbSqlRead, "Sorry, commas are not allowed in the sql read string.",
     1, true},
    {"SqlWriteText", "SQL write prefix", &Settings::NamesDbSqlWrite,
     "Sorry, commas are not allowed in the sql write string.", 2, true},
    {"SqlDeleteText", "SQL delete prefix", &Settings::NamesDbSqlDelete,
     "Sorry, commas are not allowed in the sql Delete string.", 3, true},
    {"LastNameText", "Last name field", &Settings::NamesDbLastNameField, CommaNotice::LastName, 4},
    {"FirstNameText", "First name field", &Settings::NamesDbFirstNameField, CommaNotice::FirstName, 5},
    {"BadgeText", "Badge field", &Settings::NamesDbBadgeField, CommaNotice::Badge, 6},
    {"GroupText", "Group field", &Settings::NamesDbGroupField, CommaNotice::Group, 8},
    {"IdText", "Id field", &Settings::NamesDbIdField, CommaNotice::Id, 7},
    {"WristUsedText", "aux Wrist used field", &Settings::NamesDbWristUsedField,
     "Sorry, commas are not allowed in the wrist used string.", 9},
    {"FootUsedText", "aux Foot used field", &Settings::NamesDbFootUsedField,
     "Sorry, commas are not allowed in the foot used string.", 10},
    {"CertificationExpirationText", "aux Cert expire field", &Settings::NamesDbCertExpireField,
     "Sorry, commas are not allowed in the certification expiration string.", 11},
};
// clang-format on

const char* const CommasInSql = "Sorry, commas are not allowed in the sql string.";

// The order here is the order of storing, and so of any comma messages; the number in each row
// alone places the box. The Id field is the eighth entry but stands at row 4. Moving an entry
// means moving its text in the caller's list as well.
const DatabaseTextField ResultsFields[] = {
    {"RemoteDbConnectStringText", "Connect string", &Settings::LogDbConnect, CommasInConnectString, 0, true},
    {"SqlWriteText", "SQL write prefix", &Settings::LogDbSqlWrite, CommasInSql, 1, true},
    {"SqlReadText", "SQL read prefix", &Settings::LogDbSqlRead, CommasInSql, 2, true},
    {"DateTimeText", "DateTime field", &Settings::LogDbDateTimeField, nullptr, 3},
    {"LastNameText", "Last name field (optional)", &Settings::LogDbLastNameField, CommaNotice::LastName, 5},
    {"FirstNameText", "First name field (optional)", &Settings::LogDbFirstNameField, CommaNotice::FirstName, 6},
    {"GroupText", "Group field", &Settings::LogDbGroupField, CommaNotice::Group, 7},
    {"IdText", "Id field", &Settings::LogDbIdField, CommaNotice::Id, 4},
    {"WristStatText", "WristStat field", &Settings::LogDbWristStatField, CommaNotice::Id, 8},
    {"LeftFootStatText", "LeftFoot Stat field", &Settings::LogDbLFootStatField, CommaNotice::Id, 9},
    {"RightFootStatText", "RightFoot Stat field", &Settings::LogDbRFootStatField, CommaNotice::Id, 10},
    {"WristResText", "WristRes field (opt)", &Settings::LogDbWristResField, CommaNotice::Id, 11},
    {"LeftFootResText", "LeftFoot Res field (opt)", &Settings::LogDbLFootResField, CommaNotice::Id, 12},
    {"RightFootResText", "RightFoot Res field (opt)", &Settings::LogDbRFootResField, CommaNotice::Id, 13},
};

// The captions start at index 0 for usage 1, so the third one, the import on bootup, belongs to
// usage 3. That option is why the last member is true here and false for the results window.
const DatabaseWindowDesign NamesWindow{
    NamesFields,
    &Settings::NamesDbUsage,
    {"Only read the name from the remote data base if it is not in the Names,txt file, then add it to the "
     "names.txt file.",
     "Only read the name from the remote data base, never from the names.txt file.",
     "Import the remote data base to the names.txt file on bootup.  Always try reading the name from the remote "
     "database but use the names.txt file if the database is unavailable.",
     "Never read the name from the remote data base, always use the names.txt file."},
    "Can leave connect string blank if data base does not exist.",
    true,
};

// As in the names window, the fourth option is the one that leaves the database out, so both can
// share the fallback to usage 4.
const DatabaseWindowDesign ResultsWindow{
    ResultsFields,
    &Settings::ResultsDbUsage,
    {"Add test data to log.txt file and remote data base", "Add test data to remote data base only",
     "Add test data to remote data base only, but use Log.txt as a buffer if remote data base is not available",
     "Add test data to log.txt file only"},
    nullptr,
    false,
};

} // namespace

// Refers to a constant that lives as long as the program, so callers may keep the reference.
const DatabaseWindowDesign& NamesDatabaseWindow()
{
    return NamesWindow;
}

const DatabaseWindowDesign& ResultsDatabaseWindow()
{
    return ResultsWindow;
}

// A stored 2 gives 2, while 0, -1 or 7 give 4, so an odd value in the settings still selects an
// option. StoreDatabaseSettings narrows the chosen usage by the same rule.
int ShownDatabaseUsage(qint32 usage)
{
    return usage >= 1 && usage <= 3 ? int(usage) : 4;
}

void StoreDatabaseSettings(Settings& settings, UserInterface& ui, const DatabaseWindowDesign& design,
                           const std::vector<QString>& texts, int chosenUsage, const std::function<void()>& enableMenus)
{
    // Stops at the shorter of the two lists: with 10 texts for the 12 names fields, the foot used
    // and certification fields keep their old settings. Surplus texts are ignored.
    for (size_t i = 0; i < design.fields.size() && i < texts.size(); ++i) {
        const DatabaseTextField& field = design.fields[i];
        // The other texts keep their outer blanks, so a blank at the end of an SQL prefix is
        // stored as typed.
        QString text = i == 0 ? TrimBlanks(texts[i]).toString() : texts[i];
        // The call both shows the message and decides, by its result, whether the text is changed
        // before it is stored.
        if (TellOfCommas(ui, text, field.commaMessage))
            text = WithoutCommas(text);
        settings.*field.setting = text;
    }
    // A reference into the settings, so the step down to 4 below is stored at once, with no second
    // assignment.
    qint32& usage = settings.*design.usage;
    usage = chosenUsage >= 1 && chosenUsage <= 3 ? chosenUsage : 4;
    // Tests the connect string just stored, not the raw text. With usage 4 no connection is
    // needed, so an empty connect string then passes without a message.
    if (usage != 4 && (settings.*design.fields[0].setting).size() < ShortestConnectString) {
        usage = 4;
        ui.messageBox(QStringLiteral("There is no connect string so the database will not be used"), MessageButtons::Ok);
    }
    // Must follow the length check: a chosen usage of 1 with an empty connect string has become 4
    // by now, and the menus have to match that.
    enableMenus();
    // Looks at the stored usage, not the chosen one: option 3 with the connect string "ab" ended
    // as 4 and asks for no restart.
    if (design.rebootNoticeForUsage3 && usage == 3)
        ui.messageBox(QStringLiteral("Please reboot this Tolvane program when finished."), MessageButtons::Ok);
}

QString ImportNamesQuestion()
{
    return QStringLiteral("Warning - this action will replace all the names in the names.txt file with the new names "
                          "in the remote data base.  Procede?");
}

// The settings are looked at on each call, so the question follows the current delete prefix. The
// wording matters only for the append question; when the export deletes first, both callers get
// the same text.
QString ExportNamesQuestion(const Settings& settings, ExportQuestionWording wording)
{
    if (ExportDeletesFirst(settings))
        return QStringLiteral("Warning - this action will delete all names from the Remote data base and replace them "
                              "with those that are in the names.txt file.  Procede?");
    const QString already =
        wording == ExportQuestionWording::Menu ? QStringLiteral("already") : QStringLiteral("alreadt");
    return QStringLiteral("This action will append all names in the Names.txt file to the Remote data base with "
                          "the possibility of duplicating names that ")
           + already + QStringLiteral(" exist.  Procede?");
}
