#pragma once
// The motion the cog drivers share: the large cogs' turn per physics step eases toward 0.1 degree one
// way, and after a fixed travel of the racks it eases back the other way, for ever. Every cog it turns
// is placed at its starting angle plus its gear ratio times the turn summed in double precision since the
// start, so that cogs and racks never creep apart however many sweeps go by.

#include "engine/core/Ref.h"
#include "engine/core/Vec3.h"

#include <vector>

namespace engine {
class SceneObject;
class SoundSource;
} // namespace engine

namespace game {

class CogSweep {
public:
    // Degrees per physics step that the large cogs turn at full speed.
    static constexpr float targetTurn = 0.1f;
    // Rack travel per degree of large-cog turn: the arc of one degree at radius 40.
    static constexpr double travelPerDegree = 0.6981317007977333;
    // Rack travel in one sweep, about 126 degrees of large-cog turn.
    static constexpr double sweepLength = 87.9645943005144;
    // Small cogs mesh with the large ones: twice as fast, the other way.
    static constexpr double smallCogRatio = -2.0;

    // A cog turned `ratio` times the large cogs' turn from the starting angles of `anglesFrom` (its own
    // when that is empty). An empty cog is skipped.
    void AddCog(const engine::Ref<engine::SceneObject>& cog, double ratio,
                const engine::Ref<engine::SceneObject>& anglesFrom = {});
    // One physics step of stepSeconds: the turn eases on, the sound's pitch follows it, the cogs turn,
    // and the sweep turns round at its end. Returns the large cogs' turn in this step, degrees.
    float Step(float stepSeconds, engine::SoundSource* sound);
    // The large cogs' turn since the start, degrees.
    double Turn() const { return turn_; }

    template <class V> void Fields(V& v) {
        v.Field("goingForwards", goingForwards);
        v.Field("previousAngleChange", previousAngleChange);
        v.Field("acceleration", acceleration);
        v.Field("smoothTime", smoothTime);
        v.Field("previousLinearChange", previousLinearChange);
        v.Field("distanceCoveredThisSweep", distanceCoveredThisSweep);
    }

    bool goingForwards = true;
    float previousAngleChange = 0.0f;
    float acceleration = 0.0f;
    float smoothTime = 2.0f;
    double previousLinearChange = 0.0;
    double distanceCoveredThisSweep = 0.0;

private:
    struct GearedCog {
        engine::Ref<engine::SceneObject> cog;
        engine::Vec3 startAngles;
        double ratio;
    };
    void TurnCogs();

    std::vector<GearedCog> cogs_;
    double turn_ = 0.0;
};

} // namespace game
