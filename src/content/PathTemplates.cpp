#include "content/PathTemplates.h"

#include "chart/ConnectLine.h"
#include "chart/MidiManager.h"
#include "chart/NoteParams.h"
#include "chart/NoteStoneFreeze.h"
#include "chart/NoteStoneHoldOn.h"
#include "chart/StoneSet.h"

#include "engine/ClipPlayer.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"

#include <cmath>

namespace orbeat {

using engine::GameObject;
using engine::Template;
using engine::Vector3;

namespace {

GameObject* Child(const char* name, GameObject* parent, Vector3 localPosition = Vector3::Zero(),
                  Vector3 localScale = Vector3::One()) {
    GameObject* child = GameObject::Create(name, parent);
    child->GetTransform()->SetLocalPosition(localPosition);
    child->GetTransform()->SetLocalScale(localScale);
    return child;
}

// The stone's hit animation: a short dip and back.
engine::AnimationClip HitClip() {
    engine::AnimationClip clip;
    clip.name = "NoteHit";
    clip.length = 0.2f;
    clip.sample = [](engine::Transform& node, float time) {
        const float dip = -0.1f * std::sin(time / 0.2f * 3.14159265f);
        node.SetLocalPosition({0.0f, dip, 0.0f});
    };
    return clip;
}

GameObject* BuildNote() {
    GameObject* actor = GameObject::Create("Note");
    NoteParams* note = actor->AddComponent<NoteParams>();
    GameObject* pivot = Child("StonePivot", actor);
    GameObject* middle = Child("StoneMiddlePivot", pivot);
    GameObject* mark = Child("Detection", pivot, {0.0f, 0.01f, -0.3f});
    auto* hit = middle->AddComponent<engine::ClipPlayer>();
    hit->AddClip(HitClip());
    note->noteHitAnim = hit;
    note->stoneMiddlePivotTrans = middle->GetTransform();
    note->stonePivotTrans = pivot->GetTransform();
    note->detection = mark;
    mark->SetActive(false);
    pivot->SetActive(false);
    return actor;
}

// A flat slab; corner ("double") stones are wider.
Template Slab(const std::string& name, float width) {
    return Template(name, [name, width] {
        GameObject* stone = GameObject::Create(name);
        Child("Slab", stone, {0.0f, -0.1f, 0.0f}, {width, 0.2f, 0.9f});
        return stone;
    });
}

Template HoldOnStone(const std::string& name, float width) {
    return Template(name, [name, width] {
        GameObject* stone = GameObject::Create(name);
        Child("Slab", stone, {0.0f, -0.1f, 0.0f}, {width, 0.2f, 0.9f});
        auto* hold = stone->AddComponent<NoteStoneHoldOn>();
        hold->scaleYUpTrans = Child("Column", stone, Vector3::Zero(), {0.6f, 1.0f, 0.6f})->GetTransform();
        hold->posYUpTrans = Child("Cap", stone, {0.0f, 0.3f, 0.0f})->GetTransform();
        return stone;
    });
}

Template FreezeStone(const std::string& name, float width) {
    return Template(name, [name, width] {
        GameObject* stone = GameObject::Create(name);
        Child("Slab", stone, {0.0f, -0.1f, 0.0f}, {width, 0.2f, 0.9f});
        auto* freeze = stone->AddComponent<NoteStoneFreeze>();
        freeze->scaleDownTrans = Child("Spring", stone, {0.0f, 0.25f, 0.0f})->GetTransform();
        freeze->posDownTrans = Child("SpringEnd", stone, {0.0f, 0.25f, 0.5f})->GetTransform();
        return stone;
    });
}

void RegisterStoneSet(int number) {
    const std::string prefix = "StoneSet" + std::to_string(number) + "/";
    engine::Resources::RegisterTemplate("StoneSet/StoneSet" + std::to_string(number), [prefix] {
        GameObject* object = GameObject::Create("StoneSet");
        StoneSet* set = object->AddComponent<StoneSet>();
        set->holdOnSinglePrefab = HoldOnStone(prefix + "HoldOnSingle", 1.0f);
        set->holdOnDoublePrefab = HoldOnStone(prefix + "HoldOnDouble", 1.6f);
        set->holdOffSinglePrefab = Slab(prefix + "HoldOffSingle", 1.0f);
        set->holdOffDoublePrefab = Slab(prefix + "HoldOffDouble", 1.6f);
        set->freezeSinglePrefab = FreezeStone(prefix + "FreezeSingle", 1.0f);
        set->freezeDoublePrefab = FreezeStone(prefix + "FreezeDouble", 1.6f);
        set->itemSinglePrefab = Slab(prefix + "ItemSingle", 1.0f);
        set->normalDoublePrefab = Slab(prefix + "NormalDouble", 1.6f);
        set->normalSinglePrefabs = {Slab(prefix + "NormalSingle0", 1.0f), Slab(prefix + "NormalSingle1", 0.9f),
                                    Slab(prefix + "NormalSingle2", 0.8f)};
        return object;
    });
}

} // namespace

std::string PathTemplates::MonsterPath(const std::string& kind) { return "Play/Monster_" + kind; }

void PathTemplates::Register() {
    engine::Resources::RegisterTemplate(notePath, BuildNote);
    for (int set = 0; set < 5; ++set) RegisterStoneSet(set);
    engine::Resources::RegisterTemplate(connectLinePath, [] {
        GameObject* object = GameObject::Create("ConnectLine");
        auto* line = object->AddComponent<ConnectLine>();
        line->scaleTrans = Child("Bar", object)->GetTransform();
        return object;
    });
    engine::Resources::RegisterTemplate(finishLinePath, [] {
        GameObject* object = GameObject::Create("FinishLine");
        Child("Tape", object, {0.0f, 0.05f, 0.5f}, {2.0f, 0.05f, 0.1f});
        return object;
    });
    engine::Resources::RegisterTemplate(heartItemPath, [] {
        GameObject* object = GameObject::Create("Item_Heart");
        Child("Heart", object, {0.0f, 0.5f, 0.0f}, {0.4f, 0.4f, 0.4f});
        return object;
    });
}

void PathTemplates::AssignTo(MidiManager& midiManager) {
    using engine::Resources;
    midiManager.notePrefab = Resources::LoadTemplate(notePath);
    midiManager.connectLinePrefab = Resources::LoadTemplate(connectLinePath);
    midiManager.finishLinePrefab = Resources::LoadTemplate(finishLinePath);
    midiManager.item_Heart = Resources::LoadTemplate(heartItemPath);
    midiManager.monster_Sixteenth = Resources::LoadTemplate(MonsterPath("Sixteenth"));
    midiManager.monster_Eighth = Resources::LoadTemplate(MonsterPath("Eighth"));
    midiManager.monster_Triplet = Resources::LoadTemplate(MonsterPath("Triplet"));
    midiManager.monster_EighthDot = Resources::LoadTemplate(MonsterPath("EighthDot"));
    midiManager.monster_Fourth = Resources::LoadTemplate(MonsterPath("Fourth"));
    midiManager.monster_Question = Resources::LoadTemplate(MonsterPath("Question"));
    midiManager.monster_Freeze = Resources::LoadTemplate(MonsterPath("Freeze"));
}

} // namespace orbeat
