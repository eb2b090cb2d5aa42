/*
 * Queues copies already written into a FileReplacement together with links still to be made, then
 * commits or links them in queue order, where one failure is noted and does not stop the rest.
 */
#include "platform/PendingCopies.h"

bool PendingCopies::begin(const QString& from, const QString& to)
{
    auto file = std::make_unique<FileReplacement>(to);
    if (!CopyFileInto(from, *file))
        return false;
    copies_.push_back({from, to, std::move(file)});
    return true;
}

void PendingCopies::linkWhenLanding(const QString& from, const QString& to)
{
    // The null file is what tells land() to make a link.
    copies_.push_back({from, to, nullptr});
}

std::vector<std::pair<QString, QString>> PendingCopies::land()
{
    std::vector<std::pair<QString, QString>> failed;
    for (Copy& copy : copies_)
        if (!(copy.file ? copy.file->commit() : LinkFileReplacing(copy.from, copy.to)))
            failed.emplace_back(copy.from, copy.to);
    copies_.clear();
    return failed;
}
