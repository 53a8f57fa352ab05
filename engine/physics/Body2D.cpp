/*
 * Gives game code one set of properties for a rigid body whether or not its Box2D body exists yet.
 * Each setter stores its value or passes it to Box2D: plain parameters go straight to body_, while
 * changes of type, mass, material or simulation go through Physics2D. Both pointers start null and
 * are tested before use; until there is a body, velocity and rotation live in the component's own
 * fields. OnCreate joins the world's physics and OnDestroyed leaves it, and transform changes in
 * between are queued for the next sync.
 */
#include "engine/physics/Body2D.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/internal/PhysicsMath.h"

#include <box2d/box2d.h>

#include <cassert>
#include <cmath>

namespace engine {

ZARBO_COMPONENT(Body2D);

void Body2D::SetBodyType(Type type) {
    if (settings_.bodyType == type) return;
    settings_.bodyType = type;
    if (physics_) physics_->ApplySettings(*this);
}

void Body2D::SetMass(float mass) {
    assert(std::isfinite(mass) && mass > 0.0f);
    // Where asserts are compiled out, a bad mass is ignored and the old one kept. Zero is refused
    // here, unlike for the drags, and an unchanged mass skips the work of ApplyMass.
    if (!(std::isfinite(mass) && mass > 0.0f) || settings_.mass == mass) return;
    settings_.mass = mass;
    if (physics_) physics_->ApplyMass(*this);
}

void Body2D::SetLinearDrag(float drag) {
    assert(std::isfinite(drag) && drag >= 0.0f);
    if (!(std::isfinite(drag) && drag >= 0.0f)) return;
    settings_.linearDrag = drag;
    if (body_) body_->SetLinearDamping(drag);
}

void Body2D::SetAngularDrag(float drag) {
    assert(std::isfinite(drag) && drag >= 0.0f);
    if (!(std::isfinite(drag) && drag >= 0.0f)) return;
    settings_.angularDrag = drag;
    if (body_) body_->SetAngularDamping(drag);
}

void Body2D::SetGravityScale(float scale) {
    assert(std::isfinite(scale));
    if (!std::isfinite(scale)) return;
    settings_.gravityScale = scale;
    if (body_) body_->SetGravityScale(scale);
}

Vec2 Body2D::GravityAcceleration() const {
    // Asks the world for the physics instead of using physics_, so it does not depend on this body
    // having joined. Gravity (0, -10) with scale 0.5 gives (0, -5).
    return GetWorld().System<Physics2D>().Gravity() * settings_.gravityScale;
}

void Body2D::SetFixedRotation(bool fixed) {
    if (settings_.freezeRotation == fixed) return;
    settings_.freezeRotation = fixed;
    if (physics_) physics_->ApplySettings(*this);
}

void Body2D::SetBullet(bool bullet) {
    settings_.isBullet = bullet;
    if (body_) body_->SetBullet(bullet);
}

void Body2D::SetMaterial(const AssetRef<SurfaceMaterial>& material) {
    if (material_.asset == material.asset) return;
    material_ = material;
    if (physics_) physics_->MaterialChanged(*this);
}

void Body2D::SetSimulated(bool simulated) {
    if (simulated_ == simulated) return;
    simulated_ = simulated;
    if (physics_) physics_->EnabledChanged(*this);
}

Vec2 Body2D::Position() const {
    return GetTransform().Position().xy();
}

void Body2D::SetPosition(Vec2 position) {
    Transform& t = GetTransform();
    // The simulation is flat, so the object's depth is carried over unchanged.
    t.SetPosition({position.x, position.y, t.Position().z});
    if (physics_) physics_->PushPose(*this, std::nullopt);
}

float Body2D::Rotation() const {
    const float own = body_ ? body_->GetAngle() * kDegreesPerRadian : rotation_;
    // While the transform still holds exactly the rotation of the last sync, the body's own angle
    // is returned with its full turns intact.
    const Quat now = GetTransform().Rotation();
    // Turned by game code since the last sync: the nearest angle that points the same way.
    if (body_ && now == pose_.rotation) return own;
    // With an own angle of 725 and a transform now reading 10, the result is 730 rather than 10,
    // so the count of turns survives.
    return ContinuousAngle(own, now.Angles().z);
}

void Body2D::SetRotation(float degrees) {
    Transform& t = GetTransform();
    const Vec3 e = t.Angles();
    // Only the turn about z is replaced; any tilt about x and y stays. The transform cannot hold
    // full turns (725 reads back as 5), which is why the angle is also passed on or stored as
    // given.
    t.SetRotation(Quat::Euler(e.x, e.y, degrees));
    if (physics_)
        physics_->PushPose(*this, degrees);
    else
        rotation_ = degrees;
}

Vec2 Body2D::Velocity() const {
    return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_;
}

void Body2D::SetVelocity(Vec2 velocity) {
    if (body_)
        body_->SetLinearVelocity(ToB2(velocity));
    else
        velocity_ = velocity;
}

float Body2D::AngularVelocity() const {
    // Box2D works in radians per second and this class in degrees, so both the getter and the
    // setter convert.
    return body_ ? body_->GetAngularVelocity() * kDegreesPerRadian : angularVelocity_;
}

void Body2D::SetAngularVelocity(float degreesPerSecond) {
    // Box2D would still turn a fixed-rotation body at a velocity set from outside.
    if (settings_.freezeRotation) degreesPerSecond = 0.0f;
    if (body_)
        body_->SetAngularVelocity(degreesPerSecond * kRadiansPerDegree);
    else
        angularVelocity_ = degreesPerSecond;
}

void Body2D::AddForce(Vec2 force) {
    // Without a body, or while it is disabled or not simulated, the force is dropped, not saved
    // for later. The true wakes a sleeping body, which would otherwise ignore the force.
    if (body_ && Live()) body_->ApplyForceToCenter(ToB2(force), true);
}

void Body2D::AddRelativeForce(Vec2 force) {
    const float a = Rotation() * kRadiansPerDegree;
    const float c = std::cos(a);
    const float s = std::sin(a);
    // Turns the force from the body's frame into the world's: at 90 degrees c is 0 and s is 1, so
    // (1, 0) becomes (0, 1).
    AddForce({c * force.x - s * force.y, s * force.x + c * force.y});
}

Vec2 Body2D::CenterOfMass() const {
    // A centre set by game code wins even when Box2D has one; with neither, the body's origin is
    // reported.
    if (customCenter_) return center_;
    return body_ ? FromB2(body_->GetLocalCenter()) : Vec2{};
}

void Body2D::SetCenterOfMass(Vec2 local) {
    center_ = local;
    customCenter_ = true;
    if (physics_) physics_->ApplyMass(*this);
}

void Body2D::OnCreate() {
    GetWorld().System<Physics2D>().Add(*this);
}

void Body2D::OnEnabled() {
    if (physics_) physics_->EnabledChanged(*this);
}

void Body2D::OnDisabled() {
    if (physics_) physics_->EnabledChanged(*this);
}

void Body2D::OnDestroyed() {
    if (physics_) physics_->Remove(*this);
}

void Body2D::TransformChanged() {
    // Skips the changes made while a step's result is written into the transform; otherwise each
    // step's own pose would come back as a move made by game code.
    if (physics_ && !writingBack_) physics_->QueueSync(*this);
}

void Body2D::Fields(FieldVisitor& v) {
    // The visitor may write through the references it is given, so the old values are kept to find
    // out afterwards what changed.
    const Settings settings = settings_;
    const auto material = material_.asset;
    const bool simulated = simulated_;
    // These three may live in the Box2D body, so the visitor works on copies that are written back
    // through the setters.
    Vec2 velocity = Velocity();
    float rotation = Rotation();
    float angularVelocity = AngularVelocity();

    v.Field("bodyType", settings_.bodyType);
    v.Field("mass", settings_.mass);
    v.Field("linearDrag", settings_.linearDrag);
    v.Field("angularDrag", settings_.angularDrag);
    v.Field("gravityScale", settings_.gravityScale);
    v.Field("freezeRotation", settings_.freezeRotation);
    v.Field("isBullet", settings_.isBullet);
    v.Field("material", material_);
    v.Field("simulated", simulated_);
    v.Field("velocity", velocity);
    v.Field("rotation", rotation);
    v.Field("angularVelocity", angularVelocity);

    if (physics_) {
        // Settings are applied before the velocities below because SetAngularVelocity reads
        // freezeRotation: a body loaded as frozen with a spin of 90 ends up with 0.
        if (!(settings_ == settings)) physics_->ApplySettings(*this);
        if (material_.asset != material) physics_->MaterialChanged(*this);
        if (simulated_ != simulated) physics_->EnabledChanged(*this);
    }
    // A visitor that only reads leaves these equal to the getters' results, so no setter runs and
    // looking at a body does not disturb it.
    if (velocity != Velocity()) SetVelocity(velocity);
    if (rotation != Rotation()) SetRotation(rotation);
    if (angularVelocity != AngularVelocity()) SetAngularVelocity(angularVelocity);
}

} // namespace engine
