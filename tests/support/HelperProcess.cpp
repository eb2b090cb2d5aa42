/*
 * Blocks without a time limit until a whole line arrives or the helper ends.
 */
#include "support/HelperProcess.h"

QByteArray FirstLineOf(QProcess& helper)
{
    if (helper.waitForStarted())
        while (!helper.canReadLine() && helper.waitForReadyRead(-1)) {}
    return helper.canReadLine() ? helper.readLine() : QByteArray();
}
