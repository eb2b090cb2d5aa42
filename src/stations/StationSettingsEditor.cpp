/*
 * Keeps the station grid as rows of text that typing changes freely; nothing reaches the settings
 * until OK, which checks the ports line by line while it stores them. The rows are filled from the
 * settings at load and again whenever a count of 1 or more is accepted, so cells typed before such
 * a change lose their text. A key goes to the cell last entered, so ConfigGrid_EnterCell has to
 * come before ConfigGrid_KeyPress.
 */
#include "stations/StationSettingsEditor.h"

#include "core/Settings.h"
#include "platform/TextRoutines.h"
#include "platform/UserInterface.h"

#include <algorithm>

namespace {

const StationSettingsEditor::Line headerLine{QStringLiteral("#"), QStringLiteral("Station name"),
                                             QStringLiteral("Reader ComPort"), QStringLiteral("Meter ComPort"),
                                             QStringLiteral("Status (Active or Inactive)")};

// Decides by the number ReadLeadingNumber finds: 0 is refused, 256 accepted and 257 refused.
bool IsPortNumber(const QString& text)
{
    const double number = ReadLeadingNumber(text);
    return number > 0 && number <= 256;
}

} // namespace

StationSettingsEditor::StationSettingsEditor(const Settings& settings) : settings_(settings)
{
    StationCount = qint16(settings.RemoteMeterCount);
    // At least the header and one line, so a count of 0 still shows an empty line; a count of 5
    // gives 6 rows.
    rows_.assign(settings.RemoteMeterCount > 1 ? size_t(settings.RemoteMeterCount) + 1 : 2, Line{});
    rows_[0] = headerLine;
    NumberOfStationsText_Change(numberOfStationsText());
}

QString StationSettingsEditor::numberOfStationsText() const
{
    return FormatNumberText(settings_.RemoteMeterCount);
}

QString StationSettingsEditor::intervalText() const
{
    return FormatNumberText(settings_.PortCheckSeconds);
}

void StationSettingsEditor::NumberOfStationsText_Change(const QString& text)
{
    // The limits apply after rounding to even, so 16.5 counts as 16. A refused count leaves
    // StationCount and the rows as they were.
    const double count = RoundHalfEven(ReadLeadingNumber(text));
    if (count < 0 || count > Settings::MaxRemoteMeters)
        return;
    StationCount = qint16(count);
    FillStationGrid();
}

void StationSettingsEditor::FillStationGrid()
{
    // With a count of 0 the old rows stay in the grid although StationCount is already 0.
    if (StationCount <= 0)
        return;
    rows_.resize(size_t(StationCount) + 1);
    for (int line = 1; line <= StationCount; ++line) {
        const size_t station = size_t(line); // the settings keep station i - 1 as entry i
        const QString& status = settings_.StationStatus[station];
        rows_[size_t(line)] =
            Line{FormatNumberText(line), settings_.StationName[station], settings_.StationReaderPort[station],
                 settings_.StationMeterPort[station],
                 status.toLower().startsWith(u'a') ? QStringLiteral("Active") : QStringLiteral("Inactive")};
    }
}

void StationSettingsEditor::ConfigGrid_EnterCell(int row, int column)
{
    CurrentRow = qint16(row);
    CurrentCol = qint16(column);
    // The next character starts the cell's text anew: in a cell holding 12, typing 7 gives 7, and
    // then 3 gives 73.
    FirstKeyReplaces = true;
}

StationSettingsEditor::KeyResult StationSettingsEditor::ConfigGrid_KeyPress(QChar key)
{
    constexpr QChar backspace(8);
    if (key == u',' || key == u'"')
        return KeyResult::Refused;
    if (key != backspace && (key.category() == QChar::Other_Control || key.isNull()))
        return KeyResult::Unchanged;
    // Before a line's cell is entered there is no cell to edit: the header and the line numbers are not typed into.
    if (CurrentRow < 1 || CurrentRow >= rowCount() || CurrentCol < 1 || CurrentCol >= ColumnCount)
        return KeyResult::Unchanged;
    QString& cellText = rows_[size_t(CurrentRow)][size_t(CurrentCol)];
    // A Backspace as first key finds empty text and leaves the cell alone, but it also ends the
    // replacing, so a second Backspace turns 12 into 1.
    QString text = FirstKeyReplaces ? QString() : cellText;
    FirstKeyReplaces = false;
    if (key == backspace) {
        if (text.isEmpty())
            return KeyResult::Unchanged;
        text.chop(1);
    } else {
        text += key;
    }
    cellText = text;
    return KeyResult::Changed;
}

bool StationSettingsEditor::OKBut_Click(Settings& settings, const QString& intervalText, UserInterface& ui) const
{
    settings.RemoteMeterCount = std::min(qint32(StationCount), qint32(Settings::MaxRemoteMeters));
    settings.PortCheckSeconds = qint32(RoundHalfEven(ReadLeadingNumber(intervalText)));
    int active = 0;
    for (int line = 1; line <= settings.RemoteMeterCount; ++line) {
        const Line& row = rows_[size_t(line)];
        const size_t station = size_t(line);
        settings.StationName[station] = row[Name];
        if (!IsPortNumber(row[ReaderPort]) || !IsPortNumber(row[MeterPort])) {
            ui.messageBox(QStringLiteral("The comport values must be between 1-256 in line ") + FormatNumberText(line),
                          MessageButtons::Ok);
            return false;
        }
        settings.StationReaderPort[station] = row[ReaderPort];
        settings.StationMeterPort[station] = row[MeterPort];
        // Upper-cased first, so "active" and "Active" both pass the test for A below.
        settings.StationStatus[station] = row[Status].toUpper();
        if (settings.StationStatus[station].startsWith(u'A'))
            ++active;
    }
    // With no lines at all, no line is active either.
    if (active == 0 || active < settings.RemoteMeterCount) {
        const QString question =
            active == 0 ? QStringLiteral("No stations are marked as active, do you still wish to leave?")
                        : QStringLiteral("There are some stations marked as inactive, do you still wish to leave?");
        if (ui.messageBox(question, MessageButtons::YesNo) == MessageResult::No)
            return false;
    }
    // Merely a notice: OK still succeeds with one station or none.
    if (settings.RemoteMeterCount <= 1)
        ui.messageBox(QStringLiteral("You have only selected one station so the the normal single station ESD program "
                                     "will be run.  Please select the meter com port in the Setup General "
                                     "Configuration menu, and the card reader com port (if any) in the Setup Employee "
                                     "selection menu."),
                      MessageButtons::Ok);
    return true;
}
