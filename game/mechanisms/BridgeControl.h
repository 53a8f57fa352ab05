#pragma once
// A bridge of pieces on an arc. While the SwitchableObject on its own object is on, the pieces fan out
// from the first one, the bridge's fixed end, until they cover fullAngleOfBridge; while it is off they
// fold back onto the first. The spacing is smoothed toward its target at every frame, so switching back
// mid-way reverses the motion smoothly. The pieces are made once, before the first frame.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Template.h"
#include "game/mechanisms/ArcPieces.h"

namespace engine {
class SoundSource;
}

namespace game {

class SwitchableObject;

class BridgeControl final : public engine::Component {
public:
    static constexpr float bridgeOpeningTime = 1.5f;
    static constexpr float pieceDepth = 0.1f;
    // Closer to folded than this counts as folded.
    static constexpr float foldedSpacing = 0.01f;
    // A smaller change of the spacing in a frame is no motion (for the sound).
    static constexpr float stillSpacingChange = 0.001f;

    void BeforeFirstFrame() override;
    void FrameStep() override;
    void Fields(engine::FieldVisitor& v) override;

    // Whether the pieces are made: a bridge needs at least two.
    bool Built() const { return !_bridgeSegments.empty(); }

    int numOfBridgeSegments = 12;
    float bridgeRadius = 30.0f;
    float angleOfFirstSegment = -20.0f;
    float fullAngleOfBridge = 30.0f;
    engine::AssetRef<engine::Template> bridgeSegmentTemplate;
    bool anticlockwise = false;
    engine::Ref<engine::SoundSource> moving;
    ArcPieces::Pieces _bridgeSegments;
    float segmentSpacing = 0.0f;
    float previousSegmentSpacing = 0.0f;
    float segmentSpacingWhenOpen = 0.0f;
    float rotationalVelocity = 0.0f;

private:
    bool FullyOpen() const;
    bool Folded() const;
    void MoveSpacingToward(float target);
    void PlaceSegments() const;
    void UpdateSound();

    engine::Ref<SwitchableObject> switchable_;
};

} // namespace game
