#pragma once

#include "platform/FileReplacement.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

// Copies that are written out while other work goes on, for backups: begin() takes
// the copy at once, land() waits for the disk and renames each into place, in the
// order they were begun. A copy that is never landed leaves its target as it was.
class PendingCopies {
public:
    // False when the copy could not be taken.
    bool begin(const QString& from, const QString& to);
    // A copy of what from holds when the copies land, made then in its turn by
    // LinkFileReplacing: for the older backup, which takes the one that a copy
    // begun after it replaces.
    void linkWhenLanding(const QString& from, const QString& to);
    // The copies that could not be landed, as their (from, to) paths.
    std::vector<std::pair<QString, QString>> land();

private:
    struct Copy {
        QString from;
        QString to;
        std::unique_ptr<FileReplacement> file; // none for a link
    };
    std::vector<Copy> copies_;
};
