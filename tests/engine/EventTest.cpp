#include "engine/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Event;

TEST(EventTest, InvocationCallsTheCallbacksOfItsStartInOrder) {
    Event<int> event;
    std::vector<std::string> calls;
    Event<int>::Token second = 0;
    event.Add([&](int v) {
        calls.push_back("first" + std::to_string(v));
        event.Remove(second);                                        // removal inside: next time
        event.Add([&](int) { calls.push_back("added"); });           // addition inside: next time
    });
    second = event.Add([&](int v) { calls.push_back("second" + std::to_string(v)); });
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first1", "second1"}));
    calls.clear();
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first2", "added"}));
}

TEST(EventTest, SelfRemovalAndClearTakeEffectNextTime) {
    Event<> event;
    int once = 0, other = 0;
    Event<>::Token self = 0;
    self = event.Add([&] {
        ++once;
        event.Remove(self);
    });
    event.Add([&] {
        ++other;
        event.Clear();
    });
    event.Add([&] { ++other; });
    event.Invoke();
    EXPECT_EQ(once, 1);
    EXPECT_EQ(other, 2);
    event.Invoke();
    EXPECT_EQ(once, 1);
    EXPECT_EQ(other, 2);
    EXPECT_EQ(event.Count(), 0u);
}

TEST(EventTest, OwnerRemovesEverythingItAdded) {
    Event<> event;
    int a = 0, b = 0;
    const int ownerA = 0, ownerB = 0;
    event.Add([&] { ++a; }, &ownerA);
    event.Add([&] { ++a; }, &ownerA);
    event.Add([&] { ++b; }, &ownerB);
    event.RemoveOwner(&ownerA);
    event.Invoke();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}
