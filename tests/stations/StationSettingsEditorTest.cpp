/*
 * Drives the station settings editor through the calls its window makes: a changed count, an
 * entered cell, single keys and the OK click. The editor starts from a Settings object, keeps
 * typed text in its own grid and writes back to the Settings only when OK is clicked. A cell has
 * to be entered before keys reach it, and the first key after entering is handled differently from
 * the later ones. OK may ask through the scripted user interface, so each answer is queued before
 * the click and the shown texts are taken after it.
 */
#include "stations/StationSettingsEditor.h"

#include "core/Settings.h"
#include "support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a new fixture, so settings changed by one OK click don't reach the next test.
class StationSettingsEditorTest : public testing::Test {
protected:
    StationSettingsEditorTest()
    {
        // Fills the slots from 1 up to the maximum although only two stations are in use, so a
        // test that raises the count finds known values in the added lines. Station 3, for
        // example, has reader port 6 and meter port 7. Slot 0 is left alone, since stations are
        // numbered from 1.
        for (int n = 1; n <= Settings::MaxRemoteMeters; ++n) {
            s.StationName[size_t(n)] = QStringLiteral("Station %1").arg(n);
            s.StationReaderPort[size_t(n)] = QString::number(2 * n);
            s.StationMeterPort[size_t(n)] = QString::number(2 * n + 1);
            s.StationStatus[size_t(n)] = QStringLiteral("ACTIVE");
        }
        s.RemoteMeterCount = 2;
        s.PortCheckSeconds = 60;
    }

    // Enters a cell of line `line` and types the text.
    void type(StationSettingsEditor& editor, int line, int column, const QString& text)
    {
        // Entering the cell first makes the first typed character replace the old text. Calling
        // this twice on one cell therefore leaves just the second text, not both joined.
        editor.ConfigGrid_EnterCell(line, column);
        for (const QChar c : text)
            editor.ConfigGrid_KeyPress(c);
    }

    // Reads a whole grid row at once, so a failed comparison prints all the cells of the row side
    // by side. Row 0 is the heading, and station n is in row n.
    QStringList line(const StationSettingsEditor& editor, int row) const
    {
        QStringList cells;
        for (int column = 0; column < StationSettingsEditor::ColumnCount; ++column)
            cells.append(editor.cell(row, column));
        return cells;
    }

    Settings s;
    ScriptedUserInterface ui;
};

TEST_F(StationSettingsEditorTest, LoadShowsTheCountTheIntervalAndOneLinePerStation)
{
    // A status that doesn't read as active is shown as Inactive, while the fixture's ACTIVE is
    // shown as Active: the grid shows one of two words, not the stored text.
    s.StationStatus[2] = QStringLiteral("x");
    const StationSettingsEditor editor(s);
    // Numbers loaded from the settings carry a leading blank, here and in the first column of the
    // grid. The ports are stored as text and appear without it.
    EXPECT_EQ(editor.numberOfStationsText(), QStringLiteral(" 2"));
    EXPECT_EQ(editor.intervalText(), QStringLiteral(" 60"));
    // The heading counts as a row: one heading and two stations make 3.
    ASSERT_EQ(editor.rowCount(), 3);
    EXPECT_EQ(line(editor, 0),
              (QStringList{"#", "Station name", "Reader ComPort", "Meter ComPort", "Status (Active or Inactive)"}));
    EXPECT_EQ(line(editor, 1), (QStringList{" 1", "Station 1", "2", "3", "Active"}));
    EXPECT_EQ(line(editor, 2), (QStringList{" 2", "Station 2", "4", "5", "Inactive"}));

    // A count of zero still leaves a line under the heading, with nothing in it, although slot 1
    // of the settings holds a name.
    s.RemoteMeterCount = 0;
    const StationSettingsEditor none(s);
    EXPECT_EQ(none.rowCount(), 2) << "one empty line";
    EXPECT_TRUE(none.cell(1, 1).isEmpty());
}

TEST_F(StationSettingsEditorTest, TypingTheCountFillsTheGridAndACountOutOfRangeLeavesIt)
{
    StationSettingsEditor editor(s);
    editor.NumberOfStationsText_Change(QStringLiteral("1"));
    EXPECT_EQ(editor.rowCount(), 2);
    // Station 12 was never in the loaded count; its name comes from the settings slot that the
    // fixture filled.
    editor.NumberOfStationsText_Change(QStringLiteral("12"));
    EXPECT_EQ(editor.rowCount(), 13);
    EXPECT_EQ(editor.cell(12, 1), QStringLiteral("Station 12"));
    editor.NumberOfStationsText_Change(QString());
    EXPECT_EQ(editor.rowCount(), 13) << "an empty count fills nothing";
    editor.NumberOfStationsText_Change(QStringLiteral("17"));
    // A count out of range sets StationCount to 0 but leaves the 13 rows in place, so after such
    // an input the number of rows doesn't tell the number of stations.
    EXPECT_EQ(editor.StationCount, 0);
    EXPECT_EQ(editor.rowCount(), 13);
    EXPECT_EQ(editor.StationCount, 0);
    // Typed edits are lost when the grid is filled afresh.
    type(editor, 3, 1, QStringLiteral("Typed"));
    // OK was not clicked, so the settings still hold the old name and the refill brings it back.
    editor.NumberOfStationsText_Change(QStringLiteral("4"));
    EXPECT_EQ(editor.cell(3, 1), QStringLiteral("Station 3"));
}

TEST_F(StationSettingsEditorTest, FirstKeyInAnEnteredCellReplacesItsTextAndBackspaceEdits)
{
    StationSettingsEditor editor(s);
    type(editor, 1, 1, QStringLiteral("Ab"));
    EXPECT_EQ(editor.cell(1, 1), QStringLiteral("Ab"));
    // Character 8 is Backspace. It comes after two typed letters here, so it removes the last one:
    // Ab becomes A.
    editor.ConfigGrid_KeyPress(QChar(8));
    EXPECT_EQ(editor.cell(1, 1), QStringLiteral("A"));
    // A Backspace as the first key leaves the old text.
    editor.ConfigGrid_EnterCell(1, 2);
    editor.ConfigGrid_KeyPress(QChar(8));
    EXPECT_EQ(editor.cell(1, 2), QStringLiteral("2"));
    // It took the place of the first key: the next one appends.
    editor.ConfigGrid_KeyPress(QChar(u'7'));
    EXPECT_EQ(editor.cell(1, 2), QStringLiteral("27"));
}

TEST_F(StationSettingsEditorTest, CommasQuotesAndLineBreaksNeverReachACell)
{
    StationSettingsEditor editor(s);
    editor.ConfigGrid_EnterCell(2, 1);
    // Two ways of not taking a key are told apart: a comma or a quote is Refused, while Return,
    // line feed and Escape (character 27) are just Unchanged. The window needs the difference,
    // because it beeps for the refused ones.
    EXPECT_EQ(editor.ConfigGrid_KeyPress(QChar(u',')), StationSettingsEditor::KeyResult::Refused);
    EXPECT_EQ(editor.ConfigGrid_KeyPress(QChar(u'"')), StationSettingsEditor::KeyResult::Refused);
    EXPECT_EQ(editor.ConfigGrid_KeyPress(QChar(u'\r')), StationSettingsEditor::KeyResult::Unchanged);
    EXPECT_EQ(editor.ConfigGrid_KeyPress(QChar(u'\n')), StationSettingsEditor::KeyResult::Unchanged);
    EXPECT_EQ(editor.ConfigGrid_KeyPress(QChar(27)), StationSettingsEditor::KeyResult::Unchanged);
    EXPECT_EQ(editor.cell(2, 1), QStringLiteral("Station 2")) << "a refused key is no first key either";
    // None of the five keys before used up the first-key state, so B replaces the whole of Station
    // 2 and is not appended to it.
    EXPECT_EQ(editor.ConfigGrid_KeyPress(QChar(u'B')), StationSettingsEditor::KeyResult::Changed);
    EXPECT_EQ(editor.cell(2, 1), QStringLiteral("B"));
    // Before any cell is entered there is nothing to type into.
    StationSettingsEditor fresh(s);
    EXPECT_EQ(fresh.ConfigGrid_KeyPress(QChar(u'x')), StationSettingsEditor::KeyResult::Unchanged);
    EXPECT_EQ(fresh.cell(0, 0), QStringLiteral("#"));
}

TEST_F(StationSettingsEditorTest, OkStoresTheLinesPortsAsTypedAndStatusesUpperCased)
{
    StationSettingsEditor editor(s);
    editor.NumberOfStationsText_Change(QStringLiteral("3"));
    // A port is checked as a number but kept as text: 3.6 lies within 1 to 256 and is stored
    // unrounded.
    type(editor, 1, 2, QStringLiteral("3.6"));
    // A lone a is enough to count as active. Had it counted as inactive, OK would have asked a
    // question and the check for no shown text would fail.
    type(editor, 2, 4, QStringLiteral("a"));
    type(editor, 3, 1, QStringLiteral("Paint shop"));
    // The interval reaches the editor only with the click, and its leading blank does no harm: it
    // is stored as 45.
    ASSERT_TRUE(editor.OKBut_Click(s, QStringLiteral(" 45"), ui));
    EXPECT_TRUE(ui.nothingShown());
    EXPECT_EQ(s.RemoteMeterCount, 3);
    EXPECT_EQ(s.PortCheckSeconds, 45);
    EXPECT_EQ(s.StationReaderPort[1], QStringLiteral("3.6"));
    EXPECT_EQ(s.StationStatus[2], QStringLiteral("A"));
    EXPECT_EQ(s.StationName[3], QStringLiteral("Paint shop"));
}

TEST_F(StationSettingsEditorTest, OkNamesTheFirstLineWithABadPortAndKeepsWhatItStoredBefore)
{
    StationSettingsEditor editor(s);
    editor.NumberOfStationsText_Change(QStringLiteral("3"));
    type(editor, 1, 1, QStringLiteral("First"));
    editor.ConfigGrid_EnterCell(2, 3);
    editor.ConfigGrid_KeyPress(QChar(8)); // the old text stays; a second Backspace empties it
    editor.ConfigGrid_KeyPress(QChar(8));
    // The answer has to be queued before the click, as the message is shown and answered inside
    // OKBut_Click.
    ui.answerMessageBox(MessageResult::Ok);
    EXPECT_FALSE(editor.OKBut_Click(s, QStringLiteral("30"), ui));
    // The line number is written with a leading blank too, which gives the two blanks before the
    // 2.
    const QStringList badPortInLine2{"The comport values must be between 1-256 in line  2"};
    EXPECT_EQ(ui.takeShownTexts(), badPortInLine2);
    EXPECT_EQ(s.RemoteMeterCount, 3);
    EXPECT_EQ(s.PortCheckSeconds, 30);
    EXPECT_EQ(s.StationName[1], QStringLiteral("First"));
    // 0 and 257 lie just outside the range on either side, and x is no number at all. Each is
    // typed into a freshly entered cell and so replaces the one before.
    for (const char* bad : {"0", "257", "x"}) {
        type(editor, 2, 3, QString::fromLatin1(bad));
        ui.answerMessageBox(MessageResult::Ok);
        EXPECT_FALSE(editor.OKBut_Click(s, QStringLiteral("30"), ui)) << bad;
        EXPECT_EQ(ui.takeShownTexts(), badPortInLine2) << bad;
    }
    // The upper limit itself is accepted, and the same editor can finish after several failed
    // attempts.
    type(editor, 2, 3, QStringLiteral("256"));
    EXPECT_TRUE(editor.OKBut_Click(s, QStringLiteral("30"), ui));
}

TEST_F(StationSettingsEditorTest, InactiveStationsAskBeforeLeavingAndOneStationExplainsSingleStationMode)
{
    StationSettingsEditor editor(s);
    // Station 1 stays active, so this is the question for some inactive stations. Answering No
    // makes OK return false, which keeps the window open.
    type(editor, 2, 4, QStringLiteral("Inactive"));
    ui.answerMessageBox(MessageResult::No);
    EXPECT_FALSE(editor.OKBut_Click(s, QStringLiteral("60"), ui));
    EXPECT_EQ(ui.takeShownTexts(),
              QStringList{"There are some stations marked as inactive, do you still wish to leave?"});
    // Now neither line is active, and a different question replaces the first one instead of
    // following it.
    type(editor, 1, 4, QStringLiteral("x"));
    ui.answerMessageBox(MessageResult::Yes);
    EXPECT_TRUE(editor.OKBut_Click(s, QStringLiteral("60"), ui));
    EXPECT_EQ(ui.takeShownTexts(), QStringList{"No stations are marked as active, do you still wish to leave?"});

    editor.NumberOfStationsText_Change(QStringLiteral("1"));
    type(editor, 1, 4, QStringLiteral("Active"));
    ui.answerMessageBox(MessageResult::Ok);
    EXPECT_TRUE(editor.OKBut_Click(s, QStringLiteral("60"), ui));
    const QStringList shown = ui.takeShownTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("You have only selected one station so the the normal")));

    editor.NumberOfStationsText_Change(QStringLiteral("0"));
    // With a count of 0 two answers are needed, used in the order they are queued: Yes to the
    // question about active stations, then Ok. Only the first text is compared.
    ui.answerMessageBox(MessageResult::Yes);
    ui.answerMessageBox(MessageResult::Ok);
    EXPECT_TRUE(editor.OKBut_Click(s, QStringLiteral("60"), ui));
    EXPECT_EQ(ui.takeShownTexts().front(),
              QStringLiteral("No stations are marked as active, do you still wish to leave?"));
    EXPECT_EQ(s.RemoteMeterCount, 0);
}

} // namespace
