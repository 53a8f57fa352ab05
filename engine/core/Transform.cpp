/*
 * Converts points and poses between an object's local frame and the world along the parent chain,
 * and works out world values only when they are read. World setters turn their argument into a
 * local value and pass it to the local setter, which leads to MarkChanged; the next read leads to
 * Recompute.
 */
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// A component near zero inverts to 0, not infinity: {2, 0, 1} gives {0.5, 0, 1}, so
// InverseTransformPoint returns 0 along a flattened axis.
Vec3 SafeInverse(Vec3 s) {
    auto inv = [](float v) { return std::fabs(v) < 1e-12f ? 0.0f : 1.0f / v; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}
} // namespace

Transform* Transform::Parent() const {
    SceneObject* p = owner_.Parent();
    return p ? &p->GetTransform() : nullptr;
}

// Scale, then rotation, then offset: with scale 2, no rotation and position {5, 0, 0}, {1, 0, 0}
// becomes {7, 0, 0} in the parent. Uses local values only, so it is right even while stale.
Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p = localPosition_ + localRotation_ * Vec3::Scale(localScale_, local);
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Transform* parent = Parent();
    const Vec3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    return Vec3::Scale(SafeInverse(localScale_), localRotation_.Inverse() * (inParent - localPosition_));
}

void Transform::SetPosition(Vec3 p) {
    const Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
    const Transform* parent = Parent();
    SetLocalRotation(parent ? parent->Rotation().Inverse() * q : q);
}

Vec3 Transform::Angles() const {
    Refresh();
    if (!anglesKnown_) {
        angles_ = rotation_.Angles();
        anglesKnown_ = true;
    }
    return angles_;
}

const Transform::Axes& Transform::WorldAxes() const {
    Refresh();
    if (!axesKnown_) {
        const Vec3 origin = TransformPoint({0, 0, 0});
        // Subtracting the origin leaves scale and any skew from uneven scales above, which
        // rotation_ and scale_ cannot express together.
        axes_ = {origin, TransformPoint({1, 0, 0}) - origin, TransformPoint({0, 1, 0}) - origin,
                 TransformPoint({0, 0, 1}) - origin};
        axesKnown_ = true;
    }
    return axes_;
}

void Transform::Recompute() const {
    // Worked out exactly as the chain would be walked, so a kept value equals a fresh one.
    const Transform* parent = Parent();
    if (parent) {
        position_ = parent->TransformPoint(localPosition_);
        // Reading the parent's rotation refreshes the parent too, so a fresh transform does not
        // end up below a stale one; the early return in MarkChanged relies on this.
        rotation_ = (parent->Rotation() * localRotation_).Normalized();
        scale_ = Vec3::Scale(parent->LossyScale(), localScale_);
    } else {
        position_ = localPosition_;
        rotation_ = localRotation_;
        scale_ = localScale_;
    }
    anglesKnown_ = false;
    axesKnown_ = false;
    stale_ = false;
}

void Transform::MarkChanged() {
    // What is stale already has everything below it stale, and its watchers told.
    if (stale_) return;
    stale_ = true;
    owner_.Tell(&ObjectWatcher::TransformChanged);
    for (const auto& child : owner_.Children()) child->GetTransform().MarkChanged();
}

} // namespace engine
