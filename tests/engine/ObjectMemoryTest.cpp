#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/SmallList.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include <functional>
#include <memory>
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

namespace {

// Counts the items alive, so that a list that loses or doubles one as it moves them shows it.
struct Counted {
    static inline int alive = 0;
    int value;
    explicit Counted(int value) : value(value) { ++alive; }
    ~Counted() { --alive; }
};

template <class List>
std::vector<int> Values(const List& list) {
    std::vector<int> values;
    for (const auto& item : list) values.push_back(item->value);
    return values;
}

} // namespace

// The lists kept inside an object keep their order and every item as they outgrow the room inside and as
// items are put in and taken out anywhere, before and after they moved out.
TEST_F(ObjectMemoryTest, ASmallListKeepsItsItemsAsItOutgrowsItsRoom) {
    Counted::alive = 0;
    {
        SmallList<std::unique_ptr<Counted>, 2> list;
        list.push_back(std::make_unique<Counted>(1));
        list.insert(list.begin(), std::make_unique<Counted>(0));
        EXPECT_EQ(Values(list), (std::vector<int>{0, 1}));
        // Out of the room inside: into a block, and into a larger one.
        for (int i = 2; i < 7; ++i) list.push_back(std::make_unique<Counted>(i));
        EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
        list.insert(list.begin() + 3, std::make_unique<Counted>(10));
        list.erase(list.begin() + 1, list.begin() + 3);
        EXPECT_EQ(Values(list), (std::vector<int>{0, 10, 3, 4, 5, 6}));
        EXPECT_EQ(list.EraseIf([](const std::unique_ptr<Counted>& item) { return item->value % 2 == 0; }), 4u);
        EXPECT_EQ(Values(list), (std::vector<int>{3, 5}));
        EXPECT_EQ(Counted::alive, 2);
        std::vector<int> backwards;
        for (auto it = list.rbegin(); it != list.rend(); ++it) backwards.push_back((*it)->value);
        EXPECT_EQ(backwards, (std::vector<int>{5, 3}));
        list.clear();
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(Counted::alive, 0);
        for (int i = 0; i < 3; ++i) list.push_back(std::make_unique<Counted>(i));
    }
    EXPECT_EQ(Counted::alive, 0) << "the list's going takes its items with it";
}

namespace {

std::vector<std::string> ChildNames(const GameObject* object) {
    std::vector<std::string> names;
    for (const Transform* child : object->GetTransform()->Children()) names.push_back(child->GetGameObject()->Name());
    return names;
}

} // namespace

// An object with more components than it keeps inside, and a node with more children: lookups, reordering,
// removal and destruction find what they did when every list was apart from its object.
TEST_F(ObjectMemoryTest, ObjectsAndNodesBeyondTheirRoomInsideKeepTheirOrder) {
    GameObject* crowded = GameObject::Create("crowded");
    std::vector<Stepless*> parts;
    for (int i = 0; i < 6; ++i) parts.push_back(Tagged<Stepless>(crowded, "p" + std::to_string(i)));
    EXPECT_EQ(crowded->GetComponent<Stepless>(), parts[0]);
    Destroy(parts[2]);
    EXPECT_EQ(crowded->Components().size(), 7u) << "a component goes at the end of the frame";
    Frames(1);
    ASSERT_EQ(crowded->Components().size(), 6u);
    EXPECT_EQ(crowded->Components()[0].get(), crowded->GetTransform());
    const std::vector<Component*> expected{parts[0], parts[1], parts[3], parts[4], parts[5]};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(crowded->Components()[i + 1].get(), expected[i]);

    GameObject* parent = GameObject::Create("parent");
    std::vector<GameObject*> children;
    for (int i = 0; i < 6; ++i) children.push_back(GameObject::Create("c" + std::to_string(i), parent));
    EXPECT_EQ(ChildNames(parent), (std::vector<std::string>{"c0", "c1", "c2", "c3", "c4", "c5"}));
    children[5]->GetTransform()->SetSiblingIndex(0);
    children[0]->GetTransform()->SetSiblingIndex(5);
    EXPECT_EQ(ChildNames(parent), (std::vector<std::string>{"c5", "c1", "c2", "c3", "c4", "c0"}));
    EXPECT_EQ(children[3]->GetTransform()->SiblingIndex(), 3);
    children[1]->GetTransform()->SetParent(nullptr);
    Destroy(children[2]);
    Destroy(children[4]);
    Frames(1);
    EXPECT_EQ(ChildNames(parent), (std::vector<std::string>{"c5", "c3", "c0"}));
    EXPECT_EQ(parent->FindChild("c0"), children[0]);

    journal.clear();
    Destroy(crowded);
    Destroy(parent);
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"p0.OnDisable", "p1.OnDisable", "p3.OnDisable", "p4.OnDisable",
                                                 "p5.OnDisable", "p0.OnDestroy", "p1.OnDestroy", "p3.OnDestroy",
                                                 "p4.OnDestroy", "p5.OnDestroy"}));
}

// Once a class is known to have no destruction step, its components are passed by when they go; those of a
// class with one still hear theirs, after every disable step, in their order, in every destruction after.
TEST_F(ObjectMemoryTest, DestructionStepsReachEveryClassThatHasOne) {
    for (int round = 0; round < 3; ++round) {
        const std::string r = std::to_string(round);
        GameObject* root = GameObject::Create("root");
        root->AddComponent<Small>();
        Tagged<Stepless>(root, "a" + r);
        GameObject* child = GameObject::Create("child", root);
        child->AddComponent<Small>();
        Tagged<Stepless>(child, "b" + r);
        journal.clear();
        Destroy(root);
        Frames(1);
        EXPECT_EQ(journal, (std::vector<std::string>{"a" + r + ".OnDisable", "b" + r + ".OnDisable",
                                                     "a" + r + ".OnDestroy", "b" + r + ".OnDestroy"}))
            << "round " << round;
    }
}
