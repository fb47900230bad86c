/*
 * Checks the event's handler list: the order of calls, what removal takes out, what a raise does
 * when handlers change the list under it, and what becomes of handlers whose owner has been freed.
 * Most handlers append text to one global journal, which the fixture empties before a test, and
 * expectations compare the whole journal, so a call too many fails as surely as a missing one.
 * Allocation is checked with plain counters instead, because writing the journal would itself
 * allocate.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "tests/support/AllocationCounter.h"

namespace engine::core {
namespace {

std::vector<std::string> g_calls;

struct Listener {
    // Has to stay the first field: the tests build listeners as Listener{"a"}, which fills this
    // one and leaves the rest at their defaults.
    std::string name;
    Event<int>* event = nullptr;
    Listener* other = nullptr;

    void OnValue(int v) { g_calls.push_back(name + ":" + std::to_string(v)); }
    // Counts instead of writing to the journal, so that it allocates nothing inside the allocation
    // test.
    void Count(int) { ++count; }
    int count = 0;
    void OnOther(int v) { g_calls.push_back(name + "/other:" + std::to_string(v)); }
    void AddOther(int v) {
        OnValue(v);
        event->Add(other, &Listener::OnValue);
    }
    void RemoveOther(int v) {
        OnValue(v);
        event->Remove(other, &Listener::OnValue);
    }
};

void FreeHandler(int v) {
    g_calls.push_back("free:" + std::to_string(v));
}

class EventTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    Event<int> event;
    Listener a{"a"}, b{"b"};
};

TEST_F(EventTest, RaisesInOrderOfAdding) {
    event.Add(&b, &Listener::OnValue);
    event.Add(FreeHandler);
    event.Add(&a, &Listener::OnValue);
    event.Raise(7);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b:7", "free:7", "a:7"}));
}

TEST_F(EventTest, EmptyRaiseDoesNothingAndRemovingAbsentHandlerIsHarmless) {
    event.Raise(1);
    event.Remove(&a, &Listener::OnValue);
    event.Remove(FreeHandler);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(event.Empty());
}

TEST_F(EventTest, RemovalTakesTheLastMatchingOccurrenceOnly) {
    event.Add(&a, &Listener::OnValue);  // [a, b, a/other, a]
    event.Add(&b, &Listener::OnValue);
    event.Add(&a, &Listener::OnOther);
    event.Add(&a, &Listener::OnValue);
    event.Remove(&a, &Listener::OnValue);  // same object, same operation: the last one goes
    event.Raise(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:1", "b:1", "a/other:1"}));
    g_calls.clear();
    event.Add(&b, &Listener::OnValue);  // [a, b, a/other, b]
    event.Remove(&b, &Listener::OnValue);
    event.Raise(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:2", "b:2", "a/other:2"}));
}

// Removals from anywhere in a long list, past the point where their gaps are closed up, leave
// the rest in order and counted; what is added afterwards comes last.
TEST_F(EventTest, RemovingFromALongListKeepsTheOrderOfTheRest) {
    // All ten are built before any address is taken: push_back may move the elements, which would
    // leave the event with dangling pointers.
    std::vector<Listener> listeners;
    for (int i = 0; i < 10; ++i) {
        listeners.push_back(Listener{std::to_string(i)});
    }
    for (Listener& l : listeners) {
        event.Add(&l, &Listener::OnValue);
    }
    // Each step works on what the one before left: ten handlers lose 0 and 4, then the remaining
    // eight lose 9, 2, 6 and 1, which leaves 3, 5, 7 and 8.
    const struct {
        std::vector<int> removed;
        std::vector<std::string> expected;
    } steps[] = {
        {{0, 4}, {"1:1", "2:1", "3:1", "5:1", "6:1", "7:1", "8:1", "9:1"}},
        {{9, 2, 6, 1}, {"3:1", "5:1", "7:1", "8:1"}},
    };
    for (const auto& step : steps) {
        for (const int i : step.removed) {
            event.Remove(&listeners[static_cast<std::size_t>(i)], &Listener::OnValue);
        }
        g_calls.clear();
        event.Raise(1);
        EXPECT_EQ(g_calls, step.expected);
        EXPECT_EQ(event.Count(), static_cast<int>(step.expected.size()));
    }
    // 0 was removed earlier, so it comes back at the end: 3, 5, 7, 8, 0, and then 3 goes.
    event.Add(&listeners[0], &Listener::OnValue);
    event.Remove(&listeners[3], &Listener::OnValue);
    g_calls.clear();
    event.Raise(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"5:2", "7:2", "8:2", "0:2"}));
    EXPECT_EQ(event.Count(), 4);
}

TEST_F(EventTest, RaiseWorksOnTheListAsItWasWhenItBegan) {
    a.event = &event;
    a.other = &b;
    event.Add(&a, &Listener::AddOther);
    event.Raise(1);  // b joins during the raise: not called by it
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:1"}));
    g_calls.clear();

    // Without this the first half's AddOther would still be in the list and would add b again.
    event.Clear();
    event.Add(&a, &Listener::RemoveOther);
    event.Add(&b, &Listener::OnValue);
    event.Raise(2);  // b leaves during the raise: still called by it, not by the next
    event.Raise(3);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:2", "b:2", "a:3"}));
}

// Handlers that come and go between raises (objects that wake and leave) cost nothing once the
// list has grown; a copied event keeps its own list.
TEST_F(EventTest, AddingAndRemovingBetweenRaisesAllocatesNothingOnceGrown) {
    // Grows the list to two places before counting starts, so the hundred rounds below only reuse
    // them.
    event.Add(&a, &Listener::Count);
    event.Add(&b, &Listener::Count);
    event.Remove(&b, &Listener::Count);
    floerunner::testing::AllocationCounter allocations;
    for (int i = 0; i < 100; ++i) {
        event.Add(&b, &Listener::Count);
        event.Raise(i);
        event.Remove(&b, &Listener::Count);
    }
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_EQ(a.count, 100);
    EXPECT_EQ(b.count, 100);

    // The copy holds a, then b as well, while event still holds a alone: the two raises bring a
    // from 100 to 102 and b from 100 to 101.
    Event<int> copy = event;
    copy.Add(&b, &Listener::Count);
    event.Raise(1);
    copy.Raise(2);
    EXPECT_EQ(a.count, 102);
    EXPECT_EQ(b.count, 101);
}

TEST_F(EventTest, VirtualOperationsReachTheMostDerivedOverride) {
    struct Base {
        virtual ~Base() = default;
        virtual void Hit(int) { g_calls.push_back("base"); }
    };
    struct Derived : Base {
        void Hit(int) override { g_calls.push_back("derived"); }
    } derived;
    // The cast makes the object's type agree with that of &Base::Hit; the removal below names the
    // same pair in order to match.
    event.Add(static_cast<Base*>(&derived), &Base::Hit);
    event.Raise(0);
    event.Remove(static_cast<Base*>(&derived), &Base::Hit);
    event.Raise(0);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"derived"}));
}

TEST_F(EventTest, HandlersReachedThroughAnInterfaceAreSkippedOnceTheirOwnerIsFreed) {
    struct Pausable {
        virtual ~Pausable() = default;
        virtual void Pause(int) = 0;
    };
    struct Model : Component, Pausable {
        void Pause(int) override { g_calls.push_back("paused"); }
    };
    Scene scene;
    GameObject& object = scene.CreateGameObject("m");
    Model& model = object.AddComponent<Model>();
    // Pausable says nothing about lifetime, so the component is passed as well, as the owner whose
    // freeing silences the handler.
    event.Add(static_cast<Pausable*>(&model), &Pausable::Pause, &model);
    event.Raise(1);
    scene.Destroy(object);
    // Destroy alone leaves the object present; this is what frees it, so the second raise must not
    // reach the model.
    scene.FlushDestroyed();
    event.Raise(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"paused"}));
}

TEST_F(EventTest, HandlersOfFreedComponentsAreSkipped) {
    struct Counter : Component {
        void Count(int) { g_calls.push_back("counted"); }
    };
    Scene scene;
    GameObject& object = scene.CreateGameObject("c");
    event.Add(&object.AddComponent<Counter>(), &Counter::Count);
    scene.Destroy(object);
    event.Raise(1);  // still present until the end of the frame
    scene.FlushDestroyed();
    event.Raise(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"counted"}));
}

}  // namespace
}  // namespace engine::core
