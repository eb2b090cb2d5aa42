/*
 * Moves one employee record between the table and the editor's text fields, and saves it.
 * ShowRecord turns a row into texts; ApplyFields turns texts back into a record, both for storing
 * and, on a copy, for isChanged. Modify, Insert, Append and Delete make their table change inside
 * a callback given to SaveNamesChange, whose false result means that no change was made.
 * RecordIndex names the row shown and LeaveCopy holds its leave string; the methods share both, so
 * open has to run first.
 */
#include "admin/EmployeeRecordEditing.h"

#include "admin/LeaveStatusEditing.h"
#include "core/EmployeeTable.h"
#include "core/Program.h"
#include "platform/Clock.h"
#include "platform/SystemInfo.h"
#include "platform/TextFile.h"
#include "platform/TextRoutines.h"
#include "platform/UserInterface.h"
#include "settings/CommaNotices.h"
#include "settings/NamesChangeSaving.h"
#include "settings/NamesFile.h"
#include "settings/NamesFileFormat.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

const QString DipSwitch = QStringLiteral("DipSw");

// A name, ID or badge as NAMES.TXT can hold it; blanks at the ends would be lost on reading.
QString FieldText(const QString& box)
{
    return TrimBlanks(NamesFileSafeText(box)).toString();
}

// An ID or badge holds no ":", which would split it from the badge in the file.
QString IdFieldText(const QString& box)
{
    return FieldText(box).replace(u':', u';');
}

struct StoreContext {
    const QLocale& locale;
    QDate today;
    const QString& leaveCopy;
};

// The window's fields written into a record, as Modify, Insert and Append store them.
void ApplyFields(const RecordFields& fields, EmployeeRecord& record, const StoreContext& context)
{
    // The typed text is cleaned before it is tested, so a box of blanks counts as empty: the
    // stored name stays, and only a record without one gets the fallback letter.
    const auto nameOrKept = [](const QString& box, const QString& stored, const char* fallback) {
        const QString typed = FieldText(box);
        if (!typed.isEmpty())
            return typed;
        return stored.isEmpty() ? QString::fromLatin1(fallback) : stored;
    };
    record.EmployeeLastName = nameOrKept(fields.lastName, record.EmployeeLastName, "X");
    record.EmployeeFirstName = nameOrKept(fields.firstName, record.EmployeeFirstName, "Y");

    // An empty ID box keeps the stored ID number, under the group typed.
    const QString typedId = IdFieldText(fields.id);
    // The number is chosen in the order typed, stored, "Z". It is settled before the badge, which
    // takes it when its own box is empty.
    const QString storedNumber = record.EmployeeId.contains(u'-') ? GetIdNumber(record.EmployeeId) : record.EmployeeId;
    const QString number = !typedId.isEmpty() ? typedId : !storedNumber.isEmpty() ? storedNumber : QStringLiteral("Z");
    const QString badge = IdFieldText(fields.badge);
    record.EmployeeBadge = badge.isEmpty() ? number : badge;
    // A work group never holds "-": the first "-" of the ID ends it.
    const QString group = IdFieldText(fields.group).replace(u'-', u'_');
    // Group "A-1" with ID "20:5" is stored as "A_1-20;5", so splitting at the first "-" gives back
    // the same two parts. With no group, a typed ID is stored alone, while an empty ID box keeps
    // the whole stored ID, its group included.
    if (!group.isEmpty())
        record.EmployeeId = group + u'-' + number;
    else
        record.EmployeeId = typedId.isEmpty() && !record.EmployeeId.isEmpty() ? record.EmployeeId : number;

    record.WristMin = ReadLimitBox(context.locale, fields.limits.wristLo);
    record.FootMin = ReadLimitBox(context.locale, fields.limits.footLo);
    record.WristMax = ReadLimitBox(context.locale, fields.limits.wristHi);
    record.FootMax = ReadLimitBox(context.locale, fields.limits.footHi);
    record.WristRequired = fields.limits.wristRequired ? -1 : 0;
    record.FootRequired = fields.limits.footRequired ? -1 : 0;

    record.EmployeeStatus = fields.status.isEmpty() ? QStringLiteral("A") : WithoutCommas(fields.status);
    record.StatusStartDate = EditorDateOrToday(context.locale, fields.statusStart, context.today);
    record.StatusStopDate = EditorDateOrToday(context.locale, fields.statusStop, context.today);
    record.EmployeeAttendance = context.leaveCopy;
    record.CertificationType =
        fields.certificationType.isEmpty() ? QStringLiteral("1") : WithoutCommas(fields.certificationType.left(1));

    // Compared after the century rule: the short date form shows two-digit years,
    // so the date shown and typed again must count as the same date.
    const QDate expiration = ReadEditorDate(context.locale, fields.certificationDate, context.today);
    // A new expiration date clears CertificationWarning; the same date leaves it, so saving an
    // unrelated edit does not reset it.
    if (expiration.isValid()) {
        if (expiration != record.CertificationExpiration)
            record.CertificationWarning = 0;
        record.CertificationExpiration = expiration;
    } else {
        record.CertificationExpiration = context.today;
    }
    // Rebuilt from the two names settled above, so it must follow them.
    record.EmployeeFullName = record.EmployeeLastName + QStringLiteral(", ") + record.EmployeeFirstName;
    record.EmployeeUpdateFlag = true;
}

// The names, ID and badge lose their commas to ";" when stored, as the other
// entry windows' fields do, and the person is told so for each.
void TellOfCommasInUserInformation(UserInterface& ui, const RecordFields& fields)
{
    TellOfCommas(ui, fields.lastName, CommaNotice::LastName);
    TellOfCommas(ui, fields.firstName, CommaNotice::FirstName);
    TellOfCommas(ui, fields.group, CommaNotice::Group);
    TellOfCommas(ui, fields.id, CommaNotice::Id);
    TellOfCommas(ui, fields.badge, CommaNotice::Badge);
}

// Compares what the boxes would show. A stored 0 comes back from its "DipSw" box as -1, and digits
// past the seventh are lost in the text; neither is an edit.
bool LimitsAlike(const QLocale& locale, float a, float b)
{
    return LimitText(locale, a) == LimitText(locale, b);
}

} // namespace

QString LimitText(const QLocale& locale, float limit)
{
    // The negated test also catches a NaN limit, which "limit <= 0" would let through.
    if (!(limit > 0))
        return DipSwitch;
    // Group separators are left out because ReadLimitBox rejects them: 1500 must appear as "1500"
    // to be read back. Seven significant digits show the float nearest 0.1 as "0.1" instead of
    // 0.1000000015.
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(double(limit), 'g', 7);
}

float ReadLimitBox(const QLocale& locale, const QString& text)
{
    const QString typed = TrimBlanks(text).toString();
    // Group separators are refused so that "." is not taken for one: in a locale where it groups
    // thousands, "1.500" fails here and the second try reads 1.5 instead of 1500.
    QLocale strict = locale;
    strict.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    double value = strict.toDouble(typed, &ok);
    if (!ok)
        value = QLocale::c().toDouble(typed, &ok);
    // Tested after narrowing, since a number can be finite as a double and still too large for a
    // float. That, like "0", "-3" or unreadable text, gives -1.
    const float limit = float(value);
    return ok && std::isfinite(limit) && limit > 0 ? limit : -1.0f;
}

qint32 LineBoxRow(const QString& line, qint32 employeeCount)
{
    // With 10 employees "3" gives row 2, "99" gives 9 and an empty box gives 0; "2.5" is 1.5 after
    // the subtraction and rounds to 2. Huge input is cut before rounding, and the outer maximum
    // makes an empty table give 0, not -1.
    const double wanted = RoundHalfEven(std::clamp(ReadLeadingNumber(line) - 1, -1.0, 1.0e9));
    return qint32(std::max(std::min(wanted, double(employeeCount - 1)), 0.0));
}

QLocale EmployeeRecordEditor::locale() const
{
    return program_.platform.system.locale();
}

RecordFields EmployeeRecordEditor::open()
{
    EmployeeTable& table = program_.employees;
    table.EnsureEmployeeCapacity(0);
    RecordIndex = table.CurrentEmployee;
    if (RecordIndex < 0)
        RecordIndex = table.CurrentEmployee = 0;
    LoadNamesFile(program_);
    return ShowRecord();
}

// Also replaces LeaveCopy, so leave edits not yet stored are lost; ConfirmUnsavedChanges has to
// run before RecordIndex is moved.
RecordFields EmployeeRecordEditor::ShowRecord()
{
    const EmployeeTable& table = program_.employees;
    if (RecordIndex < 0 && table.EmployeeCount > 0)
        RecordIndex = 0;
    RecordIndex = std::clamp(RecordIndex, qint32(0), qint32(EmployeeTable::FullCapacity));
    const EmployeeRecord& record = table[RecordIndex];
    const QLocale system = locale();
    RecordFields fields;
    fields.lastName = record.EmployeeLastName;
    fields.firstName = record.EmployeeFirstName;
    // Splits at the first "-" alone: "ASM-12-7" gives group "ASM" and ID "12-7", and an ID without
    // a dash has an empty group.
    const qsizetype dash = record.EmployeeId.indexOf(u'-');
    fields.group = dash < 0 ? QString() : record.EmployeeId.left(dash);
    fields.id = dash < 0 ? record.EmployeeId : record.EmployeeId.mid(dash + 1);
    fields.badge = record.EmployeeBadge;
    fields.limits = {.wristHi = LimitText(system, record.WristMax),
                     .wristLo = LimitText(system, record.WristMin),
                     .footHi = LimitText(system, record.FootMax),
                     .footLo = LimitText(system, record.FootMin),
                     .wristRequired = record.WristRequired != 0,
                     .footRequired = record.FootRequired != 0};
    fields.status = record.EmployeeStatus;
    fields.statusStart = EditorDateText(system, record.StatusStartDate);
    fields.statusStop = EditorDateText(system, record.StatusStopDate);
    fields.certificationType = record.CertificationType;
    fields.certificationDate = EditorDateText(system, record.CertificationExpiration);
    LeaveCopy = record.EmployeeAttendance.size() == EmployeeTable::AttendanceLength ? record.EmployeeAttendance
                                                                                    : FreshAttendance();
    // Rows count from 0 and the Line box from 1; LineBoxRow takes the 1 off again.
    fields.line = QString::number(RecordIndex + 1);
    return fields;
}

qint32 EmployeeRecordEditor::scrollMaximum() const
{
    return std::max(program_.employees.EmployeeCount - 1, qint32(0));
}

// Changes fields as well as the table: its line text and RecordIndex are set to the row stored,
// which after Insert or Append may not be the row shown before.
void EmployeeRecordEditor::StoreRecord(RecordFields& fields, qint32 row)
{
    ApplyFields(fields, program_.employees.changeRow(row), {locale(), program_.platform.clock.today(), LeaveCopy});
    RecordIndex = row;
    fields.line = QString::number(row + 1);
}

bool EmployeeRecordEditor::isChanged(const RecordFields& fields) const
{
    const EmployeeRecord& stored = program_.employees[RecordIndex];
    // Storing is tried on a copy, so the clean-up done by ApplyFields is not mistaken for an edit:
    // a blank typed after a name makes no difference.
    EmployeeRecord edited = stored;
    const QLocale system = locale();
    ApplyFields(fields, edited, {system, program_.platform.clock.today(), LeaveCopy});
    return edited.EmployeeLastName != stored.EmployeeLastName || edited.EmployeeFirstName != stored.EmployeeFirstName
           || edited.EmployeeId != stored.EmployeeId || edited.EmployeeBadge != stored.EmployeeBadge
           || edited.WristRequired != stored.WristRequired || edited.FootRequired != stored.FootRequired
           || edited.EmployeeStatus != stored.EmployeeStatus || edited.EmployeeAttendance != stored.EmployeeAttendance
           || edited.CertificationType != stored.CertificationType
           || !LimitsAlike(system, edited.WristMin, stored.WristMin)
           || !LimitsAlike(system, edited.WristMax, stored.WristMax)
           || !LimitsAlike(system, edited.FootMin, stored.FootMin)
           || !LimitsAlike(system, edited.FootMax, stored.FootMax);
}

// Modify picks its target from the line text, so that text must still name the record being left.
// Its result is passed on, so a Yes here can still lead to Close.
EmployeeRecordEditor::Next EmployeeRecordEditor::ConfirmUnsavedChanges(RecordFields& fields)
{
    const EmployeeTable& table = program_.employees;
    if (RecordIndex < 0 || RecordIndex > table.EmployeeCount || RecordIndex > EmployeeTable::FullCapacity)
        return Next::Stay;
    if (!isChanged(fields))
        return Next::Stay;
    if (program_.platform.ui.messageBox(
            QStringLiteral("Apply data modifications? (The Modify button has not been clicked.)"),
            MessageButtons::YesNo, MessageIcon::Question)
        == MessageResult::No)
        return Next::Stay;
    return Modify(fields);
}

EmployeeRecordEditor::Next EmployeeRecordEditor::Modify(RecordFields& fields)
{
    EmployeeTable& table = program_.employees;
    UserInterface& ui = program_.platform.ui;
    const QFileInfo names(ResolvePath(program_.settings.NamesFilePath));
    // Checked before anything is asked or stored. The reload brings in the other computer's rows,
    // and the edits in fields, made against the old ones, are not stored.
    if (table.NamesFileTime.isValid() && NamesFileChangedSinceLoad(program_, names)) {
        ui.messageBox(QStringLiteral("The names.txt file has been modified by someone else while you were editing it.  "
                                     "Please close the Modify Names window and try again."),
                      MessageButtons::Ok);
        LoadNamesFile(program_);
        return Next::Close;
    }
    const qint32 target = LineBoxRow(fields.line, table.EmployeeCount);
    const auto confirmed = [&](const EmployeeRecord& record) {
        return ui.messageBox(QStringLiteral("Do you want to modify ") + record.EmployeeFirstName + u' '
                                 + record.EmployeeLastName,
                             MessageButtons::YesNo, MessageIcon::Question)
               != MessageResult::No;
    };
    if (table.isValidRow(target) && target != RecordIndex) {
        // The Line box names another record than the one shown: that one is overwritten.
        if (!confirmed(table[target]))
            return Next::Close;
    } else if (fields.lastName != table[RecordIndex].EmployeeLastName
               || fields.firstName != table[RecordIndex].EmployeeFirstName) {
        // Reached only when a name box differs, and asks by the stored name; a new ID or limit
        // alone is stored without a question.
        if (!confirmed(table[RecordIndex]))
            return Next::Close;
    }
    if (table.EmployeeCount <= 0)
        ui.messageBox(QStringLiteral("There are no users entered. Click Append to add users."), MessageButtons::Ok);

    TellOfCommasInUserInformation(ui, fields);

    // Found again by ID should another computer's rewrite come in before the write.
    const bool named = table.isValidRow(target);
    // These are the stored values, not the typed ones: a newly typed ID would match nobody in the
    // file.
    const QString id = table[target].EmployeeId;
    const QString badge = table[target].EmployeeBadge;
    SaveNamesChange(program_, [&] {
        const qint32 row = named ? FindEmployeeAgain(table, id, badge, target) : target;
        if (row < 0)
            return false;
        StoreRecord(fields, row);
        return true;
    });
    return Next::Stay;
}

// Without a Yes the added record gets the leave string of the person shown, as StoreRecord writes
// LeaveCopy into it.
void EmployeeRecordEditor::askToClearLeave()
{
    if (program_.platform.ui.messageBox(QStringLiteral("Do you want to clear the yearly leave status for this person?"),
                                        MessageButtons::YesNo, MessageIcon::Question)
        == MessageResult::Yes)
        LeaveCopy = FreshAttendance();
}

// Insert and Append: the leave question, the file read as it stands, a cleared
// row added where addRow puts it (its row, -1 when none), and the window stored into it.
void EmployeeRecordEditor::addRecord(RecordFields& fields, const std::function<qint32()>& addRow)
{
    askToClearLeave();
    EmployeeTable& table = program_.employees;
    if (table.EmployeeCount > 0)
        LoadNamesFile(program_);
    // Tested after the load, since another computer may have added names in the meantime.
    if (table.EmployeeCount >= table.MaxEmployees) {
        program_.platform.ui.messageBox(QStringLiteral("The names.txt file holds as many names as it can, so no "
                                                       "name can be added."),
                                        MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    TellOfCommasInUserInformation(program_.platform.ui, fields);
    // addRow runs inside the callback, so the row it picks fits the table at the moment of the
    // change.
    SaveNamesChange(program_, [&] {
        const qint32 row = addRow();
        if (row < 0)
            return false;
        StoreRecord(fields, row);
        return true;
    });
}

void EmployeeRecordEditor::Insert(RecordFields& fields)
{
    EmployeeTable& table = program_.employees;
    addRecord(fields, [&] {
        // With 10 employees, Line "3" puts the new record in row 2 and the old one moves to row 3.
        // Line "99" gives row 9, ahead of the last record; Append is the way to the end.
        const qint32 row = LineBoxRow(fields.line, table.EmployeeCount);
        // The new row starts cleared: nothing of the record it pushes down.
        return table.insertRow(row, EmployeeRecord{}) ? row : -1;
    });
}

void EmployeeRecordEditor::Append(RecordFields& fields)
{
    EmployeeTable& table = program_.employees;
    // The line text is not read: appendRow picks the row, and StoreRecord then sets the Line box
    // to it.
    addRecord(fields, [&] { return table.appendRow(EmployeeRecord{}); });
}

std::optional<RecordFields> EmployeeRecordEditor::Delete()
{
    EmployeeTable& table = program_.employees;
    if (table.EmployeeCount > 0)
        LoadNamesFile(program_);
    if (!table.isValidRow(RecordIndex)) {
        // Another computer shortened the file: the record shown is not there to remove.
        RecordIndex = std::max(table.EmployeeCount - 1, qint32(0));
        return ShowRecord();
    }
    // Read after the load, so the question names whoever is in this row now.
    const EmployeeRecord& record = table[RecordIndex];
    if (program_.platform.ui.messageBox(QStringLiteral("Do you want to delete ") + record.EmployeeFirstName + u' '
                                            + record.EmployeeLastName,
                                        MessageButtons::YesNo, MessageIcon::Question)
        == MessageResult::No)
        return std::nullopt;
    // Copied because record refers into the table, whose rows may be replaced or moved before the
    // removal.
    const QString id = record.EmployeeId;
    const QString badge = record.EmployeeBadge;
    const qint32 shown = RecordIndex;
    SaveNamesChange(program_, [&] { return table.removeRow(FindEmployeeAgain(table, id, badge, shown)); });
    // The next record moves up into the freed row and is shown. After the last of 10 is deleted,
    // row 9 is brought back to 8; an emptied table gives 0.
    RecordIndex = std::max(std::min(RecordIndex, table.EmployeeCount - 1), qint32(0));
    return ShowRecord();
}
