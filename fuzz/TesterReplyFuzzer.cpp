// A tester's reply, as the serial port hands it over, read by the reading-line
// rules and judged by the local judge and by a remote station's judge, which
// also log the test.
#include "FuzzProgram.h"

#include "core/EmployeeTable.h"
#include "platform/Clock.h"
#include "stations/StationJudge.h"
#include "teststation/ReadingJudge.h"
#include "teststation/TesterReadingLine.h"

#include <array>

namespace {

struct Limits {
    qint16 wristRequired, footRequired;
    float wristMin, wristMax, footMin, footMax; // 0: the tester's
};

// The input's length picks one: replies of lengths close together meet each kind.
constexpr std::array<Limits, 4> limitsOfEmployees{{
    {-1, -1, 0, 0, 0, 0},
    {-1, 0, 1.0f, 5.0f, 0, 40.0f},
    {0, 0, 0, 0, 35.0f, 0},
    {0, -1, 0.001f, 0.01f, 999.9f, 1000.0f},
}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The port's bytes stand for the characters of the same code.
    const QString reply = QString::fromLatin1(InputBytes(data, size));
    ReadTesterReadingLine(reply);

    FuzzProgram& fuzz = FuzzProgram::fresh();
    Program& program = fuzz.program;
    const Limits& limits = limitsOfEmployees[size % limitsOfEmployees.size()];
    EmployeeRecord employee;
    employee.EmployeeLastName = QStringLiteral("Brandt");
    employee.EmployeeFirstName = QStringLiteral("Odile");
    employee.EmployeeId = QStringLiteral("SMT-1042");
    InitNewEmployee(employee, program.settings, program.platform.clock.today());
    employee.WristRequired = limits.wristRequired;
    employee.FootRequired = limits.footRequired;
    employee.WristMin = limits.wristMin;
    employee.WristMax = limits.wristMax;
    employee.FootMin = limits.footMin;
    employee.FootMax = limits.footMax;
    const qint32 row = program.employees.appendRow(employee);

    program.employees.CurrentEmployee = row;
    program.test.TesterBuffer = reply;
    JudgeMeterReading(program);

    program.stations.StationEmployee[0] = row;
    program.stations.StationMeterBuffer[0] = reply;
    JudgeStationReading(program, 0);
    return 0;
}
