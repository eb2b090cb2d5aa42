#pragma once

#include <QtGlobal>

#include <vector>

// The open-addressing core under the program's hash tables: one flat array of
// slots, probed one after the other from the slot a key's hash picks, and never
// full, so that every probe ends at an empty slot. A table keeps in its slots what
// it needs (a row, a tag of the hash, the key or where it is stored) and tells
// which slot holds its key; the probe, the sizing and the growing are the core's.
//
// Slot: default-constructed empty; bool empty() const. A table that grows (add)
// also gives quint64 hash() const, the hash the slot was added under, and may give
// bool removed() const for a slot kept in its place only so that the probes of
// others pass it: those are dropped when the slots grow.
template <typename Slot>
class OpenSlots {
public:
    // Room for this many keys, every slot empty.
    explicit OpenSlots(size_t keys = 0) { reset(keys); }

    void reset(size_t keys)
    {
        slots_.assign(SlotsFor(keys), Slot{});
        filled_ = 0;
    }

    // The first slot of the hash's probe that holds(slot), or the empty one that ends
    // the probe, where a new key of that hash would go.
    template <typename Holds>
    Slot& probe(quint64 hash, Holds&& holds)
    {
        for (size_t at = HomeSlot(hash, slots_.size());; at = NextSlot(at, slots_.size())) {
            Slot& slot = slots_[at];
            if (slot.empty() || holds(slot))
                return slot;
        }
    }
    template <typename Holds>
    const Slot& probe(quint64 hash, Holds&& holds) const
    {
        return const_cast<OpenSlots*>(this)->probe(hash, holds);
    }

    // Starts the slot a probe of the hash begins at on its way into the cache, for
    // a table looked up for each of many records once the record is read.
    void prefetch(quint64 hash) const { __builtin_prefetch(&slots_[HomeSlot(hash, slots_.size())]); }

    // Fills the empty slot the probe found, for a table sized ahead of its keys (reset).
    void fill(Slot& empty, const Slot& slot)
    {
        empty = slot;
        ++filled_;
    }

    // Puts the slot in the first empty slot of the hash's probe, the slots growing
    // first when they would be too full.
    void add(quint64 hash, const Slot& slot)
    {
        if (SlotsFor(filled_ + 1) > slots_.size())
            grow();
        fill(probe(hash, [](const Slot&) { return false; }), slot);
    }

private:
    // At most three quarters full, the probes then mostly within a cache line; not a
    // power of two, which could double a table past the cache it fits in.
    static size_t SlotsFor(size_t keys) { return keys + keys / 3 + 1; }

    // The well-mixed high bits of the hash pick the home slot over the whole table:
    // the high bits of a text hash hardly change with its last characters.
    static size_t HomeSlot(quint64 hash, size_t slots)
    {
        hash ^= hash >> 33;
        hash *= 0xff51afd7ed558ccdULL;
        hash ^= hash >> 33;
        return size_t(((hash >> 32) * slots) >> 32);
    }
    static size_t NextSlot(size_t at, size_t slots) { return at + 1 == slots ? 0 : at + 1; }

    void grow()
    {
        std::vector<Slot> old = std::move(slots_);
        size_t kept = 0;
        for (const Slot& slot : old)
            kept += IsKept(slot) ? 1 : 0;
        reset(2 * kept + 16);
        for (const Slot& slot : old)
            if (IsKept(slot))
                fill(probe(slot.hash(), [](const Slot&) { return false; }), slot);
    }
    static bool IsKept(const Slot& slot)
    {
        if constexpr (requires { slot.removed(); })
            return !slot.empty() && !slot.removed();
        else
            return !slot.empty();
    }

    std::vector<Slot> slots_;
    size_t filled_ = 0; // slots not empty, removed ones included
};
