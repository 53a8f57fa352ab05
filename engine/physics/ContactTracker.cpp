/*
 * Turns Box2D's contact callbacks into begin, stay and end events on components. BeginContact and
 * EndContact just update pairs_, which holds one entry per collider pair however many fixtures
 * touch; Deliver, run after the step, walks the entries and calls the handlers. Each side has its
 * own entered flag, so an end follows a begin for that side. EndPairsOf ends the pairs of
 * colliders that are going, finding them through keysOf_, and must run while those colliders are
 * still alive. Handlers can change the pairs, which decides much of the order below.
 */
#include "engine/physics/ContactTracker.h"

#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsMath.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>

namespace engine {

namespace {

Collider& ColliderOf(b2Fixture* fixture) {
    return *reinterpret_cast<Collider*>(fixture->GetUserData().pointer);
}

// Calls `handler` on every active and enabled component of the object whose type handles the event
// (`bit`, see StepsOf); components added by a handler get the event too.
template <class Handler> void ForEachReceiver(SceneObject& receiver, uint16_t bit, Handler&& handler) {
    const auto& components = receiver.Components();
    // Indexed, with the size read each time, because a handler that adds a component may move the
    // list's storage.
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->Overrides(bit) && c->IsActiveAndEnabled()) handler(*c);
    }
}

} // namespace

// The same key comes out whichever collider is first. Ids 3 and 5 as a trigger give 3 in the upper
// half and 5 * 2 + 1 = 11 in the lower. The larger id must stay below 2^31, or its top bit would
// run into the smaller one.
uint64_t ContactTracker::Key(const Collider& a, const Collider& b, bool trigger) {
    const uint64_t lo = std::min(a.id_, b.id_);
    const uint64_t hi = std::max(a.id_, b.id_);
    return (lo << 32) | (hi << 1) | (trigger ? 1u : 0u);
}

bool ContactTracker::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    return Layers::Collide(ColliderOf(a).Owner().Layer(), ColliderOf(b).Owner().Layer());
}

void ContactTracker::BeginContact(b2Contact* contact) {
    Collider& a = ColliderOf(contact->GetFixtureA());
    Collider& b = ColliderOf(contact->GetFixtureB());
    const bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    // A second fixture contact between the same colliders finds the existing pair and joins it.
    auto [it, fresh] = pairs_.try_emplace(Key(a, b, trigger));
    Pair& pair = it->second;
    if (fresh) {
        // Side 0 is the collider with the lower id, whatever order Box2D reports, so stored
        // normals and velocities have a fixed point of view.
        const bool aFirst = a.id_ < b.id_;
        pair.colliders[0] = aFirst ? &a : &b;
        pair.colliders[1] = aFirst ? &b : &a;
        pair.trigger = trigger;
        keysOf_[&a].push_back(it->first);
        keysOf_[&b].push_back(it->first);
    }
    // Measured for the contact that starts the touch, not for those joining it. Sensor contacts
    // are left out as Box2D computes no manifold points for them.
    if (pair.touching.empty() && !trigger) {
        // Before the solver answers the impact.
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        b2Body* self = contact->GetFixtureA()->GetBody();
        b2Body* other = contact->GetFixtureB()->GetBody();
        // Makes self the body of colliders[0]. If it falls at (0, -5) onto a resting body, the
        // meeting velocity is (0, 5).
        if (pair.colliders[0] != &a) std::swap(self, other);
        pair.meetingVelocity = FromB2(other->GetLinearVelocityFromWorldPoint(manifold.points[0]) -
                                      self->GetLinearVelocityFromWorldPoint(manifold.points[0]));
    }
    pair.touching.push_back(contact);
}

void ContactTracker::EndContact(b2Contact* contact) {
    const bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    auto it =
        pairs_.find(Key(ColliderOf(contact->GetFixtureA()), ColliderOf(contact->GetFixtureB()), trigger));
    // Pairs of a collider that is going were ended and forgotten already.
    if (it == pairs_.end() || it->second.dead) return;
    auto& touching = it->second.touching;
    // The pair stays even with no contact left, since Deliver still has to send the end.
    touching.erase(std::remove(touching.begin(), touching.end(), contact), touching.end());
}

void ContactTracker::Deliver() {
    // A new number makes the measurements of the last delivery stale, see Measure.
    ++delivery_;
    // While this is set, EndPairsOf marks pairs dead and does not erase them, so the iterator and
    // the pair reference here survive the handlers.
    delivering_ = true;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Pair& pair = it->second;
        DeliverSide(pair, 0);
        DeliverSide(pair, 1);
        // A pair that still touches is kept even if neither side has entered, as with a disabled
        // collider. One that began and ended between two deliveries is dropped here with no event.
        const bool over = pair.dead || (pair.touching.empty() && !pair.entered[0] && !pair.entered[1]);
        if (over)
            Forget(it++);
        else
            ++it;
    }
    delivering_ = false;
}

// The key is taken out of both colliders' lists before the pair is erased, as it is read from the
// pair itself. Empty lists go too, so keysOf_ holds no collider without pairs.
void ContactTracker::Forget(std::map<uint64_t, Pair>::iterator pair) {
    for (const Collider* c : pair->second.colliders) {
        auto keys = keysOf_.find(c);
        if (keys == keysOf_.end()) continue;
        std::erase(keys->second, pair->first);
        if (keys->second.empty()) keysOf_.erase(keys);
    }
    pairs_.erase(pair);
}

// Keys are collected, not iterators, because the end handlers may erase pairs, even through a
// nested call.
void ContactTracker::EndPairsOf(const std::vector<const Collider*>& going) {
    // In key order, as the pairs are kept.
    std::vector<uint64_t> ending;
    for (const Collider* c : going)
        if (auto keys = keysOf_.find(c); keys != keysOf_.end())
            ending.insert(ending.end(), keys->second.begin(), keys->second.end());
    std::sort(ending.begin(), ending.end());
    // A pair whose two colliders are both going was collected twice.
    ending.erase(std::unique(ending.begin(), ending.end()), ending.end());
    std::erase_if(ending, [this](uint64_t key) {
        auto it = pairs_.find(key);
        return it == pairs_.end() || it->second.dead;
    });
    for (uint64_t key : ending) {
        for (int side = 0; side < 2; ++side) {
            // Looked up afresh for each side, since the handlers of the previous one may have
            // removed the pair.
            auto it = pairs_.find(key);
            if (it == pairs_.end() || it->second.dead || !it->second.entered[side]) continue;
            // Cleared before sending, so a nested call from a handler does not send this end
            // again.
            it->second.entered[side] = false;
            Send(it->second, side, Phase::End);
        }
        auto it = pairs_.find(key);
        if (it == pairs_.end()) continue;
        // A delivery in progress walks the pairs; it drops this one when it gets there.
        if (delivering_) {
            it->second.dead = true;
            it->second.touching.clear();
        } else {
            Forget(it);
        }
    }
}

void ContactTracker::DeliverSide(Pair& pair, int side) {
    // The handlers of side 0 may have ended the pair before side 1 gets its turn.
    if (pair.dead) return;
    const Collider& self = *pair.colliders[side];
    const Collider& other = *pair.colliders[1 - side];
    // Disabling either collider counts as parting, even while Box2D still lists the contact.
    const bool touching = !pair.touching.empty() && self.IsActiveAndEnabled() && other.IsActiveAndEnabled();
    if (touching) {
        // Leaves entered as it is, so a side that had its begin can still get its end from
        // EndPairsOf.
        if (self.Owner().IsDestroying() || other.Owner().IsDestroying()) return;
        const Phase phase = pair.entered[side] ? Phase::Stay : Phase::Begin;
        // Set before the handlers run: if one of them destroys a collider, EndPairsOf sees that
        // this side is owed an end.
        pair.entered[side] = true;
        Send(pair, side, phase);
    } else if (pair.entered[side]) {
        pair.entered[side] = false;
        Send(pair, side, Phase::End);
    }
}

void ContactTracker::Send(Pair& pair, int side, Phase phase) {
    // Everything is read from the pair before the first handler runs; handlers may change the pairs.
    SceneObject& receiver = pair.colliders[side]->Owner();
    if (pair.trigger) {
        Collider& other = *pair.colliders[1 - side];
        void (Component::*handler)(Collider&) = phase == Phase::Begin  ? &Component::OnTriggerBegin
                                                : phase == Phase::Stay ? &Component::OnTriggerStay
                                                                       : &Component::OnTriggerEnd;
        // Must name the same event as the handler above, as components are picked by the bit and
        // then called through the handler.
        const uint16_t bit = phase == Phase::Begin  ? kTriggerBeginBit
                             : phase == Phase::Stay ? kTriggerStayBit
                                                    : kTriggerEndBit;
        ForEachReceiver(receiver, bit, [&](Component& c) { (c.*handler)(other); });
        return;
    }
    // Built once, so the components of the receiver all get the same values.
    const Contact collision = Describe(pair, side, phase);
    void (Component::*handler)(const Contact&) = phase == Phase::Begin  ? &Component::OnContactBegin
                                                 : phase == Phase::Stay ? &Component::OnContactStay
                                                                        : &Component::OnContactEnd;
    const uint16_t bit = phase == Phase::Begin  ? kContactBeginBit
                         : phase == Phase::Stay ? kContactStayBit
                                                : kContactEndBit;
    ForEachReceiver(receiver, bit, [&](Component& c) { (c.*handler)(collision); });
}

// Needs at least one touching contact. It runs once per delivery, so side 1 gets the numbers side
// 0 got, even if a handler has changed a velocity in between.
void ContactTracker::Measure(Pair& pair) {
    if (pair.measuredAt == delivery_) return;
    pair.measuredAt = delivery_;
    b2Contact* first = pair.touching.front();
    b2WorldManifold manifold;
    first->GetWorldManifold(&manifold);
    // Box2D's normal points from fixture A to fixture B; keep it toward colliders[0].
    const bool firstIsA = &ColliderOf(first->GetFixtureA()) == pair.colliders[0];
    pair.lastPoint = FromB2(manifold.points[0]);
    // For a box resting on a floor, with the box as fixture A and colliders[0], Box2D gives (0,
    // -1) and (0, 1) is kept.
    pair.lastNormal = FromB2(firstIsA ? -manifold.normal : manifold.normal);
    pair.contactCount = 0;
    // Summed over the fixture contacts: two of them with 2 points each count as 4.
    for (b2Contact* contact : pair.touching) pair.contactCount += contact->GetManifold()->pointCount;
    auto velocityAt = [&pair](const Collider* collider) {
        // A collider without a Box2D body counts as standing still.
        return collider->body_ ? collider->body_->GetLinearVelocityFromWorldPoint(ToB2(pair.lastPoint))
                               : b2Vec2_zero;
    };
    pair.stayVelocity = FromB2(velocityAt(pair.colliders[1]) - velocityAt(pair.colliders[0]));
}

Contact ContactTracker::Describe(Pair& pair, int side, Phase phase) {
    // Both sides of a pair see the contact as it stood after the step.
    if (phase != Phase::End) Measure(pair);
    Collider* other = pair.colliders[1 - side];
    Contact c;
    c.otherObject = &other->Owner();
    c.collider = pair.colliders[side];
    c.otherCollider = other;
    c.otherBody = other->AttachedBody();
    c.point = pair.lastPoint;
    // The pair stores its values as side 0 sees them; side 1 gets normal and velocity negated, so
    // (0, 1) becomes (0, -1).
    const float sign = side == 0 ? 1.0f : -1.0f;
    c.normal = pair.lastNormal * sign;
    switch (phase) {
    case Phase::Begin:
        c.relativeVelocity = pair.meetingVelocity * sign;
        c.contactCount = pair.contactCount;
        break;
    case Phase::Stay:
        c.relativeVelocity = pair.stayVelocity * sign;
        c.contactCount = pair.contactCount;
        break;
    case Phase::End:
        c.relativeVelocity = pair.stayVelocity * sign;
        break;
    }
    return c;
}

} // namespace engine
