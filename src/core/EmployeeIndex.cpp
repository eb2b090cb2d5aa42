#include "core/EmployeeIndex.h"

#include "core/EmployeeTable.h"
#include "platform/TextRoutines.h"

namespace {

QString Folded(const QString& text)
{
    return text.toCaseFolded();
}

// -0 and 0 are one value.
double Normalized(double value)
{
    return value + 0.0;
}

qint32 Find(const QHash<QString, qint32>& index, const QString& key)
{
    return key.isEmpty() ? -1 : index.value(Folded(key), -1);
}

} // namespace

qint32 EmployeeIndex::firstWithBadge(const QString& key)
{
    refresh();
    return Find(badges_, key);
}

qint32 EmployeeIndex::firstWithIdNumber(const QString& key)
{
    refresh();
    return Find(idNumbers_, key);
}

qint32 EmployeeIndex::firstWithFullName(const QString& key)
{
    refresh();
    return Find(fullNames_, key);
}

qint32 EmployeeIndex::firstWithBadgeValue(double value)
{
    refresh();
    return badgeValues_.value(Normalized(value), -1);
}

void EmployeeIndex::refresh()
{
    if (built_ && revision_ == table_.revision() && count_ == table_.EmployeeCount)
        return;
    built_ = true;
    revision_ = table_.revision();
    count_ = std::max(table_.EmployeeCount, qint32(0));
    for (QHash<QString, qint32>* index : {&badges_, &idNumbers_, &fullNames_}) {
        index->clear();
        index->reserve(count_);
    }
    badgeValues_.clear();
    badgeValues_.reserve(count_);
    // From the last row up, so that of equal keys the lowest row stays.
    const auto add = [](QHash<QString, qint32>& index, const QString& key, qint32 row) {
        if (!key.isEmpty())
            index.insert(Folded(key), row);
    };
    for (qint32 row = count_ - 1; row >= 0; --row) {
        const EmployeeRecord& e = table_[row];
        add(badges_, e.EmployeeBadge, row);
        add(idNumbers_, GetIdNumber(e.EmployeeId), row);
        add(fullNames_, e.EmployeeFullName, row);
        if (const std::optional<double> value = ReadWholeNumber(e.EmployeeBadge))
            badgeValues_.insert(Normalized(*value), row);
    }
}
