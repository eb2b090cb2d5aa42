// NAMES.TXT as the loader reads it. Read from its bytes a block at a time it must
// read as its decoded text does, and the employees read and written in the
// writer's form must read back as the same lines.
#include "FuzzProgram.h"

#include "platform/TextFile.h"
#include "settings/NamesFileFormat.h"

#include <QBuffer>
#include <QDate>
#include <QStringList>

#include <algorithm>

#include <vector>

namespace {

QString WrittenText(const std::vector<EmployeeRecord>& rows)
{
    const NamesFileHeader& header = NamesFileWriterHeader();
    QString text = header.line1 + QStringLiteral("\r\n") + header.line2 + QStringLiteral("\r\n");
    NamesLineFormatter formatter;
    for (const EmployeeRecord& row : rows) {
        formatter.append(text, row);
        text += QStringLiteral("\r\n");
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The settings of a program started without TOLVANE.INI give the loader's defaults.
    static const FuzzProgram& fuzz = FuzzProgram::fresh();
    const Settings& settings = fuzz.program.settings;
    const QDate today = fuzz.clock.today();

    std::vector<EmployeeRecord> rows;
    const QByteArray bytes = InputBytes(data, size);
    const QString text = DecodeText(bytes);
    const NamesFileReading reading = ReadNamesText(text, rows, settings, today);

    // The file read as its bytes, a few at a time, reads the same as its text, also
    // with its pieces parsed on threads.
    for (const int threads : {1, 3}) {
        QBuffer file;
        file.setData(bytes);
        file.open(QIODevice::ReadOnly);
        std::vector<EmployeeRecord> fromBytes;
        const NamesFileReading bytesReading =
            ReadNamesFile(file, 1 + qint64(size % 61), fromBytes, settings, today, NamesParseThreads{threads, 0});
        if (bytesReading.outcome != reading.outcome || bytesReading.linesRead != reading.linesRead)
            Stop("the file read in blocks has another outcome than its text");
        if (WrittenText(fromBytes) != WrittenText(rows))
            Stop("the file read in blocks reads other employees than its text");
    }

    if (reading.outcome != NamesFileReading::Outcome::Employees)
        return 0;
    const QString written = WrittenText(rows);
    std::vector<EmployeeRecord> readBack;
    if (ReadNamesText(written, readBack, settings, today).outcome != NamesFileReading::Outcome::Employees)
        Stop("the employees written do not read back");
    const QString rewritten = WrittenText(readBack);
    if (rewritten != written) {
        const QStringList lines = written.split(u'\n');
        const QStringList again = rewritten.split(u'\n');
        for (qsizetype i = 0; i < std::min(lines.size(), again.size()); ++i)
            if (lines[i] != again[i]) {
                std::fprintf(stderr, "written:   %s\nread back: %s\n", qPrintable(lines[i]), qPrintable(again[i]));
                break;
            }
        Stop("the employees written read back as other lines");
    }
    return 0;
}
