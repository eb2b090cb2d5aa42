#include "reports/ReportFile.h"

#include "core/Program.h"
#include "platform/TextFile.h"
#include "platform/UserInterface.h"
#include "settings/TimedMessage.h"

namespace {

constexpr size_t FlushSize = 1 << 15;
constexpr int ErrorTextSeconds = 5;

} // namespace

ReportFile::ReportFile(const QString& storedPath)
    : file_(ResolvePath(storedPath))
{
    if (!file_.open())
        fail();
}

bool ReportFile::fail()
{
    if (error_.isEmpty())
        error_ = file_.errorText();
    pending_.clear();
    return false;
}

bool ReportFile::writePending()
{
    const bool written = file_.write(QByteArrayView(pending_.data(), qsizetype(pending_.size())));
    pending_.clear();
    return written || fail();
}

void ReportFile::writeLine(QStringView line)
{
    writeLine(line.toUtf8());
}

void ReportFile::writeLine(QByteArrayView encodedLine)
{
    if (!error_.isEmpty())
        return;
    pending_.append(encodedLine.data(), size_t(encodedLine.size()));
    pending_ += "\r\n";
    if (pending_.size() >= FlushSize)
        writePending();
}

bool ReportFile::commit()
{
    if (error_.isEmpty() && !pending_.empty())
        writePending();
    pending_.clear();
    if (!error_.isEmpty()) {
        file_.discard();
        return false;
    }
    return file_.commit() || fail();
}

void ReportFailure(Program& program, BusyPointer& busy, const ReportMessages& messages, const QString& message,
                   const QString& errorText)
{
    if (messages.errorTextToAdministrator && errorText.size() >= 4 && program.passwords.PasswordOK)
        ShowTimedMessage(program.platform.ui, errorText, ErrorTextSeconds);
    busy.release();
    program.platform.ui.messageBox(message, MessageButtons::Ok);
}

void CommitReportFiles(Program& program, BusyPointer& busy, ReportFile& txt, ReportFile& csv,
                       const ReportMessages& messages)
{
    if (!txt.commit()) {
        ReportFailure(program, busy, messages, messages.txtNotWritten, txt.errorText());
        return;  // the comma file is dropped with its writer
    }
    if (!csv.commit())
        ReportFailure(program, busy, messages, messages.csvNotWritten, csv.errorText());
    busy.release();
}
