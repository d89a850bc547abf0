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

// Removals during an invocation nested in another take effect from the next invocation that begins after
// them: the outer one still calls what was removed while it ran, the nested one does not.
TEST(EventTest, NestedInvocationsSeeTheRemovalsMadeBeforeThemOnly) {
    Event<int> event;
    std::vector<std::string> calls;
    Event<int>::Token last = 0;
    event.Add([&](int depth) {
        calls.push_back("first" + std::to_string(depth));
        if (depth == 0) {
            event.Remove(last);
            event.Invoke(1);
        }
    });
    last = event.Add([&](int depth) { calls.push_back("last" + std::to_string(depth)); });
    event.Invoke(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"first0", "first1", "last0"}));
    EXPECT_EQ(event.Count(), 1u);
}

// Many owners that leave one by one, as the stones of a long path do when it goes, and a list that keeps
// working through the sweeps of what they left.
TEST(EventTest, OwnersLeavingOneByOneKeepTheOthersInOrder) {
    Event<> event;
    std::vector<int> owners(1000);
    std::vector<int> calls;
    for (int i = 0; i < 1000; ++i) event.Add([&calls, i] { calls.push_back(i); }, &owners[static_cast<size_t>(i)]);
    for (int i = 0; i < 1000; i += 2) event.RemoveOwner(&owners[static_cast<size_t>(i)]);
    event.RemoveOwner(&owners[0]); // gone already: nothing
    EXPECT_EQ(event.Count(), 500u);
    event.Invoke();
    ASSERT_EQ(calls.size(), 500u);
    for (size_t k = 0; k < calls.size(); ++k) EXPECT_EQ(calls[k], static_cast<int>(2 * k + 1));
    for (int i = 1; i < 1000; i += 2) event.RemoveOwner(&owners[static_cast<size_t>(i)]);
    EXPECT_EQ(event.Count(), 0u);
    event.Add([&calls] { calls.push_back(-1); }, &owners[3]);
    calls.clear();
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{-1}));
}
