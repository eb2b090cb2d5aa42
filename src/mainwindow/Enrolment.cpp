/*
 * Adds an employee for a badge that matched nobody, or gives the badge to an employee already in
 * the table. EnrolUnknownBadge does this with questions at the test point, AddBadgeAsNewEmployee
 * with notices alone; both have the signature that EnrolmentInForce takes. Each cleans the badge,
 * settles on a name, checks that name against the table and hands the change to
 * ChangeAndSaveNamesFile, which runs it as a callback and returns the row. A negative result means
 * that nobody was enrolled.
 */
#include "mainwindow/Enrolment.h"

#include "core/Program.h"
#include "platform/Clock.h"
#include "platform/TextRoutines.h"
#include "platform/UserInterface.h"
#include "settings/NamesChangeSaving.h"
#include "settings/NamesFileFormat.h"
#include "settings/NamesFileMaintenance.h"
#include "settings/TimedMessage.h"

#include <optional>

namespace {

// These are bits of UnknownIdFlags, so they combine: 10 asks for the name and also lets an
// existing name take the badge. A value with neither bit, such as 1, still enrols, under the name
// "Employee, <badge>".
constexpr qint16 AskNameFlag = 2;
constexpr qint16 MoveBadgeFlag = 8;
const QString lineBreak = QStringLiteral("\r\n");

QString Trimmed(QStringView text)
{
    return TrimBlanks(text).toString();
}

// First character upper case, the rest lower case.
QString Recased(const QString& part)
{
    return part.isEmpty() ? part : part.left(1).toUpper() + part.mid(1).toLower();
}

struct EmployeeName {
    QString last;
    QString first;
    QString full() const { return last + QStringLiteral(", ") + first; }
};

// The name typed in answer: "last, first", or "first names last", or one word as the
// last name. nullopt after the message when a part is missing.
std::optional<EmployeeName> ReadTypedName(Program& program, const QString& answer, bool recase)
{
    UserInterface& ui = program.platform.ui;
    // Trimming comes before the search for a separator; otherwise a blank typed after the name
    // would count as the last blank and leave the last name empty.
    const QString typed = Trimmed(answer);
    EmployeeName name;
    const qsizetype comma = typed.indexOf(u',');
    const qsizetype blank = typed.lastIndexOf(u' ');
    // A comma wins over blanks: "Brandt, Odile Ann" splits at the comma, while "Odile Ann Brandt"
    // splits at its last blank, and both give last "Brandt" and first "Odile Ann". A single word
    // leaves the first name empty, so the check below turns it down.
    if (comma >= 0) {
        name.last = typed.left(comma);
        name.first = typed.mid(comma + 1);
    } else if (blank >= 0) {
        name.last = typed.mid(blank + 1);
        name.first = typed.left(blank);
    } else {
        name.last = typed;
    }
    name.last = NamesFileSafeText(Trimmed(name.last));
    name.first = NamesFileSafeText(Trimmed(name.first));
    // Both parts are checked before returning, so an answer of just "," brings both messages. The
    // checks follow the cleaning, so a part that cleaning empties counts as missing.
    bool complete = true;
    if (name.first.isEmpty()) {
        ui.messageBox(QStringLiteral("No first name found."), MessageButtons::Ok);
        complete = false;
    }
    if (name.last.isEmpty()) {
        ui.messageBox(QStringLiteral("No last name found."), MessageButtons::Ok);
        complete = false;
    }
    if (!complete)
        return std::nullopt;
    if (recase) {
        name.last = Recased(name.last);
        name.first = Recased(name.first);
    }
    return name;
}

// Asks the name until it is confirmed; nullopt when none was given or the person cancelled.
std::optional<EmployeeName> AskEmployeeName(Program& program)
{
    UserInterface& ui = program.platform.ui;
    for (int attempt = 0;; ++attempt) {
        const QString answer = ui.inputBox(QStringLiteral("Please enter your name (Brandt, Odile Ann).") + lineBreak
                                               + QStringLiteral("Then press the enter key."),
                                           QStringLiteral("New Name"))
                                   .value_or(QString());
        // Cancel and an empty answer both arrive here as an empty text and end the enrolment. An
        // answer of blanks is not empty: it fails in ReadTypedName and the question comes again.
        if (answer.isEmpty()) {
            ui.messageBox(QStringLiteral("No name was entered."), MessageButtons::Ok);
            return std::nullopt;
        }
        // Only the first answer is put in the usual letter case; a repeated one is kept as typed.
        const std::optional<EmployeeName> name = ReadTypedName(program, answer, attempt == 0);
        // An incomplete answer also uses up the first attempt, so the next one keeps its letter
        // case. That lets a person enter "McDonald", which recasing turns into "Mcdonald".
        if (!name)
            continue;
        switch (ui.messageBox(QStringLiteral("Is ") + name->full() + QStringLiteral(" correct?"),
                              MessageButtons::YesNoCancel)) {
        case MessageResult::Yes: return name;
        case MessageResult::No: continue;
        default: return std::nullopt;
        }
    }
}

// Appends the new employee and saves the table; -1 after a message when it is full.
qint32 AppendEmployee(Program& program, const EmployeeName& name, const QString& badge)
{
    EmployeeRecord record;
    record.EmployeeLastName = name.last;
    record.EmployeeFirstName = name.first;
    // With work group "100" and badge "4711" the ID becomes "100-4711", while the badge field
    // holds "4711" alone.
    record.EmployeeId = program.settings.DefaultWorkGroup + u'-' + badge;
    record.EmployeeBadge = badge;
    InitNewEmployee(record, program.settings, program.platform.clock.today());
    // Set inside the callback so that the message below appears just when appendRow found no room,
    // and not for another negative result of the save.
    bool full = false;
    const qint32 row = ChangeAndSaveNamesFile(program, [&] {
        const qint32 appended = program.employees.appendRow(record);
        full = appended < 0;
        return appended;
    });
    if (full)
        ShowTimedMessage(
            program.platform.ui,
            QStringLiteral("The names list is full, so ") + name.full() + QStringLiteral(" could not be added."), 4);
    return row;
}

// Gives the employee of the name the badge (bit 8), after the question.
qint32 MoveBadgeToName(Program& program, const EmployeeName& name, const QString& badge)
{
    if (program.platform.ui.messageBox(
            QStringLiteral("The name ") + name.full() + QStringLiteral(" is already in use.") + lineBreak
                + QStringLiteral("Do you want to change the ID number to this new badge# of ") + badge,
            MessageButtons::YesNo)
        != MessageResult::Yes)
        return -1;
    EmployeeTable& table = program.employees;
    return ChangeAndSaveNamesFile(program, [&] {
        // The row is looked up inside the change, not passed in, so the badge goes to the row that
        // has the name at that moment. If the name is gone, nothing is changed and the negative
        // row is returned.
        const qint32 row = table.firstRowNamed(name.full());
        if (row >= 0) {
            EmployeeRecord& employee = table.changeRow(row);
            employee.EmployeeBadge = badge;
            employee.EmployeeUpdateFlag = true;
        }
        return row;
    });
}

} // namespace

QString RemoveBlanks(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    // Blanks inside the text go as well as those at its ends: "12 34" becomes "1234". A no-break
    // space has code 160 and stays.
    for (const QChar c : text)
        if (c.unicode() > u' ')
            kept += c;
    return kept;
}

QString ConvertToLastFirst(const QString& text)
{
    // "Odile Ann Brandt" becomes "Brandt, Odile Ann". The text should come without a comma and
    // without a blank at its end: "Odile " would give ", Odile".
    const qsizetype blank = text.lastIndexOf(u' ');
    if (blank < 0)
        return text;
    return Trimmed(QStringView(text).mid(blank + 1)) + QStringLiteral(", ") + Trimmed(QStringView(text).left(blank));
}

QString CleanBadgeText(const QString& badge)
{
    return NamesFileSafeText(RemoveBlanks(badge)).replace(u':', u';');
}

qint32 EnrolUnknownBadge(Program& program, QString& badge)
{
    const Settings& s = program.settings;
    UserInterface& ui = program.platform.ui;
    // The caller's text is changed even when the result is -1. Cleaning must come before the empty
    // check, since a badge made up of blanks is empty only afterwards.
    badge = CleanBadgeText(badge);
    if (s.UnknownIdFlags == 0 || s.NamesDbUsage == 2 || badge.isEmpty())
        return -1;
    if (s.NoKeyboardFlag == 0
        && ui.messageBox(QStringLiteral("The badge number ") + badge + QStringLiteral(" was not found.") + lineBreak
                             + QStringLiteral("Add it to the list?"),
                         MessageButtons::YesNo)
               != MessageResult::Yes)
        return -1;

    // This default name holds the badge, so it differs from badge to badge; it is in use already
    // when the same badge was enrolled under it before.
    EmployeeName name{QStringLiteral("Employee"), badge};
    if (s.UnknownIdFlags & AskNameFlag) {
        const std::optional<EmployeeName> typed = AskEmployeeName(program);
        if (!typed)
            return -1;
        name = *typed;
    }

    // The questions above can stay open for a long time while another computer changes the names
    // file. Reloading here lets the check for a name in use see those changes.
    ReloadNamesIfChanged(program);
    if (program.employees.firstRowNamed(name.full()) >= 0) {
        if (s.UnknownIdFlags & MoveBadgeFlag)
            return MoveBadgeToName(program, name, badge);
        ui.messageBox(QStringLiteral("The name ") + name.full() + QStringLiteral(" is already in use."),
                      MessageButtons::Ok);
        return -1;
    }
    const qint32 row = AppendEmployee(program, name, badge);
    // Without a keyboard no question was asked, so this notice is the first the person hears of
    // the new entry.
    if (row >= 0 && s.NoKeyboardFlag != 0)
        ShowTimedMessage(
            ui, QStringLiteral("The badge was not found so ") + name.full() + QStringLiteral(" was added to the list."),
            4);
    return row;
}

qint32 AddBadgeAsNewEmployee(Program& program, QString& badge)
{
    UserInterface& ui = program.platform.ui;
    badge = CleanBadgeText(badge);
    if (program.settings.UnknownIdFlags == 0 || badge.isEmpty())
        return -1;
    // The bits for asking a name and moving a badge have no effect here: the name is fixed, and
    // one already in use ends the enrolment with a notice that nobody has to answer.
    const EmployeeName name{QStringLiteral("Employee"), badge};
    if (program.employees.firstRowNamed(name.full()) >= 0) {
        ShowTimedMessage(ui, QStringLiteral("The name ") + name.full() + QStringLiteral(" is already in use."), 2);
        return -1;
    }
    const qint32 row = AppendEmployee(program, name, badge);
    if (row >= 0)
        ShowTimedMessage(ui,
                         QStringLiteral("Badge ") + badge + QStringLiteral(" was not found so a new user ")
                             + name.full() + QStringLiteral(" has been added to the user list."),
                         2);
    return row;
}
