#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

#include <cmath>

namespace engine {

namespace {
Vec3 SafeInverse(Vec3 s) {
    auto inv = [](float v) { return std::fabs(v) < 1e-12f ? 0.0f : 1.0f / v; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}
} // namespace

Transform* Transform::Parent() const {
    SceneObject* p = owner_.Parent();
    return p ? &p->GetTransform() : nullptr;
}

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

Vec3 Transform::Position() const {
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 p) {
    const Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

Quat Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent ? (parent->Rotation() * localRotation_).Normalized() : localRotation_;
}

void Transform::SetRotation(Quat q) {
    const Transform* parent = Parent();
    SetLocalRotation(parent ? parent->Rotation().Inverse() * q : q);
}

uint64_t Transform::ChainStamp() const {
    uint64_t stamp = stamp_;
    for (const Transform* t = Parent(); t; t = t->Parent())
        if (t->stamp_ > stamp) stamp = t->stamp_;
    return stamp;
}

Vec3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent ? Vec3::Scale(parent->LossyScale(), localScale_) : localScale_;
}

} // namespace engine
