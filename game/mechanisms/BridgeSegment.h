#pragma once
// One piece of a bridge: it carries the robot while the robot touches it, at the robot's own size on
// screen. The robot is taken aboard when its first collider touches the piece (or while it touches a
// piece without riding anything), and set down when its last one leaves, by the piece it rides only.

#include "engine/core/Component.h"
#include "engine/physics/ObjectTouches.h"

namespace game {

class BridgeSegment final : public engine::Component {
public:
    void OnContactBegin(const engine::Contact& contact) override;
    void OnContactStay(const engine::Contact& contact) override;
    void OnContactEnd(const engine::Contact& contact) override;

private:
    engine::ObjectTouches touches_;
};

} // namespace game
