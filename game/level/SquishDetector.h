#pragma once
// A contact area on a crushing mechanism: the robot touching it has been squashed, which fails the level
// whatever its health; a scorpion, cockroach or slug touching it explodes and goes without counting a
// kill. Its parent and grandparent name the mechanism in the log.

#include "engine/core/Component.h"

#include <string>

namespace game {

class EnemyScorpion;

class SquishDetector final : public engine::Component {
public:
    void OnContactBegin(const engine::Contact& contact) override;

private:
    void Crush(EnemyScorpion& scorpion);
    std::string MechanismNames() const;
};

} // namespace game
