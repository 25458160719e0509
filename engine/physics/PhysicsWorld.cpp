/*
 * Runs a Bullet world that mirrors the game's colliders, rigidbodies and character controllers.
 * Components are queued on registration; a step builds them, copies changed transforms and
 * settings into Bullet, simulates, writes dynamic poses back, and compares the trigger and contact
 * pairs with the previous step's to call behaviours. Queries build what is pending first and then
 * search the broadphase. Character moves run at once, outside the step, and report their own
 * contacts. Serial numbers tell whether a recorded pair still means the same registration, and two
 * clocks let a resting character skip its sweeps.
 */
#include "engine/physics/PhysicsWorld.h"

// Sections: bookkeeping types · Bullet helpers and callbacks · the world · registration ·
// bringing the world up to date · the step and its callbacks · character moves · queries ·
// body access · the service's public face.

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace engine {

// ---- Bookkeeping types ----------------------------------------------------------------------

namespace detail {

struct BodyProxy;

// What every Bullet object of the world points to (its user pointer).
struct Node {
    // Decides which type a Node pointer may be cast to: BodyProxy when true, ColliderProxy when
    // false.
    bool isBody = false;
    // Copied from the game object. It indexes Impl::matrix and serves as a shift count, so it has
    // to lie within 0..31.
    int layer = 0;
    bool trigger = false;        // a trigger collider (bodies never are)
    bool moving = false;         // carried by a Rigidbody or a CharacterController
    bool dynamic = false;        // a non-kinematic body
    bool empty = false;          // a body without solid colliders
    const void* owner = nullptr; // what carries it: colliders of one owner never pair
    uint64_t changed = 0;        // Impl::changeClock when it last moved, changed shape or layer
};

struct ColliderProxy;

// A surface a character move touched.
struct ControllerContact {
    // A plain pointer that RestingMove keeps between moves; it may be followed only after
    // structureClock was found unchanged.
    ColliderProxy* proxy = nullptr;
    Vector3 point{0.f, 0.f, 0.f}, normal{0.f, 0.f, 0.f};
};

// A character's last move when it ended at rest on the ground: asked again for no horizontal
// motion with nothing changed around it, the move would end where it stands.
struct RestingMove {
    bool valid = false;
    Vector3 position{0.f, 0.f, 0.f}; // capsule centre
    float radius = 0.f, halfSegment = 0.f, slopeLimit = 0.f, stepOffset = 0.f;
    // The motor's result flags, handed out again when a move is skipped.
    int flags = 0;
    uint64_t stamp = 0;     // Impl::changeClock after the move
    uint64_t selfStamp = 0; // the controller's own `changed`
    uint64_t structure = 0; // Impl::structureClock
    uint64_t placement = 0; // the transform's placement version after the move
    ShapeSpec form;         // the controller's settings after the move
    // Only the first `count` entries count. They are replayed so that Stay callbacks keep coming
    // while the move itself is skipped.
    std::array<ControllerContact, 16> touched{};
    size_t count = 0;
};

// The world's record of one registered Collider, owned by Impl::colliders. It takes one of two
// forms: a part, whose shape is a child of its body's compound and which has no Bullet object of
// its own, or a stand-alone collision object, used for static colliders, triggers and controllers.
struct ColliderProxy : Node {
    Collider* collider = nullptr;
    bool controller = false;
    bool pending = true; // registered, not yet built
    uint64_t serial = 0; // identity of this registration (pairs remember it)
    size_t index = 0;    // in Impl::colliders

    // Null for a controller and for a collider that has no built Rigidbody on its object or above
    // it.
    BodyProxy* body = nullptr; // the attached rigidbody
    bool part = false;         // a solid collider inside the body's compound shape
    // Equals the position in BodyProxy::parts; RebuildBody renews it whenever that list changes.
    int childIndex = -1;
    btTransform local = btTransform::getIdentity(); // part: pose in the body's frame

    // What the Bullet objects were built from.
    bool lastTrigger = false;
    // The parent seen by Attach. It is only compared, to notice reparenting, and not followed.
    Transform* parent = nullptr;
    glm::mat4 matrix{0.f};
    uint64_t placement = 0; // the transform's placement version `matrix` was read at
    ShapeSpec form;         // the collider's own settings, to notice changes
    ColliderShape shape;    // scaled sizes; the pose is current for stand-alone colliders
    // Bullet keeps plain pointers to the shape, so it may be released only after the object or the
    // body's compound has let go of it.
    std::unique_ptr<btCollisionShape> btShape;
    std::unique_ptr<btCollisionObject> object; // stand-alone colliders only
    // True while `object` is in the Bullet world; it stays false for a part.
    bool inWorld = false;
    std::unique_ptr<RestingMove> rest; // character controllers
};

// The world's record of one Rigidbody, owned by Impl::bodies. Its solid colliders are joined into
// one compound shape, while its triggers remain objects of their own that WriteBack moves after
// it. The cached settings let SyncBody see what changed on the component since they were applied.
struct BodyProxy : Node {
    Rigidbody* rb = nullptr;
    // True until CreateBody has run; until then the Bullet members below are null.
    bool pending = true;
    size_t index = 0; // in Impl::bodies

    // Children are placed relative to the Rigidbody's transform, and Bullet takes the compound's
    // origin as the centre of mass, so the body turns about the transform's position and not about
    // the middle of its colliders.
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder; // the shape while there are no solid colliders
    std::unique_ptr<btRigidBody> body;
    bool inWorld = false;
    // Set when a part joins and cleared by RebuildBody, so that many joining colliders cost one
    // rebuild.
    bool shapeDirty = true;
    std::vector<ColliderProxy*> parts;     // solid colliders, in compound child order
    std::vector<ColliderProxy*> followers; // triggers moving with the body

    // Settings as applied to Bullet.
    bool kinematic = false;
    // `mass` is stored as SafeMass returns it, so that a zero, negative or NaN setting compares
    // equal at the next sync instead of causing a rebuild each time. `dampingDt` is the step
    // length the damping was worked out for.
    float mass = -1.f, drag = -1.f, angularDrag = -1.f, dampingDt = 0.f;
    bool gravity = true;
    // The world's gravity at the last ApplyGravity, recorded even for a body that does not use it,
    // so that the comparison in SyncBody settles.
    Vector3 appliedGravity{0.f, 0.f, 0.f};
    // -1 means not applied yet, which keeps ApplyConstraints from returning early.
    int constraints = -1;

    glm::mat4 matrix{0.f}; // the transform as last synced or written back
    // The linear velocity before the solver changed it, from which Collision::relativeVelocity is
    // made.
    btVector3 preStepVelocity{0.f, 0.f, 0.f};
    // Lets WriteBack copy the last motion of a body that fell asleep during the step.
    bool activeBefore = false;
    // Requests from MoveBody, held until SyncBody writes them to the transform; a later request
    // replaces an earlier one.
    bool hasMovePosition = false, hasMoveRotation = false;
    Vector3 movePosition{0.f, 0.f, 0.f};
    Quaternion moveRotation{1.f, 0.f, 0.f, 0.f};
};

} // namespace detail

using detail::BodyProxy;
using detail::ColliderProxy;
using detail::ControllerContact;
using detail::Node;
using detail::RestingMove;

// ---- Bullet helpers and callbacks -----------------------------------------------------------

namespace {

constexpr float kQueryRange = 1e6f;     // what an infinite ray or sweep reaches
constexpr float kFriction = 0.6f;       // the usual engines' default material
constexpr float kControllerGap = 0.01f; // distance a character keeps from surfaces
// Bullet reads a mass of 0 as immovable, so dynamic bodies are kept above it.
constexpr float kMinMass = 1e-4f;

btVector3 Bt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
// Bullet's constructor takes w last and the engine's takes it first; mixing up the two orders
// would still compile and give another rotation.
btQuaternion Bt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
Vector3 Gl(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
Quaternion Gl(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}
btTransform Pose(const Vector3& p, const Quaternion& q) {
    return btTransform(Bt(q), Bt(p));
}
btTransform Pose(const ColliderShape& s) {
    return Pose(s.position, s.rotation);
}

// The cast is right only because each setUserPointer call passes a Node*, not the derived pointer.
// The local probes of queries and character moves set no pointer and give null.
const Node* NodeOf(const btCollisionObject* o) {
    return o ? static_cast<const Node*>(o->getUserPointer()) : nullptr;
}
const Node* NodeOf(const btBroadphaseProxy* p) {
    return NodeOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

// Leaves the pose out, so that a collider which only moved keeps its Bullet shape. The comparison
// is exact: even a tiny change in size brings a new shape.
bool SameSizes(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && a.halfExtents == b.halfExtents && a.radius == b.radius &&
           a.halfSegment == b.halfSegment && a.axis == b.axis;
}

// Positions are near within 1e-5 units, as the squared distance is compared with 1e-10. The dot
// product is taken without its sign because q and -q are the same rotation.
bool NearPose(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
           std::abs(a.getRotation().dot(b.getRotation())) > 1.f - 1e-6f;
}

float SafeMass(float mass) {
    return mass > kMinMass ? mass : kMinMass; // also catches NaN
}

std::unique_ptr<btCollisionShape> BuildShape(const ColliderShape& s) {
    switch (s.kind) {
    case ColliderShape::Kind::Box: {
        auto box = std::make_unique<btBoxShape>(Bt(s.halfExtents));
        const float smallest = std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
        // Thin boxes need a smaller margin than Bullet's usual 0.04: a smallest half extent of 0.1
        // gives 0.025, while one of 1 keeps 0.04.
        box->setMargin(std::min(0.04f, smallest * 0.25f)); // the margin sits inside the box
        return box;
    }
    case ColliderShape::Kind::Sphere:
        return std::make_unique<btSphereShape>(s.radius);
    case ColliderShape::Kind::Capsule:
        if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, s.halfSegment * 2.f);
        if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, s.halfSegment * 2.f);
        // Bullet's plain capsule lies along Y, which serves axis 1.
        return std::make_unique<btCapsuleShape>(s.radius, s.halfSegment * 2.f);
    }
    return nullptr;
}

// Broadphase pairs: the layer matrix, "something must move", and never two colliders of one owner.
bool MayPair(const Node& a, const Node& b, const uint32_t* matrix) {
    // Such a body carries only its placeholder sphere, which must not touch anything.
    if (a.empty || b.empty) return false;
    if (!a.moving && !b.moving) return false;
    // A body and the triggers that follow it share the body as owner, so a trigger on a child does
    // not pair with its own Rigidbody.
    if (a.owner && a.owner == b.owner) return false;
    // One look-up is enough, because IgnoreLayerCollision keeps the matrix symmetric.
    return (matrix[a.layer] >> unsigned(b.layer)) & 1u;
}

// Bullet asks this when two bounds start to overlap, before it stores the pair. Pairs already
// stored are not asked about again, so a change of layer or matrix has to be followed by a proxy
// refresh.
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const uint32_t* matrix) : matrix_(matrix) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const Node* a = NodeOf(p0);
        const Node* b = NodeOf(p1);
        if (!a || !b) return false;
        return MayPair(*a, *b, matrix_);
    }

private:
    // Points at Impl::matrix rather than copying it, so each check sees the matrix as it is now.
    const uint32_t* matrix_;
};

// Contact generation only where it is used: triggers get exact tests of their own, and a pair
// without a dynamic body neither responds nor reports.
class FilteringDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    // A refusal here leaves the pair in the broadphase cache, where DetectTriggers still finds it;
    // Bullet just makes no contacts for it.
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        const Node* na = NodeOf(a);
        const Node* nb = NodeOf(b);
        if (na && nb) {
            if (na->trigger || nb->trigger) return false;
            if (!na->dynamic && !nb->dynamic) return false;
        }
        // Bullet's own rule still applies: a pair in which neither object is active needs no new
        // contacts.
        return btCollisionDispatcher::needsCollision(a, b);
    }
};

enum class Phase : uint8_t { Enter, Stay, Exit };

// One touching or overlapping pair of one step. References and serials are stored instead of
// proxies, because a callback may remove either collider, and free its proxy, before the record is
// used.
struct PairRecord {
    uint64_t a = 0, b = 0; // serials, a < b
    Ref<Collider> ca, cb;
    // A range in Impl::contacts, which holds the current step only. Exit events use records of the
    // previous step, so their range must not be read.
    uint32_t first = 0, count = 0; // contacts of a collision pair
    Vector3 va{0.f, 0.f, 0.f}, vb{0.f, 0.f, 0.f};
};
bool KeyLess(const PairRecord& x, const PairRecord& y) {
    return x.a != y.a ? x.a < y.a : x.b < y.b;
}

// One contact point between two colliders, always turned so that `a` has the smaller serial,
// whichever way round Bullet listed the objects.
struct ContactEntry {
    uint64_t a = 0, b = 0;
    uint32_t order = 0; // as Bullet listed them: keeps the contacts of a pair in a stable order
    // Followed only while DetectCollisions groups the points, before any callback can free a
    // proxy.
    ColliderProxy* pa = nullptr;
    ColliderProxy* pb = nullptr;
    Vector3 point{0.f, 0.f, 0.f};
    Vector3 normal{0.f, 0.f, 0.f}; // towards a
    float separation = 0.f;
};

// Names a record by its place in a trigger or collision list, so those lists must keep their
// contents until the last event is delivered; Step swaps them only afterwards.
struct ContactEvent {
    Phase phase;
    bool trigger;
    bool previous; // the record is in the previous step's list (exits)
    uint32_t index;
};

} // namespace

// ---- The world ------------------------------------------------------------------------------

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    // The order of these members matters: the dispatcher needs the configuration, and the world
    // needs all four before it, so they are built first and destroyed after it.
    btDefaultCollisionConfiguration config;
    FilteringDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Bit b of row a is set when layers a and b touch; bit a of row b holds the same answer.
    uint32_t matrix[32];
    PairFilter filter{matrix};

    Vector3 gravity{0.f, -9.81f, 0.f};
    bool queriesHitTriggers = true;
    bool autoSync = false;
    // The step length used for damping where no step is running, as in SyncTransforms or a query
    // with automatic syncing.
    float lastDt = 0.02f;
    // Only counts up, so no two registrations share a serial and pairs can be ordered by it.
    uint64_t nextSerial = 1;
    // Stamps for resting characters: changeClock ticks whenever a collider or body moves,
    // changes shape or layer, or is added; structureClock whenever one goes away or the layer
    // matrix changes.
    uint64_t changeClock = 0;
    uint64_t structureClock = 0;

    // Proxies are held by pointer because components, lists and Bullet's user pointers keep their
    // addresses, which must survive growth of the vector. The order is not kept: a removal moves
    // the last proxy into the gap.
    std::vector<std::unique_ptr<ColliderProxy>> colliders;
    std::vector<std::unique_ptr<BodyProxy>> bodies;
    std::vector<ColliderProxy*> pendingColliders;
    std::vector<BodyProxy*> pendingBodies;

    // The step fills the current lists and swaps them with the previous ones at its end. Each list
    // is sorted by serials, as MergeEvents requires.
    std::vector<PairRecord> triggersPrev, triggersCur, collisionsPrev, collisionsCur;
    std::vector<ContactEntry> contacts; // of collisionsCur, grouped by pair
    std::vector<ContactEvent> events;
    std::vector<std::unique_ptr<Collision>> collisionPool; // one per nesting depth
    size_t collisionDepth = 0;

    // Registration.
    BodyProxy* FindBody(const ColliderProxy& p) const;
    void Attach(ColliderProxy& p);
    void Detach(ColliderProxy& p);
    void AddStandalone(ColliderProxy& p);
    void CreateBody(BodyProxy& b);
    void RebuildBody(BodyProxy& b);
    void RebuildDirty();
    void ClearCompound(BodyProxy& b);
    void WakeAround(const btCollisionObject& o);
    btTransform BodyPose(const BodyProxy& b) const;
    void ApplyMass(BodyProxy& b);
    void ApplyGravity(BodyProxy& b);
    void ApplyDamping(BodyProxy& b, float dt);
    void ApplyConstraints(BodyProxy& b);
    void ProcessPending();

    // Bringing the world up to date.
    void SyncAll(float dt);
    void SyncBody(BodyProxy& b, float dt);
    void SyncCollider(ColliderProxy& p);
    void UpdateShape(ColliderProxy& p, const ColliderShape& ws);
    bool WriteBack(); // true when a body moved

    // The step and its callbacks.
    void Step(float dt);
    ColliderProxy* ColliderAt(const Node* n, int index) const;
    ColliderShape CurrentShape(const ColliderProxy& p) const;
    void DetectTriggers();
    void TestTriggerPair(ColliderProxy& x, ColliderProxy& y);
    void DetectCollisions();
    Vector3 VelocityOf(const ColliderProxy& p) const;
    void MergeEvents(const std::vector<PairRecord>& prev, const std::vector<PairRecord>& cur,
                     bool trigger);
    Collider* Valid(const Ref<Collider>& c, uint64_t serial) const;
    Rigidbody* BodyOf(const Collider& c) const;
    template <class F>
    void SendTo(const Ref<GameObject>& target, const Ref<Collider>& self, uint64_t selfSerial,
                const Ref<Collider>& other, uint64_t otherSerial, F&& call);
    template <class F>
    void SendToSides(const Ref<Collider>& self, uint64_t selfSerial, const Ref<Collider>& other,
                     uint64_t otherSerial, F&& call);
    void DeliverTrigger(Phase phase, const PairRecord& r);
    void DeliverCollision(Phase phase, const PairRecord& r, bool toA);
    Collision& AcquireCollision();
    void FillCollision(Collision& col, Collider& other, const Vector3& relativeVelocity);
    static bool CallCollision(Behaviour& b, Phase phase, Collision& c);

    // Character moves.
    bool BlocksController(const ColliderProxy& self, const Node* n) const;
    bool StillAtRest(const ColliderProxy& self, const CharacterController& cc,
                     const ColliderShape* shape) const;
    CollisionFlags MoveController(CharacterController& cc, const Vector3& motion);

    // Queries.
    struct ControllerSweep;
    struct ControllerPenetration;
    struct OverlapCollector;
    struct RayCollector;
    void PrepareQuery();
    RaycastHit MakeHit(const ColliderProxy& p, const Vector3& point, const Vector3& normal,
                       float distance) const;
    void RefreshAllProxies();
};

PhysicsWorld::Impl::Impl() {
    // All bits set: each layer touches all layers until IgnoreLayerCollision clears a bit.
    std::fill(std::begin(matrix), std::end(matrix), ~0u);
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(Bt(gravity));
    world.setForceUpdateAllAabbs(false); // we update moved static objects ourselves
    world.getDispatchInfo().m_allowedCcdPenetration = 0.f;
}

// Empties the Bullet world before the proxies, and with them the objects and shapes it points to,
// are freed. Components that outlive the world are left with null links, which the other methods
// read as not registered.
PhysicsWorld::Impl::~Impl() {
    for (auto& p : colliders) {
        if (p->inWorld) world.removeCollisionObject(p->object.get());
        p->inWorld = false;
        p->collider->proxy_ = nullptr;
        p->collider->world_ = nullptr;
    }
    for (auto& b : bodies) {
        if (b->inWorld) world.removeRigidBody(b->body.get());
        b->inWorld = false;
        // A body that is still pending has no compound.
        if (b->compound) ClearCompound(*b);
        b->rb->proxy_ = nullptr;
        b->rb->world_ = nullptr;
    }
    colliders.clear();
    bodies.clear();
}

// ---- Registration ---------------------------------------------------------------------------

BodyProxy* PhysicsWorld::Impl::FindBody(const ColliderProxy& p) const {
    // A controller moves by its own sweeps and joins no body, even when it sits below a Rigidbody.
    if (p.controller) return nullptr;
    // The nearest body wins: the collider's own object is searched first, then one parent after
    // the other up to the root.
    for (Transform* t = &p.collider->transform(); t; t = t->parent()) {
        for (const auto& comp : t->gameObject().components()) {
            auto* rb = dynamic_cast<Rigidbody*>(comp.get());
            // A pending body has no Bullet body to attach to yet. ProcessPending looks again at
            // the colliders below it once it is built.
            if (rb && !rb->isDestroyed() && rb->proxy_ && !rb->proxy_->pending) return rb->proxy_;
        }
    }
    return nullptr;
}

// Builds the Bullet side of a collider from the component's present state. A solid collider of a
// body only joins the body's part list and marks it dirty, so a rebuild has to follow before it
// takes part in anything. The proxy must be new or have been through Detach, as it is added to the
// body's lists without a search for duplicates.
void PhysicsWorld::Impl::Attach(ColliderProxy& p) {
    Collider& c = *p.collider;
    p.changed = ++changeClock;
    p.body = FindBody(p);
    p.parent = c.transform().parent();
    p.layer = c.gameObject().layer();
    p.lastTrigger = c.isTrigger;
    // A controller stays solid even when isTrigger is set; lastTrigger keeps the raw setting, so
    // SyncCollider does not see a change each time.
    p.trigger = c.isTrigger && !p.controller;
    p.moving = p.body != nullptr || p.controller;
    p.dynamic = false;
    // Whatever one body carries shares that body as owner, a controller is its own owner, and a
    // static collider has none. MayPair and TestTriggerPair refuse pairs with a common owner.
    p.owner = p.body ? static_cast<const void*>(p.body) : p.controller ? &p : nullptr;
    p.matrix = c.transform().localToWorldMatrix();
    p.form = c.shapeSpec();
    p.shape = c.worldShape();
    p.btShape = BuildShape(p.shape);
    if (p.body && !p.trigger) {
        p.part = true;
        p.body->parts.push_back(&p);
        p.body->shapeDirty = true;
        // The collider's pose seen from the body. Without rotation, a body at x = 5 and a collider
        // at x = 7 give a part at x = 2.
        p.local = BodyPose(*p.body).inverse() * Pose(p.shape);
        return;
    }
    if (p.body) p.body->followers.push_back(&p);
    p.object = std::make_unique<btCollisionObject>();
    p.object->setCollisionShape(p.btShape.get());
    p.object->setUserPointer(static_cast<Node*>(&p));
    p.object->setWorldTransform(Pose(p.shape));
    p.object->setFriction(kFriction);
    // The engine places these objects itself, so the solver has to treat them as static or
    // kinematic and must not move them.
    int flags =
        p.controller ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    p.object->setCollisionFlags(flags);
    AddStandalone(p);
}

void PhysicsWorld::Impl::AddStandalone(ColliderProxy& p) {
    // All bits are set in group and mask because PairFilter alone decides about pairs.
    world.addCollisionObject(p.object.get(), -1, -1);
    // Static colliders and triggers sleep: their bounds are refreshed by us when they move.
    p.object->forceActivationState(p.controller ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    p.inWorld = true;
}

// Undoes Attach but leaves the proxy registered; the component's links and the pending flag are
// the caller's business. Bullet refers to the shape by plain pointer, so it must be out of the
// compound or the world before it is freed at the end.
void PhysicsWorld::Impl::Detach(ColliderProxy& p) {
    ++structureClock;
    if (p.part) {
        BodyProxy& b = *p.body;
        // Taken off the list before the rebuild, which makes the new compound from what the list
        // holds.
        std::erase(b.parts, &p);
        p.part = false;
        p.body = nullptr;
        RebuildBody(b); // the compound lets go of this collider's shape
    } else {
        if (p.body) std::erase(p.body->followers, &p);
        if (p.inWorld) {
            // Has to come before the removal, after which there are no bounds left to search with.
            WakeAround(*p.object);
            world.removeCollisionObject(p.object.get());
        }
        p.inWorld = false;
        p.body = nullptr;
    }
    p.object.reset();
    p.btShape.reset();
}

// Wakes the sleeping bodies near an object about to move or vanish (they may rest on it).
void PhysicsWorld::Impl::WakeAround(const btCollisionObject& o) {
    // These are the bounds last given to the broadphase, the place the object is about to leave,
    // so callers must come here before they move or remove it.
    const btBroadphaseProxy* proxy = o.getBroadphaseHandle();
    if (!proxy) return;
    struct Waker final : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* p) override {
            const Node* n = NodeOf(p);
            if (n && n->dynamic) static_cast<btCollisionObject*>(p->m_clientObject)->activate(true);
            return true;
        }
    } waker;
    broadphase.aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, waker);
}

// Makes the Bullet objects with a provisional mass and the placeholder shape but does not add the
// body to the world. RebuildBody must follow to give it its colliders, mass, pose and settings.
void PhysicsWorld::Impl::CreateBody(BodyProxy& b) {
    b.pending = false;
    b.compound = std::make_unique<btCompoundShape>();
    b.placeholder = std::make_unique<btSphereShape>(0.05f);
    btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, b.placeholder.get(),
                                                  btVector3(0.f, 0.f, 0.f));
    info.m_friction = kFriction;
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(static_cast<Node*>(&b));
    // Without this flag Bullet would give the world's gravity to the body when it is added, and
    // one with useGravity off would fall.
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.body->setSleepingThresholds(0.1f, 0.1f);
    b.layer = b.rb->gameObject().layer();
    b.moving = true;
    b.owner = &b;
    b.shapeDirty = true;
}

// Works from the end, because Bullet fills a gap with the last child and the indices would shift.
// The child shapes belong to their ColliderProxy and are not freed here.
void PhysicsWorld::Impl::ClearCompound(BodyProxy& b) {
    while (b.compound->getNumChildShapes() > 0)
        b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
}

// Scale is left out, since a Bullet transform holds only rotation and position; the colliders'
// sizes already contain it.
btTransform PhysicsWorld::Impl::BodyPose(const BodyProxy& b) const {
    const Transform& t = b.rb->transform();
    return Pose(t.position(), t.rotation());
}

// Takes the body out of the world, makes its compound anew from `parts`, applies every setting and
// puts it back. This is needed when the parts, a part's size, the mass or the kinematic switch
// change, because inertia and Bullet's stored contacts depend on them. The pose comes from the
// transform, and a body that was and stays dynamic gets its velocity back.
void PhysicsWorld::Impl::RebuildBody(BodyProxy& b) {
    ++structureClock;
    b.changed = ++changeClock;
    btRigidBody& body = *b.body;
    // Read before ApplyMass renews b.dynamic, so it tells whether the body was dynamic until now.
    const bool keepMotion = b.inWorld && b.dynamic;
    const btVector3 lin = body.getLinearVelocity(), ang = body.getAngularVelocity();
    if (b.inWorld) world.removeRigidBody(&body);
    b.inWorld = false;
    ClearCompound(b);
    const btTransform pose = BodyPose(b);
    body.setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the difference between these two transforms,
    // so both get the same pose.
    body.setInterpolationWorldTransform(pose);
    // Recorded so that SyncBody does not take this pose for a move made by code.
    b.matrix = b.rb->transform().localToWorldMatrix();
    for (size_t i = 0; i < b.parts.size(); ++i) {
        b.parts[i]->childIndex = int(i);
        b.compound->addChildShape(b.parts[i]->local, b.parts[i]->btShape.get());
    }
    b.empty = b.parts.empty();
    // The shape is chosen before ApplyMass, which reads it. The placeholder gives a body without
    // solid colliders a usable inertia, so it can still fall and be moved by forces.
    body.setCollisionShape(b.empty ? static_cast<btCollisionShape*>(b.placeholder.get())
                                   : b.compound.get());
    ApplyMass(b);
    // Bullet sorts bodies into static and moving ones as they are added, so the mass and collision
    // flags have to be set by now.
    world.addRigidBody(&body, -1, -1);
    b.inWorld = true;
    ApplyGravity(b);
    ApplyDamping(b, lastDt);
    if (b.kinematic) {
        // Code moves this body, and Bullet must not put it to sleep between two moves.
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0.f);
        if (keepMotion) {
            body.setLinearVelocity(lin);
            body.setAngularVelocity(ang);
        }
    }
    // Forces the factors to be set again, which also removes restored velocity along frozen axes;
    // hence it comes after the velocity.
    b.constraints = -1;
    ApplyConstraints(b);
    b.shapeDirty = false;
}

// Has to run before the world is stepped or searched, since the compound of a marked body still
// lacks its new parts.
void PhysicsWorld::Impl::RebuildDirty() {
    for (auto& b : bodies)
        if (!b->pending && b->shapeDirty) RebuildBody(*b);
}

// Switches the body between kinematic and dynamic and sets its mass. The collision shape must
// already be in place, because the inertia and the sizes for continuous collision are taken from
// it.
void PhysicsWorld::Impl::ApplyMass(BodyProxy& b) {
    btRigidBody& body = *b.body;
    b.kinematic = b.rb->isKinematic;
    b.mass = SafeMass(b.rb->mass);
    b.dynamic = !b.kinematic;
    btVector3 inertia(0.f, 0.f, 0.f);
    if (b.kinematic) {
        body.setMassProps(0.f, inertia);
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setLinearVelocity(btVector3(0.f, 0.f, 0.f));
        body.setAngularVelocity(btVector3(0.f, 0.f, 0.f));
        // A threshold of 0 turns continuous collision off.
        body.setCcdMotionThreshold(0.f);
    } else {
        body.getCollisionShape()->calculateLocalInertia(b.mass, inertia);
        body.setMassProps(b.mass, inertia);
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Continuous collision for fast bodies, sized on the body's smallest extent.
        btVector3 lo, hi;
        body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 size = hi - lo;
        const float smallest = std::max(std::min({size.x(), size.y(), size.z()}), 1e-3f);
        // A body whose thinnest side is 1 is swept, with a sphere of radius 0.2, once it moves
        // more than 0.5 in a step. The floor of 1e-3 above keeps a flat body's threshold from
        // reaching 0, which would switch this off.
        body.setCcdMotionThreshold(smallest * 0.5f);
        body.setCcdSweptSphereRadius(smallest * 0.2f);
    }
    body.updateInertiaTensor();
}

// Bullet turns the acceleration into a force with the body's present mass, so ApplyMass has to
// come first; otherwise the body would fall at the wrong rate.
void PhysicsWorld::Impl::ApplyGravity(BodyProxy& b) {
    b.gravity = b.rb->useGravity;
    b.appliedGravity = gravity;
    b.body->setGravity(b.gravity && b.dynamic ? Bt(gravity) : btVector3(0.f, 0.f, 0.f));
    // A sleeping body would not react to the new gravity until something else woke it.
    if (b.dynamic) b.body->activate(true);
}

// The result depends on the step length and has to be worked out again when that changes. With
// drag 1 and dt 0.02 a step keeps 0.98; 0.98 to the power 50 is about 0.364, so the damping is
// about 0.636, and Bullet's 0.364 to the power 0.02 gives 0.98 again.
void PhysicsWorld::Impl::ApplyDamping(BodyProxy& b, float dt) {
    // Each step keeps (1 - drag * dt) of the velocity; Bullet keeps (1 - damping)^dt.
    auto damping = [dt](float drag) {
        // Written as negations so that NaN ends here too; a dt of 0 would otherwise be a divisor
        // below.
        if (!(drag > 0.f) || !(dt > 0.f)) return 0.f;
        // Strong drag must not turn the velocity round: with dt 0.02, a drag of 50 or more keeps
        // 0, and the damping becomes 1.
        const float kept = std::max(1.f - drag * dt, 0.f);
        return Clamp(1.f - std::pow(kept, 1.f / dt), 0.f, 1.f);
    };
    b.drag = b.rb->drag;
    b.angularDrag = b.rb->angularDrag;
    b.dampingDt = dt;
    b.body->setDamping(damping(b.drag), damping(b.angularDrag));
}

// Returns at once when nothing changed, so it can be called before each change of velocity or
// force.
void PhysicsWorld::Impl::ApplyConstraints(BodyProxy& b) {
    const int c = int(b.rb->constraints);
    if (c == b.constraints) return;
    b.constraints = c;
    // A factor of 1 leaves the axis free and 0 freezes it. Constraints of 116, that is 4 + 16 + 32
    // + 64, give linear factors (1, 0, 1) and angular factors (0, 0, 0).
    auto axis = [c](int bit) { return (c & bit) ? 0.f : 1.f; };
    const btVector3 linear(axis(2), axis(4), axis(8)), angular(axis(16), axis(32), axis(64));
    btRigidBody& body = *b.body;
    body.setLinearFactor(linear);
    body.setAngularFactor(angular);
    // The factors act on later forces and impulses only, so speed the body already has along a
    // newly frozen axis is removed here.
    body.setLinearVelocity(body.getLinearVelocity() * linear);
    body.setAngularVelocity(body.getAngularVelocity() * angular);
}

// Builds all that was registered since the last call, in a fixed order: bodies exist before
// colliders look for them, and colliders are attached before their bodies are rebuilt. The lists
// are swapped out before they are walked and the loop runs until both stay empty, so whatever is
// queued meanwhile is built in the same call.
void PhysicsWorld::Impl::ProcessPending() {
    while (!pendingBodies.empty() || !pendingColliders.empty()) {
        std::vector<BodyProxy*> newBodies;
        newBodies.swap(pendingBodies);
        for (BodyProxy* b : newBodies)
            CreateBody(*b);
        // Colliders already in the world below a new body now move with it.
        for (BodyProxy* b : newBodies) {
            for (Collider* c : b->rb->gameObject().GetComponentsInChildren<Collider>(true)) {
                ColliderProxy* p = c->proxy_;
                // A collider with a nearer body in between still finds that one and stays where it
                // is.
                if (!p || p->pending || p->controller || FindBody(*p) == p->body) continue;
                Detach(*p);
                Attach(*p);
            }
        }
        std::vector<ColliderProxy*> newColliders;
        newColliders.swap(pendingColliders);
        for (ColliderProxy* p : newColliders) {
            p->pending = false;
            Attach(*p);
        }
        // A batch as big as a scene load: rebuild the broadphase trees for fast queries.
        if (newColliders.size() >= 64) broadphase.optimize();
        for (BodyProxy* b : newBodies) {
            RebuildBody(*b);
            if (b->dynamic) {
                // Velocity set while the body was pending was kept in the component; it is handed
                // over now, without its frozen axes.
                b->body->setLinearVelocity(Bt(b->rb->velocity_) * b->body->getLinearFactor());
                b->body->setAngularVelocity(Bt(b->rb->angularVelocity_) *
                                            b->body->getAngularFactor());
            }
        }
        // The new bodies are done; this catches older ones that gained parts from the batch.
        RebuildDirty();
    }
}

// ---- Bringing the world up to date ----------------------------------------------------------

void PhysicsWorld::Impl::SyncAll(float dt) {
    // Bodies come before colliders, because requested moves reach the transforms in SyncBody and
    // the colliders' world shapes are read from those transforms afterwards.
    ProcessPending();
    for (size_t i = 0; i < bodies.size(); ++i)
        if (!bodies[i]->pending) SyncBody(*bodies[i], dt);
    for (size_t i = 0; i < colliders.size(); ++i)
        if (!colliders[i]->pending) SyncCollider(*colliders[i]);
    // Colliders that changed body or trigger state in the loop above may have marked a body.
    RebuildDirty();
}

// Brings Bullet in line with the component: settings, then layer, then requested moves, then the
// transform. Each is compared with what was applied last, so an untouched body costs no Bullet
// call and, if asleep, is left asleep.
void PhysicsWorld::Impl::SyncBody(BodyProxy& b, float dt) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    if (rb.isKinematic != b.kinematic || SafeMass(rb.mass) != b.mass) {
        // Applies gravity, damping and constraints as well, which is why the other branch is
        // skipped.
        RebuildBody(b);
    } else {
        if (rb.useGravity != b.gravity || b.appliedGravity != gravity) ApplyGravity(b);
        if (rb.drag != b.drag || rb.angularDrag != b.angularDrag || dt != b.dampingDt)
            ApplyDamping(b, dt);
        ApplyConstraints(b);
    }
    const int layer = rb.gameObject().layer();
    if (layer != b.layer) {
        b.layer = layer;
        b.changed = ++changeClock;
        // Makes the broadphase collect the body's pairs anew, as stored pairs would keep the
        // answer given for the old layer.
        world.refreshBroadphaseProxy(&body);
        if (b.dynamic) body.activate(true);
    }
    Transform& t = rb.transform();
    // Requested moves go through the transform, so the comparison below carries them to Bullet
    // like any other change made by code.
    if (b.hasMovePosition) t.SetPosition(b.movePosition);
    if (b.hasMoveRotation) t.SetRotation(b.moveRotation);
    b.hasMovePosition = b.hasMoveRotation = false;
    const glm::mat4 m = t.localToWorldMatrix();
    // WriteBack stores the matrix it produced, so motion from the last step ends here and is not
    // fed back.
    if (m == b.matrix) return;
    // Moved by code (or by a moving parent): the body goes where the transform says.
    b.matrix = m;
    b.changed = ++changeClock;
    const btTransform pose = BodyPose(b);
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    if (b.dynamic) body.activate(true);
    // Queries can follow before the next step, and without this they would search the old bounds.
    world.updateSingleAabb(&body);
}

// Compares the collider with what its Bullet objects were built from and makes the smallest
// repair: building anew for a changed isTrigger or parent, a broadphase refresh for a layer,
// UpdateShape for pose or size. The first two return early because Attach has read everything else
// afresh.
void PhysicsWorld::Impl::SyncCollider(ColliderProxy& p) {
    Collider& c = *p.collider;
    if (c.isTrigger != p.lastTrigger) {
        Detach(p);
        p.serial = nextSerial++; // a different kind of collider now: its pairs end silently
        Attach(p);
        return;
    }
    const Transform& t = c.transform();
    // A controller belongs to no body, so a new parent matters to it only through its placement.
    if (!p.controller && t.parent() != p.parent) {
        Detach(p);
        Attach(p); // may move to another body, or become static
        return;
    }
    const int layer = c.gameObject().layer();
    if (layer != p.layer) {
        p.layer = layer;
        p.changed = ++changeClock;
        // A part has no broadphase proxy of its own; its layer counts when TestTriggerPair looks
        // at the single collider.
        if (p.inWorld) {
            WakeAround(*p.object);
            world.refreshBroadphaseProxy(p.object.get());
        }
    }
    // Most colliders stand still: an unchanged placement version means an unchanged matrix.
    const uint64_t placement = t.placementVersion();
    const bool sameForm = c.HasShape(p.form);
    if (placement == p.placement && sameForm) return;
    p.placement = placement;
    const glm::mat4 m = t.localToWorldMatrix();
    // After a step the placement version has moved on, but WriteBack already stored the new matrix
    // in parts that sit on the body's own object, so they stop here.
    if (m == p.matrix && sameForm) return;
    p.matrix = m;
    p.form = c.shapeSpec();
    UpdateShape(p, c.worldShape());
}

// Takes over a new world pose and size. A part is moved within its compound, or has the whole body
// rebuilt when its size changed, since the inertia depends on it; a stand-alone collider has its
// own object moved. The caller must have stored the matrix and settings that belong to the shape.
void PhysicsWorld::Impl::UpdateShape(ColliderProxy& p, const ColliderShape& ws) {
    p.changed = ++changeClock;
    const bool resized = !SameSizes(ws, p.shape);
    p.shape = ws;
    // Keeps the former shape alive until this function returns, because the compound or the world
    // still points to it until the rebuild or removal below.
    std::unique_ptr<btCollisionShape> old;
    if (resized) {
        old = std::move(p.btShape);
        p.btShape = BuildShape(ws);
        if (p.object) p.object->setCollisionShape(p.btShape.get());
    }
    if (p.part) {
        BodyProxy& b = *p.body;
        // A part on a child object arrives here after each step that moved its body, with the same
        // local pose apart from rounding. NearPose keeps such noise from touching the compound.
        const btTransform local = b.body->getWorldTransform().inverse() * Pose(ws);
        if (resized) {
            p.local = local;
            RebuildBody(b);
        } else if (!NearPose(local, p.local)) {
            p.local = local;
            b.compound->updateChildTransform(p.childIndex, local);
            if (b.inWorld) world.updateSingleAabb(b.body.get());
        }
        return;
    }
    if (p.inWorld && !p.moving) WakeAround(*p.object); // a static collider moved by code
    if (resized && p.inWorld) {
        world.removeCollisionObject(p.object.get()); // cached pairs belong to the old shape
        p.object->setWorldTransform(Pose(ws));
        AddStandalone(p);
        return;
    }
    p.object->setWorldTransform(Pose(ws));
    if (p.inWorld) world.updateSingleAabb(p.object.get());
}

// Copies the simulated poses into the transforms after the simulation. Kinematic bodies are left
// out, because there the transform leads and Bullet follows.
bool PhysicsWorld::Impl::WriteBack() {
    bool moved = false;
    for (auto& up : bodies) {
        BodyProxy& b = *up;
        if (b.pending || !b.inWorld || !b.dynamic) continue;
        btRigidBody& body = *b.body;
        // A body that slept through the step is skipped; one that fell asleep during it still has
        // motion to copy.
        if (!body.isActive() && !b.activeBefore) continue;
        const btTransform& tr = body.getWorldTransform();
        Transform& t = b.rb->transform();
        t.SetPositionAndRotation(Gl(tr.getOrigin()), Gl(tr.getRotation()));
        moved = true;
        b.changed = ++changeClock;
        b.matrix = t.localToWorldMatrix();
        // These parts share the body's transform, so their matrix is known and the next sync need
        // not update them.
        for (ColliderProxy* part : b.parts)
            if (&part->collider->transform() == &t) part->matrix = b.matrix;
        // Followers are separate Bullet objects and have to be moved here, or DetectTriggers would
        // test them where they were before the step.
        for (ColliderProxy* f : b.followers) {
            const glm::mat4 m = f->collider->transform().localToWorldMatrix();
            if (m == f->matrix) continue;
            f->matrix = m;
            UpdateShape(*f, f->collider->worldShape());
        }
    }
    return moved;
}

// ---- The step and its callbacks -------------------------------------------------------------

void PhysicsWorld::Impl::Step(float dt) {
    // The previous lists count too: after the last collider has gone, one more step has to clear
    // the pairs it left behind.
    if (colliders.empty() && bodies.empty() && triggersPrev.empty() && collisionsPrev.empty())
        return;
    // Set before the sync, because RebuildBody takes the step length for damping from it.
    lastDt = dt;
    SyncAll(dt);
    for (auto& b : bodies) {
        if (b->pending || !b->dynamic) continue;
        // Read after the sync, so it includes velocity set by code, and before the simulation,
        // which replaces it on impact.
        b->preStepVelocity = b->body->getLinearVelocity();
        b->activeBefore = b->body->isActive();
    }
    // With 0 substeps Bullet advances once by exactly dt instead of cutting the time into its own
    // fixed pieces.
    world.stepSimulation(dt, 0);
    if (WriteBack()) {
        // Bounds of the bodies the step moved, and the pairs they make now.
        world.updateAabbs();
        // Bullet looked for pairs before it moved the bodies. DetectTriggers reads this list and
        // would otherwise be one step behind.
        world.computeOverlappingPairs();
    }

    // Both detections finish before the first callback runs, since callbacks may change the world.
    DetectTriggers();
    DetectCollisions();
    events.clear();
    MergeEvents(triggersPrev, triggersCur, true);
    MergeEvents(collisionsPrev, collisionsCur, false);
    for (size_t i = 0; i < events.size(); ++i) {
        const ContactEvent e = events[i];
        if (e.trigger) {
            DeliverTrigger(e.phase, (e.previous ? triggersPrev : triggersCur)[e.index]);
        } else {
            const PairRecord& r = (e.previous ? collisionsPrev : collisionsCur)[e.index];
            // Each call checks both colliders anew, because callbacks for the first side may have
            // removed either of them.
            DeliverCollision(e.phase, r, true);
            DeliverCollision(e.phase, r, false);
        }
    }
    // Pairs whose collider was removed by a callback are carried over as well; the next step turns
    // them into exits, which the serial check drops.
    triggersPrev.swap(triggersCur);
    collisionsPrev.swap(collisionsCur);
}

// Finds the collider that a Bullet object and child index stand for. For a body the index is the
// compound child, which matches `parts`. When the index is out of range a body with a single part
// is still clear, but one with several gives null, which callers reading contacts have to expect.
ColliderProxy* PhysicsWorld::Impl::ColliderAt(const Node* n, int index) const {
    if (!n) return nullptr;
    if (!n->isBody) return const_cast<ColliderProxy*>(static_cast<const ColliderProxy*>(n));
    const auto* b = static_cast<const BodyProxy*>(n);
    if (index >= 0 && size_t(index) < b->parts.size()) return b->parts[size_t(index)];
    return b->parts.size() == 1 ? b->parts[0] : nullptr;
}

// The collider's shape where it is now (a part moves with its body between syncs).
ColliderShape PhysicsWorld::Impl::CurrentShape(const ColliderProxy& p) const {
    if (!p.part) return p.shape;
    ColliderShape s = p.shape;
    const btTransform w = p.body->body->getWorldTransform() * p.local;
    s.position = Gl(w.getOrigin());
    s.rotation = Gl(w.getRotation());
    return s;
}

// Collects the overlapping trigger pairs of this step. The broadphase only proposes pairs whose
// bounds overlap; TestTriggerPair decides with the exact shapes. When both objects are triggers,
// the first one plays the part of `single`.
void PhysicsWorld::Impl::DetectTriggers() {
    triggersCur.clear();
    btBroadphasePairArray& pairs = world.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const Node* na = NodeOf(pairs[i].m_pProxy0);
        const Node* nb = NodeOf(pairs[i].m_pProxy1);
        if (!na || !nb || (!na->trigger && !nb->trigger)) continue;
        // One side is a stand-alone trigger; the other may be a body made of several colliders.
        const Node* single = na->trigger ? na : nb;
        const Node* other = single == na ? nb : na;
        ColliderProxy& t = *ColliderAt(single, -1);
        if (other->isBody) {
            for (ColliderProxy* part : static_cast<const BodyProxy*>(other)->parts)
                TestTriggerPair(t, *part);
        } else {
            TestTriggerPair(t, *ColliderAt(other, -1));
        }
    }
    std::sort(triggersCur.begin(), triggersCur.end(), KeyLess);
}

// Repeats the broadphase rules for the two colliders themselves, because a body's parts may be on
// other layers than the body. The smaller serial goes first, so a pair has the same key in each
// step no matter which side Bullet lists first.
void PhysicsWorld::Impl::TestTriggerPair(ColliderProxy& x, ColliderProxy& y) {
    if (!x.moving && !y.moving) return;
    if (x.owner && x.owner == y.owner) return;
    // Covers colliders without a common owner too, such as a controller and a trigger on the same
    // object.
    if (&x.collider->gameObject() == &y.collider->gameObject()) return;
    if (!((matrix[x.layer] >> unsigned(y.layer)) & 1u)) return;
    if (!CurrentShape(x).Overlaps(CurrentShape(y))) return;
    PairRecord r;
    const bool xFirst = x.serial < y.serial;
    ColliderProxy& a = xFirst ? x : y;
    ColliderProxy& b = xFirst ? y : x;
    r.a = a.serial;
    r.b = b.serial;
    r.ca = a.collider;
    r.cb = b.collider;
    triggersCur.push_back(r);
}

// Turns Bullet's contact manifolds into one record per collider pair. All points are gathered,
// sorted by pair and cut into runs, because contacts between two bodies may belong to several of
// their colliders.
void PhysicsWorld::Impl::DetectCollisions() {
    contacts.clear();
    collisionsCur.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        // Bullet keeps a manifold while the bounds overlap, so an empty one does not mean a touch.
        if (n == 0) continue;
        const Node* na = NodeOf(m->getBody0());
        const Node* nb = NodeOf(m->getBody1());
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // For a compound, Bullet stores the number of the child shape in these indices.
            ColliderProxy* x = ColliderAt(na, pt.m_index0);
            ColliderProxy* y = ColliderAt(nb, pt.m_index1);
            if (!x || !y || x == y) continue;
            ContactEntry e;
            const bool xFirst = x->serial < y->serial;
            e.pa = xFirst ? x : y;
            e.pb = xFirst ? y : x;
            e.a = e.pa->serial;
            e.b = e.pb->serial;
            // The middle between the two surface points, so that both sides are told the same
            // place.
            e.point = Gl((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points out of body 1 towards body 0.
            e.normal = xFirst ? Gl(pt.m_normalWorldOnB) : -Gl(pt.m_normalWorldOnB);
            e.separation = pt.getDistance();
            e.order = uint32_t(contacts.size());
            contacts.push_back(e);
        }
    }
    std::sort(contacts.begin(), contacts.end(), [](const auto& x, const auto& y) {
        if (x.a != y.a) return x.a < y.a;
        return x.b != y.b ? x.b < y.b : x.order < y.order;
    });
    // Each round handles one run of equal pairs: sorted keys (1,2), (1,2), (1,5) give a record
    // with first 0 and count 2, then one with first 2 and count 1.
    for (size_t i = 0; i < contacts.size();) {
        size_t j = i + 1;
        while (j < contacts.size() && contacts[j].a == contacts[i].a &&
               contacts[j].b == contacts[i].b)
            ++j;
        PairRecord r;
        r.a = contacts[i].a;
        r.b = contacts[i].b;
        r.ca = contacts[i].pa->collider;
        r.cb = contacts[i].pb->collider;
        r.first = uint32_t(i);
        r.count = uint32_t(j - i);
        r.va = VelocityOf(*contacts[i].pa);
        r.vb = VelocityOf(*contacts[i].pb);
        collisionsCur.push_back(r);
        i = j;
    }
}

// For a dynamic body this is the velocity from before the step, as the solver has already taken
// the impact out of the present one. A controller gives the velocity of its last move, and static
// and kinematic colliders count as standing still. Rotation is not included.
Vector3 PhysicsWorld::Impl::VelocityOf(const ColliderProxy& p) const {
    if (p.controller) return static_cast<const CharacterController*>(p.collider)->velocity_;
    if (p.body && p.body->dynamic) return Gl(p.body->preStepVelocity);
    return Vec3::zero;
}

// Walks two sorted lists side by side: a key only in `prev` is an exit, one only in `cur` an
// enter, one in both a stay. With prev (1,2), (1,3) and cur (1,3), (2,4) the events are exit
// (1,2), stay (1,3), enter (2,4). Both lists must be sorted by KeyLess.
void PhysicsWorld::Impl::MergeEvents(const std::vector<PairRecord>& prev,
                                     const std::vector<PairRecord>& cur, bool trigger) {
    size_t i = 0, j = 0;
    while (i < prev.size() || j < cur.size()) {
        if (j == cur.size() || (i < prev.size() && KeyLess(prev[i], cur[j]))) {
            events.push_back({Phase::Exit, trigger, true, uint32_t(i++)});
        } else if (i == prev.size() || KeyLess(cur[j], prev[i])) {
            events.push_back({Phase::Enter, trigger, false, uint32_t(j++)});
        } else {
            // Points at the current record, whose contacts are the fresh ones.
            events.push_back({Phase::Stay, trigger, false, uint32_t(j++)});
            ++i;
        }
    }
}

// The collider, while it is still the registration the pair was made with.
Collider* PhysicsWorld::Impl::Valid(const Ref<Collider>& c, uint64_t serial) const {
    // A removed collider has no proxy, and one registered again has a new serial; either way the
    // old pair ends without a callback.
    Collider* p = c.get();
    return p && p->proxy_ && p->proxy_->serial == serial ? p : nullptr;
}

// Also null for a collider that is not registered or not built yet, so null does not prove that it
// is static.
Rigidbody* PhysicsWorld::Impl::BodyOf(const Collider& c) const {
    return c.proxy_ && c.proxy_->body ? c.proxy_->body->rb : nullptr;
}

// Calls `call(behaviour, otherCollider)` for each behaviour of `target`, as long as both
// colliders stay valid and the object stays active (callbacks may change all of that); `call`
// says whether any code ran.
template <class F>
void PhysicsWorld::Impl::SendTo(const Ref<GameObject>& target, const Ref<Collider>& self,
                                uint64_t selfSerial, const Ref<Collider>& other,
                                uint64_t otherSerial, F&& call) {
    GameObject* go = target.get();
    if (!go || !go->activeInHierarchy()) return;
    Collider* o = Valid(other, otherSerial);
    if (!o || !Valid(self, selfSerial)) return;
    // The count is read again each round, because a callback may add or remove components.
    for (size_t i = 0; i < go->components().size(); ++i) {
        Behaviour* b = go->components()[i]->asBehaviour();
        if (!b || b->isDestroyed() || !call(*b, *o)) continue;
        // Only a callback changes any of this: check again after each one that ran.
        go = target.get();
        if (!go || !go->activeInHierarchy()) return;
        o = Valid(other, otherSerial);
        if (!o || !Valid(self, selfSerial)) return;
    }
}

// To the collider's own object, then to its rigidbody's object when that is another one.
template <class F>
void PhysicsWorld::Impl::SendToSides(const Ref<Collider>& self, uint64_t selfSerial,
                                     const Ref<Collider>& other, uint64_t otherSerial, F&& call) {
    Collider* s = Valid(self, selfSerial);
    if (!s) return;
    // Both targets are fixed, and held as references, before any callback runs: the first SendTo
    // may destroy either object or change the hierarchy.
    const Ref<GameObject> own(&s->gameObject());
    Rigidbody* rb = BodyOf(*s);
    const Ref<GameObject> carrier(rb && &rb->gameObject() != &s->gameObject() ? &rb->gameObject()
                                                                              : nullptr);
    SendTo(own, self, selfSerial, other, otherSerial, call);
    if (carrier) SendTo(carrier, self, selfSerial, other, otherSerial, call);
}

// Tells a's side first and then b's, each about the other collider. The value returned by `call`
// tells SendTo whether user code ran and the colliders need checking again.
void PhysicsWorld::Impl::DeliverTrigger(Phase phase, const PairRecord& r) {
    auto call = [phase](Behaviour& b, Collider& other) {
        switch (phase) {
        case Phase::Enter:
            return BehaviourAccess::TriggerEnter(b, other);
        case Phase::Stay:
            // Stay comes every step, so a behaviour that keeps the base version is passed over,
            // and false spares SendTo its checks.
            return !BehaviourAccess::KeepsBaseVersion(b, BehaviourAccess::kTriggerStay) &&
                   BehaviourAccess::TriggerStay(b, other);
        case Phase::Exit:
            return BehaviourAccess::TriggerExit(b, other);
        }
        return false;
    };
    if (!Valid(r.ca, r.a) || !Valid(r.cb, r.b)) return;
    SendToSides(r.ca, r.a, r.cb, r.b, call);
    SendToSides(r.cb, r.b, r.ca, r.a, call);
}

// Hands out a reusable Collision. A callback may move a character and so start further deliveries;
// the depth gives those the next object instead of overwriting the one still being read. Each call
// must be matched by one decrement of collisionDepth.
Collision& PhysicsWorld::Impl::AcquireCollision() {
    if (collisionDepth == collisionPool.size())
        collisionPool.push_back(std::make_unique<Collision>());
    return *collisionPool[collisionDepth++];
}

void PhysicsWorld::Impl::FillCollision(Collision& col, Collider& other,
                                       const Vector3& relativeVelocity) {
    Rigidbody* rb = BodyOf(other);
    col.collider = &other;
    col.gameObject = &other.gameObject();
    col.rigidbody = rb;
    col.transform = rb ? &rb->transform() : &other.transform();
    col.relativeVelocity = relativeVelocity;
    // The object is reused, so points from its last use must go; exits depend on this for their
    // empty list.
    col.contacts.clear();
}

bool PhysicsWorld::Impl::CallCollision(Behaviour& b, Phase phase, Collision& c) {
    switch (phase) {
    case Phase::Enter:
        return BehaviourAccess::CollisionEnter(b, c);
    case Phase::Stay: // every step: most types keep the base version
        return !BehaviourAccess::KeepsBaseVersion(b, BehaviourAccess::kCollisionStay) &&
               BehaviourAccess::CollisionStay(b, c);
    case Phase::Exit:
        return BehaviourAccess::CollisionExit(b, c);
    }
    return false;
}

// Tells one side of a pair, seen from that side. The stored normal points towards a and is turned
// round for b. The relative velocity is the other side's minus its own: with va = (0, -3, 0) and
// vb zero, a is told (0, 3, 0) and b (0, -3, 0).
void PhysicsWorld::Impl::DeliverCollision(Phase phase, const PairRecord& r, bool toA) {
    const Ref<Collider>& self = toA ? r.ca : r.cb;
    const Ref<Collider>& other = toA ? r.cb : r.ca;
    const uint64_t selfSerial = toA ? r.a : r.b, otherSerial = toA ? r.b : r.a;
    Collider* s = Valid(self, selfSerial);
    Collider* o = Valid(other, otherSerial);
    if (!s || !o) return;
    Collision& col = AcquireCollision();
    // Gives the pooled object back on leaving the function, also when a callback throws.
    struct Release {
        size_t& depth;
        ~Release() { --depth; }
    } release{collisionDepth};
    FillCollision(col, *o, toA ? r.vb - r.va : r.va - r.vb);
    if (phase != Phase::Exit) {
        for (uint32_t k = r.first; k < r.first + r.count; ++k) {
            const ContactEntry& e = contacts[k];
            ContactPoint cp;
            cp.point = e.point;
            cp.normal = toA ? e.normal : -e.normal;
            cp.separation = e.separation;
            cp.thisCollider = s;
            cp.otherCollider = o;
            col.contacts.push_back(cp);
        }
    }
    SendToSides(self, selfSerial, other, otherSerial,
                [&](Behaviour& b, Collider&) { return CallCollision(b, phase, col); });
}

// ---- Character moves ------------------------------------------------------------------------

bool PhysicsWorld::Impl::BlocksController(const ColliderProxy& self, const Node* n) const {
    // The sweep and the penetration test share this rule, so that both agree on what is solid for
    // the character. Triggers, empty bodies, whatever sits on the character's own object, and
    // ignored layers let it through.
    if (!n || n == &self || n->trigger) return false;
    const GameObject& own = self.collider->gameObject();
    if (n->isBody) {
        const auto* b = static_cast<const BodyProxy*>(n);
        if (b->empty || &b->rb->gameObject() == &own) return false;
    } else if (&static_cast<const ColliderProxy*>(n)->collider->gameObject() == &own) {
        return false;
    }
    return (matrix[self.layer] >> unsigned(n->layer)) & 1u;
}

// `shape` is the controller's shape now, or null when it is known to be the one the resting move
// recorded.
bool PhysicsWorld::Impl::StillAtRest(const ColliderProxy& self, const CharacterController& cc,
                                     const ColliderShape* shape) const {
    const RestingMove* rest = self.rest.get();
    if (!rest || !rest->valid || !cc.grounded_ || !self.object) return false;
    // Must come before `touched` is followed below: removing a collider ticks the structure clock,
    // so an equal value means that the stored proxies still exist.
    if (rest->structure != structureClock || rest->selfStamp != self.changed) return false;
    if (shape && (shape->position != rest->position || shape->radius != rest->radius ||
                  shape->halfSegment != rest->halfSegment))
        return false;
    if (cc.slopeLimit != rest->slopeLimit || cc.stepOffset != rest->stepOffset) return false;
    // Nothing anywhere moved, changed or arrived since (every change ticks the clock).
    if (changeClock == rest->stamp) return self.object->getBroadphaseHandle() != nullptr;
    // What it stands on or leans against has not moved (a part moves with its body)...
    for (size_t i = 0; i < rest->count; ++i) {
        const ColliderProxy& touched = *rest->touched[i].proxy;
        if (touched.changed > rest->stamp) return false;
        if (touched.part && touched.body && touched.body->changed > rest->stamp) return false;
    }
    // ... and nothing near it moved, changed or arrived.
    struct Finder final : btBroadphaseAabbCallback {
        const Node* self;
        uint64_t stamp;
        bool found = false;
        bool process(const btBroadphaseProxy* p) override {
            const Node* n = NodeOf(p);
            if (n && n != self && n->changed > stamp) found = true;
            return !found;
        }
    } finder;
    finder.self = &self;
    finder.stamp = rest->stamp;
    const btBroadphaseProxy* handle = self.object->getBroadphaseHandle();
    if (!handle) return false;
    // Wider than the gap of 0.01 a character keeps from surfaces, so what it stands on or leans
    // against lies within the search.
    const btVector3 margin(0.1f, 0.1f, 0.1f);
    const_cast<btDbvtBroadphase&>(broadphase)
        .aabbTest(handle->m_aabbMin - margin, handle->m_aabbMax + margin, finder);
    return !finder.found;
}

// Finds the first surface that a swept capsule runs into. Surfaces it merely slides along or moves
// away from are passed over; otherwise a character touching a wall could not walk along it.
struct PhysicsWorld::Impl::ControllerSweep final : btCollisionWorld::ConvexResultCallback {
    ControllerSweep(const Impl& w, const ColliderProxy& s, const btVector3& d)
        : world(w), self(s), dir(d) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return world.BlocksController(self, NodeOf(proxy));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorld) override {
        const btVector3 n =
            inWorld ? r.m_hitNormalLocal
                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // The product is -1 for a head-on hit and 0 for motion along the surface. Returning the
        // old fraction leaves the search range as it was.
        if (n.dot(dir) > -1e-4f) return m_closestHitFraction; // grazing or leaving it
        found = true;
        normal = n.normalized();
        point = r.m_hitPointLocal; // world space for convex sweeps
        object = r.m_hitCollisionObject;
        // When the object hit is a compound, Bullet passes the child number in this field.
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
    const Impl& world;
    const ColliderProxy& self;
    btVector3 dir;
    bool found = false;
    btVector3 normal{0.f, 1.f, 0.f}, point{0.f, 0.f, 0.f};
    const btCollisionObject* object = nullptr;
    int childIndex = -1;
};

// Finds the deepest overlap of the probe with anything solid to the character, and the direction
// that leads out of it. Only the deepest one is kept, as Depenetrate tests again after each push.
struct PhysicsWorld::Impl::ControllerPenetration final : btCollisionWorld::ContactResultCallback {
    ControllerPenetration(const Impl& w, const ColliderProxy& s, const btCollisionObject* p)
        : world(w), self(s), probe(p) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return world.BlocksController(self, NodeOf(proxy));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Overlaps have negative distances, so the smaller value is the deeper one.
        if (cp.getDistance() >= depth) return 0.f;
        depth = cp.getDistance();
        // The normal points out of the second object towards the first.
        push = w0->getCollisionObject() == probe ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        return 0.f;
    }
    const Impl& world;
    const ColliderProxy& self;
    const btCollisionObject* probe;
    float depth = -1e-4f; // shallower overlaps are left alone
    btVector3 push{0.f, 0.f, 0.f};
};

// Moves a character at once. It either replays the last resting result or lets CharacterMotor
// sweep the capsule through the world, stores the new position in the transform and in Bullet, and
// then reports the contacts against those of the last move. Callbacks come at the very end, when
// the controller's state is complete, so one that moves the controller again starts from a
// finished move. A controller that is not in the world does not move and gets None.
CollisionFlags PhysicsWorld::Impl::MoveController(CharacterController& cc, const Vector3& motion) {
    ProcessPending();
    ColliderProxy* p = cc.proxy_;
    if (!p || !p->inWorld) return CollisionFlags::None;

    using Touched = ControllerContact;
    // The surfaces the move touched, in the order it touched them.
    std::array<Touched, 16> touched;
    // At most 16 surfaces are recorded; further ones still stop the move but are not reported.
    size_t count = 0;
    // What CharacterMotor sees of the world: Sweep tells how far the capsule can go, Depenetrate
    // frees it from overlaps. Both use an unrotated capsule along Y, whatever the transform's
    // rotation, and positions mean its centre.
    struct Space final : CharacterMotor::Space {
        Space(Impl& w, ColliderProxy& s, const ColliderShape& cs, std::array<Touched, 16>& t,
              size_t& n)
            : world(w), self(s), shape(cs.radius, cs.halfSegment * 2.f), touched(t), count(n) {
            probe.setCollisionShape(&shape);
        }
        CharacterMotor::Hit Sweep(const Vector3& from, const Vector3& dir, float dist) override {
            if (!(dist > 0.f)) return {};
            const btTransform a(btQuaternion::getIdentity(), Bt(from));
            const btTransform b(btQuaternion::getIdentity(), Bt(from + dir * dist));
            ControllerSweep cb(world, self, Bt(dir));
            world.world.convexSweepTest(&shape, a, b, cb, 0.f);
            if (!cb.found) return {};
            ColliderProxy* hit = world.ColliderAt(NodeOf(cb.object), cb.childIndex);
            const Vector3 n = Gl(cb.normal), point = Gl(cb.point);
            // The fraction runs from 0 to 1 over the sweep: 0.25 of a sweep of 2 units is a
            // distance of 0.5.
            CharacterMotor::Hit result{true, cb.m_closestHitFraction * dist, n, point, Vec3::zero};
            // On an edge the sweep's normal comes from the capsule's round end and can look steep
            // although the ledge is flat. A ray onto the shape gives the normal of the surface
            // itself.
            if (hit && dir.y < -0.5f) {
                // Look straight down just beyond the contact, away from the capsule's axis.
                const Vector3 centre = from + dir * result.distance;
                const Vector3 away =
                    Normalize(Vector3{point.x - centre.x, 0.f, point.z - centre.z});
                float d;
                Vector3 g;
                // Starts 0.02 outward and 0.05 above the contact and ends 0.05 below it. On a miss
                // `ground` stays zero.
                if (world.CurrentShape(*hit).Raycast(point + away * 0.02f + Vec3::up * 0.05f,
                                                     Vec3::down, 0.1f, d, g))
                    result.ground = g;
            }
            // Dynamic bodies report their contacts through the step.
            if (hit && !(hit->body && hit->body->dynamic) && count < touched.size()) {
                // Several sweeps of one move can meet the same collider. Only its first contact is
                // kept, so that it gets one callback per move.
                bool known = false;
                for (size_t i = 0; i < count; ++i)
                    known = known || touched[i].proxy == hit;
                if (!known) touched[count++] = {hit, point, n};
            }
            return result;
        }
        // Pushes the capsule out of its deepest overlap and tests again, at most four times,
        // because leaving one shape may press it into another. Overlaps that remain after that are
        // left as they are.
        Vector3 Depenetrate(const Vector3& start) override {
            Vector3 pos = start;
            for (int i = 0; i < 4; ++i) {
                probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(pos)));
                ControllerPenetration cb(world, self, &probe);
                world.world.contactTest(&probe, cb);
                if (cb.depth >= -1e-4f) break;
                // The depth is negative, so subtracting it lengthens the push: an overlap of 0.1
                // moves the capsule by 0.005 + 0.1 = 0.105, half the usual gap beyond the surface.
                pos += Gl(cb.push) * (kControllerGap * 0.5f - cb.depth);
            }
            return pos;
        }
        Impl& world;
        ColliderProxy& self;
        btCapsuleShape shape;
        btCollisionObject probe;
        std::array<Touched, 16>& touched;
        size_t& count;
    };

    // Standing still (no horizontal motion) where nothing around has changed since the last
    // move ended at rest: that move's result and contacts stand, without the depenetration and
    // the ground sweep. An unchanged placement and unchanged settings mean the shape the resting
    // move recorded.
    const bool restMotion = motion.x == 0.f && motion.z == 0.f && motion.y <= 0.f;
    const uint64_t placement = cc.transform().placementVersion();
    const ShapeSpec form = cc.shapeSpec();
    const bool samePlace =
        p->rest && p->rest->valid && p->rest->placement == placement && p->rest->form == form;
    ColliderShape before;
    // For an unchanged place the world shape is left out here and worked out below only if a full
    // move is needed.
    if (!samePlace) before = cc.worldShape();
    CharacterMotor::Result r;
    if (restMotion && StillAtRest(*p, cc, samePlace ? nullptr : &before)) {
        const RestingMove& rest = *p->rest;
        r.position = rest.position;
        r.flags = rest.flags;
        // The recorded contacts are taken over, so the comparison further down reports them as
        // Stay like a real move would.
        count = rest.count;
        std::copy_n(rest.touched.begin(), rest.count, touched.begin());
        cc.velocity_ = Vec3::zero;
    } else {
        if (samePlace) before = cc.worldShape();
        Space space(*this, *p, before, touched, count);
        CharacterMotor::Settings settings;
        settings.slopeLimit = cc.slopeLimit;
        settings.stepOffset = cc.stepOffset;
        settings.gap = kControllerGap;
        // From the capsule's centre to its lowest point: half segment 0.5 and radius 0.5 give 1.
        settings.halfHeight = before.halfSegment + before.radius;
        r = CharacterMotor::Move(space, settings, before.position, motion, cc.grounded_);

        // The motor works on the capsule's centre, which need not be the transform's origin, so
        // the transform is shifted by the difference.
        const Vector3 delta = r.position - before.position;
        Transform& t = cc.transform();
        t.SetPosition(t.position() + delta);
        // Matrix and settings are stored together with the new shape, so the next SyncCollider
        // finds nothing left to do.
        p->matrix = t.localToWorldMatrix();
        p->form = cc.shapeSpec();
        UpdateShape(*p, cc.worldShape());
        const float dt = Time::deltaTime();
        // Uses the distance really covered, not the one asked for: being stopped after 0.1 of 0.2
        // units in 0.02 s gives a speed of 5.
        cc.velocity_ = dt > 0.f ? delta / dt : Vec3::zero;

        if (!p->rest) p->rest = std::make_unique<RestingMove>();
        RestingMove& rest = *p->rest;
        // Only a move without horizontal motion that ended on the ground, less than 1e-4 from
        // where it began, may be replayed. A character that is falling or sliding has to be swept
        // again.
        rest.valid =
            restMotion && (r.flags & CharacterMotor::kBelow) != 0 && Magnitude(delta) < 1e-4f;
        if (rest.valid) {
            const ColliderShape after = cc.worldShape();
            rest.position = after.position;
            rest.radius = after.radius;
            rest.halfSegment = after.halfSegment;
            rest.slopeLimit = cc.slopeLimit;
            rest.stepOffset = cc.stepOffset;
            rest.flags = r.flags;
            // Taken after UpdateShape, which ticks the clock for this very move; an earlier stamp
            // would make the character's own move look like a change around it.
            rest.stamp = changeClock;
            rest.selfStamp = p->changed;
            rest.structure = structureClock;
            rest.placement = cc.transform().placementVersion();
            rest.form = cc.shapeSpec();
            rest.count = count;
            std::copy_n(touched.begin(), count, rest.touched.begin());
        }
    }
    cc.flags_ = CollisionFlags(r.flags);
    cc.grounded_ = (r.flags & CharacterMotor::kBelow) != 0;

    // Contacts of this move against those of the last one.
    struct Change {
        Phase phase;
        Ref<Collider> other;
        uint64_t serial;
        Vector3 point, normal;
    };
    // Room for 16 surfaces touched now and 16 left over from the last move, in case the two sets
    // have nothing in common.
    std::array<Change, 32> changes;
    size_t changeCount = 0;
    auto& old = cc.touching_;
    for (size_t i = 0; i < count; ++i) {
        const Touched& now = touched[i];
        // The serial is compared too, so a collider that was switched off and on again since the
        // last move enters afresh.
        const bool stays = std::any_of(old.begin(), old.end(), [&](const auto& o) {
            return o.serial == now.proxy->serial && o.collider == now.proxy->collider;
        });
        changes[changeCount++] = {stays ? Phase::Stay : Phase::Enter, now.proxy->collider,
                                  now.proxy->serial, now.point, now.normal};
    }
    for (const auto& o : old) {
        bool kept = false;
        for (size_t i = 0; i < count; ++i)
            kept = kept || touched[i].proxy->serial == o.serial;
        if (!kept && changeCount < changes.size())
            changes[changeCount++] = {Phase::Exit, o.collider, o.serial, Vec3::zero, Vec3::zero};
    }
    // Replaced before any callback runs, so a nested move compares with this move's contacts and
    // does not report them as new again.
    old.clear();
    for (size_t i = 0; i < count; ++i)
        old.push_back({touched[i].proxy->collider, touched[i].proxy->serial});

    // From here on only copies are used, as a callback may remove the controller and free its
    // proxy.
    const Ref<Collider> selfRef(&cc);
    const uint64_t selfSerial = p->serial;
    const Vector3 v = cc.velocity_;
    const CollisionFlags flags = cc.flags_;
    for (size_t i = 0; i < changeCount; ++i) {
        const Change& ch = changes[i];
        for (int side = 0; side < 2; ++side) {
            const bool toController = side == 0;
            const Ref<Collider>& me = toController ? selfRef : ch.other;
            const Ref<Collider>& them = toController ? ch.other : selfRef;
            const uint64_t meSerial = toController ? selfSerial : ch.serial;
            const uint64_t themSerial = toController ? ch.serial : selfSerial;
            Collider* s = Valid(me, meSerial);
            Collider* o = Valid(them, themSerial);
            // Once either collider is gone, the other side hears nothing more of this contact
            // either.
            if (!s || !o) break;
            Collision& col = AcquireCollision();
            struct Release {
                size_t& depth;
                ~Release() { --depth; }
            } release{collisionDepth};
            // The surface counts as standing still, so the relative velocity is the character's
            // own, negated when the character is the one being told.
            FillCollision(col, *o, toController ? -v : v);
            if (ch.phase != Phase::Exit) {
                ContactPoint cp;
                cp.point = ch.point;
                cp.normal = toController ? ch.normal : -ch.normal;
                cp.thisCollider = s;
                cp.otherCollider = o;
                col.contacts.push_back(cp);
            }
            SendToSides(me, meSerial, them, themSerial,
                        [&](Behaviour& b, Collider&) { return CallCollision(b, ch.phase, col); });
        }
    }
    return flags;
}

// ---- Queries --------------------------------------------------------------------------------

void PhysicsWorld::Impl::PrepareQuery() {
    // New colliders are built for each query so that it can find them. Moved transforms are
    // followed only on request, because SyncAll looks at every body and collider.
    ProcessPending();
    if (autoSync) SyncAll(lastDt);
}

RaycastHit PhysicsWorld::Impl::MakeHit(const ColliderProxy& p, const Vector3& point,
                                       const Vector3& normal, float distance) const {
    RaycastHit h;
    Rigidbody* rb = p.body ? p.body->rb : nullptr;
    h.collider = p.collider;
    h.point = point;
    h.normal = normal;
    h.distance = distance;
    h.rigidbody = rb;
    h.transform = rb ? &rb->transform() : &p.collider->transform();
    return h;
}

// Has the broadphase judge all pairs anew after a change of the matrix. Dynamic bodies are woken,
// since one may be resting on something it no longer touches, and the clock ends the stored
// resting moves.
void PhysicsWorld::Impl::RefreshAllProxies() {
    ++structureClock;
    for (auto& p : colliders)
        if (p->inWorld) world.refreshBroadphaseProxy(p->object.get());
    for (auto& b : bodies) {
        if (!b->inWorld) continue;
        world.refreshBroadphaseProxy(b->body.get());
        if (b->dynamic) b->body->activate(true);
    }
}

// Exact ray casts on the candidates the broadphase finds along the ray.
struct PhysicsWorld::Impl::RayCollector final : btBroadphaseRayCallback {
    // Bullet's tree walk reads the inverse direction, the signs and the length set here for its
    // box tests. A zero component gets a huge finite inverse instead of a division by zero.
    RayCollector(const Impl& w, const Vector3& o, const Vector3& d, float maxD, int m, bool t)
        : world(w), origin(o), dir(d), maxDistance(maxD), mask(unsigned(m)), triggers(t) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = d[i] == 0.f ? btScalar(BT_LARGE_FLOAT) : 1.f / d[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.f;
        }
        m_lambda_max = maxD;
    }
    // Tests a body part by part, at the parts' present poses, so that each hit names a collider
    // and not just the body.
    bool process(const btBroadphaseProxy* proxy) override {
        const Node* n = NodeOf(proxy);
        if (!n) return true;
        if (!n->isBody) {
            auto* p = const_cast<ColliderProxy*>(static_cast<const ColliderProxy*>(n));
            Test(*p, p->shape);
            return true;
        }
        for (ColliderProxy* part : static_cast<const BodyProxy*>(n)->parts)
            Test(*part, world.CurrentShape(*part));
        return true;
    }
    // When only the nearest hit is wanted, the range shrinks to the best distance so far, so a
    // farther surface fails the cast by itself. When all hits are wanted, the full range stays.
    void Test(ColliderProxy& p, const ColliderShape& s) {
        if (p.trigger && !triggers) return;
        // Reads the layer from the game object and not from the node, so a changed layer counts
        // before the next sync.
        if (!((mask >> unsigned(p.collider->gameObject().layer())) & 1u)) return;
        float t;
        Vector3 n;
        if (!s.Raycast(origin, dir, all || !found ? maxDistance : best, t, n)) return;
        if (all) {
            hits.push_back({&p, t, n});
            return;
        }
        found = true;
        best = t;
        hit = {&p, t, n};
    }
    struct Hit {
        ColliderProxy* proxy;
        float distance;
        Vector3 normal;
    };
    const Impl& world;
    Vector3 origin, dir;
    float maxDistance;
    unsigned mask;
    bool triggers;
    bool all = false;
    bool found = false;
    float best = 0.f;
    Hit hit{};
    std::vector<Hit> hits;
};

// Lists the colliders that touch the probe. A body passes needsCollision as a whole, because its
// parts may differ in layer; each part is judged in addSingleResult, once the contact tells which
// one it is.
struct PhysicsWorld::Impl::OverlapCollector final : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const Impl& w, const btCollisionObject* p, int m, bool t,
                     std::vector<Collider*>& o)
        : world(w), probe(p), mask(unsigned(m)), triggers(t), out(o) {}
    bool Accepts(const ColliderProxy& c) const {
        if (c.trigger && !triggers) return false;
        return (mask >> unsigned(c.collider->gameObject().layer())) & 1u;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Node* n = NodeOf(proxy);
        if (!n) return false;
        if (n->isBody) return !n->empty;
        return Accepts(*static_cast<const ColliderProxy*>(n));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        // Bullet also reports points that are close but apart; a positive distance is not a touch.
        if (cp.getDistance() > 0.f) return 0.f;
        // Bullet may pass the two objects in either order, so the probe's side is looked up for
        // each point.
        const bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* other =
            probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        ColliderProxy* c = world.ColliderAt(NodeOf(other), probeFirst ? index1 : index0);
        if (!c || !Accepts(*c)) return 0.f;
        // One collider can give several points but is listed once.
        if (std::find(out.begin(), out.end(), c->collider) == out.end()) out.push_back(c->collider);
        return 0.f;
    }
    const Impl& world;
    const btCollisionObject* probe;
    unsigned mask;
    bool triggers;
    std::vector<Collider*>& out;
};

// ---- The service's public face --------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine&) : impl_(std::make_unique<Impl>()) {}

// Defined here, where Impl is a complete type, as std::unique_ptr needs that to delete it.
PhysicsWorld::~PhysicsWorld() = default;

Vector3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}
void PhysicsWorld::SetGravity(const Vector3& g) {
    // Bodies get the new value in SyncBody, which notices the difference from appliedGravity and
    // wakes them.
    impl_->gravity = g;
    impl_->world.setGravity(Bt(g));
}
bool PhysicsWorld::queriesHitTriggers() const {
    return impl_->queriesHitTriggers;
}
void PhysicsWorld::SetQueriesHitTriggers(bool hit) {
    impl_->queriesHitTriggers = hit;
}
bool PhysicsWorld::autoSyncTransforms() const {
    return impl_->autoSync;
}
void PhysicsWorld::SetAutoSyncTransforms(bool sync) {
    impl_->autoSync = sync;
}

// A layer serves as array index and as shift count, and a value outside the range would be
// undefined behaviour in both.
static void CheckLayer(int layer) {
    if (layer < 0 || layer > 31) throw std::out_of_range("layer must be within 0..31");
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    CheckLayer(a);
    CheckLayer(b);
    // Both rows are changed to keep the matrix symmetric: ignoring layers 2 and 5 clears bit 5 in
    // row 2 and bit 2 in row 5.
    auto& m = impl_->matrix;
    if (ignore) {
        m[a] &= ~(1u << unsigned(b));
        m[b] &= ~(1u << unsigned(a));
    } else {
        m[a] |= 1u << unsigned(b);
        m[b] |= 1u << unsigned(a);
    }
    impl_->RefreshAllProxies(); // pairs are judged again
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    CheckLayer(a);
    CheckLayer(b);
    return !((impl_->matrix[a] >> unsigned(b)) & 1u);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers, RaycastHit* hit) {
    const float len = Magnitude(direction);
    // A direction of almost no length points nowhere. The tests are written as negations so that
    // NaN is turned away too; a maxDistance of 0 is allowed.
    if (!(len > 1e-12f) || !(maxDistance >= 0.f)) return false;
    impl_->PrepareQuery();
    const Vector3 dir = direction / len;
    // Keeps the end point finite for the default infinite distance.
    const float reach = std::min(maxDistance, kQueryRange);
    const bool withTriggers =
        triggers == QueryTriggerInteraction::Collide ||
        (triggers == QueryTriggerInteraction::UseGlobal && impl_->queriesHitTriggers);
    Impl::RayCollector rc(*impl_, origin, dir, reach, layerMask, withTriggers);
    // Searched in growing stretches so that a near hit ends the search early: once the best hit
    // lies within what was searched, nothing farther along can come before it.
    for (float start = 0.f, end = std::min(reach, 4.f);; end = std::min(reach, end * 4.f)) {
        // With a reach of 100 the stretches are 0 to 4, 4 to 16, 16 to 64 and 64 to 100. The
        // broadphase walk covers only the stretch, while Test casts from the true origin over the
        // whole reach.
        rc.m_lambda_max = end - start;
        impl_->broadphase.rayTest(Bt(origin + dir * start), Bt(origin + dir * end), rc);
        // A collider met in this stretch can have its surface beyond the end, where one not
        // visited yet may be nearer, so such a hit does not stop the search.
        if ((rc.found && rc.best <= end) || end >= reach) break;
        start = end;
    }
    if (!rc.found) return false;
    if (hit)
        *hit = impl_->MakeHit(*rc.hit.proxy, origin + dir * rc.hit.distance, rc.hit.normal,
                              rc.hit.distance);
    return true;
}

void PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                              int layerMask, QueryTriggerInteraction triggers,
                              std::vector<RaycastHit>& out) {
    out.clear();
    const float len = Magnitude(direction);
    if (!(len > 1e-12f) || !(maxDistance >= 0.f)) return;
    impl_->PrepareQuery();
    const Vector3 dir = direction / len;
    const float reach = std::min(maxDistance, kQueryRange);
    const bool withTriggers =
        triggers == QueryTriggerInteraction::Collide ||
        (triggers == QueryTriggerInteraction::UseGlobal && impl_->queriesHitTriggers);
    Impl::RayCollector rc(*impl_, origin, dir, reach, layerMask, withTriggers);
    rc.all = true;
    // One walk over the whole length: in stretches, a collider whose bounds reach into two of them
    // would be listed twice.
    impl_->broadphase.rayTest(Bt(origin), Bt(origin + dir * reach), rc);
    std::sort(rc.hits.begin(), rc.hits.end(),
              [](const auto& a, const auto& b) { return a.distance < b.distance; });
    for (const auto& h : rc.hits)
        out.push_back(impl_->MakeHit(*h.proxy, origin + dir * h.distance, h.normal, h.distance));
}

void PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                 QueryTriggerInteraction triggers, std::vector<Collider*>& out) {
    out.clear();
    impl_->PrepareQuery();
    // A radius of 0 or less still gives a tiny sphere, so the call then acts as a test of a point.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    // The probe is a local object that is not added to the world, so it forms no pairs and sets
    // off no callbacks.
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(center)));
    const bool withTriggers =
        triggers == QueryTriggerInteraction::Collide ||
        (triggers == QueryTriggerInteraction::UseGlobal && impl_->queriesHitTriggers);
    Impl::OverlapCollector cb(*impl_, &probe, layerMask, withTriggers, out);
    impl_->world.contactTest(&probe, cb);
}

void PhysicsWorld::SyncTransforms() {
    impl_->SyncAll(impl_->lastDt);
}

// Colliders and bodies still waiting to be built are counted. The pair counts are those of the
// last finished step; while callbacks run, that is the step before the current one.
PhysicsWorld::Stats PhysicsWorld::stats() const {
    Stats s;
    s.colliders = int(impl_->colliders.size());
    s.bodies = int(impl_->bodies.size());
    s.triggerPairs = int(impl_->triggersPrev.size());
    s.collisionPairs = int(impl_->collisionsPrev.size());
    return s;
}

void PhysicsWorld::FixedStep(float dt) {
    impl_->Step(dt);
}

// ---- Registration and body access -----------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
    // A second call for a registered collider changes nothing. Registration only queues it; its
    // Bullet objects are built later by ProcessPending, from the settings it has by then.
    if (c.proxy_) return;
    Impl& w = *impl_;
    auto p = std::make_unique<ColliderProxy>();
    p->collider = &c;
    p->controller = dynamic_cast<CharacterController*>(&c) != nullptr;
    p->serial = w.nextSerial++;
    p->index = w.colliders.size();
    c.proxy_ = p.get();
    c.world_ = this;
    w.pendingColliders.push_back(p.get());
    w.colliders.push_back(std::move(p));
}

// Frees the proxy at once. Recorded pairs that name the collider fail the serial check from now
// on, so neither side gets an Exit.
void PhysicsWorld::RemoveCollider(Collider& c) {
    ColliderProxy* p = c.proxy_;
    if (!p) return;
    Impl& w = *impl_;
    ++w.structureClock;
    if (p->pending)
        std::erase(w.pendingColliders, p);
    else
        w.Detach(*p);
    c.proxy_ = nullptr;
    c.world_ = nullptr;
    const size_t i = p->index;
    // Fills the gap with the last proxy, which then needs its new index. If this proxy is itself
    // the last one, the swap changes nothing.
    w.colliders[i].swap(w.colliders.back());
    w.colliders[i]->index = i;
    w.colliders.pop_back();
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.proxy_) return;
    Impl& w = *impl_;
    auto b = std::make_unique<BodyProxy>();
    b->isBody = true;
    b->rb = &rb;
    b->moving = true;
    b->index = w.bodies.size();
    rb.proxy_ = b.get();
    rb.world_ = this;
    w.pendingBodies.push_back(b.get());
    w.bodies.push_back(std::move(b));
}

// Takes the body out of the world and queues the colliders it carried. Its links are cleared
// first, so that FindBody no longer returns it when they are attached again.
void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    BodyProxy* b = rb.proxy_;
    if (!b) return;
    Impl& w = *impl_;
    ++w.structureClock;
    rb.proxy_ = nullptr;
    rb.world_ = nullptr;
    // A body registered again later starts from rest, as ProcessPending reads its first velocity
    // from these fields.
    rb.velocity_ = rb.angularVelocity_ = Vec3::zero;
    if (b->pending) {
        std::erase(w.pendingBodies, b);
    } else {
        if (b->inWorld) w.world.removeRigidBody(b->body.get());
        b->inWorld = false;
        // The compound must let go of the shapes before Detach frees them below.
        w.ClearCompound(*b);
        // The colliders it carried are built again (static, or on a body further up).
        std::vector<ColliderProxy*> carried = b->parts;
        // The loop walks a copy, because Detach erases from `followers` meanwhile.
        carried.insert(carried.end(), b->followers.begin(), b->followers.end());
        b->parts.clear();
        for (ColliderProxy* p : carried) {
            // With this flag off, Detach takes the path for stand-alone colliders and does not
            // rebuild the body that is being removed.
            p->part = false;
            w.Detach(*p);
            // The serial is kept, so a pair that still holds after the change goes on with Stay
            // instead of entering anew.
            p->pending = true;
            w.pendingColliders.push_back(p);
        }
    }
    const size_t i = b->index;
    w.bodies[i].swap(w.bodies.back());
    w.bodies[i]->index = i;
    w.bodies.pop_back();
}

Rigidbody* PhysicsWorld::AttachedRigidbody(const Collider& c) {
    // The attachment is decided when a collider is built, so one that was just added would
    // otherwise seem to have no body.
    impl_->ProcessPending();
    return impl_->BodyOf(c);
}

Vector3 PhysicsWorld::BodyVelocity(const Rigidbody& rb, bool angular) const {
    const BodyProxy* b = rb.proxy_;
    // Until the body is built, the component's own fields hold the velocity.
    if (!b || b->pending) return angular ? rb.angularVelocity_ : rb.velocity_;
    return Gl(angular ? b->body->getAngularVelocity() : b->body->getLinearVelocity());
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& rb, const Vector3& v, bool angular) {
    BodyProxy* b = rb.proxy_;
    if (!b || b->pending) {
        (angular ? rb.angularVelocity_ : rb.velocity_) = v;
        return;
    }
    // Code moves a kinematic body through its transform, so a velocity has no effect on it.
    if (!b->dynamic) return;
    impl_->ApplyConstraints(*b); // frozen axes as they are set now
    btRigidBody& body = *b->body;
    if (angular)
        body.setAngularVelocity(Bt(v) * body.getAngularFactor());
    else
        body.setLinearVelocity(Bt(v) * body.getLinearFactor());
    // Bullet does not move a sleeping body, whatever its velocity.
    body.activate(true);
}

// Force and Acceleration act over the next step, Impulse and VelocityChange at once. For a value
// of 10, a mass of 2 and a step of 0.02, Force adds 0.1 to the speed, Acceleration 0.2, Impulse 5
// and VelocityChange 10. A body that is pending or kinematic ignores the call; nothing is kept for
// later.
void PhysicsWorld::AddBodyForce(Rigidbody& rb, const Vector3& v, ForceMode mode, bool torque) {
    BodyProxy* b = rb.proxy_;
    if (!b || b->pending || !b->dynamic) return;
    impl_->ApplyConstraints(*b); // frozen axes as they are set now
    btRigidBody& body = *b->body;
    const btVector3 f = Bt(v);
    if (!torque) {
        switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            body.applyCentralForce(f * b->mass);
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor());
            break;
        }
    } else {
        switch (mode) {
        case ForceMode::Force:
            body.applyTorque(f);
            break;
        case ForceMode::Acceleration: {
            // Torque = inertia * angular acceleration, in the body's principal axes.
            const btMatrix3x3& r = body.getWorldTransform().getBasis();
            const btVector3 inv = body.getInvInertiaDiagLocal();
            // The transposed rotation turns the world vector into the body's axes. Dividing by the
            // inverse inertia multiplies by the inertia: an acceleration of 3 with an inverse of
            // 0.5 needs a torque of 6. An axis with inverse 0 cannot turn and gets none.
            btVector3 local = r.transpose() * f;
            for (int i = 0; i < 3; ++i)
                local[i] = inv[i] > 0.f ? local[i] / inv[i] : 0.f;
            body.applyTorque(r * local);
            break;
        }
        case ForceMode::Impulse:
            body.applyTorqueImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body.setAngularVelocity(body.getAngularVelocity() + f * body.getAngularFactor());
            break;
        }
    }
    body.activate(true);
}

// Only notes the target; SyncBody writes it to the transform at the next sync. A null pointer
// leaves that half of the pose, and an earlier request for it, alone. A body still pending keeps
// the request until it is built.
void PhysicsWorld::MoveBody(Rigidbody& rb, const Vector3* position, const Quaternion* rotation) {
    BodyProxy* b = rb.proxy_;
    if (!b) return;
    if (position) {
        b->hasMovePosition = true;
        b->movePosition = *position;
    }
    if (rotation) {
        b->hasMoveRotation = true;
        b->moveRotation = *rotation;
    }
}

void PhysicsWorld::SetBodySleeping(Rigidbody& rb, bool sleeping) {
    BodyProxy* b = rb.proxy_;
    if (!b || b->pending || !b->dynamic) return;
    btRigidBody& body = *b->body;
    if (sleeping) {
        // Cleared so that the body does not go on with its old motion when it is woken.
        body.setLinearVelocity(btVector3(0.f, 0.f, 0.f));
        body.setAngularVelocity(btVector3(0.f, 0.f, 0.f));
        body.setActivationState(ISLAND_SLEEPING);
    } else {
        body.activate(true);
    }
}

// Kinematic bodies and those not yet built count as awake, and so does a body that Bullet is only
// preparing to put to sleep.
bool PhysicsWorld::IsBodySleeping(const Rigidbody& rb) const {
    const BodyProxy* b = rb.proxy_;
    return b && !b->pending && b->dynamic && !b->body->isActive();
}

CollisionFlags PhysicsWorld::MoveController(CharacterController& cc, const Vector3& motion) {
    return impl_->MoveController(cc, motion);
}

} // namespace engine
