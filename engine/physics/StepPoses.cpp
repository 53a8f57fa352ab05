/*
 * Records each started object's world pose before and after a physics step and blends between the
 * two. Entries sit in a dense vector with a map from object to slot, and a step stamp tells
 * current entries from stale ones. The order is Clear, Start for each moving object, then Finish.
 * Entries hold bare pointers, so an object must be forgotten before it is destroyed.
 */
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
    // q and -q are the same rotation, so a negative dot product flips the second weight: at alpha
    // 0.25 the weights are 0.75 and -0.25.
    const float take = alpha * sign;
    const Quat q{a.rotation.x * keep + b.rotation.x * take, a.rotation.y * keep + b.rotation.y * take,
                 a.rotation.z * keep + b.rotation.z * take, a.rotation.w * keep + b.rotation.w * take};
    return {a.position + (b.position - a.position) * alpha, q.Normalized()};
}

void StepPoses::Start(const SceneObject& object) {
    const Pose now = PoseOf(object);
    auto [at, fresh] = index_.try_emplace(&object, entries_.size());
    if (fresh) entries_.push_back({&object, {}, 0});
    // Until Finish runs both ends are the start pose, so Find reports no motion.
    entries_[at->second] = {&object, {now, now}, step_};
}

void StepPoses::Finish() {
    for (Entry& e : entries_)
        if (e.step == step_) e.motion.to = PoseOf(*e.object);
}

void StepPoses::Forget(const SceneObject& object) {
    auto it = index_.find(&object);
    if (it == index_.end()) return;
    const size_t slot = it->second;
    index_.erase(it);
    // The last entry fills the hole and its index follows: of slots 0 to 3, forgetting 1 moves 3
    // into 1.
    if (slot + 1 != entries_.size()) {
        entries_[slot] = entries_.back();
        index_[entries_[slot].object] = slot;
    }
    entries_.pop_back();
}

const StepPoses::Motion* StepPoses::Find(const SceneObject& object) const {
    auto it = index_.find(&object);
    if (it == index_.end()) return nullptr;
    const Entry& e = entries_[it->second];
    return e.step == step_ ? &e.motion : nullptr;
}

} // namespace engine
