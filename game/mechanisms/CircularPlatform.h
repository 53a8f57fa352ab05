#pragma once
// A ring of platform pieces on a circle about the component's position. Its program turns the ring either
// way and moves the pieces in toward the centre or out from it (through the centre to the far side, for
// there is no lower limit), one step after the other, at every frame while the SwitchableObject on its
// own object is on; switched off, it pauses with the step's time left kept. The pieces are made once,
// before the first frame, and carry the robot (CirclePlatformElement).

#include "engine/core/Component.h"
#include "engine/data/Template.h"
#include "game/mechanisms/ArcPieces.h"
#include "game/mechanisms/PlatformProgram.h"

namespace game {

class SwitchableObject;

class CircularPlatform final : public engine::Component {
public:
    // What the step in progress does (currentAction).
    enum class Actions : int {
        clockwise = 0,
        anticlockwise = 1,
        inwards = 2,
        outwards = 3,
        wait = 4,
        none = 5
    };

    static const PlatformVerbs& Verbs();

    CircularPlatform() : program_(Verbs()) {}

    void BeforeFirstFrame() override;
    void FrameStep() override;
    void Fields(engine::FieldVisitor& v) override;

    const PlatformProgram& Program() const { return program_; }
    Actions CurrentAction() const { return static_cast<Actions>(program_.currentAction); }

    int numOfBridgeSegments = 3;
    float segmentSpacing = 3.0f;
    float bridgeRadius = 30.0f;
    float startAngleOfFirstSegment = -20.0f;
    float bridgeVelocity = 5.0f;
    float rotationSpeed = 10.0f;
    engine::AssetRef<engine::Template> segmentTemplate;
    float angleOfFirstSegment = 0.0f;
    ArcPieces::Pieces _bridgeSegments;

private:
    void CarryOut(Actions action, float frameTime);
    void PlaceSegments() const;

    PlatformProgram program_;
    engine::Ref<SwitchableObject> switchable_;
};

} // namespace game
