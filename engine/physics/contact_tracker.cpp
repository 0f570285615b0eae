#include <algorithm>
#include <exception>
#include <string>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_impl.h"
#include "engine/physics/rigidbody.h"

namespace engine::detail {
namespace {

// Maps one side of a contact point back to a collider entry. A standalone object carries its entry
// directly, while a body carries a BodyEntry whose child is picked by index. Objects with another
// user index give null, and Collect skips the point.
ColliderEntry* Resolve(const btCollisionObject* object, int index) {
    if (object->getUserIndex() == kUserCollider) return static_cast<ColliderEntry*>(object->getUserPointer());
    if (object->getUserIndex() != kUserBody) return nullptr;
    auto* body = static_cast<BodyEntry*>(object->getUserPointer());
    // With a single child the index is not consulted, so the contact resolves even if the index is
    // -1.
    if (body->Children.size() == 1) return body->Children.front();
    if (index < 0 || static_cast<size_t>(index) >= body->Children.size()) return nullptr;
    return body->Children[static_cast<size_t>(index)];
}

bool IsOn(const Collider* c) {
    return c && c->IsAlive() && c->IsActiveAndEnabled();
}

void Call(Component& c, ContactKind kind, Collider& other) {
    try {
        switch (kind) {
            case ContactKind::TriggerEnter:
                c.OnTriggerEnter(other);
                break;
            case ContactKind::TriggerStay:
                c.OnTriggerStay(other);
                break;
            case ContactKind::TriggerExit:
                c.OnTriggerExit(other);
                break;
            case ContactKind::CollisionEnter:
                c.OnCollisionEnter(Collision{&other, &other.Owner()});
                break;
        }
    } catch (const std::exception& e) {
        Log::Error("Contact report to " + c.Type().Name + " on " + c.Owner().Path() + " failed: " + e.what());
    }
}

void DeliverToObject(GameObject& object, ContactKind kind, Collider& other) {
    if (!object.IsAlive() || !object.ActiveInHierarchy()) return;
    // Index loop: a report may add components to the object it reaches.
    for (size_t i = 0; i < object.Components().size(); ++i) {
        // Looked up afresh on each pass, because a handler that adds components can make the list
        // reallocate.
        Component& c = *object.Components()[i];
        if (!c.IsAlive() || !c.Started()) continue;
        Call(c, kind, other);
        // The handler may have destroyed the object it was called on, so the list is not read
        // again.
        if (!object.IsAlive()) return;
    }
}

// One side of a report: the collider's object, then the body's object when that is another one.
void DeliverSide(Collider& self, Collider& other, ContactKind kind) {
    Rigidbody* body = self.AttachedRigidbody();
    GameObject* bodyObject = body ? &body->Owner() : nullptr;
    GameObject& own = self.Owner();
    DeliverToObject(own, kind, other);
    if (!bodyObject || bodyObject == &own) return;
    // Handlers on the collider's own object may have switched off or destroyed either collider, in
    // which case the body's object hears nothing.
    if (!IsOn(&self) || !IsOn(&other)) return;
    DeliverToObject(*bodyObject, kind, other);
}

}  // namespace

void ContactTracker::Add(ColliderEntry* a, ColliderEntry* b, float distance) {
    if (a == b) return;
    // A body's own colliders (a trigger riding on it included) never report against each other.
    if (a->Body && a->Body == b->Body) return;
    // A body's broadphase pair stands for all its solids: each of them must meet the other too.
    if (!Meet(a->Layer, b->Layer)) return;
    // Solid contacts matter only when something is pushed: kinematic and static geometry that
    // overlap each other report nothing.
    const bool pushed = (a->Body && a->Body->Dynamic) || (b->Body && b->Body->Dynamic);
    if (!pushed && !a->Trigger && !b->Trigger) return;
    if (a->Serial > b->Serial) std::swap(a, b);
    const std::uint64_t key = (static_cast<std::uint64_t>(a->Serial) << 32) | b->Serial;
    current_.push_back({key, a, b, distance});
}

void ContactTracker::Collect(btCollisionDispatcher& dispatcher) {
    current_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const btCollisionObject* body0 = manifold->getBody0();
        const btCollisionObject* body1 = manifold->getBody1();
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // Resolved per point, not per manifold: a manifold joins two whole Bullet objects, and
            // its points may lie on different children of a compound.
            ColliderEntry* a = Resolve(body0, point.m_index0);
            ColliderEntry* b = Resolve(body1, point.m_index1);
            if (a && b) Add(a, b, point.getDistance());
        }
    }
    // Sorting by key first also gives Diff the order its merge relies on. Of two points at 0.01
    // and -0.02 in one pair, -0.02 comes first and is kept.
    std::sort(current_.begin(), current_.end(), [](const Contact& x, const Contact& y) {
        return x.Key != y.Key ? x.Key < y.Key : x.Distance < y.Distance;
    });
    // Keep the deepest point of each pair (the first after sorting).
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Contact& x, const Contact& y) { return x.Key == y.Key; }),
                   current_.end());
}

// Walks two lists sorted by key side by side. With trigger pairs 1 and 4 before and touching pairs
// 4 and 6 now, 1 exits, 4 stays and 6 enters. Solid pairs report their start and end silently.
void ContactTracker::Diff(std::vector<Report>& out) {
    next_.clear();
    auto prev = previous_.begin();
    auto emit = [&out](ContactKind kind, const Contact& c) {
        // The report refers to the colliders and not to their entries, since an entry can be freed
        // by a handler before a later report is delivered.
        out.push_back({kind, c.Low->Owner, c.High->Owner});
    };
    for (const Contact& now : current_) {
        // Earlier pairs with a smaller key have no match in current_, so they have ended.
        for (; prev != previous_.end() && prev->Key < now.Key; ++prev)
            if (prev->IsTrigger()) emit(ContactKind::TriggerExit, *prev);
        const bool wasTouching = prev != previous_.end() && prev->Key == now.Key;
        if (wasTouching) ++prev;
        // Manifolds keep points a little apart; a new pair must really touch, while a solid pair
        // keeps touching as long as its manifold lasts, so resting contact does not flicker.
        const bool touching = now.Distance < 0 || (wasTouching && !now.IsTrigger());
        // A distance of exactly 0 is not touching. A pair that was touching gets here only if it
        // is a trigger pair, which is why the exit below needs no further test.
        if (!touching) {
            if (wasTouching) emit(ContactKind::TriggerExit, now);
            continue;
        }
        // Filled in the order of current_, so previous_ is sorted when the next step merges
        // against it.
        next_.push_back(now);
        if (!wasTouching)
            emit(now.IsTrigger() ? ContactKind::TriggerEnter : ContactKind::CollisionEnter, now);
        else if (now.IsTrigger())
            emit(ContactKind::TriggerStay, now);
    }
    // Pairs left over have keys above the last current one and have ended too.
    for (; prev != previous_.end(); ++prev)
        if (prev->IsTrigger()) emit(ContactKind::TriggerExit, *prev);
    previous_.swap(next_);
}

// Must run before an entry is freed, because the lists hold raw pointers to it. Erasing keeps the
// remaining pairs in key order.
void ContactTracker::Drop(const ColliderEntry* entry) {
    std::erase_if(previous_, [entry](const Contact& c) { return c.Low == entry || c.High == entry; });
    std::erase_if(current_, [entry](const Contact& c) { return c.Low == entry || c.High == entry; });
}

void ContactTracker::Clear() {
    current_.clear();
    previous_.clear();
    next_.clear();
}

// Side A hears first. Its handlers may switch off or destroy either collider, so both are checked
// again before side B is told.
void ContactTracker::Deliver(const Report& report) {
    Collider* a = report.A.Get();
    Collider* b = report.B.Get();
    if (!IsOn(a) || !IsOn(b)) return;
    DeliverSide(*a, *b, report.Kind);
    if (!IsOn(a) || !IsOn(b)) return;
    DeliverSide(*b, *a, report.Kind);
}

}  // namespace engine::detail
