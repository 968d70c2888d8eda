/*
 * Turns Bullet's contacts into trigger enter and exit calls on components. collectTouches lists
 * the pairs touching after a step, reportContacts merges them with the pairs still open from
 * before, and deliver calls the hooks. The merge needs both lists sorted by the same pair of
 * serials and free of duplicates. Contacts without a trigger are left out.
 */
#include <algorithm>

#include "platform/objects/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace wf::physics_detail {

void PhysicsWorld::collectTouches() {
    touches_.clear();
    int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // Only pairs with a trigger in them; overlapping bounds alone are not a contact.
        if (!((o0->getCollisionFlags() | o1->getCollisionFlags()) &
              btCollisionObject::CF_NO_CONTACT_RESPONSE))
            continue;
        bool single = o0->getUserIndex() == kUserCollider && o1->getUserIndex() == kUserCollider;
        // A body may carry several volumes, so each point has to be asked which two it belongs to.
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > 0) continue;
            ColliderProxy* a = proxyOf(o0, pt.m_index0);
            ColliderProxy* b = proxyOf(o1, pt.m_index1);
            if (!a || !b || a == b || (!a->trigger && !b->trigger)) continue;
            // Lower serial first, so that (7, 3) and (3, 7) count as one pair.
            if (a->serial > b->serial) std::swap(a, b);
            touches_.push_back({a->serial, b->serial, a->collider, b->collider});
            if (single) break;  // every point of this manifold names the same two volumes
        }
    }
    auto less = [](const Touch& x, const Touch& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; };
    std::sort(touches_.begin(), touches_.end(), less);
    touches_.erase(
        std::unique(touches_.begin(), touches_.end(),
                    [](const Touch& x, const Touch& y) { return x.a == y.a && x.b == y.b; }),
        touches_.end());
}

void PhysicsWorld::reportContacts() {
    // Merge the open contacts with this step's touches: ends first, then begins, each in
    // collider creation order.
    events_.clear();
    std::vector<Event> begins;
    std::vector<OpenContact> next;
    next.reserve(touches_.size());
    std::size_t i = 0, j = 0;
    // With (1, 2) and (3, 4) open and (3, 4) and (5, 6) touching, (1, 2) ends, (3, 4) is carried
    // over in silence and (5, 6) begins.
    while (i < open_.size() || j < touches_.size()) {
        bool takeOpen, takeTouch;
        if (i == open_.size()) {
            takeOpen = false;
            takeTouch = true;
        } else if (j == touches_.size()) {
            takeOpen = true;
            takeTouch = false;
        } else {
            const OpenContact& o = open_[i];
            const Touch& t = touches_[j];
            bool same = o.a == t.a && o.b == t.b;
            bool openFirst = o.a != t.a ? o.a < t.a : o.b < t.b;
            takeOpen = same || openFirst;
            takeTouch = same || !openFirst;
        }
        if (takeOpen && takeTouch) {
            next.push_back(std::move(open_[i]));
        } else if (takeOpen) {
            events_.push_back({false, open_[i].ca, open_[i].cb});
        } else {
            const Touch& t = touches_[j];
            next.push_back({t.a, t.b, Ref<Collider>(t.ca), Ref<Collider>(t.cb)});
            begins.push_back({true, Ref<Collider>(t.ca), Ref<Collider>(t.cb)});
        }
        if (takeOpen) ++i;
        if (takeTouch) ++j;
    }
    open_ = std::move(next);
    events_.insert(events_.end(), begins.begin(), begins.end());
    // open_ is already up to date here; while unloading only the hooks are left out.
    if (unloading_) return;
    // Hooks may disable, add or destroy colliders; the world is not being stepped now, and
    // every collider is checked again before it is named.
    auto events = std::move(events_);
    events_.clear();
    for (const Event& e : events) {
        // Both sides are told, and the references are read again for the second, because the first
        // side's hooks may have destroyed either collider.
        if (Collider* a = e.a.get())
            if (Collider* b = e.b.get()) deliver(*a, *b, e.enter);
        if (Collider* b = e.b.get())
            if (Collider* a = e.a.get()) deliver(*b, *a, e.enter);
    }
}

// Receivers are collected before the first hook runs, so a hook that adds components doesn't
// disturb the walk over them.
void PhysicsWorld::deliver(Collider& self, Collider& other, bool enter) {
    // The components of the collider's own object, then those of the body it belongs to.
    std::vector<Component*> receivers;
    auto gather = [&receivers](GameObject& o) {
        for (auto& c : o.components())
            if (c->hasHook(Component::kHookTrigger) && c->isActiveAndEnabled() &&
                !c->destroyRequested())
                receivers.push_back(c.get());
    };
    GameObject& own = self.gameObject();
    gather(own);
    // Skipped when the body sits on the collider's own object, whose components would otherwise be
    // called twice.
    if (Rigidbody* rb = self.attachedRigidbody())
        if (&rb->gameObject() != &own) gather(rb->gameObject());
    Ref<Collider> otherRef(&other);
    for (Component* r : receivers) {
        // An earlier hook may have disabled this receiver or destroyed the other collider.
        if (!otherRef || !r->isActiveAndEnabled() || r->destroyRequested()) continue;
        if (enter)
            r->onTriggerEnter(other);
        else
            r->onTriggerExit(other);
    }
}

}  // namespace wf::physics_detail
