#pragma once

#include <QString>
#include <QStringView>

class UserInterface;

// NAMES.TXT and TOLVANE.INI separate their fields by commas, so an entry window
// turns each comma typed into a name, ID, badge or setting into ";" and says so,
// one message per field. The messages of the fields several windows share:
namespace CommaNotice {
inline constexpr const char* LastName = "Sorry, commas are not allowed in the last name string.";
inline constexpr const char* FirstName = "Sorry, commas are not allowed in the first name string.";
inline constexpr const char* Group = "Sorry, commas are not allowed in the group-badge:id string.";
inline constexpr const char* Id = "Sorry, commas are not allowed in the id string.";
inline constexpr const char* Badge = "Sorry, commas are not allowed in the badge string.";
} // namespace CommaNotice

// Whether the text holds a comma; when it does, the field's message is shown first
// (OK only). A field without a message (nullptr) loses its commas unannounced.
bool TellOfCommas(UserInterface& ui, QStringView text, const char* message);

// A settings field's message by its name: "Sorry, commas are not allowed in the " name ".".
QString CommaNoticeFor(const QString& fieldName);

// The text with each comma turned into the replacement, ";" unless said: every
// field written to NAMES.TXT or TOLVANE.INI goes through here, told of or not.
QString WithoutCommas(QString text, QChar replacement = u';');
