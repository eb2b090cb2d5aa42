#pragma once

#include "core/StrapValues.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

// The strap status codes the judge gives each strap; the not-used codes end in a blank.
namespace StrapStatusCode {
inline const QString WristOk = QStringLiteral("Wok");
inline const QString WristLow = QStringLiteral("Wlo");
inline const QString WristHigh = QStringLiteral("Whi");
inline const QString WristNotUsed = QStringLiteral("W- ");
inline const QString LeftFootOk = QStringLiteral("Lok");
inline const QString LeftFootLow = QStringLiteral("Llo");
inline const QString LeftFootHigh = QStringLiteral("Lhi");
inline const QString LeftFootNotUsed = QStringLiteral("L- ");
inline const QString RightFootOk = QStringLiteral("Rok");
inline const QString RightFootLow = QStringLiteral("Rlo");
inline const QString RightFootHigh = QStringLiteral("Rhi");
inline const QString RightFootNotUsed = QStringLiteral("R- ");
} // namespace StrapStatusCode

// The bits of FailFlags; a strap sets at most one of its two.
namespace FailFlag {
inline constexpr qint32 WristLow = 0x01;
inline constexpr qint32 LeftFootLow = 0x02;
inline constexpr qint32 RightFootLow = 0x04;
inline constexpr qint32 WristHigh = 0x08;
inline constexpr qint32 LeftFootHigh = 0x10;
inline constexpr qint32 RightFootHigh = 0x20;
inline constexpr qint32 CommFailure = 0x80;
} // namespace FailFlag

// ResultState: 0 pass, 1 to 3 low, 5 to 7 high (wrist, left foot, right foot), 16 communication failure.
namespace ResultStateCode {
inline constexpr qint16 Pass = 0;
inline constexpr qint16 CommFailure = 16;
} // namespace ResultStateCode

// The test at the local test point, shared by the reception, the judges and the
// log writer. Flags hold -1 for yes and 0 for no.
struct CurrentTest {
    // Reception of the tester's reply.
    QString TesterBuffer;
    qint16 AcceptTesterInput = 0; // received text is taken only while not 0
    qint16 ReadingDone = 0;       // not 0 once the reply has been judged
    qint16 CollectTimeUp = 0;     // -1 once the 2-second collection window has ended
    qint16 FirstChunkPending = 0; // -1 until the first characters have started that window
    qint16 NoReadingYet = 0;      // -1 until a reply beginning with "W" arrives

    // The readings from the reply line; the tester's limits from the line, then the limits in force.
    StrapValues straps;
    qint16 TwoDecimalReadings = 0; // -1: the 100 megohm range (dd.dd), 0: the 1000 megohm range
    qint16 CommFailed = 0;
    qint16 WristMeasured = 0;
    qint16 FootMeasured = 0;

    // The verdict.
    qint32 FailFlags = 0;
    qint16 ResultState = 0;
    QString WristStatus;
    QString LeftFootStatus;
    QString RightFootStatus;

    // Of the test window.
    qint32 LastTestedEmployee = -1; // the row of the last test window's employee
    QDateTime LastTestWindowClose;
    qint16 TestWindowClosed = -1; // -1 after a test window closed; the names list clears it
    qint16 LoggingExit = 0;       // -1 once the closing window logs an exit line

    // While the outcome steps of a judged reply run (see TestOutcomeScope).
    int outcomeDepth = 0;
    std::vector<std::function<void()>> afterOutcome;
};

// The start-up values, which the settings reader sets on every read.
void ResetCurrentTest(CurrentTest& test, const QDate& today);
