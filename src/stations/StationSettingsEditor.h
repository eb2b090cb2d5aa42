#pragma once

#include <QString>

#include <array>
#include <vector>

struct Settings;
class UserInterface;

// The station settings window's rules, apart from its controls: the station
// grid with its header row 0 and fixed column 0, line i being station i - 1;
// the count box that fills it; the window's own cell editing; and OK.
class StationSettingsEditor {
public:
    static constexpr int ColumnCount = 5;
    enum Column { Number, Name, ReaderPort, MeterPort, Status };
    using Line = std::array<QString, ColumnCount>;

    // The window's load, from the settings in memory.
    explicit StationSettingsEditor(const Settings& settings);

    // What the two boxes show at load.
    QString numberOfStationsText() const;
    QString intervalText() const;

    // Rows of the grid, the header row included.
    int rowCount() const { return int(rows_.size()); }
    const QString& cell(int row, int column) const { return rows_[size_t(row)][size_t(column)]; }

    // Every change of the count box's text: a count of 0 to 16 fills the grid afresh.
    void NumberOfStationsText_Change(const QString& text);
    void FillStationGrid();

    void ConfigGrid_EnterCell(int row, int column);
    enum class KeyResult { Changed, Unchanged, Refused };
    // A character typed into the grid, for the cell last entered. Commas and
    // double quotes would shift the settings file: they are refused, and
    // control characters other than Backspace are no text.
    KeyResult ConfigGrid_KeyPress(QChar key);

    // OK: stores the count and interval, then line after line; false when the
    // window is to stay open (a bad port, or No to a question). What was
    // stored before stays stored.
    bool OKBut_Click(Settings& settings, const QString& intervalText, UserInterface& ui) const;

    qint16 StationCount = 0;
    qint16 CurrentCol = 0;
    qint16 CurrentRow = 0;
    bool FirstKeyReplaces = false;

private:
    const Settings& settings_;
    std::vector<Line> rows_;
};
