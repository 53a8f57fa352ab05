#pragma once
// Placement of a scene object relative to its parent: local position, rotation and scale, and the world
// values through the parent chain. World scale is the product of the local scales up the chain, signs
// included (a negative x mirrors). Euler angles read back in [0, 360) with the depth axis last; a
// body's own rotation reading (Body2D) is separate and not normalised.
//
// Every change stamps the transform from one process-wide counter, so systems that mirror poses (the
// physics bodies) can tell cheaply whether anything on an object's parent chain moved since they last
// looked: ChainStamp() only grows, and grows whenever the world pose or scale may have changed.

#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

#include <cstdint>

namespace engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    SceneObject& Owner() const { return owner_; }
    Transform* Parent() const;

    // Local values.
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        Touch();
    }
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) {
        localRotation_ = q.Normalized();
        Touch();
    }
    Vec3 LocalAngles() const { return localRotation_.Angles(); }
    void SetLocalAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        Touch();
    }

    // World values.
    Vec3 Position() const;
    void SetPosition(Vec3 p);
    Quat Rotation() const;
    void SetRotation(Quat q);
    Vec3 Angles() const { return Rotation().Angles(); }
    void SetAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    Vec3 LossyScale() const;

    // Points and directions between this object's local frame and the world.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return Rotation().Inverse() * world; }

    Vec3 Up() const { return TransformDirection({0, 1, 0}); }
    Vec3 Right() const { return TransformDirection({1, 0, 0}); }

    void Translate(Vec3 worldOffset) { SetPosition(Position() + worldOffset); }
    // Turns about the world depth axis (or another world axis).
    void RotateAround(float degrees, Vec3 worldAxis = {0, 0, 1}) {
        SetRotation(Quat::AngleAxis(degrees, worldAxis) * Rotation());
    }

    // The latest change stamp on this transform and its parents.
    uint64_t ChainStamp() const;
    // The latest stamp given to any transform.
    static uint64_t Revision() { return revision_; }

private:
    friend class SceneObject;

    // Re-parenting changes the world pose without a setter.
    void Touch() { stamp_ = ++revision_; }

    static inline uint64_t revision_ = 0;

    SceneObject& owner_;
    uint64_t stamp_ = 0;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_{1, 1, 1};
};

} // namespace engine
