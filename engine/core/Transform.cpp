/*
 * Keeps each object's local placement as the source of truth and derives world matrix, rotation
 * and scale from it on demand, walking up the parents. Setters, world-space ones included, end up
 * writing local values and calling Changed(), which drops the derived values of the whole subtree;
 * the next read rebuilds them through World(). Reparenting goes through AttachTo(), which keeps
 * the parent pointer and the parent's child list in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

// Visits the whole subtree even where nothing is kept, unlike ForgetWorld(), because hasChanged
// must be set on every descendant: its flag may have been cleared since without its world
// placement being read again.
void Transform::Changed() {
    hasChanged = true;
    worldKept_ = inverseKept_ = false;
    for (Transform* c : children_)
        c->Changed();
}

void Transform::ForgetWorld() {
    // A transform whose world placement is not kept has none kept below it either.
    if (!worldKept_) return;
    worldKept_ = inverseKept_ = false;
    for (Transform* c : children_)
        c->ForgetWorld();
}

const Matrix4x4& Transform::World() const {
    if (worldKept_) return world_;
    const Matrix4x4 local = TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        // This call also refreshes the parent's rotation and scale, which the next two lines read
        // directly, so it has to come first.
        world_ = parent_->World() * local;
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        // Scales multiply per axis and ignore rotation: 3 under a parent of 2 gives 6.
        worldScale_ = parent_->worldScale_ * localScale_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    static uint64_t placements = 0; // main thread only, as all scene access
    // The counter is shared by all transforms and the first number handed out is 1, so a cache
    // that starts at 0 never matches by accident.
    placementVersion_ = ++placements;
    worldKept_ = true;
    return world_;
}

void Transform::Reflect(Visitor&) {}

// ---- Local placement ----

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Changed();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = engine::Normalize(q);
    Changed();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Changed();
}
Vector3 Transform::localEulerAngles() const {
    return EulerAngles(localRotation_);
}
void Transform::SetLocalEulerAngles(const Vector3& d) {
    SetLocalRotation(Euler(d));
}

// ---- World placement ----

Matrix4x4 Transform::localToWorldMatrix() const {
    return World();
}
Matrix4x4 Transform::worldToLocalMatrix() const {
    // The inverse is computed only when asked for. It counts as current only together with the
    // world matrix, and both flags are cleared together.
    if (!worldKept_ || !inverseKept_) {
        worldInverse_ = glm::inverse(World());
        inverseKept_ = true;
    }
    return worldInverse_;
}

Vector3 Transform::position() const {
    // Goes through the parent's matrix, so reading a position does not build this transform's own.
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}
void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
Quaternion Transform::rotation() const {
    World();
    return worldRotation_;
}
void Transform::SetRotation(const Quaternion& q) {
    // Cancels the parent's rotation on the left, since world rotation is parent times local.
    SetLocalRotation(parent_ ? Inverse(parent_->rotation()) * q : q);
}
Vector3 Transform::eulerAngles() const {
    return EulerAngles(rotation());
}
void Transform::SetEulerAngles(const Vector3& d) {
    SetRotation(Euler(d));
}
Vector3 Transform::lossyScale() const {
    World();
    return worldScale_;
}
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

// ---- Directions and conversions ----

Vector3 Transform::forward() const {
    return rotation() * Vec3::forward;
}
Vector3 Transform::up() const {
    return rotation() * Vec3::up;
}
Vector3 Transform::right() const {
    return rotation() * Vec3::right;
}
void Transform::SetForward(const Vector3& d) {
    SetRotation(LookRotation(d));
}
Vector3 Transform::TransformDirection(const Vector3& d) const {
    return rotation() * d;
}
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return Inverse(rotation()) * d;
}
Vector3 Transform::TransformPoint(const Vector3& p) const {
    return MultiplyPoint(World(), p);
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return MultiplyPoint(worldToLocalMatrix(), p);
}
Vector3 Transform::TransformVector(const Vector3& v) const {
    return MultiplyVector(World(), v);
}
void Transform::Translate(const Vector3& delta, bool relativeToSelf) {
    // TransformDirection() leaves scale out, so a delta of length 1 moves one world unit even on
    // an object scaled by 5.
    SetPosition(position() + (relativeToSelf ? TransformDirection(delta) : delta));
}
void Transform::Rotate(const Vector3& e, bool relativeToSelf) {
    // Multiplying on the right turns about the object's own axes, on the left about the world
    // axes.
    if (relativeToSelf)
        SetLocalRotation(localRotation_ * Euler(e));
    else
        SetRotation(Euler(e) * rotation());
}
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion q = AngleAxis(degrees, axis);
    const Vector3 p = position();
    // Swings the offset from the pivot: 180 degrees about the up axis through the origin takes (1,
    // 0, 0) to (-1, 0, 0). The rotation below then turns the object by the same amount.
    SetPosition(point + q * (p - point));
    SetRotation(q * rotation());
}
void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 d = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (SqrMagnitude(d) < 1e-12f) return;
    SetRotation(LookRotation(d, worldUp));
}
void Transform::LookAt(const Transform& target, const Vector3& worldUp) {
    LookAt(target.position(), worldUp);
}

// ---- Hierarchy ----

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

// Only relinks: it leaves the local values and hasChanged alone, so SetParent() calls Changed()
// afterwards. A null parent makes this a root.
void Transform::AttachTo(Transform* parent) {
    if (Engine* e = Engine::TryCurrent()) e->NoteStructureChange();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), this));
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    ForgetWorld();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Refuses a cycle, which would make the walks up and down the hierarchy endless. IsChildOf()
    // counts the object itself, so parenting to itself throws as well, before anything is
    // modified.
    if (parent && parent->IsChildOf(*this))
        throw std::invalid_argument("SetParent: '" + gameObject().name +
                                    "' cannot become a child of its own descendant");
    // Read before AttachTo(), while the old parent still defines the world placement.
    const Vector3 p = position();
    const Quaternion q = rotation();
    const Vector3 s = lossyScale();
    AttachTo(parent);
    if (worldPositionStays) {
        // Fields are written directly so that the single Changed() below covers all three.
        localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
        localRotation_ = parent_ ? Normalize(Inverse(parent_->rotation()) * q) : q;
        if (parent_) {
            const Vector3 ps = parent_->lossyScale();
            // World scale 6 under a parent of 2 becomes local 3. An axis where the parent's scale
            // is 0 cannot be divided out and takes the world value.
            auto div = [](float a, float b) { return b != 0.f ? a / b : a; };
            localScale_ = {div(s.x, ps.x), div(s.y, ps.y), div(s.z, ps.z)};
        } else {
            localScale_ = s;
        }
    }
    Changed();
    Engine& e = Engine::Current();
    // A child follows its new parent's scene; detaching to the root leaves the scene as it was.
    if (parent_ && parent_->gameObject().scene() != gameObject().scene())
        e.MoveToScene(gameObject(), *parent_->gameObject().scene());
    e.OnActiveChanged(gameObject());
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= int(children_.size()))
        throw std::out_of_range("GetChild(" + std::to_string(index) + ") of '" + gameObject().name +
                                "', which has " + std::to_string(children_.size()) + " children");
    return *children_[size_t(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject().name != head) continue;
        if (slash == std::string_view::npos) return c;
        // A failed descent moves on to the next sibling, so with two children named "a", "a/b" is
        // found even if only the second has a "b".
        if (Transform* t = c->Find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return int(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    // Clamped after the removal, so the size is one less: among three children, index 3 becomes 2,
    // the last place. SetAsLastSibling() relies on this.
    index = std::clamp(index, 0, int(sib.size()));
    sib.insert(sib.begin() + index, this);
    if (Engine* e = Engine::TryCurrent()) e->NoteStructureChange();
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(int(parent_->children_.size()));
}

void Transform::DetachChildren() {
    // SetParent() removes the child from this list, which ends the loop; taking the last one
    // avoids shifting the others.
    while (!children_.empty())
        children_.back()->SetParent(nullptr, true);
}

std::string Transform::GetPath() const {
    std::string path = gameObject().name;
    for (const Transform* t = parent_; t; t = t->parent_)
        path = t->gameObject().name + "/" + path;
    return path;
}

} // namespace engine
