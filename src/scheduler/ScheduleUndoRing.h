#pragma once

#include <QString>

#include <array>
#include <optional>

// The earlier texts of the schedule's edit box, for Undo: a ring of 63 texts,
// each change of the box stored at the next place.
class ScheduleUndoRing {
public:
    static constexpr int Size = 63;

    void clear();
    // Every change of the box's text, typed or rebuilt.
    void store(const QString& text);
    // The text to step back to, when there is one; the caller puts it into the
    // box, which stores it again, and then calls undone().
    std::optional<QString> stepBack();
    // Forgets the text just stepped away from.
    void undone();

    // The texts stored since the window loaded, less those undone.
    qint32 UndoCount() const { return count_; }
    bool canUndo() const { return count_ > 1; }

private:
    std::array<QString, Size> texts_;
    // Kept below two rounds of the ring, so it never overflows however long the window is used.
    qint32 count_ = 0;
};
