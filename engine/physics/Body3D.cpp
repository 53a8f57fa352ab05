/*
 * Moves a free body in small time steps, keeping only its velocities here and leaving position and
 * rotation in the object's transform. The body joins the world's Physics2D when created and leaves
 * it when destroyed, if physics_ is set by then.
 */
#include "engine/physics/Body3D.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"

namespace engine {

ZARBO_COMPONENT(Body3D);

Vec3 Body3D::Position() const {
    return GetTransform().Position();
}

void Body3D::SetPosition(Vec3 position) {
    GetTransform().SetPosition(position);
}

void Body3D::OnCreate() {
    GetWorld().System<Physics2D>().Add(*this);
}

void Body3D::OnDestroyed() {
    if (physics_) physics_->Remove(*this);
}

void Body3D::Fields(FieldVisitor& v) {
    Vec3 position = Position();
    v.Field("position", position);
    v.Field("velocity", velocity_);
    v.Field("angularVelocity", angularVelocity_);
    v.Field("useGravity", useGravity_);
    v.Field("gravity", gravity_);
    v.Field("drag", drag_);
    // Written back only on a real change, so a visitor that just reads leaves the transform alone.
    if (position != Position()) SetPosition(position);
}

void Body3D::Integrate(float dt) {
    if (useGravity_) velocity_ += gravity_ * dt;
    // The factor stays between 0 and 1 however large the step: drag 2 at dt 0.5 halves the
    // velocity.
    if (drag_ > 0.0f) velocity_ *= 1.0f / (1.0f + drag_ * dt);
    Transform& t = GetTransform();
    t.SetPosition(t.Position() + velocity_ * dt);
    const float degreesPerSecond = angularVelocity_.Length();
    // A zero vector has no direction to turn about.
    if (degreesPerSecond > 0.0f)
        t.SetRotation(Quat::AngleAxis(degreesPerSecond * dt, angularVelocity_) * t.Rotation());
}

} // namespace engine
