/*
 * Binds the tester's port and its reception to the free functions of the tester protocol, so
 * callers need to pass neither; only the DTR rules for offline testing are decided here.
 */
#include "teststation/LocalTester.h"

#include "core/Program.h"
#include "platform/SerialPort.h"
#include "teststation/TestStart.h"
#include "teststation/TesterProtocol.h"

LocalTester::LocalTester(Program& program, SerialPort& comm1)
    : program_(program), comm1_(comm1), reception_(program, comm1)
{}

void LocalTester::OpenAtStartUp()
{
    OpenTesterPortAtStartUp(program_, comm1_);
}

void LocalTester::OpenForTest()
{
    OpenTesterPort(program_, comm1_);
}

// The leading :: in this and the next two methods is needed: without it the name would find the
// member itself, not the free function.
void LocalTester::ClearTesterInput()
{
    ::ClearTesterInput(program_, comm1_, reception_);
}

QDateTime LocalTester::SendResultByte(const ResultPulse& pulse)
{
    return ::SendResultByte(program_, comm1_, pulse);
}

void LocalTester::FinishResultPulse(const ResultPulse& pulse, const QDateTime& byteSent)
{
    ::FinishResultPulse(program_, comm1_, pulse, byteSent);
}

void LocalTester::TestWindowClosed()
{
    // When offline testing is not allowed, the line is left as it stands.
    if (program_.settings.AllowOfflineTesting != 0)
        comm1_.setDtr(false);
}

void LocalTester::FollowOfflineTesting()
{
    // An offline tester charges no battery and opens no door: DTR stays off while it is allowed.
    if (comm1_.isOpen())
        comm1_.setDtr(program_.settings.AllowOfflineTesting == 0);
}
