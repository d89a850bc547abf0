#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> journal;

// Writes every step it receives to the journal, prefixed with its name.
class Recorder : public Component {
public:
    std::string tag = "r";

protected:
    void Awake() override { journal.push_back(tag + ".Awake"); }
    void OnEnable() override { journal.push_back(tag + ".OnEnable"); }
    void Start() override { journal.push_back(tag + ".Start"); }
    void FixedUpdate() override { journal.push_back(tag + ".FixedUpdate"); }
    void Update() override { journal.push_back(tag + ".Update"); }
    void LateUpdate() override { journal.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(tag + ".OnDestroy"); }
};

// Logs when its routine resumes, to place the routine phase among the steps.
class RoutineRecorder : public Component {
protected:
    void Start() override { StartRoutine(Loop()); }

private:
    Routine Loop() {
        for (;;) {
            co_await NextFrame{};
            journal.push_back("routine");
        }
    }
};

class LifecycleTest : public EngineTest {
protected:
    void SetUp() override { journal.clear(); }
};

} // namespace

TEST_F(LifecycleTest, FrameRunsStepsInOrderAndStartComesBeforeTheFirstUpdate) {
    backend.SetFrameTime(0.02f); // exactly one fixed step per frame
    GameObject* object = GameObject::Create("a");
    object->AddComponent<Recorder>();
    object->AddComponent<RoutineRecorder>();
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    journal.clear();
    Frames(2);
    // Frame 1: the fixed step comes before the component has started, so it gets none; its routine began
    // waiting in Start and resumes from frame 2, after the frame steps and before the late steps.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate",
                                                 "r.FixedUpdate", "r.Update", "routine", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectRunsCreationStepAtFirstActivationOnly) {
    GameObject* object = GameObject::Create("a");
    object->SetActive(false);
    object->AddComponent<Recorder>();
    EXPECT_TRUE(journal.empty());
    Frames(1);
    EXPECT_TRUE(journal.empty());
    object->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    journal.clear();
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.OnDisable", "r.OnEnable"}));
}

TEST_F(LifecycleTest, ChildUnderInactiveParentWaitsForTheParent) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child", parent);
    child->AddComponent<Recorder>()->tag = "child";
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(journal.empty());
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyedObjectReadsAbsentOnlyAfterTheFrame) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent);
    Recorder* recorder = child->AddComponent<Recorder>();
    Ref<GameObject> parentRef(parent);
    Ref<GameObject> childRef(child);
    Ref<Recorder> recorderRef(recorder);
    Frames(1);
    journal.clear();
    Destroy(parent);
    EXPECT_TRUE(parentRef);
    EXPECT_TRUE(recorderRef);
    Frames(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_THROW(recorderRef->Enabled(), MissingReference);
    // The destroyed child took no steps in its last frame, then ran its disable and destruction steps.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    GameObject* object = GameObject::Create("a");
    Recorder* recorder = object->AddComponent<Recorder>();
    Ref<Recorder> ref(recorder);
    Destroy(recorder);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(object->IsAlive());
}

TEST_F(LifecycleTest, BuildBatchDefersCreationStepsUntilWired) {
    struct Wired : Component {
        int valueAtAwake = -1;
        int value = 0;
        void Awake() override { valueAtAwake = value; }
    };
    Wired* wired = nullptr;
    {
        Engine::BuildBatch batch;
        wired = GameObject::Create("a")->AddComponent<Wired>();
        wired->value = 7;
    }
    EXPECT_EQ(wired->valueAtAwake, 7);
}

TEST_F(LifecycleTest, ComponentsFoundInChildrenRespectActivity) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", root);
    GameObject* b = GameObject::Create("b", a);
    a->SetActive(false);
    b->AddComponent<Recorder>();
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Recorder>(true), nullptr);
    EXPECT_EQ(root->FindChild("a/b"), b);
    EXPECT_EQ(root->FindChild("a/c"), nullptr);
    EXPECT_EQ(engine.FindObjectsOfType<Recorder>().size(), 0u);
    EXPECT_EQ(engine.FindObjectsOfType<Recorder>(true).size(), 1u);
}

namespace {

// Has only a frame step, and adds a Recorder to its object in its first one.
class Spawner : public Component {
protected:
    void Update() override {
        journal.push_back("spawner.Update");
        if (!spawned) {
            spawned = true;
            GetGameObject()->AddComponent<Recorder>()->tag = "spawned";
        }
    }

private:
    bool spawned = false;
};

// Has no step of its own at all.
class Quiet : public Component {};

} // namespace

// The engine stops calling the steps a class does not have, but the steps it does have keep their order
// across objects, through deactivation and reactivation, and a component added during the frame steps
// starts and steps from the next frame on.
TEST_F(LifecycleTest, StepsKeepTheirOrderWhileClassesWithoutThemDropOut) {
    backend.SetFrameTime(0.02f);
    GameObject* first = GameObject::Create("first");
    first->AddComponent<Quiet>();
    first->AddComponent<Recorder>()->tag = "a";
    GameObject* second = GameObject::Create("second");
    second->AddComponent<Spawner>();
    second->AddComponent<Quiet>();
    GameObject* third = GameObject::Create("third");
    third->AddComponent<Recorder>()->tag = "c";
    Frames(1);
    journal.clear();
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.FixedUpdate", "c.FixedUpdate", "spawned.Start", "a.Update",
                                                 "spawner.Update", "c.Update", "spawned.Update", "a.LateUpdate",
                                                 "c.LateUpdate", "spawned.LateUpdate"}))
        << "the spawned recorder started in the frame after it was added, and steps after the others";
    first->SetActive(false);
    journal.clear();
    Frames(1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.Update"), 0);
    first->SetActive(true);
    journal.clear();
    Frames(1);
    const std::vector<std::string> frameSteps = [&] {
        std::vector<std::string> steps;
        for (const std::string& entry : journal)
            if (entry.size() > 7 && entry.compare(entry.size() - 7, 7, ".Update") == 0) steps.push_back(entry);
        return steps;
    }();
    EXPECT_EQ(frameSteps, (std::vector<std::string>{"a.Update", "spawner.Update", "c.Update", "spawned.Update"}))
        << "a reactivated component steps in its old place";
    Destroy(second);
    Frames(1);
    journal.clear();
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.FixedUpdate", "c.FixedUpdate", "a.Update", "c.Update", "a.LateUpdate",
                                                 "c.LateUpdate"}));
}

namespace {

// In its frame step of an armed frame, does act to its target once.
class Switcher : public Component {
public:
    std::function<void()> act;

protected:
    void Update() override {
        if (!act) return;
        std::function<void()> once = std::move(act);
        act = nullptr;
        once();
    }
};

} // namespace

// What happens to another object in the middle of the frame steps counts for the rest of that walk: an
// object activated after the one that acts steps in the same frame and one before it from the next frame;
// deactivated, disabled, destroyed, paused or moved under an inactive parent, it steps no more once the
// walk comes to it.
TEST_F(LifecycleTest, ChangesDuringTheFrameStepsCountFromThePlaceOfTheWalk) {
    struct Case {
        const char* what;
        std::function<void(GameObject* target, GameObject* hidden)> setUp;
        std::function<void(GameObject* target, GameObject* hidden)> act;
        bool stepsWhenAfter;  // in the frame of the change, target after the one that acts
        bool stepsWhenBefore; // the same, target before it
        bool stepsNextFrame;
    };
    auto recorder = [](GameObject* o) { return o->GetComponent<Recorder>(); };
    const Case cases[] = {
        {"activated", [](GameObject* t, GameObject*) { t->SetActive(false); },
         [](GameObject* t, GameObject*) { t->SetActive(true); }, true, false, true},
        {"deactivated", nullptr, [](GameObject* t, GameObject*) { t->SetActive(false); }, false, true, false},
        {"enabled", [&](GameObject* t, GameObject*) { recorder(t)->SetEnabled(false); },
         [&](GameObject* t, GameObject*) { recorder(t)->SetEnabled(true); }, true, false, true},
        {"disabled", nullptr, [&](GameObject* t, GameObject*) { recorder(t)->SetEnabled(false); }, false, true, false},
        {"destroyed", nullptr, [](GameObject* t, GameObject*) { Destroy(t); }, false, true, false},
        {"paused", nullptr, [&](GameObject* t, GameObject*) { recorder(t)->SetTakesFrameSteps(false); }, false, true,
         false},
        {"resumed", [&](GameObject* t, GameObject*) { recorder(t)->SetTakesFrameSteps(false); },
         [&](GameObject* t, GameObject*) { recorder(t)->SetTakesFrameSteps(true); }, true, false, true},
        {"moved under an inactive parent", nullptr,
         [](GameObject* t, GameObject* h) { t->GetTransform()->SetParent(h->GetTransform(), true); }, false, true,
         false},
        {"moved out from under an inactive parent",
         [](GameObject* t, GameObject* h) { t->GetTransform()->SetParent(h->GetTransform(), true); },
         [](GameObject* t, GameObject*) { t->GetTransform()->SetParent(nullptr, true); }, true, false, true},
    };
    for (const Case& c : cases) {
        for (const bool after : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (after ? ", after" : ", before"));
            GameObject* hidden = GameObject::Create("hidden");
            hidden->SetActive(false);
            GameObject* before = GameObject::Create("before");
            before->AddComponent<Recorder>()->tag = "before";
            auto* switcher = GameObject::Create("switcher")->AddComponent<Switcher>();
            GameObject* later = GameObject::Create("after");
            later->AddComponent<Recorder>()->tag = "after";
            GameObject* target = after ? later : before;
            const std::string step = std::string(after ? "after" : "before") + ".Update";
            const std::vector<Ref<GameObject>> everything{hidden, before, switcher->GetGameObject(), later};
            Frames(1);
            if (c.setUp) c.setUp(target, hidden);
            Frames(1);
            switcher->act = [&c, target, hidden] { c.act(target, hidden); };
            journal.clear();
            Frames(1);
            EXPECT_EQ(std::count(journal.begin(), journal.end(), step), (after ? c.stepsWhenAfter : c.stepsWhenBefore) ? 1 : 0);
            journal.clear();
            Frames(1);
            EXPECT_EQ(std::count(journal.begin(), journal.end(), step), c.stepsNextFrame ? 1 : 0);
            for (const Ref<GameObject>& o : everything) Destroy(o.Get());
            Frames(1);
        }
    }
}
