/*
 * Holds the configuration as plain public members without checks of its own, so ranges are tested
 * where a value is used. StartUp has ReadSettingsFile() fill it right after the printer probe,
 * then makes the window title and decides by its values: station server or local test point,
 * ports, scheduler, names import. Code that runs before that read sees zeros and empty strings.
 * Program::text() depends on it too, through LanguageOffset.
 */
#pragma once

#include <QString>
#include <QStringList>

#include <array>

// Every program-wide setting, under the name its line in TOLVANE.INI carries,
// with the values derived from them when the file is read. The members start
// at 0 or empty; ReadSettingsFile() gives the entries their start-up values.
struct Settings {
    // Equals StationTable::LastStation, so a station number valid here also indexes the arrays
    // there; change both together. The station arrays below have 17 elements so that index 16
    // exists.
    static constexpr int MaxRemoteMeters = 16;
    static constexpr int LanguageLast = 8;

    // Entries 1 to 67.
    qint16 ComboComport = 0;
    float PrinterFontSize = 0;
    QString PrinterFontName;
    // Forms the front of the window caption that StartUp claims as the mark of a running copy, so
    // copies with different company names can run side by side.
    QString CompanyName;
    qint16 Simulation = 0;
    // When empty, StartUp sets PasswordOK to -1; otherwise it stays 0 at start-up.
    QString AdminPassword;
    // Values 2 to 5 make the local test point open the badge reader port; with 1 or 6 start-up
    // leaves it closed.
    qint16 BarCodeFlag = 0;
    qint16 NoMonitorFlag = 0;
    qint16 DontShowNamesFlag = 0;
    qint16 UseBadgeToIdentifyFlag = 0;
    QString IgnoreWorkGroup;
    qint16 BarcodeUseLastChars = 0;
    qint16 BarcodeSkipChars = 0;
    qint16 UnknownIdFlags = 0;
    QString DefaultWorkGroup;
    float DefaultWristMin = 0;
    float DefaultFootMin = 0;
    float DefaultWristMax = 0;
    float DefaultFootMax = 0;
    qint16 DefaultWristRequired = 0;
    qint16 DefaultFootRequired = 0;
    qint16 CertWarningDays = 0;
    qint16 CertWarningInterval = 0;
    qint16 CertExpiredAccess = 0;
    QString CertExpiredPassword;
    qint16 ProximityComport = 0;
    qint16 SkipProxBits = 0;
    qint16 UseProxMiddleBits = 0;
    qint16 TagType = 0;
    qint16 ShowNonRequiredStrapResults = 0;
    qint16 ShowLastPerson = 0;
    QString VacationPassword;
    qint16 AllowVacationChange = 0;
    qint16 HideCardNumbers = 0;
    qint16 PasswordMinutes = 0;
    QString AltViewerPath;
    qint16 SecondsToRetest = 0;
    qint16 AskPasswordEachTest = 0;
    QString WelcomeMessage;
    QString ScanBadgeMessage;
    QString IdNotFoundMessage;
    qint16 EmployeeSelectionType = 0;
    // Non-zero starts the report scheduler during start-up, on a station server as well as on a
    // local test point.
    qint16 AutoStartEmailServer = 0;
    qint16 EmailAttachments = 0;
    QString NamesDirectory;
    QString LogDirectory;
    QString ReportTxtDirectory;
    QString ReportCsvDirectory;
    qint16 AllowOfflineTesting = 0;
    QString TrainingDbPath;
    qint32 TrainingIntervalMonths = 0;
    QString NamesDbConnect;
    QString NamesDbSqlRead;
    QString NamesDbLastNameField;
    QString NamesDbFirstNameField;
    QString NamesDbBadgeField;
    QString NamesDbGroupField;
    QString NamesDbIdField;
    QString NamesDbWristUsedField;
    QString NamesDbFootUsedField;
    QString NamesDbCertExpireField;
    QString NamesDbSpare1Field;
    QString NamesDbSpare2Field;
    QString NamesDbSqlDelete;
    QString NamesDbSqlWrite;
    qint16 ShowFailuresOnly = 0;
    // Decides the road of start-up: 2 or more makes this computer a station server, while 0 and 1
    // both lead to the local test point.
    qint32 RemoteMeterCount = 0;

    // Entries 68 to 72, one per station; index n is station n (1 to 16).
    std::array<QString, MaxRemoteMeters + 1> StationName;
    std::array<QString, MaxRemoteMeters + 1> StationReaderPort;
    std::array<QString, MaxRemoteMeters + 1> StationMeterPort;
    std::array<QString, MaxRemoteMeters + 1> StationStatus;
    std::array<QString, MaxRemoteMeters + 1> StationSpare;

    // Entries 73 to 106.
    QString RemoteMetersSpare;
    QString LogDbConnect;
    QString LogDbSqlWrite;
    QString LogDbDateTimeField;
    QString LogDbIdField;
    QString LogDbLastNameField;
    QString LogDbFirstNameField;
    QString LogDbGroupField;
    QString LogDbWristStatField;
    QString LogDbLFootStatField;
    QString LogDbRFootStatField;
    QString LogDbWristResField;
    QString LogDbLFootResField;
    QString LogDbRFootResField;
    QString LogDbSpareField;
    QString LogDbStationIdField;
    QString LogDbGmtDiffField;
    QString LogDbSqlRead;
    // Non-zero switches the screen saver off at start-up; ShutDown tests it again before switching
    // it back on.
    qint16 DisableScreenSaver = 0;
    qint16 LanguageSetting = 0;
    qint16 UnicodeOutput = 0;
    qint16 AllowMinimize = 0;
    qint16 AllowReduce = 0;
    qint16 BlinkLedIfOkToTest = 0;
    qint16 LockLogFile = 0;
    qint16 LockNamesFile = 0;
    qint32 PortCheckSeconds = 0;
    float GoodReadingSeconds = 0;
    // 3 makes start-up rebuild the names from the remote database before the names file is loaded.
    qint32 NamesDbUsage = 0;
    qint32 ResultsDbUsage = 0;
    qint16 NoKeyboardFlag = 0;
    qint16 TestTimeoutSecs = 0;
    qint16 LogExitTime = 0;
    QString TestStationId;

    // Set by the reader before it reads the file. Fixed files lie in AppDirectory.
    QString AppDirectory;
    QString SettingsFilePath;
    QString AutoGenFile;
    QString AutoGenHelpFile;
    QString NamesDbHelpFile;
    QString LogDbHelpFile;
    QString VacationHelpPath;
    QString StationsHelpPath;
    QString ReaderHelpPath;
    QString HelpTxtPath;
    QString NetworkHelpPath;
    QString TagTemplatePath;
    QString TesterManualPath;
    QString DistributorLogoPath;
    QString PrintMacroName;
    QString MakerWebAddress;
    QString MakerHomeAddress;
    // The account of the training database's Access connection text.
    QString TrainingDbAccount;
    QString VersionText;
    // Made by its own start-up step after the file is read, then appended to CompanyName for the
    // window caption.
    QString TitleText;
    QString DefaultIdNotFoundMessage;
    QString LogSortArgs;
    qint32 LogGridMaxRows = 0;

    // Derived after reading.
    QString LogFilePath;
    QString NamesFilePath;
    QString ReportTxtPath, ReportCsvPath;
    QString ExceptTxtPath, ExceptCsvPath;
    QString CertifTxtPath, CertifCsvPath;
    QString AttendTxtPath, AttendCsvPath;
    QString VacationTxtPath, VacationCsvPath;
    QString DailyTxtPath, DailyCsvPath;
    QString IndivTxtPath, IndivCsvPath;
    QString TrainingTxtPath, TrainingCsvPath;
    QString RemovedTxtPath, RemovedCsvPath;

    // Identification flags besides DontShowNamesFlag and UseBadgeToIdentifyFlag.
    qint16 AcceptIdEntry = 0;
    qint16 AcceptNameEntry = 0;

    // The language of the texts employees see.
    QStringList LanguageNames;
    // Added to an English id to reach the same text in another block, so it has to be a multiple
    // of 100: with 300, English id 105 becomes 405, the Italian text; 0 stays English.
    qint16 LanguageOffset = 0;
    qint16 ChineseMode = 0;
};
