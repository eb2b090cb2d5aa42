/*
 * Prints proof of a passed test, either by filling the fields of a label template or as a short
 * fixed text, as the tag type setting selects. Both ways receive the same time and name texts,
 * built once before the choice. Lines go one by one into a printer document, which is aborted at
 * the first line that fails. A caller gets no result back; problems reach only the screen, as
 * timed notices.
 */
#include "teststation/PassTag.h"

#include "core/Program.h"
#include "platform/Clock.h"
#include "platform/Printer.h"
#include "platform/SystemInfo.h"
#include "platform/TextFile.h"
#include "platform/TextRoutines.h"
#include "settings/TimedMessage.h"

namespace {

const QString dateField = QStringLiteral("---date---");
const QString nameField = QStringLiteral("---name---");
const QString jobName = QStringLiteral("Pass tag");
constexpr int noticeSeconds = 2;

// Blanks next to the field go with the trim, while the text after it is kept exactly. For "A
// ---date--- B", at is 2 and fieldLength 10, which gives "A", the value and " B" with no space
// before the value.
QString FillFirstField(const QString& line, qsizetype at, qsizetype fieldLength, const QString& value)
{
    return TrimBlanks(QStringView(line).left(at)).toString() + value + line.mid(at + fieldLength);
}

void Notice(Program& program, const QString& text)
{
    ShowTimedMessage(program.platform.ui, text, noticeSeconds);
}

void PrintTemplateTag(Program& program, const QString& timeAndDate, const QString& name)
{
    const QString path = program.settings.TagTemplatePath;
    bool opened = false;
    // The template is read before a document is begun, so a failure here leaves no print job to
    // abort.
    const std::optional<QString> text = ReadTextFile(path, &opened);
    if (!text) {
        Notice(program, (opened ? QStringLiteral("Error reading file") : QStringLiteral("Error opening file")) + path);
        return;
    }

    Printer& printer = program.platform.printer;
    printer.beginDocument(jobName);
    for (const QString& line : SplitTextLines(*text)) {
        const std::optional<QString> printed = PassTagTemplateLine(line, timeAndDate, name);
        if (printed && !printer.printLine(*printed)) {
            printer.abortDocument();
            Notice(program, QStringLiteral("Error printing to Zebra printer"));
            return;
        }
    }
    // The tag is out or it is not; nothing more to tell the employee at this point.
    printer.endDocument();
}

void PrintGenericTag(Program& program, const QString& timeAndDate, const QString& name)
{
    Printer& printer = program.platform.printer;
    printer.beginDocument(jobName);
    const QString lines[] = {
        QStringLiteral("ESD FOOTWEAR TEST"), QStringLiteral("   PASS"), timeAndDate, name, QString(), QString()};
    for (const QString& line : lines) {
        if (!printer.printLine(line)) {
            printer.abortDocument();
            Notice(program, QStringLiteral("Error printing the pass tag"));
            return;
        }
    }
    if (!printer.endDocument())
        Notice(program, QStringLiteral("Error printing the pass tag: ") + printer.errorText());
}

} // namespace

std::optional<QString> PassTagTemplateLine(const QString& line, const QString& timeAndDate,
                                           const QString& firstAndLastName)
{
    // This check comes before the fields, so a line with both ";" and a field is dropped, not
    // filled.
    if (line.contains(u';'))
        return std::nullopt;
    if (const qsizetype at = line.indexOf(dateField); at >= 0)
        return FillFirstField(line, at, dateField.size(), timeAndDate);
    if (const qsizetype at = line.indexOf(nameField); at >= 0)
        return FillFirstField(line, at, nameField.size(), firstAndLastName);
    return line;
}

void PrintPassTag(Program& program, const EmployeeRecord& employee)
{
    const qint16 type = program.settings.TagType;
    if (type != 1 && type != 2)
        return;
    const QDateTime now = program.platform.clock.now();
    // The time has the log's format, but the date follows the system locale and can differ from
    // the log's.
    const QString timeAndDate =
        FormatLogTime(now.time()) + u' ' + program.platform.system.locale().toString(now.date(), QLocale::ShortFormat);
    const QString name = employee.EmployeeFirstName + u' ' + employee.EmployeeLastName;
    if (type == 1)
        PrintTemplateTag(program, timeAndDate, name);
    else
        PrintGenericTag(program, timeAndDate, name);
}
