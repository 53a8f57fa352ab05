#include "engine/animation/AnimationSystem.h"

#include "engine/animation/AnimationController.h"

namespace engine {

void AnimationSystem::Add(AnimationController& animator) {
    animators_.emplace_back(&animator);
}

void AnimationSystem::Animate() {
    std::erase_if(animators_, [](const Ref<AnimationController>& a) { return !a; });
    const float dt = world_.GetTime().deltaTime;
    // Index loop over the animators there were: hooks may add more, and destroy any.
    const size_t count = animators_.size();
    for (size_t i = 0; i < count; ++i) {
        AnimationController* animator = animators_[i].Get();
        if (animator && animator->HasStarted() && animator->IsActiveAndEnabled()) animator->Animate(dt);
    }
}

} // namespace engine
