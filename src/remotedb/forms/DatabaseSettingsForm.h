#pragma once

#include <QDialog>

#include <array>
#include <functional>
#include <utility>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class ReportWindows;
struct DatabaseWindowDesign;
struct Program;

// What the names and the results database windows share: a text box for each
// setting, the "Usage" frame, OK, Cancel and Help. The settings change only
// through OK; the Setup command that opens the window writes the settings file
// after it has closed.
class DatabaseSettingsForm : public QDialog {
    Q_OBJECT

public:
    // The box of a setting's control name ("SqlReadText"); null when the window has none.
    QLineEdit* textBox(const char* control) const;

    std::vector<QLineEdit*> textBoxes; // in the order of the design's fields
    QGroupBox* UsageFrame;
    std::array<QRadioButton*, 4> usageRadios{}; // UsageRadio1 to UsageRadio4
    std::array<QLabel*, 4> usageCaptions{};
    QPushButton* OkBut;
    QPushButton* CancelBut;
    QPushButton* HelpBut;

protected:
    struct Design {
        const DatabaseWindowDesign& settings;
        const char* name;
        const char* caption;
        QSize twips;
        QString helpPath;
        QString helpCaption;
        // The window's own two buttons above OK, Cancel and Help: name and caption.
        std::array<std::pair<const char*, const char*>, 2> ownButtons;
    };

    // enableMenus sets the main window's menus for the usage OK stored.
    DatabaseSettingsForm(Program& program, ReportWindows& windows, const Design& design,
                         std::function<void()> enableMenus, QWidget* parent);

    std::array<QPushButton*, 2> ownButtons{};
    // Asks with Yes and No; true for Yes.
    bool asked(const QString& question);

    Program& program_;

private:
    void OkBut_Click();
    void HelpBut_Click();

    ReportWindows& windows_;
    const DatabaseWindowDesign& settingsDesign_;
    QString helpPath_;
    QString helpCaption_;
    std::function<void()> enableMenus_;
};
