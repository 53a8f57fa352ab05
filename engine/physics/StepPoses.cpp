#include "engine/physics/StepPoses.h"

#include "engine/core/SceneObject.h"

namespace engine {

StepPoses::Pose StepPoses::PoseOf(const SceneObject& object) {
    const Transform& t = object.GetTransform();
    return {t.Position(), t.Rotation()};
}

StepPoses::Pose StepPoses::Between(const Motion& motion, float alpha) {
    const Pose& a = motion.from;
    const Pose& b = motion.to;
    // Normalised linear blend along the shorter arc: a step turns a body by a few degrees at most.
    const float sign = a.rotation.x * b.rotation.x + a.rotation.y * b.rotation.y +
                                   a.rotation.z * b.rotation.z + a.rotation.w * b.rotation.w <
                               0.0f
                           ? -1.0f
                           : 1.0f;
    const float keep = 1.0f - alpha;
    const float take = alpha * sign;
    const Quat q{a.rotation.x * keep + b.rotation.x * take, a.rotation.y * keep + b.rotation.y * take,
                 a.rotation.z * keep + b.rotation.z * take, a.rotation.w * keep + b.rotation.w * take};
    return {a.position + (b.position - a.position) * alpha, q.Normalized()};
}

void StepPoses::Start(const SceneObject& object) {
    const Pose now = PoseOf(object);
    motions_[&object] = {now, now};
}

void StepPoses::Finish() {
    for (auto& [object, motion] : motions_) motion.to = PoseOf(*object);
}

const StepPoses::Motion* StepPoses::Find(const SceneObject& object) const {
    auto it = motions_.find(&object);
    return it == motions_.end() ? nullptr : &it->second;
}

} // namespace engine
