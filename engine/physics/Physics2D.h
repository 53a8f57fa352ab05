#pragma once
// The world's 2D physics on Box2D 2.4 (world.System<Physics2D>()). Each physics step, after every
// component's PhysicsStep:
//   1. transforms into bodies: activity changes, rebuilt colliders (new shape data, scale, placement),
//      and every body whose object's world pose differs from what was last synced is moved there with
//      its velocity kept (a moved parent carries its riders; mechanisms give them no solver velocity)
//   2. b2World::Step of 0.02 s, 8 velocity and 3 position iterations; bodies never sleep, so every
//      touching pair is seen each step
//   3. body poses back into transforms (z kept; parents before children, a child relative to its parent)
//   4. contact begin / stay / end and trigger enter / stay / exit to the components of both objects
//      (see ContactTracker), then the 3D debris bodies
// Step 1 also runs before every query, so a cast made after game code moved something sees the new pose.
// It looks only at what moved: bodies and colliders hear of changes on their object's chain
// (ObjectWatcher), so colliders that never move are never looked at again once built.
//
// For the debug overlay: the shapes of every collider in world coordinates, and, while recording is on,
// the casts of the last step: those made from the end of the step before it up to its own Box2D step
// (its PhysicsSteps' among them), the first kCastRecordLimit of them.
//
// Queries skip trigger colliders and take a layer mask (bit n for layer n, see Layers).
//   Raycast: the closest hit along the ray. Like Box2D, a ray ignores a collider that contains its origin.
//   CircleCast: the closest hit of a circle swept from origin; distance is how far its centre travelled.
//     Radii below Box2D's polygon skin (0.01) sweep as 0.01.
//     A circle that starts overlapping a collider hits it at distance 0, with the normal opposite the
//     direction and the point on the collider nearest the centre (the centre itself when inside).
//     Touching within half Box2D's linear slop (0.0025) counts only when moving toward the surface, and
//     then carries the surface's normal.
//   A cast of zero length (or less, without a direction, or too short to move off its origin in float)
//     is an overlap test: a ray at its origin, a circle where it stands; a hit has distance 0 and the
//     normal opposite the direction (zero without one). Lengths must be finite.
//   OverlapCircle / OverlapPoint: a collider that the circle reaches more than 0.0025 into, or that
//     holds the point (edges hold no points).

#include "engine/core/SpanClock.h"
#include "engine/core/World.h"
#include "engine/physics/CastHit.h"
#include "engine/physics/CastRecord.h"
#include "engine/physics/StepPoses.h"
#include "engine/physics/internal/WorldShape.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Body2D;
class Body3D;
class Collider;
struct PoseCache;

class Physics2D final : public WorldSystem {
public:
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;
    static constexpr size_t kCastRecordLimit = 512;
    static constexpr SystemOrder kOrder = SystemOrder::Physics;

    explicit Physics2D(World& world);
    ~Physics2D() override;
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity);

    CastHit Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask);
    CastHit CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, uint32_t layerMask);
    Collider* OverlapCircle(Vec2 center, float radius, uint32_t layerMask);
    Collider* OverlapPoint(Vec2 point, uint32_t layerMask);

    // Step 1 above; cheap when nothing changed.
    void SyncTransforms();

    // While measuring, the wall-clock time spent inside Box2D: its steps and every query.
    void MeasureBox2D(bool on);
    double Box2DSeconds() const { return box2dSeconds_ + (measureBox2D_ ? box2dClock_.Seconds() : 0.0); }

    // Every shape in the simulation, collider by collider (read only).
    void ForEachShape(const std::function<void(const WorldShape&)>& visit) const;
    void SetRecordCasts(bool on);
    bool RecordsCasts() const { return recordCasts_; }
    const std::vector<CastRecord>& LastStepCasts() const { return lastStepCasts_; }

    // The moving bodies' objects before and after the last step, for drawing between steps.
    const StepPoses& LastStepPoses() const { return stepPoses_; }

    void PhysicsStep() override;
    void OnObjectDestroying(SceneObject& object) override;

private:
    friend class Body2D;
    friend class Body3D;
    friend class Collider;

    void Add(Body2D& body);
    void Remove(Body2D& body);
    void EnabledChanged(Body2D& body);
    void ApplySettings(Body2D& body);
    void ApplyMass(Body2D& body);
    void MaterialChanged(Body2D& body);
    // Moves the Box2D body to its object's pose; `degrees` replaces the angle found from the transform.
    void PushPose(Body2D& body, std::optional<float> degrees);

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void MarkDirty(Collider& collider);
    void MaterialChanged(Collider& collider);

    void Add(Body3D& body);
    void Remove(Body3D& body);

    void QueueSync(Body2D& body);
    void QueueSync(Collider& collider);
    void QueueRefilter(Collider& collider);
    void SyncMoved();

    void ValidateSettings(Body2D& body);
    void Rebuild(Collider& collider);
    void Detach(Collider& collider);
    void FollowPlacement(Collider& collider);
    void RefilterChangedLayers();
    void WriteBack();
    void IntegrateDebris();
    void Record(Vec2 origin, Vec2 direction, float distance, float radius, const CastHit& hit);

    World& world_;
    struct Simulation;
    std::unique_ptr<Simulation> sim_;
    StepPoses stepPoses_;
    Roster<Body2D> bodies_;
    Roster<Collider> colliders_;
    std::vector<Ref<Collider>> dirty_;
    std::vector<Ref<Body2D>> movedBodies_;
    std::vector<Ref<Collider>> movedColliders_;
    std::vector<Ref<Collider>> relayered_;
    Roster<Body3D> debris_;
    std::vector<std::pair<int, Body2D*>> moved_; // write-back scratch: depth, body
    template <class F> auto InBox2D(F&& f);

    bool recordCasts_ = false;
    bool measureBox2D_ = false;
    double box2dSeconds_ = 0.0; // measured in earlier spells of measuring
    SpanClock box2dClock_;
    std::vector<CastRecord> casts_; // since the last step
    std::vector<CastRecord> lastStepCasts_;
    uint64_t nextBodyOrder_ = 0;
    uint32_t nextColliderId_ = 0;
};

} // namespace engine
