#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "engine/Time.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace engine;

// What the engine keeps so that objects cost little to make and free: their memory handed back and out again,
// what it learns of each class's steps, and the lists it lends to activations and build batches. None of it
// may show in what the objects see.

namespace {

std::vector<std::string> journal;

class Small : public Component {};

// Larger than any block the engine keeps for objects.
class Large : public Component {
public:
    char payload[4096] = {};
};

// As it goes, takes the first reference anybody takes to another object.
class Witness : public Component {
public:
    GameObject* other = nullptr;
    static inline bool sawOther = false;
    ~Witness() override { sawOther = static_cast<bool>(Ref<GameObject>(other)); }
};

class ObjectMemoryTest : public EngineTest {
protected:
    void SetUp() override { journal.clear(); }
};

} // namespace

// A path's objects go and the next path's take their memory: a reference to a gone object stays absent and
// never reaches the object that now stands at its address.
TEST_F(ObjectMemoryTest, AReferenceToAGoneObjectStaysAbsentWhenItsMemoryIsReused) {
    constexpr int count = 50;
    std::vector<Ref<GameObject>> oldObjects;
    std::vector<Ref<Small>> oldSmall;
    std::vector<Ref<Large>> oldLarge;
    std::set<const void*> oldAddresses;
    for (int i = 0; i < count; ++i) {
        GameObject* object = GameObject::Create("old");
        oldObjects.emplace_back(object);
        oldSmall.emplace_back(object->AddComponent<Small>());
        oldLarge.emplace_back(object->AddComponent<Large>());
        oldAddresses.insert({object, oldSmall.back().Get(), oldLarge.back().Get()});
        Destroy(object);
    }
    Frames(1);

    int reused = 0;
    std::vector<GameObject*> fresh;
    for (int i = 0; i < count; ++i) {
        GameObject* object = GameObject::Create("new");
        Small* small = object->AddComponent<Small>();
        object->AddComponent<Large>()->payload[0] = 1;
        reused += static_cast<int>(oldAddresses.count(object) + oldAddresses.count(small));
        fresh.push_back(object);
    }
    ASSERT_GT(reused, 0) << "the new objects were meant to take the old ones' memory";
    for (int i = 0; i < count; ++i) {
        EXPECT_FALSE(oldObjects[i]);
        EXPECT_EQ(oldSmall[i].Get(), nullptr);
        EXPECT_EQ(oldLarge[i].Get(), nullptr);
        for (GameObject* object : fresh) EXPECT_FALSE(oldObjects[i] == object);
    }
    for (GameObject* object : fresh) {
        const Ref<GameObject> ref(object);
        EXPECT_TRUE(ref);
        EXPECT_EQ(ref->Name(), "new");
        EXPECT_EQ(object->GetComponent<Large>()->payload[0], 1);
    }

    // An object nobody referred to gets its liveness token from the first reference, which knows that the
    // object has gone even when it is taken while the objects that go with it are freed.
    GameObject* witness = GameObject::Create("witness");
    GameObject* unseen = GameObject::Create("unseen");
    witness->AddComponent<Witness>()->other = unseen;
    Destroy(witness);
    Destroy(unseen);
    EXPECT_TRUE(unseen->IsAlive()) << "present until the end of the frame";
    Witness::sawOther = true;
    Frames(1);
    EXPECT_FALSE(Witness::sawOther);
}

namespace {

// Each of these has one step of its own, or none; they write what they receive to the journal.
class StartOnly : public Component {
public:
    std::string tag;

protected:
    void Start() override { journal.push_back(tag + ".Start"); }
};

class UpdateOnly : public Component {
public:
    std::string tag;

protected:
    void Update() override { journal.push_back(tag + ".Update"); }
};

class LateOnly : public Component {
public:
    std::string tag;

protected:
    void LateUpdate() override { journal.push_back(tag + ".LateUpdate"); }
};

// No step at all, but every other call the engine makes, and a routine.
class Stepless : public Component {
public:
    std::string tag;

    Routine Ticks() {
        for (;;) {
            co_await NextFrame{};
            journal.push_back(tag + ".routine");
        }
    }

protected:
    void Awake() override { journal.push_back(tag + ".Awake"); }
    void OnEnable() override { journal.push_back(tag + ".OnEnable"); }
    void OnDisable() override { journal.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(tag + ".OnDestroy"); }
};

// Adds, in its first frame step, what it is given.
class Adder : public Component {
public:
    std::function<void()> add;

protected:
    void Update() override {
        if (!add) return;
        std::function<void()> once = std::move(add);
        add = nullptr;
        once();
    }
};

template <class T>
T* Tagged(GameObject* object, const std::string& tag) {
    T* component = object->AddComponent<T>();
    component->tag = tag;
    return component;
}

} // namespace

// Once the engine has seen that a class lacks some steps, the components of that class made later take
// exactly the steps the first ones took, from the same frame.
TEST_F(ObjectMemoryTest, LaterComponentsOfAClassTakeTheStepsTheFirstOnesTook) {
    GameObject* first = GameObject::Create("first");
    Tagged<StartOnly>(first, "s1");
    Tagged<UpdateOnly>(first, "u1");
    Tagged<LateOnly>(first, "l1");
    Tagged<Stepless>(first, "q1");
    Frames(2);
    journal.clear();

    // Made between frames: started and stepped in the next one.
    GameObject* second = GameObject::Create("second");
    second->SetActive(false);
    Tagged<StartOnly>(second, "s2");
    Tagged<UpdateOnly>(second, "u2");
    Tagged<LateOnly>(second, "l2");
    Stepless* quiet = Tagged<Stepless>(second, "q2");
    second->SetActive(true);
    quiet->StartRoutine(quiet->Ticks());
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"q2.Awake", "q2.OnEnable", "s2.Start", "u1.Update", "u2.Update",
                                                 "q2.routine", "l1.LateUpdate", "l2.LateUpdate"}));

    // Made during the frame steps: nothing of theirs runs in that frame, not even a late step.
    GameObject* third = GameObject::Create("third");
    third->AddComponent<Adder>()->add = [third] {
        Tagged<StartOnly>(third, "s3");
        Tagged<UpdateOnly>(third, "u3");
        Tagged<LateOnly>(third, "l3");
    };
    journal.clear();
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"u1.Update", "u2.Update", "q2.routine", "l1.LateUpdate", "l2.LateUpdate"}));
    journal.clear();
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"s3.Start", "u1.Update", "u2.Update", "u3.Update", "q2.routine",
                                                 "l1.LateUpdate", "l2.LateUpdate", "l3.LateUpdate"}));

    // A component without steps still hears its deactivation and its destruction.
    journal.clear();
    second->SetActive(false);
    Destroy(second);
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"q2.OnDisable", "u1.Update", "u3.Update", "l1.LateUpdate",
                                                 "l3.LateUpdate", "q2.OnDestroy"}));
}

namespace {

// Activates or deactivates another subtree from its own enable and disable steps.
class Relay : public Component {
public:
    GameObject* other = nullptr;

protected:
    void OnEnable() override { other->SetActive(true); }
    void OnDisable() override { other->SetActive(false); }
};

// Builds a template from its creation step.
class Maker : public Component {
public:
    Template inner;

protected:
    void Awake() override {
        journal.push_back("maker.Awake");
        inner.Instantiate();
    }
};

} // namespace

// An activation that runs inside another's enable step, and a build that runs inside another's creation step,
// each finish their own list and leave the outer one whole.
TEST_F(ObjectMemoryTest, ActivationsAndBuildsInsideOthersFinishBoth) {
    GameObject* root = GameObject::Create("root");
    root->SetActive(false);
    GameObject* a = GameObject::Create("a", root);
    Tagged<Stepless>(a, "a");
    GameObject* other = GameObject::Create("other");
    other->SetActive(false);
    Tagged<Stepless>(GameObject::Create("o1", other), "o1");
    Tagged<Stepless>(GameObject::Create("o2", other), "o2");
    a->AddComponent<Relay>()->other = other;
    Tagged<Stepless>(GameObject::Create("b", root), "b");
    Tagged<Stepless>(GameObject::Create("c", root), "c");
    journal.clear();
    root->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "o1.Awake", "o1.OnEnable", "o2.Awake",
                                                 "o2.OnEnable", "b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable"}));
    journal.clear();
    root->SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnDisable", "o1.OnDisable", "o2.OnDisable", "b.OnDisable",
                                                 "c.OnDisable"}));

    const Template inner("Inner", [] {
        GameObject* object = GameObject::Create("inner");
        Tagged<Stepless>(object, "i1");
        Tagged<Stepless>(object, "i2");
        return object;
    });
    const Template outer("Outer", [&inner] {
        GameObject* object = GameObject::Create("outer");
        Tagged<Stepless>(object, "x1");
        object->AddComponent<Maker>()->inner = inner;
        Tagged<Stepless>(object, "x2");
        Tagged<Stepless>(GameObject::Create("child", object), "x3");
        return object;
    });
    journal.clear();
    outer.Instantiate();
    EXPECT_EQ(journal, (std::vector<std::string>{"x1.Awake", "x1.OnEnable", "maker.Awake", "i1.Awake", "i1.OnEnable",
                                                 "i2.Awake", "i2.OnEnable", "x2.Awake", "x2.OnEnable", "x3.Awake",
                                                 "x3.OnEnable"}));
}
