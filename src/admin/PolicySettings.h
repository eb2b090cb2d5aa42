#pragma once

#include "admin/StrapLimitTexts.h"

#include <QString>

struct Program;
struct Settings;

// The small Setup windows' settings: the file directories, the policy for
// unrecognised IDs with the new employees' defaults, and the certification warnings.

// What the directories window's controls hold.
struct DirectoryConfiguration {
    QString names;
    QString log;
    QString reportTxt;
    QString reportCsv;
    bool lockLog = false;
};

// Each box shows its directory, or stays empty for the program directory.
DirectoryConfiguration LoadDirectoryConfiguration(const Settings& settings);
// A typed directory without blanks around it, ending in "\" or "/"; a lone "\" or "/" is empty.
QString StoredDirectory(const QString& typed);
// OK: the directories and the log lock stored, then the settings file written and
// read again and the employee file loaded from the new place.
void StoreDirectoryConfiguration(Program& program, const DirectoryConfiguration& values);

// What the unrecognised-ID window's controls hold.
struct UnknownIdConfiguration {
    bool addUnrecognised = false;  // bit 1
    bool askName = false;          // bit 2
    bool allowNameChange = false;  // bit 4
    bool allowBadgeChange = false; // bit 8
    QString message;
    StrapLimitTexts limits;
    QString workGroup;
};

// The message box shows the configured message, else text 158 of the active
// language, else the built-in one; the text shown is what OK compares with.
UnknownIdConfiguration LoadUnknownIdConfiguration(const Program& program);
// OK: the bits (the others need bit 1), the message only when it was edited, the
// default limits (anything but a number is the tester's limit) and required straps.
void StoreUnknownIdConfiguration(Program& program, const UnknownIdConfiguration& values,
                                 const QString& messageShownAtLoad);

// The three ways an employee with an expired certification is let test.
enum class ExpiredAccess { Always = 0, Never = 1, WithPassword = 2 };

// What the certification window's controls hold.
struct CertificationConfiguration {
    QString warningDays;
    QString warningInterval;
    ExpiredAccess access = ExpiredAccess::Always;
    // The stored (hashed) form at load; what was typed when it was changed.
    QString password;
    QString trainingDbPath;
    QString retrainingMonths;
};

CertificationConfiguration LoadCertificationConfiguration(const Settings& settings);
// OK: the day counts, the access and its password (kept hashed), the training
// database path and the retraining interval.
void StoreCertificationConfiguration(Program& program, const CertificationConfiguration& values);
