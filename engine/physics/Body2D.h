#pragma once
// A 2D rigid body on Box2D. It carries the colliders on its object and on descendants that have no body
// of their own nearer to them. The body's pose is its object's world position (x, y) and rotation about
// z: transform changes made by game code reach the body before the next step or query, with its
// velocity kept (riders of a moving parent are carried that way), and after each step the body's pose is
// written back into the transform, z kept, relative to the parent for a child object.
//
// Rotation() is the body's own angle in degrees, not normalised: it keeps counting past 360 and below 0,
// while the transform reads back in [0, 360). Forces accumulate until the next physics step, so forces
// added in contact handlers or frame steps act in the next step. Setting the position or rotation
// here updates the transform at once. Data that arrives bad from a scene (a mass of 0, a negative drag)
// is logged with the object's path and the default kept.

#include "engine/core/Component.h"
#include "engine/core/ObjectWatcher.h"
#include "engine/physics/SurfaceMaterial.h"
#include "engine/physics/internal/PoseCache.h"

#include <cstdint>
#include <vector>

class b2Body;

namespace engine {

class Collider;
class Physics2D;

class Body2D final : public Component, private ObjectWatcher {
public:
    // Scene data gives the number: dynamic 0, kinematic 1, static 2.
    enum class Type { Dynamic = 0, Kinematic = 1, Static = 2 };

    Type BodyType() const { return settings_.bodyType; }
    void SetBodyType(Type type);
    float Mass() const { return settings_.mass; }
    void SetMass(float mass);
    float LinearDrag() const { return settings_.linearDrag; }
    void SetLinearDrag(float drag);
    float AngularDrag() const { return settings_.angularDrag; }
    void SetAngularDrag(float drag);
    float GravityScale() const { return settings_.gravityScale; }
    void SetGravityScale(float scale);
    // What gravity does to this body's velocity each second: the world's gravity times the scale.
    Vec2 GravityAcceleration() const;
    bool FreezeRotation() const { return settings_.freezeRotation; }
    void SetFixedRotation(bool fixed);
    bool IsBullet() const { return settings_.isBullet; }
    void SetBullet(bool bullet);
    // Applies to every collider carried that has no material of its own; touching contacts take the new
    // friction and bounciness at once.
    const AssetRef<SurfaceMaterial>& Material() const { return material_; }
    void SetMaterial(const AssetRef<SurfaceMaterial>& material);
    // An unsimulated body (or a disabled Body2D) keeps its state but leaves the simulation, with its
    // colliders.
    bool Simulated() const { return simulated_; }
    void SetSimulated(bool simulated);

    Vec2 Position() const;
    void SetPosition(Vec2 position);
    float Rotation() const;
    void SetRotation(float degrees);
    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    // Degrees per second, counter-clockwise; always 0 while the rotation is frozen.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    float Speed() const { return Velocity().Length(); }
    // Through the centre of mass; world frame, or the body's own frame.
    void AddForce(Vec2 force);
    void AddRelativeForce(Vec2 force);
    // In the body's own (unscaled) frame. Until set, the centre of the colliders' area.
    Vec2 CenterOfMass() const;
    void SetCenterOfMass(Vec2 local);

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void Fields(FieldVisitor& v) override;

private:
    friend class Collider;
    friend class Physics2D;

    struct Settings {
        Type bodyType = Type::Dynamic;
        float mass = 1.0f;
        float linearDrag = 0.0f;
        float angularDrag = 0.05f;
        float gravityScale = 1.0f;
        bool freezeRotation = false;
        bool isBullet = false;
        bool operator==(const Settings&) const = default;
    };

    bool Live() const { return simulated_ && IsActiveAndEnabled(); }
    void TransformChanged() override;

    Settings settings_;
    AssetRef<SurfaceMaterial> material_;
    bool simulated_ = true;
    bool customCenter_ = false;
    Vec2 center_;
    // The run-time state until the Box2D body exists.
    Vec2 velocity_;
    float rotation_ = 0.0f;
    float angularVelocity_ = 0.0f;

    Physics2D* physics_ = nullptr;
    b2Body* body_ = nullptr;
    PoseCache pose_;
    std::vector<Collider*> colliders_;
    uint64_t order_ = 0;       // when it joined the physics: moves are synced in that order
    bool syncQueued_ = false;  // a move waits for the next sync
    bool writingBack_ = false; // the step's pose is going into the transform
};

template <> struct EnumNames<Body2D::Type> {
    static constexpr std::array<std::string_view, 3> names{"dynamic", "kinematic", "static"};
};

} // namespace engine
