#pragma once

#include "engine/Component.h"
#include "engine/SmallList.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

#include <vector>

namespace engine {

enum class Space { Self, World };

// Placement of a game object: local position, rotation and scale relative to its parent, and the world
// placement derived from them. Every game object has exactly one, created with it.
class Transform : public Component {
public:
    // A node's children in their order. Most nodes have a few, kept inside the node; a path makes them by the
    // hundred thousand. It copies into an ordinary list.
    class ChildList : public SmallList<Transform*, 3> {
    public:
        operator std::vector<Transform*>() const { return {begin(), end()}; }
    };

    Vector3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vector3 value) { localPosition = value; }
    Quaternion LocalRotation() const { return localRotation; }
    void SetLocalRotation(Quaternion value) { localRotation = value.Normalized(); }
    Vector3 LocalScale() const { return localScale; }
    void SetLocalScale(Vector3 value) { localScale = value; }
    Vector3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { localRotation = Quaternion::Euler(degrees); }

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    Quaternion Rotation() const;
    void SetRotation(Quaternion world);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // Product of the scales up the hierarchy (exact for uniform and axis-aligned scales).
    Vector3 LossyScale() const;

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }

    Transform* Parent() const { return parent; }
    // Moves this transform under newParent (nullptr: the scene root). With worldPositionStays the world
    // placement is kept; otherwise the local values are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    const ChildList& Children() const { return children; }
    // Moves this transform to position index among its siblings.
    void SetSiblingIndex(int index);
    int SiblingIndex() const;

    // Turns by angle degrees about axis given in local (Self) or world coordinates.
    void Rotate(Vector3 axis, float angle, Space relativeTo = Space::Self);
    // Turns by Euler angles (z, then x, then y) in local or world coordinates.
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    // Turns the object about a world axis through a world point, moving its position too.
    void RotateAround(Vector3 point, Vector3 axis, float angle);
    // Points forward at target with up as close to worldUp as possible.
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::Up());
    void Translate(Vector3 translation, Space relativeTo = Space::Self);

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    // Rotates a direction from local to world space (no scale).
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(Rotation()) * world; }
    // Rotates and scales a vector from local to world space.
    Vector3 TransformVector(Vector3 local) const;

private:
    friend class GameObject;
    friend class Engine;
    void DetachFromParent();
    // Detaches every transform of detached from its parent, one pass over each parent's children, keeping the
    // order of the children that stay.
    static void DetachFromParents(const std::vector<Transform*>& detached);

    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale = Vector3::One();
    Transform* parent = nullptr;
    ChildList children;
    bool leaving = false;  // marks of DetachFromParents
    bool sweeping = false;
};

} // namespace engine
