#pragma once
// Placement of a scene object relative to its parent: local position, rotation and scale, and the world
// values through the parent chain. World scale is the product of the local scales up the chain, signs
// included (a negative x mirrors). Euler angles read back in [0, 360) with the depth axis last; a
// body's own rotation reading (Body2D) is separate and not normalised.
//
// The world values (position, rotation, scale, angles and the local-to-world axes) are kept once worked
// out, until this transform or one above it changes. A change marks the transform and everything below
// it as changed (stopping at what is marked already), and tells the watchers of each object that it
// marks (ObjectWatcher): so a system that mirrors poses (the physics bodies) hears of every move on an
// object's chain without looking at the objects that did not move. A watcher hears again only after
// the transform's world values have been read since.

#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

namespace engine {

class SceneObject;

class Transform {
public:
    // The local-to-world mapping: world = origin + x * local.x + y * local.y + z * local.z.
    struct Axes {
        Vec3 origin, x, y, z;
        Vec3 operator()(Vec3 local) const { return origin + x * local.x + y * local.y + z * local.z; }
    };

    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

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
    Vec3 Position() const {
        Refresh();
        return position_;
    }
    void SetPosition(Vec3 p);
    Quat Rotation() const {
        Refresh();
        return rotation_;
    }
    void SetRotation(Quat q);
    Vec3 Angles() const;
    void SetAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    Vec3 LossyScale() const {
        Refresh();
        return scale_;
    }
    const Axes& WorldAxes() const;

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

    // Brings the kept world values up to date: a watcher that has caught up with a change reads the
    // transform, or calls this, to hear of the next one.
    void Refresh() const {
        if (stale_) Recompute();
    }

private:
    friend class SceneObject;

    // Re-parenting changes the world pose without a setter.
    void Touch() { MarkChanged(); }
    void MarkChanged();
    void Recompute() const;

    SceneObject& owner_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_{1, 1, 1};

    // The world values, while !stale_; angles and axes are worked out when first asked for.
    mutable bool stale_ = true;
    mutable bool anglesKnown_ = false;
    mutable bool axesKnown_ = false;
    mutable Vec3 position_;
    mutable Quat rotation_;
    mutable Vec3 scale_{1, 1, 1};
    mutable Vec3 angles_;
    mutable Axes axes_;
};

} // namespace engine
