/*
 * Collects Box2D's touch reports into one record per collider pair and later turns the records
 * into begin, stay and end calls on components. BeginContact and EndContact only edit a pair's
 * list of touching contacts; Deliver compares that list with what the receivers were last told and
 * sends what follows. Solid pairs are tracked per side, trigger pairs through a group of one
 * trigger and one object. EndPairsOf sends the exits of colliders that are going. Handlers may
 * cause that during a delivery, so `entered` is updated before handlers run, and pairs are then
 * marked dead instead of erased.
 */
#include "engine/physics/internal/ContactTracker.h"

#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/internal/PhysicsMath.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>

namespace engine {

namespace {

// The cast relies on every fixture carrying its Collider's address as user data.
Collider& ColliderOf(b2Fixture* fixture) {
    return *reinterpret_cast<Collider*>(fixture->GetUserData().pointer);
}

// Calls `handler` on every active and enabled component of the object whose type handles the event
// (`bit`, see StepsOf); components added by a handler get the event too.
template <class Handler> void ForEachReceiver(SceneObject& receiver, uint16_t bit, Handler&& handler) {
    const auto& components = receiver.Components();
    // Indexing, with size() read again each turn, keeps the loop valid when a handler adds a
    // component and the list grows.
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->Overrides(bit) && c->IsActiveAndEnabled()) handler(*c);
    }
}

} // namespace

// The smaller id goes into the high half, so either argument order gives the same key. Ids 5 and 3
// give (3 << 32) | 10 as a solid pair and (3 << 32) | 11 as a trigger pair. The larger id has to
// stay below 2^31, or its shifted bits would run into the smaller id's half.
uint64_t ContactTracker::Key(const Collider& a, const Collider& b, bool trigger) {
    const uint64_t lo = std::min(a.id_, b.id_);
    const uint64_t hi = std::max(a.id_, b.id_);
    return (lo << 32) | (hi << 1) | (trigger ? 1u : 0u);
}

// Layers are read at the moment of asking, so a layer change affects only pairs tested after it.
bool ContactTracker::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    return Layers::Collide(ColliderOf(a).Owner().Layer(), ColliderOf(b).Owner().Layer());
}

void ContactTracker::BeginContact(b2Contact* contact) {
    Collider& a = ColliderOf(contact->GetFixtureA());
    Collider& b = ColliderOf(contact->GetFixtureB());
    const bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    // Colliders made of several fixtures report one contact per touching fixture pair. All of them
    // land in the same Pair, and only the first does the bookkeeping below.
    auto [it, fresh] = pairs_.try_emplace(Key(a, b, trigger));
    Pair& pair = it->second;
    if (fresh) {
        const bool aFirst = a.id_ < b.id_;
        pair.colliders[0] = aFirst ? &a : &b;
        pair.colliders[1] = aFirst ? &b : &a;
        pair.trigger = trigger;
        keysOf_[&a].push_back(it->first);
        keysOf_[&b].push_back(it->first);
        if (trigger) {
            // When both colliders are triggers, the one with the lower id takes the trigger side.
            pair.triggerSide = pair.colliders[0]->IsTrigger() ? 0 : 1;
            groups_[GroupOf(pair)].pairs.push_back(it->first);
        }
    }
    // Only the first contact of a touching spell sets the meeting velocity. Sensor contacts are
    // left out because Box2D computes no manifold points for them.
    if (pair.touching.empty() && !trigger) {
        // Before the solver answers the impact.
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        b2Body* self = contact->GetFixtureA()->GetBody();
        b2Body* other = contact->GetFixtureB()->GetBody();
        // Makes `self` the body of colliders[0], so the result is the velocity of colliders[1]
        // relative to colliders[0] whichever fixture Box2D lists first. A ball falling at 3 onto
        // still ground gives (0, 3) when the ball is colliders[0].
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
    // An emptied list stays for Deliver, which sends the end. A solid pair that touches again
    // before then gets a stay and no end.
    touching.erase(std::remove(touching.begin(), touching.end(), contact), touching.end());
}

// A solid pair that began and ended since the last delivery has no contacts and no side entered,
// so it is dropped without a call.
void ContactTracker::Deliver() {
    // The new stamp lets each group be delivered, and each pair be measured, at most once per
    // delivery.
    ++delivery_;
    delivering_ = true;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Pair& pair = it->second;
        bool over = false;
        if (pair.trigger) {
            DeliverGroup(pair);
            // A pair that no longer touches stays while its group is entered: a destroyed object's
            // group still owes its exit.
            over = pair.dead || (pair.touching.empty() && !groups_.at(GroupOf(pair)).entered);
            // The group has to be left first, since finding it needs the pair that Forget erases.
            if (over) LeaveGroup(pair, it->first);
        } else {
            DeliverSide(pair, 0);
            DeliverSide(pair, 1);
            over = pair.dead || (pair.touching.empty() && !pair.entered[0] && !pair.entered[1]);
        }
        // The iterator moves on before Forget erases its node; erasing from a map leaves the other
        // iterators valid.
        if (over)
            Forget(it++);
        else
            ++it;
    }
    delivering_ = false;
}

// Two colliders of one crate inside a trigger make two pairs but one group, so the crate enters
// once and exits once.
ContactTracker::GroupKey ContactTracker::GroupOf(const Pair& pair) {
    return {pair.colliders[pair.triggerSide]->id_, &pair.colliders[1 - pair.triggerSide]->Owner()};
}

// A disabled collider counts as not touching even while Box2D contacts are still listed.
bool ContactTracker::Touching(const Pair& pair) {
    return !pair.dead && !pair.touching.empty() && pair.colliders[0]->IsActiveAndEnabled() &&
           pair.colliders[1]->IsActiveAndEnabled();
}

bool ContactTracker::GroupTouching(const TriggerGroup& group) const {
    for (uint64_t key : group.pairs)
        if (auto it = pairs_.find(key); it != pairs_.end() && Touching(it->second)) return true;
    return false;
}

void ContactTracker::LeaveGroup(const Pair& pair, uint64_t key) {
    auto it = groups_.find(GroupOf(pair));
    if (it == groups_.end()) return;
    std::erase(it->second.pairs, key);
    // An entered group is kept even without pairs, because its exit has not been sent.
    if (it->second.pairs.empty() && !it->second.entered) groups_.erase(it);
}

// Once per delivery, from whichever of the group's pairs comes first.
void ContactTracker::DeliverGroup(const Pair& pair) {
    TriggerGroup& group = groups_.at(GroupOf(pair));
    if (group.deliveredAt == delivery_) return;
    group.deliveredAt = delivery_;
    Collider* trigger = pair.colliders[pair.triggerSide];
    // The trigger side is told of one of the object's colliders that overlaps it (any, at the exit).
    Collider* member = pair.colliders[1 - pair.triggerSide];
    bool touching = false;
    for (uint64_t key : group.pairs) {
        auto it = pairs_.find(key);
        if (it == pairs_.end() || !Touching(it->second)) continue;
        member = it->second.colliders[1 - it->second.triggerSide];
        touching = true;
        break;
    }
    Phase phase = Phase::End;
    if (touching) {
        // Nothing is sent for an object being destroyed, and `entered` keeps its value so that
        // EndPairsOf can still send an exit that is owed.
        if (trigger->Owner().IsDestroying() || member->Owner().IsDestroying()) return;
        phase = group.entered ? Phase::Stay : Phase::Begin;
        // Set before the handlers run: if one of them destroys the object, the group must already
        // count as entered for the exit to be sent.
        group.entered = true;
    } else if (group.entered) {
        group.entered = false;
    } else {
        return;
    }
    SendTrigger(*trigger, *member, pair.triggerSide == 0, phase);
}

void ContactTracker::SendTrigger(Collider& trigger, Collider& member, bool triggerFirst, Phase phase) {
    void (Component::*handler)(Collider&) = phase == Phase::Begin  ? &Component::OnTriggerBegin
                                            : phase == Phase::Stay ? &Component::OnTriggerStay
                                                                   : &Component::OnTriggerEnd;
    const uint16_t bit = phase == Phase::Begin  ? kTriggerBeginBit
                         : phase == Phase::Stay ? kTriggerStayBit
                                                : kTriggerEndBit;
    SceneObject& triggerOwner = trigger.Owner();
    SceneObject& memberOwner = member.Owner();
    auto toTrigger = [&] { ForEachReceiver(triggerOwner, bit, [&](Component& c) { (c.*handler)(member); }); };
    auto toMember = [&] { ForEachReceiver(memberOwner, bit, [&](Component& c) { (c.*handler)(trigger); }); };
    // The side with the pair's lower id hears first, so the order does not depend on which fixture
    // Box2D lists as A.
    if (triggerFirst) {
        toTrigger();
        toMember();
    } else {
        toMember();
        toTrigger();
    }
}

// Takes the key out of both colliders' lists before erasing the pair, which makes the iterator
// passed in invalid. A trigger pair must have left its group by then.
void ContactTracker::Forget(std::map<uint64_t, Pair>::iterator pair) {
    for (const Collider* c : pair->second.colliders) {
        auto keys = keysOf_.find(c);
        if (keys == keysOf_.end()) continue;
        std::erase(keys->second, pair->first);
        if (keys->second.empty()) keysOf_.erase(keys);
    }
    pairs_.erase(pair);
}

// Sends the exits still owed to and by colliders that are about to go. With a null goingTree every
// listed collider goes; otherwise one counts only while its object is in that tree, which is
// checked again for each pair.
void ContactTracker::EndPairsOf(const std::vector<const Collider*>& going, const SceneObject* goingTree) {
    std::vector<const Collider*> sorted(going);
    std::sort(sorted.begin(), sorted.end());
    // An earlier handler may have taken an object out of the tree that goes (a platform setting its
    // riders down): its pairs carry on.
    auto goes = [&](const Collider* c) {
        if (!std::binary_search(sorted.begin(), sorted.end(), c)) return false;
        const SceneObject& o = c->Owner();
        return !goingTree || &o == goingTree || o.IsDescendantOf(goingTree);
    };
    // In key order, as the pairs are kept.
    std::vector<uint64_t> ending;
    for (const Collider* c : going)
        if (auto keys = keysOf_.find(c); keys != keysOf_.end())
            ending.insert(ending.end(), keys->second.begin(), keys->second.end());
    std::sort(ending.begin(), ending.end());
    // A pair between two going colliders is listed under both, so its key turns up twice.
    ending.erase(std::unique(ending.begin(), ending.end()), ending.end());
    std::erase_if(ending, [this](uint64_t key) {
        auto it = pairs_.find(key);
        return it == pairs_.end() || it->second.dead;
    });
    // Trigger pairs first, each kind in key order: a platform that sets its riders down at their exit
    // does so before their other pairs are looked at.
    std::stable_partition(ending.begin(), ending.end(),
                          [this](uint64_t key) { return pairs_.at(key).trigger; });
    // Each key is looked up again on its turn, since a handler called for an earlier one may have
    // ended or erased this pair.
    for (uint64_t key : ending) {
        auto found = pairs_.find(key);
        if (found == pairs_.end() || found->second.dead) continue;
        if (!goes(found->second.colliders[0]) && !goes(found->second.colliders[1])) continue;
        if (found->second.trigger) {
            EndTriggerPair(key);
            continue;
        }
        for (int side = 0; side < 2; ++side) {
            auto it = pairs_.find(key);
            if (it == pairs_.end() || it->second.dead || !it->second.entered[side]) continue;
            // Cleared before the call, so a nested EndPairsOf cannot send the same end twice.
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

// The pair goes at once; its group exits when no other pair of it still touches.
void ContactTracker::EndTriggerPair(uint64_t key) {
    Pair& pair = pairs_.at(key);
    // Marked dead first, so that GroupTouching no longer counts this pair. If another collider of
    // the object still overlaps the trigger, no exit is sent.
    pair.dead = true;
    pair.touching.clear();
    const GroupKey groupKey = GroupOf(pair);
    TriggerGroup& group = groups_.at(groupKey);
    if (group.entered && !GroupTouching(group)) {
        group.entered = false;
        SendTrigger(*pair.colliders[pair.triggerSide], *pair.colliders[1 - pair.triggerSide],
                    pair.triggerSide == 0, Phase::End);
    }
    // A delivery in progress walks the pairs; it drops this one when it gets there.
    if (delivering_) return;
    // The handlers may have erased the pair, so it is looked up again and the references above are
    // not used from here on.
    auto it = pairs_.find(key);
    if (it == pairs_.end()) return;
    LeaveGroup(it->second, key);
    Forget(it);
}

// Each side has its own `entered` flag. If side 0's handler ends the pair during the first begin,
// side 1 has not been told of it and is sent no end.
void ContactTracker::DeliverSide(Pair& pair, int side) {
    if (pair.dead) return;
    const Collider& self = *pair.colliders[side];
    const Collider& other = *pair.colliders[1 - side];
    const bool touching = !pair.touching.empty() && self.IsActiveAndEnabled() && other.IsActiveAndEnabled();
    if (touching) {
        if (self.Owner().IsDestroying() || other.Owner().IsDestroying()) return;
        const Phase phase = pair.entered[side] ? Phase::Stay : Phase::Begin;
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
    const Contact collision = Describe(pair, side, phase);
    void (Component::*handler)(const Contact&) = phase == Phase::Begin  ? &Component::OnContactBegin
                                                 : phase == Phase::Stay ? &Component::OnContactStay
                                                                        : &Component::OnContactEnd;
    const uint16_t bit = phase == Phase::Begin  ? kContactBeginBit
                         : phase == Phase::Stay ? kContactStayBit
                                                : kContactEndBit;
    ForEachReceiver(receiver, bit, [&](Component& c) { (c.*handler)(collision); });
}

// Fills in the values that both sides share. It needs at least one touching contact, which
// DeliverSide checks before it sends a begin or a stay.
void ContactTracker::Measure(Pair& pair) {
    if (pair.measuredAt == delivery_) return;
    pair.measuredAt = delivery_;
    b2Contact* first = pair.touching.front();
    b2WorldManifold manifold;
    first->GetWorldManifold(&manifold);
    // Box2D's normal points from fixture A to fixture B; keep it toward colliders[0].
    const bool firstIsA = &ColliderOf(first->GetFixtureA()) == pair.colliders[0];
    pair.lastPoint = FromB2(manifold.points[0]);
    pair.lastNormal = FromB2(firstIsA ? -manifold.normal : manifold.normal);
    pair.contactCount = 0;
    // Points add up over all fixture contacts, so two contacts of 2 points each count as 4, while
    // the point and normal come from the first contact alone.
    for (b2Contact* contact : pair.touching) pair.contactCount += contact->GetManifold()->pointCount;
    // A collider without a Box2D body counts as standing still.
    auto velocityAt = [&pair](const Collider* collider) {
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
    // Stored vectors are as colliders[0] sees them, and side 1 gets them negated: a normal of (0,
    // 1) for side 0 is (0, -1) for side 1.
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
        // There may be no contact left to measure at an end, so the point, normal and velocity are
        // those of the last begin or stay, and contactCount keeps its initial value.
        c.relativeVelocity = pair.stayVelocity * sign;
        break;
    }
    return c;
}

} // namespace engine
