#pragma once
// A body for debris flying out of the plane: integrated every physics step after the 2D step, with
// gravity and a linear drag, and written to its object's world position and rotation. It collides with
// nothing. Its position is its object's world position, so moving the object moves the body.
// The angular velocity is in degrees per second about the world axes.

#include "engine/core/Component.h"
#include "engine/core/Vec3.h"

namespace engine {

class Physics2D;

class Body3D final : public Component {
public:
    Vec3 Position() const;
    void SetPosition(Vec3 position);
    Vec3 Velocity() const { return velocity_; }
    void SetVelocity(Vec3 velocity) { velocity_ = velocity; }
    Vec3 AngularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(Vec3 degreesPerSecond) { angularVelocity_ = degreesPerSecond; }
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use) { useGravity_ = use; }
    Vec3 Gravity() const { return gravity_; }
    void SetGravity(Vec3 gravity) { gravity_ = gravity; }
    // Speed lost per second: v *= 1 / (1 + drag * dt) each step.
    float Drag() const { return drag_; }
    void SetDrag(float drag) { drag_ = drag; }

    void OnCreate() override;
    void OnDestroyed() override;
    void Fields(FieldVisitor& v) override;

private:
    friend class Physics2D;

    void Integrate(float dt);

    Vec3 velocity_;
    Vec3 angularVelocity_;
    bool useGravity_ = true;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    float drag_ = 0.0f;
    Physics2D* physics_ = nullptr;
};

} // namespace engine
