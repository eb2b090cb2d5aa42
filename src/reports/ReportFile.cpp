#include "reports/ReportFile.h"

#include "platform/TextFile.h"
#include "platform/UserInterface.h"
#include "settings/Program.h"

namespace {

constexpr qsizetype FlushSize = 1 << 16;

} // namespace

ReportFile::ReportFile(const QString& storedPath)
    : file_(ResolvePath(storedPath))
{
    ok_ = file_.open(QIODevice::WriteOnly);
}

void ReportFile::writeLine(QStringView line)
{
    if (!ok_)
        return;
    pending_ += line.toUtf8();
    pending_ += "\r\n";
    if (pending_.size() >= FlushSize) {
        ok_ = file_.write(pending_) == pending_.size();
        pending_.clear();
    }
}

bool ReportFile::commit()
{
    if (ok_ && !pending_.isEmpty())
        ok_ = file_.write(pending_) == pending_.size();
    pending_.clear();
    if (!ok_) {
        file_.cancelWriting();
        return false;
    }
    return file_.commit();
}

BusyPointer::BusyPointer(UserInterface& ui)
    : ui_(ui)
{
    ui_.setBusy(true);
}

BusyPointer::~BusyPointer()
{
    release();
}

void BusyPointer::release()
{
    if (busy_)
        ui_.setBusy(false);
    busy_ = false;
}

void ReportFailure(Program& program, BusyPointer& busy, const QString& message)
{
    busy.release();
    program.platform.ui.messageBox(message, MessageButtons::Ok);
}

void CommitReportFiles(Program& program, BusyPointer& busy, ReportFile& txt, const QString& txtFailure, ReportFile& csv,
                       const QString& csvFailure)
{
    if (!txt.commit()) {
        ReportFailure(program, busy, txtFailure);
        return;  // the comma file is dropped with its writer
    }
    if (!csv.commit())
        ReportFailure(program, busy, csvFailure);
    busy.release();
}
