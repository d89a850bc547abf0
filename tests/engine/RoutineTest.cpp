/*
 * Checks coroutine routines owned by a component: when they start, what each kind of wait does,
 * and what stops them. Runner's routines append words to a log, so the order of the log shows
 * which parts ran and in which frame. A routine runs up to its first wait inside StartRoutine;
 * after that, Frames drives it.
 */
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

class Runner : public Component {
public:
    std::vector<std::string> log;
    bool flag = false;

    Routine Steps() {
        log.push_back("first");
        co_await NextFrame{};
        log.push_back("second");
        co_await NextFrame{};
        log.push_back("third");
    }
    Routine Scaled(float seconds) {
        co_await WaitForSeconds{seconds};
        log.push_back("scaled");
    }
    Routine Unscaled(float seconds) {
        co_await WaitForSecondsRealtime{seconds};
        log.push_back("unscaled");
    }
    Routine Until() {
        co_await WaitUntil{[this] { return flag; }};
        log.push_back("until");
    }
    // The tag is taken by value so that it lives in the coroutine's own frame. A reference to the
    // caller's temporary string would dangle once the starting statement ended.
    Routine Forever(std::string tag) {
        for (;;) {
            log.push_back(tag);
            co_await NextFrame{};
        }
    }
    Routine Outer() {
        // Starting Steps logs "first" at once; Outer then waits until Steps has run to its end.
        co_await StartRoutine(Steps());
        log.push_back("outer");
    }
    Routine StopsItself() {
        log.push_back("before");
        // The stop comes while the routine is still running, so it goes on to the next co_await
        // and is never resumed from there.
        StopRoutine(std::string("self"));
        co_await NextFrame{};
        log.push_back("after");
    }
};

class RoutineTest : public EngineTest {
protected:
    Runner* runner = GameObject::Create("runner")->AddComponent<Runner>();
};

} // namespace

TEST_F(RoutineTest, FirstPartRunsInsideTheStartCall) {
    runner->StartRoutine(runner->Steps());
    EXPECT_EQ(runner->log, (std::vector<std::string>{"first"}));
    Frames(1);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"first", "second"}));
    // The next frame logs "third" and ends the routine. The frames after it must add nothing, and
    // the finished routine no longer counts as running.
    Frames(5);
    EXPECT_EQ(runner->log.size(), 3u);
    EXPECT_EQ(runner->RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, ScaledWaitsStandStillAtTimeScaleZeroWhileRealWaitsGoOn) {
    runner->StartRoutine(runner->Scaled(0.5f));
    runner->StartRoutine(runner->Unscaled(0.5f));
    Time::SetTimeScale(0.0f);
    Frames(60);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"unscaled"}));
    Time::SetTimeScale(1.0f);
    // The 60 frames at time scale zero counted nothing towards the scaled wait. It is still short
    // after 29 frames at normal speed and over by the 31st.
    Frames(29);
    EXPECT_EQ(runner->log.size(), 1u);
    Frames(2);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"unscaled", "scaled"}));
}

TEST_F(RoutineTest, ZeroSecondWaitStillWaitsAFrame) {
    runner->StartRoutine(runner->Scaled(0.0f));
    EXPECT_TRUE(runner->log.empty());
    Frames(1);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"scaled"}));
}

TEST_F(RoutineTest, WaitUntilResumesInTheFrameTheConditionHolds) {
    runner->StartRoutine(runner->Until());
    Frames(3);
    EXPECT_TRUE(runner->log.empty());
    runner->flag = true;
    Frames(1);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"until"}));
}

TEST_F(RoutineTest, StopByNameHandleAndAll) {
    runner->StartRoutine(runner->Forever("a"), "A");
    RoutineHandle b = runner->StartRoutine(runner->Forever("b"), "B");
    // Two routines may share a name, and stopping by that name ends both.
    runner->StartRoutine(runner->Forever("c"), "A");
    // Each start has already logged its tag once, so the log is cleared to show only what the next
    // frame resumes.
    runner->log.clear();
    runner->StopRoutine(std::string("A"));
    Frames(1);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"b"}));
    runner->StopRoutine(b);
    EXPECT_FALSE(b.IsRunning());
    runner->StartRoutine(runner->Forever("d"));
    runner->StopAllRoutines();
    runner->log.clear();
    Frames(1);
    EXPECT_TRUE(runner->log.empty());
}

TEST_F(RoutineTest, RoutineMayStopItselfByName) {
    runner->StartRoutine(runner->StopsItself(), "self");
    Frames(2);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"before"}));
}

TEST_F(RoutineTest, RoutinesStopWhenTheOwnerIsDeactivatedOrDestroyed) {
    RoutineHandle handle = runner->StartRoutine(runner->Forever("x"));
    runner->GetGameObject()->SetActive(false);
    EXPECT_FALSE(handle.IsRunning());
    // Activating the object again does not bring back routines that deactivation stopped.
    runner->GetGameObject()->SetActive(true);
    runner->log.clear();
    Frames(1);
    EXPECT_TRUE(runner->log.empty());

    // Starting on an inactive object does nothing.
    runner->GetGameObject()->SetActive(false);
    // Not even the first part runs, or "y" would be in the log.
    EXPECT_FALSE(runner->StartRoutine(runner->Forever("y")).IsRunning());
    EXPECT_TRUE(runner->log.empty());

    runner->GetGameObject()->SetActive(true);
    handle = runner->StartRoutine(runner->Forever("z"));
    Destroy(runner->GetGameObject());
    // Destruction is done by the end of this frame. The runner goes with its object, so only the
    // handle is used from here on.
    Frames(1);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, AwaitingAStartedRoutineResumesWhenItEnds) {
    runner->StartRoutine(runner->Outer());
    Frames(1);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"first", "second"}));
    Frames(2);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"first", "second", "third", "outer"}));
}
