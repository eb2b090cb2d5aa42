#include "platform/PendingCopies.h"

bool PendingCopies::begin(const QString& from, const QString& to)
{
    auto file = std::make_unique<FileReplacement>(to);
    if (!CopyFileInto(from, *file))
        return false;
    copies_.push_back({from, std::move(file)});
    return true;
}

std::vector<std::pair<QString, QString>> PendingCopies::land()
{
    std::vector<std::pair<QString, QString>> failed;
    for (Copy& copy : copies_)
        if (!copy.file->commit())
            failed.emplace_back(copy.from, copy.file->targetPath());
    copies_.clear();
    return failed;
}
