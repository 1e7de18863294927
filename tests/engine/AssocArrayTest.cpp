// TAssocArray: insertion order, replacement in place, and removal by an empty value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/AssocArray.h"

namespace zeznik {
namespace {

// Keys collects each key in the order ForEach visits them and ignores the values, so one vector
// comparison checks both which keys are present and their order.
std::vector<std::string> Keys(const TAssocArray& map) {
    std::vector<std::string> keys;
    map.ForEach([&](const std::string& key, const Value&) { keys.push_back(key); });
    return keys;
}

std::string Last(const TAssocArray& map) { return map.LastKey() ? *map.LastKey() : std::string("<none>"); }

TEST(TAssocArray, KeepsInsertionOrderAndReplacesInPlace) {
    TAssocArray map;
    // Get on an absent key gives an Unassigned value and does not add the key; otherwise "a" would
    // come first and the order checked below would be a, b, B instead of b, a, B.
    EXPECT_EQ(map.Get("a").kind(), Value::Kind::Unassigned);
    map.Put("b", Value::Text("1"));
    map.Put("a", Value::Int(2));
    // "B" is stored as a third key next to "b", which is why Count is 3 and not 2.
    map.Put("B", Value::Text("3"));  // keys compare exactly
    // Putting a known key again replaces its value but keeps its first position, so "B" stays the
    // last key rather than "b".
    map.Put("b", Value::Text("4"));
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"b", "a", "B"}));
    EXPECT_EQ(map.Get("b"), Value::Text("4"));
    EXPECT_EQ(map.Get("a"), Value::Int(2));
    EXPECT_EQ(map.Count(), 3u);
    EXPECT_EQ(Last(map), "B");
}

TEST(TAssocArray, EmptyValueRemovesOrIsIgnored) {
    TAssocArray map;
    map.Put("a", Value::Text("1"));
    map.Put("b", Value::Text("2"));
    map.Put("a", Value::Text(""));
    map.Put("c", Value());  // absent key, empty value: nothing stored
    map.Put("b", Value());
    EXPECT_TRUE(Keys(map).empty());
    EXPECT_EQ(map.Count(), 0u);
    EXPECT_EQ(map.Find("a"), nullptr);
    EXPECT_EQ(map.LastKey(), nullptr);
}

TEST(TAssocArray, RemovingAnyEntryKeepsTheListConsistentForLaterAppends) {
    struct Case {
        std::string removed;
        std::vector<std::string> expected;  // after appending "d"
    };
    // The cases remove the tail, the head, a middle entry and an absent key. Each case runs twice,
    // once through an empty Put and once through Remove.
    const std::vector<Case> cases = {
        {"c", {"a", "b", "d"}},  // the last entry: the tail must move back
        {"a", {"b", "c", "d"}},
        {"b", {"a", "c", "d"}},
        {"x", {"a", "b", "c", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("removing " + c.removed);
        for (const bool byEmptyPut : {true, false}) {
            TAssocArray map;
            for (const char* key : {"a", "b", "c"})
                map.Put(key, Value::Text(key));
            if (byEmptyPut) {
                map.Put(c.removed, Value::Text(""));
            } else {
                map.Remove(c.removed);
            }
            // Appending after the removal shows whether the order links were repaired. For
            // example, removing "c" must make "b" the tail, so "d" follows it and the keys are a,
            // b, d with "d" as the last key.
            map.Put("d", Value::Text("d"));
            EXPECT_EQ(Keys(map), c.expected);
            EXPECT_EQ(Last(map), "d");
            EXPECT_EQ(map.Find(c.removed), nullptr);
            EXPECT_EQ(map.Count(), c.expected.size());
        }
    }
}

TEST(TAssocArray, RemovingTheOnlyEntryThenAppending) {
    TAssocArray map;
    map.Put("only", Value::Text("1"));
    // Removing the only entry must leave LastKey null, so the next Put starts the order afresh
    // with "next".
    map.Put("only", Value());
    EXPECT_EQ(map.LastKey(), nullptr);
    map.Put("next", Value::Text("2"));
    map.Put("more", Value::Text("3"));
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"next", "more"}));
    EXPECT_EQ(Last(map), "more");
}

TEST(TAssocArray, ClearEmptiesAndTheMapStaysUsable) {
    TAssocArray map;
    // This adds 1000 distinct keys, "k0" to "k999". After Clear, "k1" must come back as a single
    // new entry, so no trace of the old key remains.
    for (int i = 0; i < 1000; ++i)
        map.Put("k" + std::to_string(i), Value::Int(1));
    map.Clear();
    EXPECT_EQ(map.Count(), 0u);
    EXPECT_TRUE(Keys(map).empty());
    map.Put("k1", Value::Int(1));
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"k1"}));
}

}  // namespace
}  // namespace zeznik
