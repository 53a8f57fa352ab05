#pragma once
// Which colliders touch, and the events that tell their objects. Box2D's callbacks only count touching
// fixture contacts per pair of colliders (a collider may be several fixtures); after the step, Deliver()
// turns the counts into events, to the active components of both colliders' objects:
//   begin (contact begin, trigger enter) in the first step a pair touches,
//   stay every later step while it touches, resting pairs included,
//   end (contact end, trigger exit) in the first step it no longer touches.
// A collider on a child of its body's object reports to that child's components only.
// Because events come from the counts after the step, a collider rebuilt between steps (a new scale) that
// still touches carries on with stays, and a collider that left the simulation (its object deactivated)
// ends its pairs at the next delivery. A pair with a trigger in it reports trigger events only.
//
// Trigger events come per trigger and other object, not per collider pair: an object with several
// colliders (the robot has three) enters a trigger when the first of them overlaps it, stays once a
// step while any does, and exits when the last has left. Both sides hear of it once: the trigger's
// object with one of the other object's colliders, the other object with the trigger.
//
// From the moment an object's destruction is requested, no begin or stay is delivered for its pairs, to
// either side; ends still are, and EndPairsOf delivers them at once when the object or collider goes
// (unloading a scene destroys its objects, so their pairs end then too).
// Pairs are delivered in a fixed order (by collider creation), each to the lower collider's object first.
//
// The contact filter applies the layer collision matrix (Layers): Box2D's own filter has only 16 bits.

#include "engine/core/Vec2.h"

#include <box2d/b2_world_callbacks.h>

#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

class b2Contact;
class b2Fixture;

namespace engine {

class Collider;
class SceneObject;
struct Contact;

class ContactTracker final : public b2ContactFilter, public b2ContactListener {
public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    void Deliver();
    // Delivers the ends of every pair with one of the `going` colliders, and forgets those pairs; the
    // work is in the pairs those colliders have, whatever the number of pairs in the world. With
    // `goingTree` (an object being destroyed), a collider counts as going only while its object is in
    // that tree: one that an end handler moved out of it (a rider set down) keeps its pairs.
    void EndPairsOf(const std::vector<const Collider*>& going, const SceneObject* goingTree = nullptr);

private:
    struct Pair {
        Collider* colliders[2] = {nullptr, nullptr};
        bool trigger = false;
        int triggerSide = 0; // of a trigger pair: which collider is the trigger (the first if both are)
        bool entered[2] = {false, false};
        bool dead = false; // a collider went away while a delivery was under way
        std::vector<b2Contact*> touching;
        // From colliders[0]'s side: how they met, and the contact as last measured (ends repeat it).
        Vec2 meetingVelocity;
        Vec2 lastPoint;
        Vec2 lastNormal;
        Vec2 stayVelocity;
        int contactCount = 0;
        uint64_t measuredAt = 0;
    };
    // The pairs of one trigger and one other object.
    using GroupKey = std::pair<uint32_t, const SceneObject*>;
    struct TriggerGroup {
        std::vector<uint64_t> pairs;
        bool entered = false;
        uint64_t deliveredAt = 0;
    };
    enum class Phase { Begin, Stay, End };

    static uint64_t Key(const Collider& a, const Collider& b, bool trigger);
    static GroupKey GroupOf(const Pair& pair);
    static bool Touching(const Pair& pair);
    void DeliverSide(Pair& pair, int side);
    void DeliverGroup(const Pair& pair);
    // A pair leaves its group; an empty group that is not entered goes too.
    void LeaveGroup(const Pair& pair, uint64_t key);
    bool GroupTouching(const TriggerGroup& group) const;
    void EndTriggerPair(uint64_t key);
    void Send(Pair& pair, int side, Phase phase);
    void SendTrigger(Collider& trigger, Collider& member, bool triggerFirst, Phase phase);
    void Measure(Pair& pair);
    Contact Describe(Pair& pair, int side, Phase phase);

    void Forget(std::map<uint64_t, Pair>::iterator pair);

    std::map<uint64_t, Pair> pairs_;
    std::map<GroupKey, TriggerGroup> groups_;
    std::unordered_map<const Collider*, std::vector<uint64_t>> keysOf_; // each collider's pairs
    uint64_t delivery_ = 0;
    bool delivering_ = false;
};

} // namespace engine
