/*
 * Places a ground shadow under the character once per late step, from three things: the feet (the
 * parent node), the top of the stone last landed on and that stone's material. The height of the
 * feet above the stone sets its size and strength.
 */
#include "play/CharacterShadow.h"

#include "chart/NoteParams.h"
#include "core/Common.h"
#include "core/ResourceManager.h"
#include "play/Composer.h"

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"

#include <algorithm>

namespace orbeat {

using engine::Vector3;

void CharacterShadow::Start() { shadow = GetGameObject()->GetComponent<engine::GroundShadow>(); }

void CharacterShadow::LateUpdate() {
    engine::GroundShadow* drawn = shadow.Get();
    if (!drawn) return;
    engine::Transform& node = *GetTransform();
    const engine::Transform* feet = node.Parent();
    const Composer* judge = Composer::Ins();
    // The upcoming number starts at 1, so before the first hit this is stone 0; without a judge,
    // -1 fails the index check.
    const int landed = judge ? judge->UpcomingNoteNumber() - 1 : -1;
    const NoteParams* note = judge && Common::ArrayIndexValidCheck(landed, NoteParams::noteList)
                                 ? NoteParams::noteList[static_cast<size_t>(landed)].Get()
                                 : nullptr;
    const engine::Transform* top = note ? note->StonePivotTrans() : nullptr;
    const engine::Transform* stone = note ? note->StoneMiddlePivotTrans() : nullptr;
    if (!feet || !top || !stone) {
        node.SetLocalPosition(Vector3::Zero());
        node.SetLocalRotation(engine::Quaternion::Identity());
        drawn->SetRadius(radius);
        drawn->SetStrength(strength);
        drawn->SetEnabled(true);
        return;
    }
    // On a rising hold the character stands on the column's cap: the shadow stays under the feet.
    const Vector3 up = top->Up();
    // Measured along the stone's own up axis, so it holds on a tilted stone too.
    const float height = note->isHoldOn ? 0.0f : Vector3::Dot(feet->Position() - top->Position(), up);
    // The margin of 0.05 keeps the shadow while the feet dip slightly into the top.
    if (!stone->GetGameObject()->ActiveInHierarchy() || height < -0.05f || height >= fadeHeight) {
        drawn->SetEnabled(false);
        return;
    }
    float alpha = 1.0f;
    const ResourceManager* resources = ResourceManager::InsOnDestroy();
    const engine::MeshRenderer* renderer = stone->GetGameObject()->GetComponentInChildren<engine::MeshRenderer>();
    // The alpha counts just while the stone wears the shared fade material, which Composer assigns
    // at a defeat.
    if (resources && renderer && renderer->SharedMaterial() && renderer->SharedMaterial() == resources->FadeMaterial())
        alpha = std::max(0.0f, renderer->SharedMaterial()->GetColor().a);
    // Feet at 0.4 of a fadeHeight of 0.8 give rise 0.5: radius 0.34 becomes 0.255 and strength 0.5
    // becomes 0.25.
    const float rise = std::max(0.0f, height) / fadeHeight;
    node.SetPosition(feet->Position() - up * height);
    node.SetRotation(top->Rotation());
    drawn->SetRadius(radius * (1.0f - 0.5f * rise));
    drawn->SetStrength(strength * (1.0f - rise) * alpha);
    drawn->SetEnabled(alpha > 0.0f);
}

} // namespace orbeat
