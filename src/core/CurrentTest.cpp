/*
 * Restores the default strap limits and the start values of four test fields; readings and verdict
 * keep what they hold.
 */
#include "core/CurrentTest.h"

void ResetCurrentTest(CurrentTest& test, const QDate& today)
{
    test.straps.WristMinLimit = 0.75f;
    test.straps.WristMaxLimit = 10.0f;
    test.straps.FootMinLimit = 0.75f;
    test.straps.FootMaxLimit = 99.98f;
    test.AcceptTesterInput = 0;
    test.LastTestedEmployee = -1;
    test.LastTestWindowClose = QDateTime(today, QTime(0, 0));
    test.TestWindowClosed = -1;
}
