#include "reports/ReportFile.h"

#include "core/Program.h"
#include "platform/TextFile.h"
#include "platform/UserInterface.h"
#include "settings/TimedMessage.h"

#include <QFileInfo>

namespace {

constexpr size_t FlushSize = 1 << 15;
// A large report goes to the disk while it is made, not all at its sync.
constexpr size_t WriteOutSize = 1 << 20;
constexpr int ErrorTextSeconds = 5;

} // namespace

ReportFile::ReportFile(const QString& storedPath) : file_(ResolvePath(storedPath))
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
    notWrittenOut_ += pending_.size();
    pending_.clear();
    if (!written)
        return fail();
    if (notWrittenOut_ >= WriteOutSize)
        startWritingOut();
    return true;
}

void ReportFile::startWritingOut()
{
    if (!error_.isEmpty())
        return;
    if (!pending_.empty() && !writePending())
        return;
    // Nothing new since the disk was last started on the file (writing what was
    // held may just have started it).
    if (notWrittenOut_ == 0)
        return;
    file_.startWritingOut();
    notWrittenOut_ = 0;
}

void ReportFile::writeLine(QStringView line)
{
    if (!error_.isEmpty())
        return;
    // Report lines are mostly ASCII: they go into the buffer as they are, told
    // ASCII on the way; any other is encoded.
    const size_t start = pending_.size();
    pending_.resize(start + size_t(line.size()));
    char* const out = pending_.data() + start;
    const char16_t* const units = line.utf16();
    char16_t seen = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        out[i] = char(units[i]);
        seen |= units[i];
    }
    if (seen >= 0x80) {
        pending_.resize(start);
        const QByteArray encoded = line.toUtf8();
        pending_.append(encoded.constData(), size_t(encoded.size()));
    }
    endLine();
}

void ReportFile::writeLine(QByteArrayView encodedLine)
{
    if (!error_.isEmpty())
        return;
    pending_.append(encodedLine.data(), size_t(encodedLine.size()));
    endLine();
}

void ReportFile::endLine()
{
    pending_ += "\r\n";
    if (pending_.size() >= FlushSize)
        writePending();
}

bool ReportFile::commit()
{
    if (!finish() || !moveIntoPlace())
        return false;
    SyncDirectory(directory());
    return true;
}

bool ReportFile::finish()
{
    if (error_.isEmpty() && !pending_.empty())
        writePending();
    pending_.clear();
    if (!error_.isEmpty()) {
        file_.discard();
        return false;
    }
    return file_.finish() || fail();
}

bool ReportFile::moveIntoPlace()
{
    return (error_.isEmpty() && file_.moveIntoPlaceUnsynced()) || fail();
}

QString ReportFile::directory() const
{
    return QFileInfo(file_.targetPath()).absolutePath();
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
    // The disk takes both files together: both are synced before either is
    // renamed, and their directory once after both, so that the second sync finds
    // its file mostly on the disk with the first and the renames share one.
    txt.startWritingOut();
    csv.startWritingOut();
    if (!txt.finish()) {
        ReportFailure(program, busy, messages, messages.txtNotWritten, txt.errorText());
        return; // the comma file is dropped with its writer
    }
    const bool csvFinished = csv.finish();
    if (!txt.moveIntoPlace()) {
        ReportFailure(program, busy, messages, messages.txtNotWritten, txt.errorText());
        return;
    }
    const bool csvPlaced = csvFinished && csv.moveIntoPlace();
    SyncDirectory(txt.directory());
    if (csvPlaced && csv.directory() != txt.directory())
        SyncDirectory(csv.directory());
    if (!csvPlaced)
        ReportFailure(program, busy, messages, messages.csvNotWritten, csv.errorText());
    busy.release();
}
