#pragma once
// The world's clocks. Game time is scaled by timeScale; inside a physics step `now` is that step's time.

#include <cstdint>

namespace engine {

struct Time {
    static constexpr float kFixedDeltaTime = 0.02f;

    double now = 0.0;       // game time, seconds since the world started
    double runTime = 0.0;   // unscaled: the sum of frame lengths, also while paused
    float deltaTime = 0.0f; // scaled length of this frame (0.02 inside a physics step)
    float unscaledDeltaTime = 0.0f;
    float smoothDeltaTime = 0.0f; // scaled, smoothed over recent frames
    float fixedDeltaTime = kFixedDeltaTime;
    float timeScale = 1.0f;
    double sceneLoadTime = 0.0; // game time when the active scene was last loaded by name
    uint64_t frameCount = 0;
    uint64_t fixedStepCount = 0;
    bool inFixedStep = false;

    float Now() const { return static_cast<float>(now); }
    float TimeSinceSceneLoad() const { return static_cast<float>(now - sceneLoadTime); }
};

} // namespace engine
