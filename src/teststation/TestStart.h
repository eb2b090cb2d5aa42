#pragma once

class SerialPort;
class TesterReception;
struct EmployeeRecord;
struct Program;

// The test windows of the local test point, as a test start and the
// identification paths see them.
class TestWindowHost {
public:
    virtual ~TestWindowHost() = default;

    // Opens the test of CurrentEmployee: the result pictures closed, the button
    // prompt and the test window shown (its load readies the station for the
    // reply), the tester input dropped, the simulator shown when simulating.
    // A test window still open is closed first.
    virtual void openTestWindows() = 0;

    // Closes the open test window as its Cancel button does (a badge presented
    // during a test); nothing when none is open. While the outcome steps of a
    // reply run, the window closes as soon as they end.
    virtual void closeTestWindow() = 0;
};

// Starts a test of CurrentEmployee; every identification path ends here. With
// AskPasswordEachTest set, an employee who has a test password types it first
// (three tries; Cancel ends without a test). Returns once the windows are
// open: the test runs in them. A row that names no employee starts nothing.
void StartEmployeeTest(Program& program, TestWindowHost& host);

// The employee in CurrentEmployee, whom the test windows show; an empty record
// when the row names no employee.
const EmployeeRecord& TestedEmployee(const Program& program);

// Ready for a new reply, at a test start and before a retest: what the tester
// sent meanwhile is dropped (not while simulating) and nothing is gathered.
void ClearTesterInput(Program& program, SerialPort& testerPort, TesterReception& reception);

// The site's SYNCH.BAT in the program directory, started at every test when
// present, with /bin/sh from the program directory; a failure is not reported.
void StartSynchBatch(Program& program);
