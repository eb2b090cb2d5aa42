/*
 * Steps through a ring by one running count, whose remainder by Size is the next place to write.
 */
#include "scheduler/ScheduleUndoRing.h"

void ScheduleUndoRing::clear()
{
    texts_.fill(QString());
    count_ = 0;
}

void ScheduleUndoRing::store(const QString& text)
{
    texts_[count_ % Size] = text;
    ++count_;
    if (count_ >= 2 * Size)
        count_ -= Size;
}

std::optional<QString> ScheduleUndoRing::stepBack()
{
    if (count_ <= 1)
        return std::nullopt;
    // The newest text is the one on display, so the earlier text lies two places back.
    count_ -= 2;
    const QString& earlier = texts_[count_ % Size];
    if (earlier.isEmpty())
        return std::nullopt;
    return earlier;
}

void ScheduleUndoRing::undone()
{
    texts_[count_ % Size].clear();
}
