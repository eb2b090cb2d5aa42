/*
 * Reads and writes the settings as a text file of comma-separated items, a value and a comment for
 * each entry. One table gives start values, reading order and writing order, and items are matched
 * by position alone, so table order is file order. ReadSettingsFile sets start values, overlays
 * what the file holds, then lets ApplyRulesAfterReading bring values into range and derive paths,
 * flags and language. WriteSettingsFile walks the same table, and both insert the station lines
 * directly after the remote meter count. All of them work on the one Settings object in Program.
 */
#include "settings/SettingsFile.h"

#include "core/Program.h"
#include "platform/Clock.h"
#include "platform/PasswordHash.h"
#include "platform/SystemInfo.h"
#include "platform/TextFile.h"
#include "platform/TextRoutines.h"
#include "settings/CommaNotices.h"
#include "platform/UserInterface.h"
#include "settings/TimedMessage.h"

#include <QStringView>

#include <cmath>
#include <limits>
#include <variant>

namespace {

// How a value is written (see the file's layout): N number with a place for its
// sign, D plain digits, B lowest bit in form N, T text without surrounding
// blanks, R text as held, P number in form N plus a blank, or text as held.
enum class Form { N, D, B, T, R, P };

// Single bits, so an entry can combine them: entry 25 has KeptAcrossReads | Password, which is 3.
enum Trait : unsigned {
    KeptAcrossReads = 1,    // not reset by a new read; keeps its value when the file lacks it
    Password = 2,           // written in its stored (hashed) form
    InProgramDirectory = 4, // the start-up text is a path below the program directory
};

using Member = std::variant<qint16 Settings::*, qint32 Settings::*, float Settings::*, QString Settings::*>;

// The start value of an entry, either a number or a text. The constructors are implicit so that
// the table can hold a bare 7.5 or u"Courier". Nothing records which of the two was given:
// SetStartValue picks the field by the type of the member, so a text member needs a text here and
// a numeric member a number.
struct StartValue {
    constexpr StartValue(double value) : number(value) {}
    template <size_t Size>
    constexpr StartValue(const char16_t (&value)[Size]) : text(value)
    {}
    double number = 0;
    // Only a view, which is enough because the table passes string literals and these live as long
    // as the program.
    QStringView text;
};

// One line of the file. The number is not written and does not decide the position; it only lets
// the code recognise the entries with special handling. The comment must hold no comma and no line
// end, because ReadEntry skips exactly one item for it: a comment "a, b" would turn "b" into the
// value of the next entry.
struct EntryDescriptor {
    int number;
    Member member;
    StartValue start;
    Form form;
    QStringView comment;
    unsigned traits = 0;
};

using S = Settings;
using enum Form;

// Every line of the file but the station block, in file order.
// clang-format off
constexpr EntryDescriptor entries[] = {
    {1, &S::ComboComport, 1, N, u"#ComboComport number(1-4)"},
    {2, &S::PrinterFontSize, 7.5, N, u"PrinterFontSize (7.5)"},
    {3, &S::PrinterFontName, u"Courier", R, u"PrinterFontName (Courier)"},
    {4, &S::CompanyName, u"", T, u"Company Name (Acme Inc.)"},
    {5, &S::Simulation, 0, N, u"Simulation (-1=True  0=False)", KeptAcrossReads},
    {6, &S::AdminPassword, u"", T, u"Password for administrator (main password)", Password},
    {7, &S::BarCodeFlag, 0, N,
     u"BarCodeFlag (0=keybd 1=barcd 2=HID5352 3=Casi 4=GeneralRS232 5=HIDrw400 6=USB)"},
    {8, &S::NoMonitorFlag, 0, N, u"NoMonitorFlag (-1=True  0=False)"},
    {9, &S::DontShowNamesFlag, 0, N, u"DontShowNamesFlag (-1=True  0=False)"},
    {10, &S::UseBadgeToIdentifyFlag, 0, N, u"UseBadgeToIdentifyFlag (-1=True  0=False)"},
    {11, &S::IgnoreWorkGroup, u"!M!", P, u"Workgroup to ignore in exception report (!M!)"},
    {12, &S::BarcodeUseLastChars, 0, P, u"Use the last n characters of a barcode(0 = all)"},
    {13, &S::BarcodeSkipChars, 0, P, u"Skip n characters of a barcode(0 = none  neg = skip last n)"},
    {14, &S::UnknownIdFlags, 0, P, u"Add unknown id to the name.txt file (0 = no  1 = yes  3 = ask for name)"},
    {15, &S::DefaultWorkGroup, u"", P, u"Work group default id"},
    {16, &S::DefaultWristMin, -1, P, u"Wrist RMin default (-1 = automatic)"},
    {17, &S::DefaultFootMin, -1, P, u"Foot RMin default (-1 = automatic)"},
    {18, &S::DefaultWristMax, -1, P, u"Wrist RMax default (-1 = automatic)"},
    {19, &S::DefaultFootMax, -1, P, u"Foot RMax default (-1 = automatic)"},
    {20, &S::DefaultWristRequired, -1, P, u"Wrist strap required setting default (0 = no  -1 = yes)"},
    {21, &S::DefaultFootRequired, -1, P, u"Foot strap required setting default (0 = no  -1 = yes)"},
    {22, &S::CertWarningDays, 0, P, u"Certification expiration advanced warning in days.", KeptAcrossReads},
    {23, &S::CertWarningInterval, 0, P, u"Certification expiration warning interval in days.", KeptAcrossReads},
    {24, &S::CertExpiredAccess, 0, P, u"Certification expiration access (0=always  1=never  2=with password)",
     KeptAcrossReads},
    {25, &S::CertExpiredPassword, u"", P, u"Certification expiration access password.",
     KeptAcrossReads | Password},
    {26, &S::ProximityComport, 2, N, u"ProximityComport number(1-4)"},
    {27, &S::SkipProxBits, 0, N, u"#SkipProxBits", KeptAcrossReads},
    {28, &S::UseProxMiddleBits, 0, N, u"#UseProxMiddleBits", KeptAcrossReads},
    {29, &S::TagType, 0, N, u"TagType(0=none 1=ZebraZ600 2=generic)"},
    {30, &S::ShowNonRequiredStrapResults, 0, B, u"ShowNonRequiredStrapResults(0=no 1=yes)"},
    {31, &S::ShowLastPerson, 0, B, u"ShowLastPerson(0=no 1=yes)"},
    {32, &S::VacationPassword, u"", T, u"Password to allow employees to modify vacation schedule", Password},
    {33, &S::AllowVacationChange, 0, B, u"Allow employee to change vacation schedule(0=no 1=yes)"},
    {34, &S::HideCardNumbers, 0, B, u"Do not show card entry numbers(0=no 1=yes)"},
    {35, &S::PasswordMinutes, 0, D, u"Minutes to use password(0=infinite)"},
    // The outside viewer is started with the report file as its one argument.
    {36, &S::AltViewerPath, u"/usr/bin/xdg-open", T, u"Alternative text file viewer path(normally set to Wordpad)"},
    {37, &S::SecondsToRetest, 10, D, u"Seconds to retest(1-30 0=infinite)"},
    {38, &S::AskPasswordEachTest, 0, B, u"Ask for password before each test (0=no 1=yes)"},
    {39, &S::WelcomeMessage, u"", T,
     u"Welcome message that is displayed in the Scan your badge window. Do not use commas.", KeptAcrossReads},
    {40, &S::ScanBadgeMessage, u"", T,
     u"2nd message that is displayed in the Scan your badge window. Do not use commas.", KeptAcrossReads},
    {41, &S::IdNotFoundMessage, u"", T,
     u"Message that is displayed if a scanned ID can not be found.  Do not use commas.", KeptAcrossReads},
    {42, &S::EmployeeSelectionType, 0, D,
     u"EmployeeSelectionType (0=select name  1=type name  2= type badge#  3 = type id#  4 = name id or badge)"},
    {43, &S::AutoStartEmailServer, 0, B, u"Auto start the email server(0=no 1=yes)"},
    {44, &S::EmailAttachments, 3, D, u"Attachments email server(1=body 2=.csv csv 4=.txt)"},
    {45, &S::NamesDirectory, u"", T,
     u"Directory to read the Names.txt file - or leave blank for local directory", KeptAcrossReads},
    {46, &S::LogDirectory, u"", T, u"Directory to read the Log.txt file - or leave blank for local directory",
     KeptAcrossReads},
    {47, &S::ReportTxtDirectory, u"", T,
     u"Directory to write the reports.txt files - or leave blank for local directory", KeptAcrossReads},
    {48, &S::ReportCsvDirectory, u"", T,
     u"Directory to write the reports.csv files - or leave blank for local directory", KeptAcrossReads},
    {49, &S::AllowOfflineTesting, 0, B, u"Allow offline testing (0=no 1=yes) - normally 0"},
    {50, &S::TrainingDbPath, u"TrainingRecords/ScoStudentRecords.mdb", T, u"Certification Test Data Base file path",
     InProgramDirectory},
    {51, &S::TrainingIntervalMonths, 12, D, u"Certification Training interval in months"},
    {52, &S::NamesDbConnect, u"", R, u"Remote employee data base connection string"},
    {53, &S::NamesDbSqlRead, u"SELECT * FROM ESD_EMP_BADGE", R, u"Remote employee data base sql read prefix"},
    {54, &S::NamesDbLastNameField, u"LAST_NAME", R, u"Remote employee data base last name field name "},
    {55, &S::NamesDbFirstNameField, u"FIRST_NAME", R, u"Remote employee data base first name field name"},
    {56, &S::NamesDbBadgeField, u"BADGE", R, u"Remote employee data base badge field name"},
    {57, &S::NamesDbGroupField, u"DEPT", R, u"Remote employee data base group field name"},
    {58, &S::NamesDbIdField, u"EMPID", R, u"Remote employee data base employee Id field name"},
    {59, &S::NamesDbWristUsedField, u"", R, u"Remote employee data base aux wrist used field"},
    {60, &S::NamesDbFootUsedField, u"", R, u"Remote employee data base aux foot used field"},
    {61, &S::NamesDbCertExpireField, u"", R, u"Remote employee data base aux certification expiration field"},
    {62, &S::NamesDbSpare1Field, u"", R, u"Remote employee data base SPARE_1 field"},
    {63, &S::NamesDbSpare2Field, u"", R, u"Remote employee data base SPARE_2 field"},
    {64, &S::NamesDbSqlDelete, u"DELETE FROM ESD_EMP_BADGE", R, u"Remote employee data base sql delete prefix"},
    {65, &S::NamesDbSqlWrite, u"INSERT INTO ESD_EMP_BADGE", R, u"Remote employee data base sql write prefix"},
    {66, &S::ShowFailuresOnly, 0, B, u"Show failed tests only in exception reports (0=no 1=yes) - normally 0"},
    {67, &S::RemoteMeterCount, 1, D, u"Number of remote meters connected to this computer"},
    // The station block stands here.
    {73, &S::RemoteMetersSpare, u"", R, u"Spare parameter for remote meters"},
    {74, &S::LogDbConnect, u"", R, u"Remote test result storage data base connection string"},
    {75, &S::LogDbSqlWrite, u"INSERT INTO ESD_RESULTS", R,
     u"Remote test result storage data base sql prefix for writing data"},
    {76, &S::LogDbDateTimeField, u"DATE_TIME", R, u"Remote test result storage data base DATE_TIME field"},
    {77, &S::LogDbIdField, u"EMPID", R, u"Remote test result storage data base ID field"},
    {78, &S::LogDbLastNameField, u"LAST_NAME", R, u"Remote test result storage data base LAST_NAME field"},
    {79, &S::LogDbFirstNameField, u"FIRST_NAME", R, u"Remote test result storage data base FIRST_NAME field"},
    {80, &S::LogDbGroupField, u"DEPT", R, u"Remote test result storage data base GROUP field"},
    {81, &S::LogDbWristStatField, u"WRIST_STATUS", R, u"Remote test result storage data base WRIST_STATUS field"},
    {82, &S::LogDbLFootStatField, u"LFOOT_STATUS", R, u"Remote test result storage data base LFOOT_STATUS field"},
    {83, &S::LogDbRFootStatField, u"RFOOT_STATUS", R, u"Remote test result storage data base RFOOT_STATUS field"},
    {84, &S::LogDbWristResField, u"WRIST_RESISTANCE", R,
     u"Remote test result storage data base WRIST_RESISTANCE field"},
    {85, &S::LogDbLFootResField, u"LFOOT_RESISTANCE", R,
     u"Remote test result storage data base LFOOT_RESISTANCE field"},
    {86, &S::LogDbRFootResField, u"RFOOT_RESISTANCE", R,
     u"Remote test result storage data base RFOOT_RESISTANCE field"},
    {87, &S::LogDbSpareField, u"", R, u"Remote test result storage data base SPARELOG_1 field"},
    {88, &S::LogDbStationIdField, u"", R, u"Test Station ID field name"},
    {89, &S::LogDbGmtDiffField, u"", R, u"GMT time difference field name"},
    {90, &S::LogDbSqlRead, u"SELECT * FROM ESD_RESULTS", R,
     u"Remote test result storage data base sql prefix for reading data"},
    {91, &S::DisableScreenSaver, 0, B, u"Disable screen saver (0=no 1=yes) - normally 0"},
    {92, &S::LanguageSetting, 0, N,
     u"Language 0=auto 1033=EnglishUsa 1034=SpanishMexico 1046=PortugeseBrazil 1040=Italian 1045=Polish "
     u"1036=French"},
    {93, &S::UnicodeOutput, 0, B, u"Write output files in Unicode for Chinese 0=ascii  1=unicode"},
    {94, &S::AllowMinimize, 0, B,
     u"Allow the employees to minimize the main window when the admin password is enabled 0=no  1=yes"},
    {95, &S::AllowReduce, 0, B,
     u"Allow the employees to reduce the main window when the admin password is enabled 0=no  1=yes"},
    {96, &S::BlinkLedIfOkToTest, 0, B, u"Blink the LED if OK to test on new units 0=no  1=yes"},
    {97, &S::LockLogFile, 0, B, u"Lock the Log file when writing 0=no 1=yes"},
    {98, &S::LockNamesFile, 0, B, u"Lock the Names file when writing 0=no 1=yes"},
    {99, &S::PortCheckSeconds, 60, N, u"Port status check interval in secs(normally 60  0=disable"},
    {100, &S::GoodReadingSeconds, 5, N, u"RS232 window stay open for good reading interval in secs(normally 5)"},
    {101, &S::NamesDbUsage, 0, N,
     u"DB usage 1=DB if not in NamesTxt  2=DB always  3=DB first but NamesTxt if offline - load NamesTxt on boot  "
     u"4 = use NamesTxt allways)"},
    {102, &S::ResultsDbUsage, 0, N,
     u"DB usage 1=write to both DB and LogTxt  2=DB always  3=DB first but LogTxt if offline - Use LogTxt as "
     u"buffer  4 = LogTxt always)"},
    {103, &S::NoKeyboardFlag, 0, N, u"NoKeyboardFlag (-1=True  0=False)"},
    {104, &S::TestTimeoutSecs, 30, D, u"Test time out in seconds (1-30  0=30max)"},
    {105, &S::LogExitTime, 0, B, u"Log Exit time (1=True  0=False)"},
    {106, &S::TestStationId, u"A01", R, u"Test Station ID"},
};
// clang-format on

constexpr int lastRequiredEntry = 6;      // a failure up to here makes the whole file count as unreadable
// Entries 9 and 10 have both been read at this point. Entry 42 comes later and holds the selection
// type itself, so a readable value there replaces the one derived from the flags.
constexpr int selectionFlagsEntry = 10;   // the identification flags give a first selection type
// The number of station lines depends on this count, so it has to be read before them.
constexpr int remoteMeterCountEntry = 67; // the station block follows it

using StationArray = std::array<QString, Settings::MaxRemoteMeters + 1>;

// Like EntryDescriptor, but the member is an array with one element for each station. Stations
// count from 1, so the loops here leave element 0 alone and the array is one longer than
// MaxRemoteMeters.
struct StationLineDescriptor {
    StationArray Settings::*member;
    const char16_t* start; // nullptr: "Station" and the station number
    Form form;
    QStringView comment; // the station number follows it
};

// The five lines of each station, entries 68 to 72.
constexpr StationLineDescriptor stationLines[] = {
    {&S::StationName, nullptr, T, u"Name of remote meter"},
    {&S::StationReaderPort, u"0", R, u"ComPort number of remote card reader at meter "},
    {&S::StationMeterPort, u"0", R, u"ComPort number of remote meter"},
    {&S::StationStatus, u"Not Active", R, u"Station Status (Active or Inactive)"},
    {&S::StationSpare, u"", R, u"Spare parameter for meter "},
};

// Reading skips the first line without looking at its text, so only its presence matters.
const QString headerLine = QStringLiteral(" #TOLVANE.INI initialization file");

// Joins several lambdas into one visitor for std::visit. Where a lambda names its exact member
// type, it is preferred over the generic one with auto, so the generic lambda gets just the types
// that are left.
template <class... Visitors>
struct Overloaded : Visitors... {
    using Visitors::operator()...;
};
// C++20 deduces this itself, but clang before 17 does not deduce aggregates.
template <class... Visitors>
Overloaded(Visitors...) -> Overloaded<Visitors...>;

// ---- Start-up values -------------------------------------------------------

void SetFixedValues(Program& program)
{
    Settings& s = program.settings;
    // The slash is added when missing because file names are appended directly: "/opt/esd" becomes
    // "/opt/esd/" and the settings file "/opt/esd/TOLVANE.INI".
    s.AppDirectory = program.currentDirectory.trimmed();
    if (!s.AppDirectory.endsWith(u'/'))
        s.AppDirectory += u'/';
    const auto inAppDirectory = [&s](const char* name) { return s.AppDirectory + QLatin1String(name); };
    s.SettingsFilePath = inAppDirectory("TOLVANE.INI");
    s.AutoGenFile = inAppDirectory("GENREPORTS.TXT");
    s.AutoGenHelpFile = inAppDirectory("HelpAutoGen.TXT");
    s.NamesDbHelpFile = inAppDirectory("HelpRemoteNamesDataBase.txt");
    s.LogDbHelpFile = inAppDirectory("HelpRemoteResultsDataBase.txt");
    s.VacationHelpPath = inAppDirectory("HelpVacation.TXT");
    s.StationsHelpPath = inAppDirectory("HelpMultipleStations.TXT");
    s.ReaderHelpPath = inAppDirectory("HelpReader.TXT");
    s.HelpTxtPath = inAppDirectory("HELP.TXT");
    s.NetworkHelpPath = inAppDirectory("NETWORK.TXT");
    s.TagTemplatePath = inAppDirectory("ZEBRA.TXT");
    s.TesterManualPath = inAppDirectory("RX4410Manual.pdf");
    s.DistributorLogoPath = inAppDirectory("DistributorLogo.bmp");
    s.PrintMacroName.clear();
    s.MakerWebAddress = QStringLiteral("https://www.example.com/tolvane/update");
    s.MakerHomeAddress = QStringLiteral("https://www.example.com/");
    s.TrainingDbAccount = QStringLiteral("Uid=Admin; Pwd=");
    s.VersionText = QStringLiteral("9.47");
    s.TitleText = QStringLiteral(" ISO-9000 ESD PROTECTION TEST");
    // ApplyRulesAfterReading compares the message from the file with this text, so it must be set
    // before that runs.
    s.DefaultIdNotFoundMessage = QStringLiteral("Sorry your ID was not found.  Please contact your supervisor.");
    s.LogSortArgs = QStringLiteral("/i /c");
    s.LogGridMaxRows = 100;
    ResetCurrentTest(program.test, program.platform.clock.today());
}

void SetStartValue(Settings& s, const EntryDescriptor& entry)
{
    // The type of the member decides which half of the start value is used. A number is converted
    // to the member's own type, and a text marked InProgramDirectory gets AppDirectory in front,
    // which must therefore be filled in already.
    std::visit(Overloaded{
                   [&](QString Settings::*member) {
                       s.*member = entry.start.text.toString();
                       if (entry.traits & InProgramDirectory)
                           (s.*member).prepend(s.AppDirectory);
                   },
                   [&](auto member) {
                       using Number = std::remove_reference_t<decltype(s.*member)>;
                       s.*member = static_cast<Number>(entry.start.number);
                   },
               },
               entry.member);
}

// ---- Reading ---------------------------------------------------------------

// The items of the file: separated by commas and line ends, blanks around them dropped.
class ItemReader {
public:
    explicit ItemReader(const QString& text) : text_(text) {}

    // False when there is not even a header line.
    bool skipHeaderLine()
    {
        if (text_.isEmpty())
            return false;
        const qsizetype end = text_.indexOf(u'\n');
        // A header without a line end leaves the position at the end of the text, so the next item
        // is nullopt and the required entries fail.
        position_ = end < 0 ? text_.size() : end + 1;
        return true;
    }

    // nullopt once the file has ended.
    std::optional<QString> next()
    {
        const qsizetype size = text_.size();
        // Text that ends with a separator gives no extra empty item after it, since the position
        // then equals the size.
        if (position_ >= size)
            return std::nullopt;
        qsizetype end = position_;
        while (end < size && text_[end] != u',' && text_[end] != u'\n' && text_[end] != u'\r')
            ++end;
        // Two separators in a row give an empty item, not a skipped one. A blank line therefore
        // counts as one item and shifts the ones behind it.
        const QString item = text_.mid(position_, end - position_).trimmed();
        position_ = end;
        // Consumes exactly one separator, with CR LF counting as one. "1, #Port" CR LF "7.5, Font"
        // gives the items "1", "#Port", "7.5" and "Font". Taking CR and LF separately would put an
        // empty item between the lines.
        if (position_ < size && text_[position_] == u',')
            ++position_;
        else if (position_ < size && text_[position_] == u'\r')
            position_ += (position_ + 1 < size && text_[position_ + 1] == u'\n') ? 2 : 1;
        else if (position_ < size)
            ++position_;
        return item;
    }

private:
    // A reference and not a copy, so the string must outlive the reader. ReadSettingsFile keeps it
    // in a local variable declared before the reader.
    const QString& text_;
    qsizetype position_ = 0;
};

// A whole item as a locale-free number: sign, digits with "." as the decimal
// point, an optional exponent. An empty item is 0; anything else is no number.
std::optional<double> ParseItemNumber(const QString& item)
{
    if (item.isEmpty())
        return 0.0;
    qsizetype i = 0;
    const qsizetype size = item.size();
    // Counts the digits from a position without moving i; the caller advances by the result.
    const auto digitsFrom = [&](qsizetype from) {
        qsizetype at = from;
        while (at < size && item[at] >= u'0' && item[at] <= u'9')
            ++at;
        return at - from;
    };
    if (item[i] == u'+' || item[i] == u'-')
        ++i;
    qsizetype mantissaDigits = digitsFrom(i);
    i += mantissaDigits;
    if (i < size && item[i] == u'.') {
        ++i;
        const qsizetype fraction = digitsFrom(i);
        i += fraction;
        mantissaDigits += fraction;
    }
    // One digit on either side of the point is enough. ".5" has to pass, because FormatNumberText
    // drops the zero and writes 0.5 as " .5"; a lone "." or "-" is refused.
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < size && (item[i] == u'E' || item[i] == u'e')) {
        ++i;
        if (i < size && (item[i] == u'+' || item[i] == u'-'))
            ++i;
        const qsizetype exponentDigits = digitsFrom(i);
        // An E must be followed by digits, so "1E" and "1E+" are refused while "1E+3" passes.
        if (exponentDigits == 0)
            return std::nullopt;
        i += exponentDigits;
    }
    // The whole item must be used up: "12abc" is refused, not read as 12.
    if (i != size)
        return std::nullopt;
    bool ok = false;
    const double value = item.toDouble(&ok);
    // Words such as "inf" or "nan" were already stopped by the scan above, so this catches numbers
    // too large for a double, for example "1E999".
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

template <class Integer>
bool StoreWholeNumber(Integer& target, double value)
{
    // The range is tested after rounding and before the cast, because converting a double that the
    // integer type cannot hold is undefined. For a qint16, 32767 is stored and 40000 is refused
    // with the target unchanged.
    const double whole = RoundHalfEven(value);
    if (whole < double(std::numeric_limits<Integer>::min()) || whole > double(std::numeric_limits<Integer>::max()))
        return false;
    target = static_cast<Integer>(whole);
    return true;
}

// Stores one value item into its entry; false (and the entry unchanged) when it is no number of the entry's type.
bool StoreItem(Settings& s, const Member& member, const QString& item)
{
    return std::visit(Overloaded{
                          [&](QString Settings::*m) {
                              // Text is taken as it comes, also when empty, so text entries fail
                              // only when the file has ended.
                              s.*m = item;
                              return true;
                          },
                          [&](float Settings::*m) {
                              const std::optional<double> value = ParseItemNumber(item);
                              // Tested while still a double, since a value beyond the float range
                              // must not be converted.
                              if (!value || std::fabs(*value) > double(std::numeric_limits<float>::max()))
                                  return false;
                              s.*m = float(*value);
                              return true;
                          },
                          [&](auto m) {
                              // Serves both qint16 and qint32 members; StoreWholeNumber takes its
                              // limits from the type of the member.
                              const std::optional<double> value = ParseItemNumber(item);
                              return value && StoreWholeNumber(s.*m, *value);
                          },
                      },
                      member);
}

// The entry's two items, its value and its comment; false when either could not be read.
bool ReadEntry(Settings& s, const EntryDescriptor& entry, ItemReader& items)
{
    const std::optional<QString> value = items.next();
    const bool stored = value && StoreItem(s, entry.member, *value);
    // The comment is consumed even when the value was refused, so the next entry starts at its own
    // value. With "abc" as the value of entry 35, PasswordMinutes keeps its start value 0 and
    // entry 36 is still read correctly.
    const bool comment = items.next().has_value();
    return stored && comment;
}

void BringRemoteMeterCountIntoRange(Settings& s)
{
    // The count is used as the upper bound for indexing the station arrays, so it is clamped
    // before each loop that reads or writes station lines.
    s.RemoteMeterCount = std::clamp(s.RemoteMeterCount, qint32(0), qint32(Settings::MaxRemoteMeters));
}

// False when the file fails before the end of the required entries.
bool ReadEntries(Settings& s, ItemReader& items)
{
    for (const EntryDescriptor& entry : entries) {
        // ReadEntry stands first in the condition so that it runs for each entry. After the
        // required entries a failure is ignored: a file that ends early leaves the remaining
        // entries at the values they had before the read.
        if (!ReadEntry(s, entry, items) && entry.number <= lastRequiredEntry)
            return false;
        if (entry.number == selectionFlagsEntry) {
            if (s.DontShowNamesFlag != 0)
                s.EmployeeSelectionType = 1;
            // Tested second, so type 2 wins when both flags are set.
            if (s.UseBadgeToIdentifyFlag != 0)
                s.EmployeeSelectionType = 2;
        }
        if (entry.number == remoteMeterCountEntry) {
            BringRemoteMeterCountIntoRange(s);
            // Each station takes five lines of two items, so a count of 2 consumes 20 items before
            // entry 73 is read. A value missing at the end of the file leaves the start-up text in
            // place.
            for (int n = 1; n <= s.RemoteMeterCount; ++n)
                for (const StationLineDescriptor& line : stationLines)
                    if (const std::optional<QString> value = items.next()) {
                        (s.*line.member)[size_t(n)] = *value;
                        items.next();
                    }
        }
    }
    return true;
}

qint16 LanguageOffsetOf(qint32 languageId)
{
    // Maps a Windows language identifier to a multiple of 100. Regional variants share one result,
    // so 1036 and 2060 both give 700, and an identifier that is not listed gives 0 as English
    // does.
    switch (languageId) {
    case 1034:
    case 3082:
    case 4106:
    case 5130:
    case 6154:
    case 7178:
    case 8202:
    case 9226:
    case 10250:
    case 11274:
    case 12298:
    case 13322:
    case 14346:
    case 15370:
    case 16394:
    case 17418:
    case 18442:
    case 19466:
    case 20490: return 100; // Spanish; Mexico's 2058 is not among them
    case 1046:
    case 2070: return 200; // Portuguese
    case 1040:
    case 2064: return 300; // Italian
    case 1028:
    case 2052:
    case 3076:
    case 4100:
    case 5124: return 400; // Chinese
    case 1045: return 500; // Polish
    case 1038: return 600; // Hungarian
    case 1036:
    case 2060:
    case 3084:
    case 4108:
    case 5132: return 700; // French
    default: return 0;     // English
    }
}

void ChooseLanguage(Program& program)
{
    Settings& s = program.settings;
    static constexpr QStringView names[] = {u"Auto",           u"English", u"Spanish",   u"Portuguese", u"Italian",
                                            u"Chinese-Taiwan", u"Polish",  u"Hungarian", u"French"};
    static_assert(std::size(names) == Settings::LanguageLast + 1);
    // The list belongs to the settings and outlives a read, so without this each further read
    // would append the nine names again.
    s.LanguageNames.clear();
    for (const QStringView name : names)
        s.LanguageNames.append(name.toString());
    // A setting of 0 means automatic and takes the language of the system locale; any other value
    // is used as the identifier itself.
    const qint32 languageId = s.LanguageSetting != 0 ? s.LanguageSetting : GetThreadLanguage(program);
    s.LanguageOffset = LanguageOffsetOf(languageId);
    // Follows from the offset, so it must be set after it; 400 is the result for the Chinese
    // identifiers.
    s.ChineseMode = s.LanguageOffset == 400 ? -1 : 0;
}

void BuildDerivedPaths(Settings& s)
{
    // The directory and the file name are joined without a separator, so each directory must bring
    // its own final slash: "data/" gives "data/NAMES.TXT". Empty directories must have been
    // replaced by AppDirectory before.
    s.LogFilePath = s.LogDirectory + QStringLiteral("LOG.TXT");
    s.NamesFilePath = s.NamesDirectory + QStringLiteral("NAMES.TXT");
    // Sets both paths of one report from the same base name; the text and the CSV version can lie
    // in different directories.
    const auto report = [&s](QString& txt, QString& csv, const char* name) {
        txt = s.ReportTxtDirectory + QLatin1String(name) + QStringLiteral(".TXT");
        csv = s.ReportCsvDirectory + QLatin1String(name) + QStringLiteral(".CSV");
    };
    report(s.ReportTxtPath, s.ReportCsvPath, "REPORT");
    report(s.ExceptTxtPath, s.ExceptCsvPath, "EXCEPT");
    report(s.CertifTxtPath, s.CertifCsvPath, "CERTIF");
    report(s.AttendTxtPath, s.AttendCsvPath, "ATTEND");
    report(s.VacationTxtPath, s.VacationCsvPath, "VACATION");
    report(s.DailyTxtPath, s.DailyCsvPath, "DAILY");
    report(s.IndivTxtPath, s.IndivCsvPath, "INDIV");
    report(s.TrainingTxtPath, s.TrainingCsvPath, "TRAINING");
    report(s.RemovedTxtPath, s.RemovedCsvPath, "REMOVED_EMPLOYEES");
}

void ApplyDatabaseUsage(qint32& usage, const QString& connect)
{
    // The order of the two tests matters. Usage 0 with a connection text longer than two
    // characters becomes 1; usage 0 without one falls through to the second test and becomes 4, as
    // does any value outside 1 to 4.
    if (usage == 0 && connect.size() > 2)
        usage = 1;
    if (usage < 1 || usage > 4)
        usage = 4;
}

void ApplyRulesAfterReading(Program& program)
{
    Settings& s = program.settings;
    for (const EntryDescriptor& entry : entries)
        if (entry.form == B) {
            // std::get throws when the member has another type, so each entry in form B must be a
            // qint16.
            qint16& flag = s.*std::get<qint16 Settings::*>(entry.member);
            // The file holds 1 for true while the program holds -1; any value other than 0 counts
            // as true. FormatNumber turns -1 back into 1.
            flag = flag != 0 ? -1 : 0;
        }
    // Values from 1 to 9 are raised to 10 and values above 65 lowered to 65. A 0 passes both tests
    // unchanged, which keeps the check disabled.
    if (s.PortCheckSeconds > 65)
        s.PortCheckSeconds = 65;
    else if (s.PortCheckSeconds >= 1 && s.PortCheckSeconds <= 9)
        s.PortCheckSeconds = 10;
    // Has to come before BuildDerivedPaths, which puts these directories in front of the file
    // names.
    for (QString* directory : {&s.NamesDirectory, &s.LogDirectory, &s.ReportTxtDirectory, &s.ReportCsvDirectory})
        if (directory->trimmed().isEmpty())
            *directory = s.AppDirectory;
    if (s.TrainingIntervalMonths <= 0)
        s.TrainingIntervalMonths = 12;
    else if (s.TrainingIntervalMonths > 60)
        s.TrainingIntervalMonths = 60;
    BuildDerivedPaths(s);
    // Keeps the three lowest bits, one for each kind of attachment. 12 becomes 4; 8 becomes 0 and
    // is then replaced by 3, the body and the CSV file.
    s.EmailAttachments &= 7;
    if (s.EmailAttachments == 0)
        s.EmailAttachments = 3;
    for (qint16* seconds : {&s.SecondsToRetest, &s.TestTimeoutSecs})
        if (*seconds < 1 || *seconds > 30)
            *seconds = 30;
    if (!(s.GoodReadingSeconds > 0))
        s.GoodReadingSeconds = 5;
    else if (s.GoodReadingSeconds > 30)
        s.GoodReadingSeconds = 30;
    ApplyDatabaseUsage(s.NamesDbUsage, s.NamesDbConnect);
    ApplyDatabaseUsage(s.ResultsDbUsage, s.LogDbConnect);
    // ApplySelectionType may correct its argument, and the copy takes that correction while
    // EmployeeSelectionType keeps the value read. The call also overwrites the two flags read from
    // entries 9 and 10, so after reading they follow the selection type.
    qint16 selectionType = s.EmployeeSelectionType;
    ApplySelectionType(s, selectionType);
    ChooseLanguage(program);
    // A text equal to the default is held as empty.
    if (s.IdNotFoundMessage == s.DefaultIdNotFoundMessage)
        s.IdNotFoundMessage.clear();
    // Held as the next read gives it back: that read drops a blank left at the end.
    s.TestStationId = s.TestStationId.left(5).trimmed();
}

// ---- Writing ---------------------------------------------------------------

// A comma or line end inside a value would shift every later entry on reading.
QString ItemSafe(QString text)
{
    text = WithoutCommas(text);
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

QString FormatText(const QString& text, Form form)
{
    // Only form T loses its outer blanks here. The other text forms are written with them, though
    // ItemReader trims each item when it is read back.
    return ItemSafe(form == T ? text.trimmed() : text);
}

QString FormatNumber(double value, Form form)
{
    // The same value looks different in each form: 10 is "10" in D, " 10" in N and " 10 " in P.
    switch (form) {
    case D: return QString::number(qint64(value));
    // The lowest bit of -1 is 1, so a true flag is written as " 1" and a false one as " 0".
    case B: return FormatNumberText(qint64(value) & 1);
    case P: return FormatNumberText(value) + u' ';
    default: return FormatNumberText(value);
    }
}

QString EntryLine(const Settings& s, const EntryDescriptor& entry)
{
    const QString value =
        std::visit(Overloaded{
                       [&](QString Settings::*m) {
                           // The member may already be in stored form, because the file holds it
                           // that way and the password commands assign it that way. Writing
                           // therefore relies on StoredPasswordForm leaving such a value as it is.
                           return FormatText((entry.traits & Password) ? StoredPasswordForm(s.*m) : s.*m, entry.form);
                       },
                       [&](auto m) { return FormatNumber(double(s.*m), entry.form); },
                   },
                   entry.member);
    // The comma is the separator that ItemReader looks for. Entry 1 with the value 1 becomes " 1,
    // #ComboComport number(1-4)".
    return value + QStringLiteral(", ") + entry.comment.toString();
}

} // namespace

void SetStartupValues(Program& program)
{
    program.employees.EnsureEmployeeCapacity(0);
    // The table keeps its rows but counts as empty, and as changed on disk, until it is loaded again.
    program.employees.EmployeeCount = 0;
    program.employees.NamesFileTime = QDateTime();
    program.employees.NamesFileSize = -1;
    // The administrator password must be given again.
    program.passwords.forgetEnteredPassword();

    Settings& s = program.settings;
    // Must run before the loop below, because the start value of entry 50 is a path that gets
    // AppDirectory in front.
    SetFixedValues(program);
    // Entries with KeptAcrossReads are passed over, so a second read that lacks them leaves the
    // values of the first.
    for (const EntryDescriptor& entry : entries)
        if (!(entry.traits & KeptAcrossReads))
            SetStartValue(s, entry);
    // Fills all stations up to the maximum, not just those in use, so a station has its texts even
    // when the file does not mention it. The name of station 1 becomes "Station 1", with the blank
    // coming from FormatNumberText.
    for (int n = 1; n <= Settings::MaxRemoteMeters; ++n)
        for (const StationLineDescriptor& line : stationLines)
            (s.*line.member)[size_t(n)] =
                line.start ? QString::fromUtf16(line.start) : QStringLiteral("Station") + FormatNumberText(n);
}

void ReadSettingsFile(Program& program)
{
    // Has to come first: it sets the path of the file to open, and the values that remain wherever
    // the file gives none.
    SetStartupValues(program);
    Settings& s = program.settings;
    const std::optional<QString> text = ReadTextFile(s.SettingsFilePath);
    const QString content = text.value_or(QString());
    ItemReader items(content);
    // Each step runs only when the one before it succeeded, and a missing file, an empty one and a
    // failed required entry all lead to the same message.
    const bool readable = text && items.skipHeaderLine() && ReadEntries(s, items);
    if (!readable)
        program.platform.ui.messageBox(QStringLiteral("Error opening ") + s.SettingsFilePath
                                           + QStringLiteral(".  Will use default values"),
                                       MessageButtons::Ok, MessageIcon::Warning);
    // Runs after a failed read too, because the file paths, the language and the selection flags
    // are derived only there.
    ApplyRulesAfterReading(program);
}

bool WriteSettingsFile(Program& program)
{
    Settings& s = program.settings;
    QStringList lines{headerLine};
    for (const EntryDescriptor& entry : entries) {
        // Must happen before the line is built, so that the count written equals the number of
        // station groups that follow. Otherwise the next read would take station lines for later
        // entries, or the reverse.
        if (entry.number == remoteMeterCountEntry)
            BringRemoteMeterCountIntoRange(s);
        lines.append(EntryLine(s, entry));
        if (entry.number == remoteMeterCountEntry)
            for (int n = 1; n <= s.RemoteMeterCount; ++n)
                for (const StationLineDescriptor& line : stationLines)
                    lines.append(FormatText((s.*line.member)[size_t(n)], line.form) + QStringLiteral(", ")
                                 + line.comment.toString() + FormatNumberText(n));
    }
    // Through a temporary file and a rename: a failed write leaves the old file whole.
    if (RewriteFile(s.SettingsFilePath, EncodeText(JoinCrLfLines(lines), TextEncoding::SystemCodePage)))
        return true;
    ShowTimedMessage(program.platform.ui, QStringLiteral("Error writing ") + s.SettingsFilePath, 48);
    return false;
}

void ApplySelectionType(Settings& settings, qint16& type)
{
    // The four flags that belong to one selection type, with -1 for true. The position in the
    // table below is the type, so the rows must stay in the order 0 to 4.
    struct SelectionFlags {
        qint16 dontShowNames, useBadge, acceptId, acceptName;
    };
    static constexpr SelectionFlags flagsOfType[] = {
        {0, 0, 0, 0},     // pick the name in the names list
        {-1, -1, 0, -1},  // type the name
        {-1, -1, 0, 0},   // type the badge number
        {-1, -1, -1, 0},  // type the ID number
        {-1, -1, -1, -1}, // name, ID or badge
    };
    // Keeps the index inside the five rows and, since type is a reference, tells the caller about
    // the correction: 7 comes back as 4 and sets all four flags to -1. A 4 also takes this branch
    // and stays 4.
    if (type < 0 || type > 3)
        type = 4;
    const SelectionFlags& flags = flagsOfType[type];
    settings.DontShowNamesFlag = flags.dontShowNames;
    settings.UseBadgeToIdentifyFlag = flags.useBadge;
    settings.AcceptIdEntry = flags.acceptId;
    settings.AcceptNameEntry = flags.acceptName;
}

qint32 GetThreadLanguage(const Program& program)
{
    // Gives the identifier in the numbering that LanguageOffsetOf expects; ChooseLanguage uses it
    // when the language setting is 0.
    return WindowsLanguageId(program.platform.system.locale());
}
