#pragma once
// Throws its pieces apart from where its object appears: each piece template once, fanned upward in the
// plane and toward the viewer, spinning. The robot's destruction uses it, so that the robot is seen to
// come apart into its own parts rather than vanish in a flash.

#include "engine/core/Component.h"
#include "engine/data/Template.h"

#include <vector>

namespace game {

class DebrisBurst final : public engine::Component {
public:
    void BeforeFirstFrame() override;
    void Fields(engine::FieldVisitor& v) override;

    std::vector<engine::AssetRef<engine::Template>> pieces; // ShotObject templates
    float speed = 9.0f;        // in the plane, units a second, give or take a third
    float fanAngle = 150.0f;   // degrees, the whole upward fan the pieces share
    float towardViewer = 5.0f; // out of the plane, units a second, half to one and a half of it
};

} // namespace game
