#include "reports/LogFileReader.h"

#include "core/Program.h"
#include "platform/TextFile.h"
#include "reports/ReportFile.h"

#include <algorithm>
#include <cstring>

LogFileReader::LogFileReader(const QString& storedPath, qint64 chunkSize)
    : file_(ResolvePath(storedPath)), lines_(OpenFile{&file_}, chunkSize)
{
    file_.open(QIODevice::ReadOnly);
}

bool LogFileReader::readLine(QStringView& line)
{
    QByteArrayView bytes;
    if (!readLineBytes(bytes))
        return false;
    line = DecodeLogLine(bytes, decoded_);
    return true;
}

QStringView DecodeLogLine(QByteArrayView bytes, QString& buffer)
{
    if (IsAsciiLine(bytes))
        buffer = QLatin1StringView(bytes.data(), bytes.size());
    else
        buffer = DecodeText(bytes.toByteArray());
    return buffer;
}

const QString& LogFilePathOf(const Program& program)
{
    return program.settings.LogFilePath;
}

bool FailReadingLog(Program& program, BusyPointer& busy, const ReportMessages& messages, const LogFileReader& log)
{
    ReportFailure(program, busy, messages, log.isOpen() ? messages.logNotRead : messages.logNotOpened,
                  log.errorText());
    return false;
}
