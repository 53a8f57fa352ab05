#pragma once
// Where the last physics step took the objects of the bodies it moves (dynamic and kinematic): each
// one's world pose just before the Box2D step, after any move by game code, and just after it. A
// renderer between two steps draws such an object part of the way from one to the other, so motion
// looks smooth at any display rate; a teleport happens before the step's start and so is never smeared.

#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class SceneObject;

class StepPoses {
public:
    struct Pose {
        Vec3 position;
        Quat rotation;
        bool operator==(const Pose&) const = default;
    };
    struct Motion {
        Pose from;
        Pose to;
    };

    static Pose PoseOf(const SceneObject& object);
    // `alpha` of the way from `from` to `to` (0 gives `from`).
    static Pose Between(const Motion& motion, float alpha);

    // A new step: forget the last one's motions and note where each moving object starts. The places
    // of objects seen before are kept, so a step allocates nothing for the bodies it moves again.
    void Clear() { ++step_; }
    void Start(const SceneObject& object);
    // After the step: where every started object ended.
    void Finish();
    void Forget(const SceneObject& object);

    // The object's motion in the last step, or null when the step did not move it.
    const Motion* Find(const SceneObject& object) const;

private:
    struct Entry {
        const SceneObject* object;
        Motion motion;
        uint64_t step; // the step that started it
    };
    std::vector<Entry> entries_;
    std::unordered_map<const SceneObject*, size_t> index_;
    uint64_t step_ = 1;
};

} // namespace engine
