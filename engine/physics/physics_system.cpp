/*
 * Keeps a Bullet world in step with the engine's colliders and rigidbodies. Registration only
 * creates an entry; SyncWorld later places colliders, builds bodies and pushes object poses into
 * Bullet. A fixed step runs SyncWorld, steps Bullet, writes dynamic poses back, then turns
 * contacts and injected events into reports and delivers them. Entries own the Bullet objects and
 * shapes, while Bullet, the contact tracker and the components hold plain pointers to them, so
 * removal detaches those pointers before an entry is freed. Changes that affect placement mark a
 * body Dirty or set resolveAll, and the next sync acts on them.
 */
#include "engine/physics/physics_system.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision_groups.h"
#include "engine/physics/physics_impl.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

using detail::BodyEntry;
using detail::ColliderEntry;
using detail::FromBt;
using detail::LocalPose;
using detail::ToBt;

constexpr int kDefaultSolverIterations = 20;

// Ancestors only, nearest first; the object itself is not in the list.
std::vector<GameObject*> ChainOf(const GameObject& object) {
    std::vector<GameObject*> chain;
    for (GameObject* o = object.Parent(); o; o = o->Parent())
        chain.push_back(o);
    return chain;
}

// Compares link by link without building a list. With a kept chain {P, R}, an object now directly
// under R fails at the first link; an object now under P with R gone matches P but ends at i = 1,
// not 2, and fails on the length.
bool SameChain(const ColliderEntry& e) {
    size_t i = 0;
    for (GameObject* o = e.Owner->Owner().Parent(); o; o = o->Parent(), ++i)
        if (i >= e.Chain.size() || e.Chain[i] != o) return false;
    return i == e.Chain.size();
}

LocalPose LocalPoseOf(const GameObject& o) {
    return {o.LocalPosition, o.LocalRotation, o.LocalScale};
}

// Starts at the object itself, unlike ChainOf, because its own local transform moves the collider
// as well.
void TakeChainPoses(ColliderEntry& e) {
    e.ChainPoses.clear();
    for (const GameObject* o = &e.Owner->Owner(); o; o = o->Parent())
        e.ChainPoses.push_back(LocalPoseOf(*o));
}

// Bit for bit, so that nothing a comparison of values would miss (a signed zero) is taken as still.
bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool SameBits(Vec3 a, Vec3 b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

bool SameBits(Quat a, Quat b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w);
}

// Walks the kept poses and the live parents together. Running out of parents early, or having one
// left at the end, also counts as a change, so an empty list never passes for a live object.
bool ChainPosesKept(const ColliderEntry& e) {
    const GameObject* o = &e.Owner->Owner();
    for (const LocalPose& kept : e.ChainPoses) {
        if (!o || !SameBits(o->LocalPosition, kept.Position) || !SameBits(o->LocalRotation, kept.Rotation) ||
            !SameBits(o->LocalScale, kept.Scale))
            return false;
        o = o->Parent();
    }
    return o == nullptr;
}

// Where the collider's shape sits in the world: the object's pose, moved by Center (which scales
// with the object) and by the shape's own offset.
// `position`, `rotation` and `scale` are the object's world pose, as GameObject::GetPose gives it.
btTransform ColliderPose(const ColliderEntry& e, Vec3 position, Quat rotation, Vec3 scale) {
    // With Center (0, 1, 0) and scale 2 the centre lies 2 units along the object's own up axis.
    // Shape.Offset is rotated but not scaled here, since MakeShape was already given the scale.
    const Vec3 centre = position + rotation.Rotate(e.Owner->Center.Scaled(scale));
    return ToBt(centre + rotation.Rotate(e.Shape.Offset), rotation);
}

btTransform ColliderPose(const ColliderEntry& e) {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    e.Owner->Owner().GetPose(position, rotation, scale);
    return ColliderPose(e, position, rotation, scale);
}

constexpr int kLastLayer = 31;

// A layer outside the 32 that fit a mask would meet nothing at all, silently: it is named and
// taken as layer 0.
detail::Layers LayersOf(const Collider& c) {
    int layer = c.Layer;
    if (layer < 0 || layer > kLastLayer) {
        Log::Write("Collider on " + c.Owner().Path() + ": Layer " + std::to_string(layer) +
                   " is not 0 to 31; it is taken as layer 0");
        layer = 0;
    }
    // Layer 3 becomes the bit 8. The unsigned 1 lets layer 31 use the top bit.
    return {std::uint32_t{1} << layer, static_cast<std::uint32_t>(c.SeesLayers)};
}

// The user index has to be checked before the user pointer is cast, as the pointer may be a
// collider or a body entry. An object of neither kind gets the default: on layer 0, seeing all
// layers.
detail::Layers LayersOf(const btBroadphaseProxy& proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy.m_clientObject);
    if (!object) return {};
    if (object->getUserIndex() == detail::kUserCollider)
        return static_cast<const ColliderEntry*>(object->getUserPointer())->Layer;
    if (object->getUserIndex() == detail::kUserBody)
        return static_cast<const BodyEntry*>(object->getUserPointer())->Layer;
    return {};
}

// Bullet puts a body's origin at its centre of mass. Object pose times this shift gives the Bullet
// pose; Bullet pose times the shift of the negated vector gives the object pose back.
btTransform CenterOfMassShift(Vec3 local) {
    return btTransform(btQuaternion::getIdentity(), ToBt(local));
}

}  // namespace

// Bullet's own group test, then the colliders' layers: pairs that never meet are not even tested.
bool detail::LayerFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    // A custom filter callback replaces Bullet's default group and mask test, so that test has to
    // be repeated here.
    const bool groups = (a->m_collisionFilterGroup & b->m_collisionFilterMask) != 0 &&
                        (b->m_collisionFilterGroup & a->m_collisionFilterMask) != 0;
    return groups && Meet(LayersOf(*a), LayersOf(*b));
}

PhysicsSystem::PhysicsSystem(World& world) : impl_(std::make_unique<Impl>()), world_(world) {
    impl_->world.setGravity(btVector3(0, -9.81f, 0));
    // Static geometry that does not move needs no new bounds each step; moved statics are updated
    // one by one in Sync.
    impl_->world.setForceUpdateAllAabbs(false);
    impl_->world.getSolverInfo().m_numIterations = kDefaultSolverIterations;
    // Installed before anything is added to the world, because the filter is asked when a pair is
    // formed.
    impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->layerFilter);
    world_.AddSystem(this);
    // A scene built before the system was installed: take its bodies and colliders now.
    for (Component* c : world_.AllComponents()) {
        if (auto* body = dynamic_cast<Rigidbody*>(c)) Add(*body);
        if (auto* collider = dynamic_cast<Collider*>(c)) Add(*collider);
    }
}

// OnShutdown may already have run by now; a second run finds its lists empty and does nothing
// more.
PhysicsSystem::~PhysicsSystem() {
    world_.RemoveSystem(this);
    OnShutdown();
}

PhysicsSystem* PhysicsSystem::Current() noexcept {
    return CurrentInstance<PhysicsSystem>::Get();
}

void PhysicsSystem::OnShutdown() {
    Impl& m = *impl_;
    // Joints go first: a constraint refers to its two bodies, so it must leave the world while
    // they still exist.
    for (detail::Joint& j : m.joints)
        m.world.removeConstraint(j.Constraint.get());
    m.joints.clear();
    while (!m.colliders.empty()) {
        ColliderEntry& e = *m.colliders.back();
        if (e.Standalone) m.world.removeCollisionObject(e.Standalone.get());
        // The entry can outlive its component. Owner is followed only while the token lives, and
        // clearing the back pointer keeps a surviving component from reaching a freed entry.
        if (!e.Token.expired()) detail::PhysicsAccess::Entry(*e.Owner) = nullptr;
        m.colliders.pop_back();
    }
    while (!m.bodies.empty()) {
        BodyEntry& b = *m.bodies.back();
        if (b.InWorld) m.world.removeRigidBody(b.Body.get());
        if (!b.Token.expired()) detail::PhysicsAccess::Entry(*b.Owner) = nullptr;
        m.bodies.pop_back();
    }
    m.contacts.Clear();
    m.reports.clear();
    m.injections.clear();
}

// Ends the collider's pairs at once, without exit reports. If it is on again by the next step and
// still penetrating, the pair counts as new and reports an enter, not a stay.
void PhysicsSystem::OnSwitchedOff(Component& component) {
    auto* collider = dynamic_cast<Collider*>(&component);
    if (collider && collider->entry_) impl_->contacts.Drop(collider->entry_);
}

void PhysicsSystem::SetGravity(Vec3 gravity) {
    impl_->world.setGravity(ToBt(gravity));
}

Vec3 PhysicsSystem::Gravity() const {
    return FromBt(impl_->world.getGravity());
}

void PhysicsSystem::SetSolverIterations(int iterations) {
    // Zero or negative requests become one iteration.
    impl_->world.getSolverInfo().m_numIterations = std::max(1, iterations);
}

std::uint64_t PhysicsSystem::StepCount() const noexcept {
    return impl_->steps;
}

btDiscreteDynamicsWorld& PhysicsSystem::NativeWorld() {
    return impl_->world;
}

// ---- Registration ----

void PhysicsSystem::Add(Collider& collider) {
    // Adding a registered component again changes nothing, so its serial stays the same.
    if (collider.entry_) return;
    auto entry = std::make_unique<ColliderEntry>();
    entry->Owner = &collider;
    entry->Token = collider.Token();
    // Serials only grow and entries are appended, so the list stays in serial order. Contact keys
    // and the child order of compounds rest on them.
    entry->Serial = impl_->nextSerial++;
    collider.entry_ = entry.get();
    impl_->colliders.push_back(std::move(entry));
}

void PhysicsSystem::Add(Rigidbody& body) {
    if (body.entry_) return;
    auto entry = std::make_unique<BodyEntry>();
    entry->Owner = &body;
    entry->Token = body.Token();
    body.entry_ = entry.get();
    impl_->bodies.push_back(std::move(entry));
    // Colliders on the object and below it now move with this body.
    impl_->resolveAll = true;
}

namespace {

void Unplace(PhysicsSystem::Impl& m, ColliderEntry& e) {
    if (!e.Placed) return;
    // A trigger riding on a body has both Standalone and Body set, but is not among the body's
    // Children, so Standalone must be checked first. The last branch is for a collider that was
    // placed without a shape.
    if (e.Standalone) {
        m.world.removeCollisionObject(e.Standalone.get());
        e.Standalone.reset();
        e.Shape = {};
    } else if (e.Body) {
        std::erase(e.Body->Children, &e);
        // The compound still points at the shape until the body is rebuilt.
        e.Body->Retired.push_back(std::move(e.Shape));
        e.Body->Dirty = true;
    } else {
        e.Shape = {};
    }
    e.Placed = false;
    e.Body = nullptr;
    e.ChildIndex = -1;
}

// Takes a joint when the body is at either end of it. The constraint leaves the world before
// erase_if frees it.
void DropJoints(PhysicsSystem::Impl& m, const BodyEntry& b) {
    std::erase_if(m.joints, [&](detail::Joint& j) {
        const btRigidBody* body = b.Body.get();
        if (!body || (&j.Constraint->getRigidBodyA() != body && &j.Constraint->getRigidBodyB() != body))
            return false;
        m.world.removeConstraint(j.Constraint.get());
        return true;
    });
}

// Joints are dropped for good here: a body that is switched off and on again comes back without
// them. The btRigidBody itself is kept for that return.
void TakeOut(PhysicsSystem::Impl& m, BodyEntry& b) {
    if (!b.InWorld) return;
    DropJoints(m, b);
    m.world.removeRigidBody(b.Body.get());
    b.InWorld = false;
}

// The entry is freed last, after Bullet, the contact pairs and the component have let go of it.
void RemoveColliderEntry(PhysicsSystem::Impl& m, ColliderEntry* e) {
    Unplace(m, *e);
    m.contacts.Drop(e);
    if (!e->Token.expired()) detail::PhysicsAccess::Entry(*e->Owner) = nullptr;
    std::erase_if(m.colliders, [e](const auto& p) { return p.get() == e; });
}

void RemoveBodyEntry(PhysicsSystem::Impl& m, BodyEntry* b) {
    TakeOut(m, *b);
    // TakeOut returns early for a body outside the world, and joints may still be linked to such a
    // body.
    DropJoints(m, *b);
    // Covers triggers riding on the body as well as its solid children; their Body pointers would
    // dangle once the entry is erased.
    for (auto& c : m.colliders)
        if (c->Body == b) Unplace(m, *c);
    if (!b->Token.expired()) detail::PhysicsAccess::Entry(*b->Owner) = nullptr;
    std::erase_if(m.bodies, [b](const auto& p) { return p.get() == b; });
    m.resolveAll = true;
}

}  // namespace

void PhysicsSystem::Remove(Collider& collider) {
    if (collider.entry_) RemoveColliderEntry(*impl_, collider.entry_);
}

void PhysicsSystem::Remove(Rigidbody& body) {
    if (body.entry_) RemoveBodyEntry(*impl_, body.entry_);
}

// ---- Sync ----

namespace {

// Takes a snapshot of the component's settings and gives its shape to Bullet. A solid on a body
// becomes a compound child; a static solid or a trigger gets a collision object of its own. The
// caller unplaces the entry first.
void PlaceCollider(PhysicsSystem::Impl& m, ColliderEntry& e, BodyEntry* body) {
    Collider& c = *e.Owner;
    const GameObject& o = c.Owner();
    e.Chain = ChainOf(o);
    e.Trigger = c.IsTrigger;
    e.Layer = LayersOf(c);
    e.Shape = c.MakeShape(o.LossyScale());
    // Set even when no shape comes back, so that Sync does not ask for one again on every pass.
    // Switching the collider off and on asks anew.
    e.Placed = true;
    if (!e.Shape) return;
    // Triangle meshes and heightfields cannot be part of a moving body: they stay where they are.
    if (body && !e.Trigger && e.Shape.Shape->isConcave()) body = nullptr;
    e.Body = body;
    if (body && !e.Trigger) {
        // Only queued here: Rebuild puts the shape into the compound later in the same sync.
        body->Children.push_back(&e);
        body->Dirty = true;
        return;
    }
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(e.Shape.Shape.get());
    object->setUserPointer(&e);
    object->setUserIndex(detail::kUserCollider);
    object->setFriction(c.Friction);
    object->setRestitution(c.Restitution);
    // A solid with a body has already returned, so only a trigger can be moving here.
    const bool moving = body != nullptr;
    int flags = object->getCollisionFlags();
    // Bullet still makes contacts for such an object, which the tracker needs, but does not push
    // anything with them.
    if (e.Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    object->setCollisionFlags(flags);
    // Trigger volumes must keep testing against bodies that sleep inside them.
    if (moving || e.Trigger) object->forceActivationState(DISABLE_DEACTIVATION);
    const btTransform pose = ColliderPose(e);
    object->setWorldTransform(pose);
    object->setInterpolationWorldTransform(pose);
    // Recording the pose just given to Bullet lets FollowObject leave the collider alone until
    // something in its chain changes.
    e.LastPosition = o.Position();
    e.LastRotation = o.Rotation();
    TakeChainPoses(e);
    int group = moving ? detail::kGroupMoving : detail::kGroupStatic;
    int mask = moving ? detail::kMaskMoving : detail::kMaskStatic;
    if (e.Trigger) {
        group = moving ? detail::kGroupMovingTrigger : detail::kGroupStaticTrigger;
        mask = moving ? detail::kMaskMovingTrigger : detail::kMaskStaticTrigger;
    }
    m.world.addCollisionObject(object.get(), group, mask);
    e.Standalone = std::move(object);
}

// Builds a new compound from the current children and brings the body's properties up to date. An
// existing btRigidBody is changed in place, because joints and callers of NativeBody may hold its
// address. The body is left outside the world; SyncWorld adds it back with the group that fits its
// new kind.
void Rebuild(PhysicsSystem::Impl& m, BodyEntry& b) {
    Rigidbody& rb = *b.Owner;
    const GameObject& o = rb.Owner();
    const bool wasInWorld = b.InWorld;
    // Unlike TakeOut this keeps the joints, since the same body returns to the world in this sync.
    if (wasInWorld) m.world.removeRigidBody(b.Body.get());
    b.InWorld = false;
    // Children are appended in placement order, which varies; sorting by serial makes child
    // indices, and the child that gives friction below, repeatable.
    std::sort(b.Children.begin(), b.Children.end(),
              [](const ColliderEntry* x, const ColliderEntry* y) { return x->Serial < y->Serial; });
    b.Kinematic = rb.IsKinematic;
    b.Dynamic = rb.IsDynamic();
    b.CenterOfMass = rb.CenterOfMass.Scaled(o.LossyScale());
    b.LastPosition = o.Position();
    b.LastRotation = o.Rotation();
    // With the object unrotated at (10, 0, 0) and a centre of mass of (0, -0.5, 0), the body sits
    // at (10, -0.5, 0). A collider at the object's origin then gets the child position (0, 0.5,
    // 0), so it stays where it was in the world.
    const btTransform pose = ToBt(b.LastPosition, b.LastRotation) * CenterOfMassShift(b.CenterOfMass);
    const btTransform toBody = pose.inverse();
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.Children.size()));
    // The union starts from no bits: children on layers 1 and 3 give On = 2 | 8 = 10. This only
    // lets the broadphase pair form; the tracker checks each child's own layers. A body without
    // children keeps the default layers.
    b.Layer = b.Children.empty() ? detail::Layers{} : detail::Layers{0, 0};
    for (size_t i = 0; i < b.Children.size(); ++i) {
        b.Children[i]->ChildIndex = static_cast<int>(i);
        b.Layer.On |= b.Children[i]->Layer.On;
        b.Layer.Sees |= b.Children[i]->Layer.Sees;
        compound->addChildShape(toBody * ColliderPose(*b.Children[i]), b.Children[i]->Shape.Shape.get());
    }
    // Bullet treats mass 0 as immovable, which is what static and kinematic bodies need.
    const btScalar mass = b.Dynamic ? rb.Mass : 0;
    btVector3 inertia(0, 0, 0);
    if (mass > 0) {
        // An empty compound has no extent to derive inertia from, so a fixed share of the mass is
        // used: a mass of 1000 gives 400 about each axis. Without it the body could not be turned.
        if (compound->getNumChildShapes() > 0)
            compound->calculateLocalInertia(mass, inertia);
        else
            inertia = btVector3(mass, mass, mass) * 0.4f;
    }
    if (!b.Body) {
        b.Motion = std::make_unique<btDefaultMotionState>(pose);
        btRigidBody::btRigidBodyConstructionInfo info(mass, b.Motion.get(), compound.get(), inertia);
        b.Body = std::make_unique<btRigidBody>(info);
        b.Body->setUserPointer(&b);
        b.Body->setUserIndex(detail::kUserBody);
    } else {
        b.Body->setCollisionShape(compound.get());
        b.Body->setMassProps(mass, inertia);
        b.Body->updateInertiaTensor();
        b.Body->setWorldTransform(pose);
        b.Body->setInterpolationWorldTransform(pose);
        b.Motion->setWorldTransform(pose);
    }
    // The old compound is freed by this assignment, so the body must already point to the new one.
    b.Compound = std::move(compound);
    btRigidBody& body = *b.Body;
    // The body may have been of another kind at the last build, so both bits are cleared and then
    // set from its present kind.
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (!b.Kinematic && !b.Dynamic) flags |= btCollisionObject::CF_STATIC_OBJECT;
    body.setCollisionFlags(flags);
    // Bullet keeps one friction and one restitution for a body, so the child with the lowest
    // serial speaks for the whole compound.
    if (!b.Children.empty()) {
        body.setFriction(b.Children.front()->Owner->Friction);
        body.setRestitution(b.Children.front()->Owner->Restitution);
    }
    body.setDamping(rb.Drag, rb.AngularDrag);
    if (rb.UseGravity)
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // forceActivationState is needed in both directions, because the ordinary setter does not
    // leave DISABLE_DEACTIVATION. The second branch lets a body sleep again once it is no longer
    // kinematic or NeverSleep.
    if (b.Kinematic || rb.NeverSleep)
        body.forceActivationState(DISABLE_DEACTIVATION);
    else if (body.getActivationState() == DISABLE_DEACTIVATION)
        body.forceActivationState(ACTIVE_TAG);
    // Only now has the old compound gone, and with it the last pointer to these shapes.
    b.Retired.clear();
    b.Dirty = false;
}

// A body that is neither dynamic nor kinematic joins the static group, so it does not pair with
// other static geometry.
void AddToWorld(PhysicsSystem::Impl& m, BodyEntry& b) {
    const bool still = !b.Dynamic && !b.Kinematic;
    m.world.addRigidBody(b.Body.get(), still ? detail::kGroupStatic : detail::kGroupMoving,
                         still ? detail::kMaskStatic : detail::kMaskMoving);
    // BT_DISABLE_WORLD_GRAVITY stops the world from assigning its gravity but does not remove a
    // value assigned earlier, so that is cleared here.
    if (!b.Owner->UseGravity) b.Body->setGravity(btVector3(0, 0, 0));
    b.Body->activate(true);
    b.InWorld = true;
}

// `stepFollows`: Bullet's own step is next, and it brings the bounds of every active object up to
// date itself before it looks for contacts; working them out here as well is the same work twice.
void FollowObject(PhysicsSystem::Impl& m, ColliderEntry& e, bool stepFollows) {
    // The cheap bitwise check comes first. When it fails, the kept poses are renewed even if the
    // world pose turns out equal, so the next call can stop here again.
    if (ChainPosesKept(e)) return;
    TakeChainPoses(e);
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    e.Owner->Owner().GetPose(position, rotation, scale);
    if (position == e.LastPosition && rotation == e.LastRotation) return;
    e.LastPosition = position;
    e.LastRotation = rotation;
    const btTransform pose = ColliderPose(e, position, rotation, scale);
    e.Standalone->setWorldTransform(pose);
    e.Standalone->setInterpolationWorldTransform(pose);
    // With setForceUpdateAllAabbs(false) the step refreshes the bounds of active objects only; an
    // inactive one needs it here even when a step follows.
    if (!stepFollows || !e.Standalone->isActive()) m.world.updateSingleAabb(e.Standalone.get());
}

// Before the step: the object's pose (moved by code, or a requested move) goes to the body.
void PushPose(PhysicsSystem::Impl& m, BodyEntry& b) {
    Rigidbody& rb = *b.Owner;
    GameObject& o = rb.Owner();
    Vec3 position;
    Quat rotation;
    o.GetPositionAndRotation(position, rotation);
    // WriteBack stores the pose it wrote, so a difference here means that code moved the object,
    // not the simulation.
    bool moved = position != b.LastPosition || rotation != b.LastRotation;
    auto& pendingPosition = detail::PhysicsAccess::PendingPosition(rb);
    auto& pendingRotation = detail::PhysicsAccess::PendingRotation(rb);
    // A requested move wins over the transform, part by part: with only a position pending, the
    // object's current rotation is kept. The requests are cleared so that they apply once.
    if (pendingPosition || pendingRotation) {
        if (pendingPosition) position = *pendingPosition;
        if (pendingRotation) rotation = pendingRotation->Normalized();
        pendingPosition.reset();
        pendingRotation.reset();
        o.SetPosition(position);
        o.SetRotation(rotation);
        moved = true;
    }
    const btTransform pose = ToBt(position, rotation) * CenterOfMassShift(b.CenterOfMass);
    if (b.Kinematic) {
        // Bullet reads a kinematic body's pose from its motion state and derives its velocity.
        b.Motion->setWorldTransform(pose);
    } else if (moved) {
        // Moves the body at once and leaves its velocity as it was. The interpolation pose is set
        // too, so that no motion is derived from the jump.
        b.Body->setWorldTransform(pose);
        b.Body->setInterpolationWorldTransform(pose);
        if (b.Dynamic)
            b.Body->activate(true);
        else
            m.world.updateSingleAabb(b.Body.get());
    }
    // Read back from the object, not copied from the locals, so that the next comparison is with
    // exactly what the object returns.
    if (moved) o.GetPositionAndRotation(b.LastPosition, b.LastRotation);
}

// After the step: dynamic bodies that moved write their pose to their objects.
void WriteBack(BodyEntry& b) {
    // A sleeping body has not moved, so its object is left untouched.
    if (!b.InWorld || !b.Dynamic || !b.Body->isActive()) return;
    // Undoes the shift made when the pose was pushed: a body at (10, -0.5, 0) with centre of mass
    // (0, -0.5, 0) puts its object at (10, 0, 0).
    const btTransform pose = b.Body->getWorldTransform() * CenterOfMassShift(-b.CenterOfMass);
    GameObject& o = b.Owner->Owner();
    o.SetPosition(FromBt(pose.getOrigin()));
    o.SetRotation(FromBt(pose.getRotation()));
    o.GetPositionAndRotation(b.LastPosition, b.LastRotation);
}

BodyEntry* BodyFor(const Collider& c) {
    Rigidbody* rb = c.AttachedRigidbody();
    return rb ? detail::PhysicsAccess::Entry(*rb) : nullptr;
}

// The order of the passes matters. Expired entries go first, because the later passes follow
// Owner; colliders are placed before bodies are rebuilt, because placing marks a body Dirty; poses
// are pushed last, when every object they go to exists.
void SyncWorld(PhysicsSystem::Impl& m, bool stepFollows) {
    // Destroyed without an OnDestroy (never woken): forget them without touching them.
    for (size_t i = m.bodies.size(); i-- > 0;)
        if (m.bodies[i]->Token.expired()) RemoveBodyEntry(m, m.bodies[i].get());
    // Runs backwards because each removal erases from the list being walked.
    for (size_t i = m.colliders.size(); i-- > 0;)
        if (m.colliders[i]->Token.expired()) RemoveColliderEntry(m, m.colliders[i].get());

    for (auto& b : m.bodies)
        if (b->InWorld && !b->Owner->Owner().ActiveInHierarchy()) TakeOut(m, *b);

    // Read after the removals above, which may set it, and cleared before placing starts.
    const bool resolveAll = m.resolveAll;
    m.resolveAll = false;
    for (auto& entry : m.colliders) {
        ColliderEntry& e = *entry;
        const Collider& c = *e.Owner;
        if (!c.IsActiveAndEnabled()) {
            if (e.Placed) {
                Unplace(m, e);
                m.contacts.Drop(&e);
            }
            continue;
        }
        // The usual way out: nothing that decides the placement has changed, so the search for a
        // body is skipped.
        if (e.Placed && e.Trigger == c.IsTrigger && SameChain(e) && !resolveAll) continue;
        BodyEntry* body = BodyFor(c);
        // On a resolveAll pass the body is looked up, and a collider whose body is still the same
        // stays placed. A concave solid below a body has Body null, so it is placed afresh on such
        // a pass.
        if (e.Placed && e.Trigger == c.IsTrigger && body == e.Body && SameChain(e)) continue;
        Unplace(m, e);
        PlaceCollider(m, e, body);
    }

    for (auto& b : m.bodies) {
        // A body on an inactive object stays out of the world and keeps its Dirty mark until the
        // object is active again.
        if (!b->Owner->Owner().ActiveInHierarchy()) continue;
        if (b->Dirty || !b->Body) Rebuild(m, *b);
        if (!b->InWorld) AddToWorld(m, *b);
    }

    for (auto& e : m.colliders)
        if (e->Standalone) FollowObject(m, *e, stepFollows);
    for (auto& b : m.bodies)
        if (b->InWorld) PushPose(m, *b);
}

}  // namespace

void PhysicsSystem::Sync() {
    // No step follows, so moved standalone colliders get new bounds right away and queries find
    // them in place.
    SyncWorld(*impl_, false);
}

// Poses are written back before reports are delivered, so callbacks see objects where this step
// left them.
void PhysicsSystem::OnFixedStep(double step) {
    Impl& m = *impl_;
    SyncWorld(m, true);
    // No sub-steps: one Bullet step per fixed step, so that a stay report means one step.
    m.world.stepSimulation(static_cast<btScalar>(step), 0, static_cast<btScalar>(step));
    ++m.steps;
    for (auto& b : m.bodies)
        WriteBack(*b);

    m.contacts.Collect(m.dispatcher);
    m.reports.clear();
    m.contacts.Diff(m.reports);
    // Injected reports come after the real ones. A stay injected for 3 steps is reported in this
    // step and the next two, then erased. One injected during delivery waits for the next step,
    // because this loop is already over.
    for (detail::Injection& injection : m.injections) {
        m.reports.push_back(injection.What);
        --injection.Steps;
    }
    std::erase_if(m.injections, [](const detail::Injection& i) { return i.Steps <= 0; });
    // Reports may switch colliders off or destroy them; each report checks both sides again.
    for (size_t i = 0; i < m.reports.size(); ++i)
        detail::ContactTracker::Deliver(m.reports[i]);
    m.reports.clear();
}

btRigidBody* PhysicsSystem::NativeBody(Rigidbody& body) {
    if (!body.entry_) return nullptr;
    // A body not yet built, or with changes waiting, is synchronised first. The result can still
    // be null, for example while the object is inactive and was never built.
    if (!body.entry_->Body || body.entry_->Dirty) Sync();
    return body.entry_ ? body.entry_->Body.get() : nullptr;
}

Collider* PhysicsSystem::ColliderOf(const btCollisionObject& object, int childIndex) const {
    if (object.getUserIndex() == detail::kUserCollider)
        return static_cast<const ColliderEntry*>(object.getUserPointer())->Owner;
    if (object.getUserIndex() != detail::kUserBody) return nullptr;
    const auto* b = static_cast<const BodyEntry*>(object.getUserPointer());
    // A body with one child needs no index, so -1 is accepted; with more children, an index out of
    // range gives null.
    if (b->Children.size() == 1) return b->Children.front()->Owner;
    if (childIndex < 0 || static_cast<size_t>(childIndex) >= b->Children.size()) return nullptr;
    return b->Children[static_cast<size_t>(childIndex)]->Owner;
}

// ---- Joints ----

int PhysicsSystem::AddJoint(std::unique_ptr<btTypedConstraint> joint) {
    Impl& m = *impl_;
    // The linked bodies never collide with each other: a hitched trailer overlaps its truck.
    m.world.addConstraint(joint.get(), true);
    // Ids start at 1 and are not reused, so the id of a removed joint finds nothing. From here the
    // system owns the constraint.
    const int id = m.nextJoint++;
    m.joints.push_back({id, std::move(joint)});
    return id;
}

// An unknown id does nothing, so removing a joint that already went with its body is harmless.
void PhysicsSystem::RemoveJoint(int id) {
    Impl& m = *impl_;
    std::erase_if(m.joints, [&](detail::Joint& j) {
        if (j.Id != id) return false;
        m.world.removeConstraint(j.Constraint.get());
        return true;
    });
}

bool PhysicsSystem::HasJoint(int id) const {
    return std::any_of(impl_->joints.begin(), impl_->joints.end(),
                       [id](const detail::Joint& j) { return j.Id == id; });
}

// The list keeps ownership; the pointer is good until the joint is removed or one of its bodies is
// taken out.
btTypedConstraint* PhysicsSystem::Joint(int id) const {
    for (const detail::Joint& j : impl_->joints)
        if (j.Id == id) return j.Constraint.get();
    return nullptr;
}

// ---- Injection and placement ----

void PhysicsSystem::InjectTriggerEnter(Collider& other, Collider& trigger) {
    // Queued until the end of the next fixed step, then delivered like a real report, so both
    // colliders must be on at that time.
    impl_->injections.push_back({{ContactKind::TriggerEnter, &other, &trigger}, 1});
}

void PhysicsSystem::InjectTriggerStay(Collider& other, Collider& trigger, int steps) {
    if (steps <= 0) return;
    impl_->injections.push_back({{ContactKind::TriggerStay, &other, &trigger}, steps});
}

void PhysicsSystem::InjectTriggerExit(Collider& other, Collider& trigger) {
    impl_->injections.push_back({{ContactKind::TriggerExit, &other, &trigger}, 1});
}

void PhysicsSystem::InjectCollision(Collider& a, Collider& b) {
    impl_->injections.push_back({{ContactKind::CollisionEnter, &a, &b}, 1});
}

bool PhysicsSystem::Inject(ContactKind kind, GameObject& a, GameObject& b, int steps) {
    Collider* first = FindCollider(a, false);
    // For trigger events the second object's trigger is preferred, while a collision takes its
    // first live collider.
    Collider* second = FindCollider(b, kind != ContactKind::CollisionEnter);
    if (!first || !second || steps <= 0) return false;
    // Enter, exit and collision reports are single events, so a larger count is honoured for stays
    // only.
    impl_->injections.push_back({{kind, first, second}, kind == ContactKind::TriggerStay ? steps : 1});
    return true;
}

bool PhysicsSystem::HasPendingInjections() const noexcept {
    return !impl_->injections.empty();
}

// Searches depth first, and the object's own colliders come before those of its children. With
// preferTrigger, a solid on the object itself still wins over a trigger on a child.
Collider* PhysicsSystem::FindCollider(const GameObject& object, bool preferTrigger) {
    Collider* first = nullptr;
    for (const auto& c : object.Components()) {
        auto* collider = dynamic_cast<Collider*>(c.get());
        if (!collider || !collider->IsAlive()) continue;
        if (!preferTrigger || collider->IsTrigger) return collider;
        if (!first) first = collider;
    }
    if (first) return first;
    for (const auto& child : object.Children())
        if (Collider* found = FindCollider(*child, preferTrigger)) return found;
    return nullptr;
}

void PhysicsSystem::Place(GameObject& object, const GameObject& target) {
    Rigidbody* rb = nullptr;
    // The nearest Rigidbody at or above the object is what moves. Placing a child of a vehicle
    // puts the vehicle's body object on the target, and the child keeps its offset from it.
    for (GameObject* o = &object; o && !rb; o = o->Parent())
        rb = o->GetComponent<Rigidbody>();
    GameObject& mover = rb ? rb->Owner() : object;
    mover.SetPosition(target.Position());
    mover.SetRotation(target.Rotation());
    BodyEntry* b = rb ? rb->entry_ : nullptr;
    // Before the body is built the object's transform is enough, as Rebuild starts from it.
    if (!b || !b->Body) return;
    // Stored as already seen, so the next PushPose does not take this for another move.
    b->LastPosition = mover.Position();
    b->LastRotation = mover.Rotation();
    const btTransform pose = ToBt(b->LastPosition, b->LastRotation) * CenterOfMassShift(b->CenterOfMass);
    btRigidBody& body = *b->Body;
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    // A kinematic body takes its pose from the motion state during the step, so that must agree
    // with the new pose.
    b->Motion->setWorldTransform(pose);
    // The body arrives at rest; otherwise it would carry its old motion on from the new place.
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.clearForces();
    body.activate(true);
    // Refreshes the bounds now, so a query made before the next step finds the body at its new
    // place.
    if (b->InWorld) impl_->world.updateSingleAabb(&body);
}

}  // namespace engine
