/*
 * Computes world placement on demand by walking up the parent chain; only local values are stored,
 * so moving a parent moves its descendants without touching them. World setters turn their
 * argument into the parent's space and store the result. Parent pointers and child lists mirror
 * each other, and the hierarchy methods change both sides together. Reparenting also reads the
 * game object's activity before and after the move, and passes on a change once the new placement
 * is set.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"

#include <algorithm>

namespace engine {

// An axis scaled to 0 gives 0 instead of a division by zero; the original coordinate on that axis
// cannot be recovered.
static Vector3 InverseScale(Vector3 v, Vector3 scale) {
    auto divide = [](float a, float s) { return s == 0.0f ? 0.0f : a / s; };
    return {divide(v.x, scale.x), divide(v.y, scale.y), divide(v.z, scale.z)};
}

Vector3 Transform::Position() const { return parent ? parent->TransformPoint(localPosition) : localPosition; }

void Transform::SetPosition(Vector3 world) {
    localPosition = parent ? parent->InverseTransformPoint(world) : world;
}

Quaternion Transform::Rotation() const { return parent ? parent->Rotation() * localRotation : localRotation; }

void Transform::SetRotation(Quaternion world) {
    // Removing the parent's rotation on the left leaves the local part, since Rotation puts the
    // parent on the left.
    localRotation = (parent ? Quaternion::Inverse(parent->Rotation()) * world : world).Normalized();
}

Vector3 Transform::LossyScale() const {
    return parent ? Vector3::Scale(parent->LossyScale(), localScale) : localScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    const Vector3 inParent = localPosition + localRotation * Vector3::Scale(localScale, local);
    return parent ? parent->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Ancestors are undone first, from the root down, then this node's move, turn and scale: the
    // reverse of TransformPoint.
    const Vector3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    return InverseScale(Quaternion::Inverse(localRotation) * (inParent - localPosition), localScale);
}

Vector3 Transform::TransformVector(Vector3 local) const {
    const Vector3 inParent = localRotation * Vector3::Scale(localScale, local);
    return parent ? parent->TransformVector(inParent) : inParent;
}

void Transform::DetachFromParent() {
    if (!parent) return;
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent = nullptr;
}

void Transform::DetachFromParents(const std::vector<Transform*>& detached) {
    // The leaving ones are marked, and each parent's children are swept once.
    std::vector<Transform*> parents;
    for (Transform* t : detached) {
        // A transform listed twice is skipped by its mark, and sweeping puts each parent in the
        // list once.
        if (!t->parent || t->leaving) continue;
        t->leaving = true;
        if (!t->parent->sweeping) {
            t->parent->sweeping = true;
            parents.push_back(t->parent);
        }
    }
    for (Transform* parent : parents) {
        parent->children.EraseIf([](const Transform* child) { return child->leaving; });
        parent->sweeping = false;
    }
    // The marks can go only now, as the sweeps above read them.
    for (Transform* t : detached) {
        t->parent = nullptr;
        t->leaving = false;
    }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    // A transform cannot move under itself or its own descendant (a leaf has none).
    if (newParent == this) return;
    if (!children.empty())
        for (Transform* t = newParent; t; t = t->parent)
            if (t == this) return;
    const bool wasActive = GetGameObject()->ActiveInHierarchy();
    // The world placement is worked out only when it is to be kept (every object made under a parent keeps
    // its local one).
    Vector3 worldPosition, worldScale;
    Quaternion worldRotation;
    if (worldPositionStays) {
        worldPosition = Position();
        worldRotation = Rotation();
        worldScale = LossyScale();
    }
    DetachFromParent();
    parent = newParent;
    if (parent) {
        parent->children.push_back(this);
    }
    GetGameObject()->RefreshActivity();
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // A world scale of 6 under a parent scaled by 2 becomes a local 3.
        localScale = parent ? InverseScale(worldScale, parent->LossyScale()) : worldScale;
    }
    const bool nowActive = GetGameObject()->ActiveInHierarchy();
    if (wasActive != nowActive) GetGameObject()->PropagateActivation(nowActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children[static_cast<size_t>(index)];
}

void Transform::SetSiblingIndex(int index) {
    if (!parent) return;
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The index counts the siblings without this one: moving A to 1 in A, B, C gives B, A, C.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

int Transform::SiblingIndex() const {
    if (!parent) return 0;
    const auto& siblings = parent->children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::Rotate(Vector3 axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self) {
        // On the right the turn is about the object's own axes; on the left, below, about world
        // axes.
        SetLocalRotation(localRotation * Quaternion::AngleAxis(angle, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(angle, axis) * Rotation());
    }
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    const Quaternion turn = Quaternion::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation * turn);
    } else {
        SetRotation(turn * Rotation());
    }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
    const Quaternion turn = Quaternion::AngleAxis(angle, axis);
    // The offset from the point is turned and added back: (1, 0, 0) about the origin, 180 degrees
    // around y, goes to (-1, 0, 0).
    SetPosition(point + turn * (Position() - point));
    SetRotation(turn * Rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    const Vector3 direction = target - Position();
    // Closer than 1e-6 there is no usable direction, so the rotation stays.
    if (direction.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
    // TransformDirection leaves scale out, so a Self translation of 2 covers 2 world units at any
    // scale.
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

} // namespace engine
