#pragma once
// What the proofs of the shipped levels share: the kept replay's text, a click on the completion
// screen, seeded random input of a restless player, and the checks that the world stays sound.

#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace game::test {

inline std::string ReadReplay(const std::string& scene) {
    std::ifstream in(std::string(ZARBO_REPLAYS_DIR) + "/" + scene + ".txt");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The completion screen's Continue button in pixels at 1280 x 720.
constexpr engine::Vec2 kContinueButton{640.0f + 200.0f * 1.6f, 360.0f + 20.0f * 1.6f};

inline std::string Click(engine::Vec2 at, double when) {
    const std::string point = std::to_string(at.x) + " " + std::to_string(at.y);
    return std::to_string(when) + " mouse down " + point + "\n" + std::to_string(when + 0.05) + " mouse up " +
           point + "\n";
}

// `seconds` of input a restless player might give: rolling on to the right, with jumps, clicks (shots)
// anywhere on the screen and turns back to the left of random lengths, so that the run meets the enemies.
inline std::string RandomInput(std::mt19937& draw, double seconds) {
    std::uniform_real_distribution<double> gap(0.05, 0.6);
    std::uniform_real_distribution<double> back(0.1, 1.5);
    std::uniform_int_distribution<int> kind(0, 3);
    std::uniform_real_distribution<double> x(0, 1280);
    std::uniform_real_distribution<double> y(0, 720);
    std::ostringstream out;
    out << "0 key down right\n";
    // Every turn and tap ends inside the stretch: the next one starts with the keys up.
    for (double t = gap(draw); t < seconds - 0.2; t += gap(draw)) {
        switch (kind(draw)) {
        case 0:
            out << Click({static_cast<float>(x(draw)), static_cast<float>(y(draw))}, t);
            break;
        case 1:
            out << t << " key down left\n" << t << " key up right\n";
            t = std::min(t + back(draw), seconds - 0.1);
            out << t << " key up left\n" << t << " key down right\n";
            break;
        default:
            out << t << " key down space\n" << t + 0.05 << " key up space\n";
            break;
        }
    }
    out << seconds - 0.05 << " key up right\n";
    return out.str();
}

inline int ObjectCount(const engine::World& world) {
    int count = 0;
    world.ForEachObject([&count](const engine::SceneObject&) { ++count; });
    return count;
}

inline bool EveryPositionIsFinite(const engine::World& world) {
    bool finite = true;
    world.ForEachObject([&finite](const engine::SceneObject& o) {
        const engine::Vec3 p = o.GetTransform().Position();
        finite = finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    });
    return finite;
}

} // namespace game::test
