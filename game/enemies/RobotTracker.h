#pragma once
// The tracker: a hovering robot that flies its move program like the dragonfly and, when the player
// robot is below it and near, sweeps a laser beam across it. The sweep belongs to its animation: turning
// so that the beam points 15 degrees beside the player robot (TrackerToStartFirePosition), the beam on
// through 30 degrees (TrackerScanFiring), and upright again (TrackerBackToVertical); hits interrupt it
// (TrackerHit or CancelRespondToHit) and TrackerDie ends the dying. The component keeps flying its
// moves during a sweep, but turns its facing only outside it.

#include "game/enemies/FlyingRobot.h"

namespace game {

class RobotTracker final : public FlyingRobot {
public:
    RobotTracker();

    void BeforeFirstFrame() override;
    void PhysicsStep() override;
    void OnContactBegin(const engine::Contact& contact) override;
    void Fields(engine::FieldVisitor& v) override;

    // A fresh direction for the next sweep; after every sweep and every hit.
    void DrawNextSweep();

    // Scene data.
    engine::AssetRef<engine::Template> deathExplosionTemplate;

    // Set by the code.
    bool nextSweepClockwise = false;

private:
    const engine::AssetRef<engine::Template>& KillExplosion() const override {
        return deathExplosionTemplate;
    }

    void Idle();
    void FlyMoveStep(const std::string& clip);
};

} // namespace game
