#pragma once

#include "stations/StationSettingsEditor.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class ReportWindows;
struct Program;

// "Configure multiple reader window": the station count, the port check
// interval and one line per station. Its OK stores the settings in memory only.
class StationForm final : public QDialog {
    Q_OBJECT

public:
    StationForm(Program& program, ReportWindows& windows, QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* NumberOfStationsText;
    QLabel* Label2;
    QLineEdit* IntervalText;
    QPushButton* OKbut;
    QPushButton* CancelBut;
    QPushButton* HelpBut;
    QTableWidget* ConfigGrid;

    const StationSettingsEditor& editor() const { return editor_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showGrid();
    void NumberOfStationsText_Change();
    void OKBut_Click();
    void HelpBut_Click();

    Program& program_;
    ReportWindows& windows_;
    StationSettingsEditor editor_;
};

// The Setup command "Multiple reader configuration": the password gate, the
// window, then the settings file written and the main screen rearranged
// (which reopens the station ports in server mode), after OK and Cancel alike.
void MultipleReaderConfiguration(Program& program, ReportWindows& windows, QWidget* parent,
                                 const std::function<void()>& arrangeMainScreen);
