/*
 * Builds the test window's texts as plain values for the window to show. FixedTestWindowTexts
 * covers what is the same for each employee, and TestWindowEmployeeViewOf covers one employee's
 * line, using the two limit label functions. Texts are looked up by number through program.text,
 * or directly in program.strings where the code wants that table.
 */
#include "teststation/TestWindowText.h"

#include "core/Program.h"
#include "platform/TextRoutines.h"

#include <cmath>

namespace {

constexpr int labelIds[] = {104, 105, 106, 107, 108, 109, 110, 111, 112, 121, 141, 142, 143};

QString MegText(float value)
{
    return FormatNumberText(double(value)) + QStringLiteral(" Meg");
}

} // namespace

int TestTimeoutMilliseconds(const Settings& settings)
{
    const qint16 seconds = settings.TestTimeoutSecs;
    return seconds >= 1 && seconds <= 29 ? seconds * 1000 : 30000;
}

TestWindowFixedTexts FixedTestWindowTexts(const Program& program)
{
    const bool chinese = program.settings.ChineseMode != 0;
    const StringTable& strings = program.strings;
    TestWindowFixedTexts texts;
    texts.caption = program.settings.CompanyName + u' ' + (chinese ? strings.text(102) : program.text(102));
    // The Chinese frame captions would not fit: the window's own English ones stay.
    texts.operatorFrame = chinese ? QStringLiteral("Operator Information") : program.text(103);
    texts.actionFrame = chinese ? QStringLiteral("Action") : program.text(120);
    texts.resultsFrame = chinese ? QStringLiteral("Results") : program.text(140);
    QString cancel = program.text(144);
    // The string table stands in for an empty text. Just one leading "&", the mnemonic mark in Qt
    // button texts, is removed; one further in stays.
    if (cancel.isEmpty())
        cancel = strings.text(144);
    if (cancel.startsWith(u'&'))
        cancel.remove(0, 1);
    texts.cancelCaption = cancel;
    for (const int id : labelIds)
        texts.labels.insert(id, program.text(id));
    return texts;
}

QString OwnLowLimitLabel(float limit)
{
    // Negated so that a NaN limit also gives "DipSw", as it does in OwnHighLimitLabel.
    if (!(limit > 0))
        return QStringLiteral("DipSw");
    // In single precision, as the limit is held: 0.755 rounds up to .76.
    const float rounded = std::floor((limit + 0.005f) * 100.0f) / 100.0f;
    return MegText(rounded);
}

QString OwnHighLimitLabel(float limit)
{
    return limit > 0 ? MegText(limit) : QStringLiteral("DipSw");
}

TestWindowEmployeeView TestWindowEmployeeViewOf(const Program& program, const EmployeeRecord& employee)
{
    TestWindowEmployeeView view;
    view.name = employee.EmployeeFullName;
    view.wristLo = OwnLowLimitLabel(employee.WristMin);
    view.wristHi = OwnHighLimitLabel(employee.WristMax);
    view.footLo = OwnLowLimitLabel(employee.FootMin);
    view.footHi = OwnHighLimitLabel(employee.FootMax);

    const QString wristStep = program.text(166);
    const QString footStep = program.text(167);
    const QString pressStep = program.text(169);
    const QString separator = QStringLiteral(", ");
    view.instruction = wristStep + separator + footStep + separator + pressStep + u'.';

    // The flags are compared with -1 for required and with 0 for not required. With some other
    // value the strap's used text stays empty and its labels stay enabled.
    const bool wrist = employee.WristRequired == -1;
    const bool foot = employee.FootRequired == -1;
    if (wrist)
        view.wristUsed = program.text(113);
    if (foot)
        view.footUsed = program.text(113);
    // One strap alone: the other's labels are disabled and its step leaves the instruction, which
    // was built above for both straps.
    if (foot && employee.WristRequired == 0) {
        view.wristEnabled = false;
        view.wristUsed = program.text(115);
        view.instruction = footStep + separator + pressStep + u'.';
    }
    if (wrist && employee.FootRequired == 0) {
        view.footEnabled = false;
        view.footUsed = program.text(115);
        view.instruction = wristStep + separator + pressStep + u'.';
    }
    // With neither strap required, neither block above has run, so both straps stay enabled and
    // the instruction keeps all three steps.
    if (employee.WristRequired == 0 && employee.FootRequired == 0)
        view.wristUsed = view.footUsed = program.text(114);
    return view;
}
