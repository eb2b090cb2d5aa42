#include "core/OpenSlots.h"

#include <gtest/gtest.h>

namespace {

struct Slot {
    int key = -1;
    quint64 keyHash = 0;
    bool gone = false;
    bool empty() const { return key < 0; }
    bool removed() const { return gone; }
    quint64 hash() const { return keyHash; }
};

const Slot* Find(const OpenSlots<Slot>& slots, int key, quint64 hash)
{
    const Slot& slot = slots.probe(hash, [&](const Slot& s) { return s.key == key; });
    return slot.empty() ? nullptr : &slot;
}

// Keys of one hash share one probe, which runs past the table's end and on from its
// start; keys of many hashes spread. Both ways every key stays found as the slots grow.
TEST(OpenSlots, EveryKeyAddedIsFoundAcrossGrowthWhetherHashesCollideOrNot)
{
    for (const bool collide : {true, false}) {
        SCOPED_TRACE(collide ? "one hash" : "many hashes");
        OpenSlots<Slot> slots;
        const auto hashOf = [&](int key) { return collide ? quint64(7) : quint64(key) * 0x9E3779B97F4A7C15ULL; };
        for (int key = 0; key < 300; ++key) {
            slots.add(hashOf(key), Slot{key, hashOf(key)});
            ASSERT_NE(Find(slots, key, hashOf(key)), nullptr) << key;
        }
        for (int key = 0; key < 300; ++key)
            EXPECT_NE(Find(slots, key, hashOf(key)), nullptr) << key;
        EXPECT_EQ(Find(slots, 300, hashOf(300)), nullptr);
    }
}

// A removed slot is passed by the probes of the keys placed after it, and dropped
// when the slots grow.
TEST(OpenSlots, ARemovedSlotKeepsLaterKeysFoundAndIsDroppedByGrowth)
{
    OpenSlots<Slot> slots;
    for (int key = 0; key < 3; ++key)
        slots.add(1, Slot{key, 1});
    Slot& first = slots.probe(1, [](const Slot& s) { return s.key == 0; });
    first.gone = true;
    EXPECT_NE(Find(slots, 2, 1), nullptr) << "found past the removed slot";
    for (int key = 3; key < 200; ++key)
        slots.add(quint64(key) * 31, Slot{key, quint64(key) * 31});
    const Slot& stillThere = slots.probe(1, [](const Slot& s) { return s.key == 0; });
    EXPECT_TRUE(stillThere.empty()) << "the removed slot did not survive the growth";
    EXPECT_NE(Find(slots, 1, 1), nullptr);
    EXPECT_NE(Find(slots, 2, 1), nullptr);
}

// A table sized ahead for its keys takes them all without growing, and an empty one
// finds nothing.
TEST(OpenSlots, ASizedTableTakesItsKeysAndAnEmptyOneFindsNothing)
{
    OpenSlots<Slot> empty;
    EXPECT_EQ(Find(empty, 0, 0), nullptr);
    OpenSlots<Slot> sized(100);
    for (int key = 0; key < 100; ++key) {
        Slot& slot = sized.probe(5, [&](const Slot& s) { return s.key == key; });
        ASSERT_TRUE(slot.empty());
        sized.fill(slot, Slot{key, 5});
    }
    for (int key = 0; key < 100; ++key)
        EXPECT_NE(Find(sized, key, 5), nullptr) << key;
}

} // namespace
