#pragma once

#include <QString>

// Stored passwords are salted PBKDF2-SHA256 hashes in the text form
//   $pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>
// which holds neither a comma nor a blank, so it fits a comma-separated line.
// A stored value without that mark is a plain password from an older file.

constexpr int DefaultPasswordIterations = 120000;
// The employees' own test passwords: a file can hold thousands, all hashed when an
// older file is first read, so they take the lower count (still the usual minimum).
constexpr int EmployeePasswordIterations = 10000;

QString HashPassword(const QString& plain, int iterations = DefaultPasswordIterations);

bool IsHashedPassword(const QString& stored);

// Whether typed matches the stored form: hashes are checked with a constant-time
// comparison; a plain stored value is compared exactly; an empty stored value
// (no password set) is matched by the empty text only. A hash whose iteration
// count is far above what this program writes never matches.
bool VerifyPassword(const QString& typed, const QString& stored);

// The form to write: a plain value is hashed, a hash and the empty text stay.
QString StoredPasswordForm(const QString& held, int iterations = DefaultPasswordIterations);
