#pragma once
// A mechanism test scene from tests/fixtures/mechanisms, loaded as zarbo-sim loads a level (the game's
// assets and project settings, the real Zarbo template), stepped one physics step per 0.02 s frame.

#include "engine/physics/Body2D.h"
#include "game/mechanisms/SwitchableObject.h"
#include "tests/game/level/LevelRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace game::test {

class MechanismLevel : public LevelRun {
public:
    static constexpr float kStep = 0.02f;

    explicit MechanismLevel(const std::string& fixture)
        : LevelRun(std::string(ZARBO_TEST_FIXTURES) + "/mechanisms/" + fixture + ".json") {
        EXPECT_TRUE(loaded) << fixture;
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Tick(kStep);
    }
    void Seconds(float seconds) { Steps(static_cast<int>(std::lround(seconds / kStep))); }
    float Now() const { return world.GetTime().Now(); }

    engine::SceneObject& Object(const std::string& name) {
        engine::SceneObject* o = world.Find(name, true);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    template <class T> T& Get(const std::string& name) {
        T* c = Object(name).Find<T>();
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }
    bool On(const std::string& flag) { return Get<SwitchableObject>(flag).switchedOn; }

    // The robot put down at `at`, at rest.
    void PlaceRobot(engine::Vec2 at) {
        Body().SetPosition(at);
        Body().SetVelocity({});
    }
    engine::Vec2 RobotAt() { return Body().Position(); }
};

} // namespace game::test
