#pragma once

#include <QDialog>

#include <functional>
#include <optional>

class LocalTester;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
struct GeneralConfiguration;
struct Program;

// The general configuration window: company, tester port, report font, test
// timing, badge screen messages, offline testing, screen saver, language and the
// station ID. Its OK changes the settings in memory only.
class Configform final : public QDialog {
    Q_OBJECT

public:
    Configform(Program& program, LocalTester& tester, bool screenSaverWasActive, QWidget* parent = nullptr);
    ~Configform() override;

    // The font dialog: the chosen family, nullopt after a cancel; Qt's own unless a test replaces it.
    std::function<std::optional<QString>(const QFont& preset)> chooseFont;

    QLineEdit* CompanyNameTextBox;
    QLineEdit* ComPortTextBox;
    QLineEdit* PrinterFontSizeTextBox;
    QLabel* PrinterFontNameLabel;
    QPushButton* ChangeFontNameBut;
    QLineEdit* IgnoreWorkGroupTextBox;
    QLineEdit* TagText;
    QLineEdit* PasswordExpirationTimeText;
    QLineEdit* RetestTimeText;
    QLineEdit* TestTimeText;
    QLineEdit* GoodReadingStayOnTimeText;
    QCheckBox* ExitCheck;
    QLineEdit* AltViewerText;
    QLineEdit* WelcomeText;
    QLineEdit* ScanBadgeText;
    QCheckBox* AllowOfflineTestingCheck;
    QCheckBox* ShowFailedExceptionsCheck;
    QCheckBox* DisableScreenSaverCheck;
    QListWidget* LanguageList;
    QCheckBox* MinimizingCheck;
    QCheckBox* ReducingCheck;
    QLineEdit* StationIdText;
    QPushButton* OKBut;
    QPushButton* CancelBut;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void OKBut_Click();
    void ChangeFontNameBut_Click();
    GeneralConfiguration controls() const;

    Program& program_;
    LocalTester& tester_;
    bool screenSaverWasActive_;
};
