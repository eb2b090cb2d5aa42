/*
 * Checks what OK in the two database windows stores, without opening a window. A window design
 * lists its fields, each pointing to the setting it edits; a test takes the current texts in that
 * order, changes some and passes them to StoreDatabaseSettings with a chosen usage and a callback
 * that sets the menus. The scripted user interface collects the notices, so their wording and
 * order are checked along with the settings. The last test covers the wording of the export
 * question and the usage a window shows.
 */
#include "remotedb/DatabaseSettingsWindows.h"

#include "support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

namespace {

// Reads each setting through the field's member pointer, so texts[i] belongs to design.fields[i].
// StoreDatabaseSettings relies on the same pairing.
std::vector<QString> Texts(const DatabaseWindowDesign& design, const Settings& settings)
{
    std::vector<QString> texts;
    for (const DatabaseTextField& field : design.fields)
        texts.push_back(settings.*field.setting);
    return texts;
}

// Finds a field by the setting it edits, so the tests need not know its position. A setting the
// window lacks is recorded as a failure; the 0 returned then keeps the index within the list but
// points at another field.
size_t FieldIndex(const DatabaseWindowDesign& design, QString Settings::*setting)
{
    for (size_t i = 0; i < design.fields.size(); ++i)
        if (design.fields[i].setting == setting)
            return i;
    ADD_FAILURE() << "no such field";
    return 0;
}

class DatabaseSettingsTest : public testing::Test {
protected:
    DatabaseSettingsTest()
    {
        // Both connect strings are filled in, because without one a chosen usage would fall back
        // to 4.
        s.NamesDbConnect = QStringLiteral("DRIVER=SQLite3;Database=names.db");
        s.LogDbConnect = QStringLiteral("DRIVER=SQLite3;Database=results.db");
    }

    Settings s;
    ScriptedUserInterface ui;
    // For tests that do not look at when the menus are set.
    const std::function<void()> menusUnchanged = [] {};
};

TEST_F(DatabaseSettingsTest, TheConnectStringIsTrimmedAndTheOtherTextsKeptAsTyped)
{
    const DatabaseWindowDesign& names = NamesDatabaseWindow();
    std::vector<QString> texts = Texts(names, s);
    // Index 0 is the connect string. It loses its blanks on both sides, while the SQL text below
    // keeps the one at its end.
    texts[0] = QStringLiteral("  DSN=staff  ");
    texts[FieldIndex(names, &Settings::NamesDbSqlRead)] = QStringLiteral("SELECT * FROM ESD_EMP_BADGE ");
    StoreDatabaseSettings(s, ui, names, texts, 1, menusUnchanged);
    EXPECT_EQ(s.NamesDbConnect, QStringLiteral("DSN=staff"));
    EXPECT_EQ(s.NamesDbSqlRead, QStringLiteral("SELECT * FROM ESD_EMP_BADGE "));
    EXPECT_EQ(s.NamesDbUsage, 1);
    EXPECT_TRUE(ui.nothingShown());
}

TEST_F(DatabaseSettingsTest, EachCommaIsToldByItsFieldAndReplacedInStoreOrder)
{
    struct Case {
        const DatabaseWindowDesign& design;
        QString Settings::*setting;
        const char* message; // empty: replaced without one
    };
    const Case cases[] = {
        {NamesDatabaseWindow(), &Settings::NamesDbConnect, "Sorry, commas are not allowed in the connect string."},
        {NamesDatabaseWindow(), &Settings::NamesDbSqlDelete, "Sorry, commas are not allowed in the sql Delete string."},
        {NamesDatabaseWindow(), &Settings::NamesDbGroupField,
         "Sorry, commas are not allowed in the group-badge:id string."},
        {NamesDatabaseWindow(), &Settings::NamesDbCertExpireField,
         "Sorry, commas are not allowed in the certification expiration string."},
        {ResultsDatabaseWindow(), &Settings::LogDbSqlRead, "Sorry, commas are not allowed in the sql string."},
        {ResultsDatabaseWindow(), &Settings::LogDbRFootResField, "Sorry, commas are not allowed in the id string."},
        {ResultsDatabaseWindow(), &Settings::LogDbDateTimeField, ""},
    };
    // The settings carry over from case to case. That does no harm: a field stored earlier now
    // holds "Ab;Cd" without a comma, so each round brings only its own message.
    for (const Case& c : cases) {
        std::vector<QString> texts = Texts(c.design, s);
        texts[FieldIndex(c.design, c.setting)] = QStringLiteral("Ab,Cd");
        StoreDatabaseSettings(s, ui, c.design, texts, 2, menusUnchanged);
        EXPECT_EQ(s.*c.setting, QStringLiteral("Ab;Cd")) << c.message;
        const QString message = QString::fromLatin1(c.message);
        EXPECT_EQ(ui.takeShownTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    // Several at once come in the order OK stores them: group before id in the names window.
    std::vector<QString> texts = Texts(NamesDatabaseWindow(), s);
    texts[FieldIndex(NamesDatabaseWindow(), &Settings::NamesDbIdField)] = QStringLiteral("a,b");
    texts[FieldIndex(NamesDatabaseWindow(), &Settings::NamesDbGroupField)] = QStringLiteral("c,d");
    StoreDatabaseSettings(s, ui, NamesDatabaseWindow(), texts, 2, menusUnchanged);
    // One OK with two faulty texts gives two messages, one for each field, not a single one for
    // the window.
    EXPECT_EQ(ui.takeShownTexts(), (QStringList{"Sorry, commas are not allowed in the group-badge:id string.",
                                                "Sorry, commas are not allowed in the id string."}));
}

TEST_F(DatabaseSettingsTest, AUsageWithoutAConnectStringFallsBackToTheLocalFilesAndTheMenusFollowTheUsage)
{
    struct Case {
        const char* connect;
        int chosen;
        qint32 stored;
        QStringList shown;
    };
    const QString noConnect = QStringLiteral("There is no connect string so the database will not be used");
    const QString reboot = QStringLiteral("Please reboot this Tolvane program when finished.");
    const QString menus = QStringLiteral("(menus set for usage %1)");
    // The menus are set once, for the usage stored, between the notices.
    QStringList happened;
    // Runs in the middle of the store. It takes the notices shown so far and then adds a mark with
    // the usage found in the settings, so the list proves both the order and that the usage was
    // stored before the menus were set.
    const auto enableMenus = [&] {
        happened += ui.takeShownTexts();
        happened += menus.arg(s.NamesDbUsage);
    };
    // "  ab  " counts as no connect string: only two characters are left after trimming. Usage 0
    // is stored as 4 and, like 4 itself, brings no notice about the missing string, since no
    // database was asked for. With "DSN=x", usage 3 is kept and the restart notice follows the
    // menus; usage 2 is kept without one.
    const Case cases[] = {
        {"", 2, 4, {noConnect, menus.arg(4)}},
        {"  ab  ", 1, 4, {noConnect, menus.arg(4)}},
        {"", 4, 4, {menus.arg(4)}},
        {"", 0, 4, {menus.arg(4)}},
        {"DSN=x", 3, 3, {menus.arg(3), reboot}},
        {"DSN=x", 2, 2, {menus.arg(2)}},
    };
    for (const Case& c : cases) {
        std::vector<QString> texts = Texts(NamesDatabaseWindow(), s);
        texts[0] = QString::fromLatin1(c.connect);
        StoreDatabaseSettings(s, ui, NamesDatabaseWindow(), texts, c.chosen, enableMenus);
        EXPECT_EQ(s.NamesDbUsage, c.stored) << c.connect << c.chosen;
        // Notices shown after the menus were set are still with the user interface, so they are
        // added at the end.
        EXPECT_EQ(happened + ui.takeShownTexts(), c.shown) << c.connect << c.chosen;
        happened.clear();
    }
    // The results window has no restart notice.
    StoreDatabaseSettings(s, ui, ResultsDatabaseWindow(), Texts(ResultsDatabaseWindow(), s), 3, menusUnchanged);
    EXPECT_EQ(s.ResultsDbUsage, 3);
    EXPECT_TRUE(ui.nothingShown());
}

TEST_F(DatabaseSettingsTest, TheExportQuestionFollowsTheDeletePrefix)
{
    s.NamesDbSqlDelete = QStringLiteral("DELETE FRO"); // exactly 10 characters
    for (ExportQuestionWording wording : {ExportQuestionWording::Menu, ExportQuestionWording::NamesWindow})
        EXPECT_TRUE(
            ExportNamesQuestion(s, wording).startsWith(QStringLiteral("Warning - this action will delete all names")));
    // Nine characters are one too few to count as a delete statement. Nothing would be deleted
    // then, so the question warns of duplicates instead.
    s.NamesDbSqlDelete = QStringLiteral("DELETE FR");
    EXPECT_TRUE(ExportNamesQuestion(s, ExportQuestionWording::Menu)
                    .endsWith(QStringLiteral("duplicating names that already exist.  Procede?")));
    // The two wordings end differently, and each is held to its exact letters.
    EXPECT_TRUE(ExportNamesQuestion(s, ExportQuestionWording::NamesWindow)
                    .endsWith(QStringLiteral("duplicating names that alreadt exist.  Procede?")));
    // A usage of 0 or 7 is shown as 4, the local files, while 3 is shown as it is.
    EXPECT_EQ(ShownDatabaseUsage(0), 4);
    EXPECT_EQ(ShownDatabaseUsage(3), 3);
    EXPECT_EQ(ShownDatabaseUsage(7), 4);
}

} // namespace
