#include "game/mechanisms/CogSweep.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/MathUtil.h"
#include "engine/core/SceneObject.h"

#include <cmath>

namespace game {

void CogSweep::AddCog(const engine::Ref<engine::SceneObject>& cog, double ratio,
                      const engine::Ref<engine::SceneObject>& anglesFrom) {
    if (!cog) return;
    const engine::SceneObject& from = anglesFrom ? *anglesFrom : *cog;
    cogs_.push_back({cog, from.GetTransform().LocalAngles(), ratio});
}

float CogSweep::Step(float stepSeconds, engine::SoundSource* sound) {
    // 1. Eased toward the sweep's direction.
    const float target = goingForwards ? targetTurn : -targetTurn;
    const float a =
        engine::MathUtil::SpringTowards(previousAngleChange, target, acceleration, smoothTime, stepSeconds);
    // 2. The sound rises to its full pitch at full speed.
    if (sound) sound->SetPitch(engine::MathUtil::Clamp01(std::fabs(a * 10.0f)));
    // 3. The step's turn and rack travel.
    previousAngleChange = a;
    previousLinearChange = static_cast<double>(a) * travelPerDegree;
    distanceCoveredThisSweep += std::fabs(previousLinearChange);
    turn_ += a;
    TurnCogs();
    // 4. The easing turns the motion round gently over the next seconds.
    if (distanceCoveredThisSweep > sweepLength) {
        distanceCoveredThisSweep = 0.0;
        goingForwards = !goingForwards;
    }
    return a;
}

// About the depth axis only; the other two angles are kept.
void CogSweep::TurnCogs() {
    for (const GearedCog& geared : cogs_) {
        engine::SceneObject* cog = geared.cog.Get();
        if (!cog) continue;
        const engine::Vec3 start = geared.startAngles;
        const double z = static_cast<double>(start.z) + geared.ratio * turn_;
        cog->GetTransform().SetLocalAngles({start.x, start.y, static_cast<float>(z)});
    }
}

} // namespace game
