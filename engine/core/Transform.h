#pragma once
// Transform: position, rotation and scale of a game object, relative to its parent, and the
// object hierarchy. Every GameObject has exactly one, created with it.
//
// Sections: local placement · world placement · directions and conversions · hierarchy.
#include <cstdint>
#include <string_view>
#include <vector>
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Transform final : public Component {
public:
    // ---- Local placement (relative to the parent) ----
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);

    // ---- World placement ----
    // Kept from the last read until this transform or one above it changes (a setter, a
    // reparenting), so reading it every frame costs one lookup while nothing moves.
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    // A number that stays the same while the world placement does and moves on (to a value no
    // transform has had before) when it may have changed: what caches of placement-derived
    // data compare.
    uint64_t placementVersion() const {
        if (!worldKept_) World();
        return placementVersion_;
    }

    // ---- Directions and conversions ----
    Vector3 forward() const;
    Vector3 up() const;
    Vector3 right() const;
    void SetForward(const Vector3& direction);
    Vector3 TransformDirection(const Vector3& d) const; // rotation only
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformPoint(const Vector3& p) const; // position, rotation and scale
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformVector(const Vector3& v) const; // rotation and scale
    void Translate(const Vector3& delta, bool relativeToSelf = true);
    void Rotate(const Vector3& eulerDegrees, bool relativeToSelf = true);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vec3::up);
    void LookAt(const Transform& target, const Vector3& worldUp = Vec3::up);

    // ---- Hierarchy ----
    // Reparents; with worldPositionStays the world placement is kept, otherwise the local one.
    // Moving under an inactive parent deactivates in the hierarchy (and the reverse).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* parent() const { return parent_; }
    Transform& root();
    int childCount() const { return int(children_.size()); }
    Transform& GetChild(int index) const; // throws std::out_of_range
    const std::vector<Transform*>& children() const { return children_; }
    Transform* Find(std::string_view path) const; // "a/b/c" below this one, inactive included
    bool IsChildOf(const Transform& other) const; // itself counts
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();
    // Scene path from the root, "HUD/ObjectivePanel".
    std::string GetPath() const;

    bool hasChanged = true; // set by every change of this transform; cleared by whoever reads it

    void Reflect(Visitor& visitor) override;

private:
    friend class GameObject;
    friend class Engine;
    Transform() = default;
    void Changed();
    void AttachTo(Transform* parent);
    // The world placement kept since the last change, brought up to date first (parents before
    // children: a kept transform never hangs under a stale one).
    const Matrix4x4& World() const;
    // Forgets the kept world placement here and below.
    void ForgetWorld();

    Vector3 localPosition_{0.f, 0.f, 0.f};
    Quaternion localRotation_{1.f, 0.f, 0.f, 0.f};
    Vector3 localScale_{1.f, 1.f, 1.f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable Matrix4x4 world_{1.f};
    mutable Matrix4x4 worldInverse_{1.f};
    mutable Quaternion worldRotation_{1.f, 0.f, 0.f, 0.f};
    mutable Vector3 worldScale_{1.f, 1.f, 1.f};
    mutable uint64_t placementVersion_ = 0;
    mutable bool worldKept_ = false;
    mutable bool inverseKept_ = false;
};

} // namespace engine
