// The handle table's rules, and its lookups against a plain map under long runs of adds and
// removes whose handles crowd the same slots.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "host/HandleTable.h"
#include "tests/support/RuntimeErrors.h"

namespace vexil {
namespace {

struct Thing {
    int value;
};

using Table = HandleTable<Thing, std::unique_ptr<Thing>>;

TEST(HandleTable, Rules) {
    struct Case {
        const char* rule;
        std::function<bool()> holds;
    };
    // Each rule builds its own table, so no case depends on another, and a failure is reported by
    // the rule's text.
    const Case cases[] = {
        {"handles start at 1 and count up",
         [] {
             Table table;
             // && evaluates its left side first, which makes the first add the one compared with
             // 1.
             return table.add(std::make_unique<Thing>()) == 1 && table.add(std::make_unique<Thing>()) == 2;
         }},
        {"0 never names an object",
         [] {
             Table table;
             table.add(std::make_unique<Thing>());
             return !table.find(0) && !table.remove(0);
         }},
        {"an unknown handle finds nothing and removes nothing",
         [] {
             Table table;
             const uint32_t handle = table.add(std::make_unique<Thing>(Thing{7}));
             // The size and the value are checked after the failed removal, to show that it did
             // not take the live object instead.
             return !table.find(handle + 1) && !table.remove(handle + 1) && table.size() == 1 &&
                    table.find(handle)->value == 7;
         }},
        {"a removed handle is gone and is not given out again",
         [] {
             Table table;
             const uint32_t handle = table.add(std::make_unique<Thing>(Thing{1}));
             auto removed = table.remove(handle);
             const uint32_t next = table.add(std::make_unique<Thing>(Thing{2}));
             return removed && removed->value == 1 && !table.find(handle) && !table.remove(handle) && next != handle;
         }},
        {"the source skips 0 when it wraps",
         [] {
             // The source is given the last handle used, not the next one: from 0xFFFFFFFE the
             // first add yields 0xFFFFFFFF, and the second passes over 0 to 1.
             HandleSource source(0xFFFFFFFE);
             Table table(source);
             return table.add(std::make_unique<Thing>()) == 0xFFFFFFFF && table.add(std::make_unique<Thing>()) == 1;
         }},
        {"tables sharing a source never share a handle",
         [] {
             HandleSource source;
             Table first(source);
             const uint32_t a = first.add(std::make_unique<Thing>());
             Table second(source);
             const uint32_t b = second.add(std::make_unique<Thing>());
             return a != b && !second.find(a) && !first.find(b);
         }},
        {"an object keeps its address while others come and go",
         [] {
             Table table;
             const uint32_t handle = table.add(std::make_unique<Thing>(Thing{5}));
             Thing* address = table.find(handle);
             // The table owns each object through a pointer, so its entries may move while the
             // object itself stays where it is.
             for (int i = 0; i < 1000; ++i) table.remove(table.add(std::make_unique<Thing>()));
             return table.find(handle) == address && address->value == 5;
         }},
        {"handles lists the live ones oldest first",
         [] {
             Table table;
             for (int i = 0; i < 5; ++i) table.add(std::make_unique<Thing>());
             table.remove(2);
             table.remove(4);
             return table.handles() == std::vector<uint32_t>{1, 3, 5};
         }},
        {"an indexing table hands back the pointer it held",
         [] {
             Thing thing{3};
             // Without the second template argument the table holds plain pointers and owns
             // nothing, so an object on the stack can be entered.
             HandleTable<Thing> table;
             const uint32_t handle = table.add(&thing);
             return table.find(handle) == &thing && table.remove(handle) == &thing && !table.find(handle);
         }},
    };
    for (const Case& c : cases) EXPECT_TRUE(c.holds()) << c.rule;
}

TEST(HandleTable, AnUnknownHandleIsTheKindsDoesNotExistError) {
    Table table;
    const uint32_t handle = table.add(std::make_unique<Thing>(Thing{4}));
    EXPECT_EQ(table.get(handle, "Thing").value, 4);
    // Covers the reserved 0, the handle that would be given next, and the largest value.
    for (uint32_t unknown : {0u, handle + 1, 0xFFFFFFFFu})
        EXPECT_EQ(test_support::errorOf([&] { table.get(unknown, "Thing"); }), "Thing does not exist") << unknown;
    table.remove(handle);
    // The message takes its kind from the caller's argument, not from the table: the same table
    // reports an Image here.
    EXPECT_EQ(test_support::errorOf([&] { table.get(handle, "Image"); }), "Image does not exist");
}

// A long run of live handles, as a large model's entities make, freed oldest first and newest
// first: each removal moves only the entries displaced behind it.
TEST(HandleTable, LongRunsFreeInEitherOrder) {
    constexpr uint32_t kCount = 100000;
    for (bool oldestFirst : {true, false}) {
        Table table;
        for (uint32_t i = 0; i < kCount; ++i) table.add(std::make_unique<Thing>(Thing{int(i)}));
        for (uint32_t i = 0; i < kCount; ++i) {
            // Runs 1, 2, 3 up to 100000, or 100000 down to 1. Object i was added as handle i + 1,
            // hence the value handle - 1 expected below.
            const uint32_t handle = oldestFirst ? i + 1 : kCount - i;
            auto removed = table.remove(handle);
            ASSERT_TRUE(removed) << handle;
            ASSERT_EQ(removed->value, int(handle - 1));
            // The next one to go stays found.
            const uint32_t next = oldestFirst ? handle + 1 : handle - 1;
            // After the last removal the neighbour is 100001 or 0, which was never given out.
            if (next >= 1 && next <= kCount) {
                ASSERT_TRUE(table.find(next)) << next;
            }
        }
        EXPECT_TRUE(table.empty());
    }
}

// Long-lived objects among many short-lived ones put handles a multiple of the array's size
// apart on one slot, so removals shift long probe runs; every answer must match the model.
TEST(HandleTable, AgreesWithAMapThroughGrowthShrinkingAndCrowdedRuns) {
    Table table;
    std::map<uint32_t, int> model;
    // The fixed seed repeats the same sequence on each run, so a failing step can be reproduced.
    std::mt19937 random(12345);
    uint32_t newest = 0;
    for (int step = 0; step < 200000; ++step) {
        // Phases last 20000 steps. At 65 adds in 100, a growing phase makes about 13000 adds and
        // 7000 removals, a net gain near 6000, which the next phase takes away again. The 200000
        // steps hold five phases of each kind.
        const int phase = (step / 20000) % 2;  // grow, then mostly shrink
        // An empty model forces an add, since there would be no victim to remove.
        const bool adding = model.empty() || int(random() % 100) < (phase == 0 ? 65 : 35);
        if (adding) {
            const int value = int(random());
            newest = table.add(std::make_unique<Thing>(Thing{value}));
            // emplace reports false when the key is already there, so this catches a handle given
            // out while its object is still live.
            ASSERT_TRUE(model.emplace(newest, value).second) << "handle " << newest << " given twice";
        } else {
            // Mostly the newest ones go, so old handles stay behind on crowded slots.
            auto victim = random() % 4 ? std::prev(model.end()) : model.lower_bound(random() % (newest + 1));
            // One removal in four picks a random handle and takes the first live one at or above
            // it. If none is left that high, the oldest goes instead.
            if (victim == model.end()) victim = model.begin();
            auto removed = table.remove(victim->first);
            ASSERT_TRUE(removed);
            ASSERT_EQ(removed->value, victim->second);
            // Erased last, because the checks above still read the handle and value through this
            // iterator.
            model.erase(victim);
        }
        // The full comparison walks each handle given so far, so it runs only now and then. As
        // 4999 does not divide the phase length, the checks fall at shifting points within the
        // phases.
        if (step % 4999 == 0) {
            ASSERT_EQ(table.size(), model.size());
            // Includes the handles already removed, so an entry that wrongly survives a shift is
            // noticed as well as one that is lost.
            for (uint32_t handle = 1; handle <= newest; ++handle) {
                auto found = model.find(handle);
                Thing* thing = table.find(handle);
                ASSERT_EQ(thing != nullptr, found != model.end()) << handle;
                if (thing) {
                    ASSERT_EQ(thing->value, found->second);
                }
            }
        }
    }
}

}  // namespace
}  // namespace vexil
