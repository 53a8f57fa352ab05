#pragma once
// One piece of a circular platform: it carries the robot while the robot is in its trigger area, and sets
// it down when it leaves, if this is the piece it rides. Of pieces whose areas the robot is in at once,
// one carries it at a time, so leaving one of them never drops it from the ring.

#include "engine/core/Component.h"

namespace game {

class CirclePlatformElement final : public engine::Component {
public:
    void OnTriggerBegin(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerEnd(engine::Collider& other) override;
};

} // namespace game
