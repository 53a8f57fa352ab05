#include "game/mechanisms/CogShifterLevel10.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "game/mechanisms/CogChecks.h"

namespace game {

ZARBO_COMPONENT(CogShifterLevel10);

namespace {

[[maybe_unused]] const bool kChecked = engine::TextCheckRegistry::Instance().Add<CogShifterLevel10>(
    [](CogShifterLevel10& shifter, const engine::TextCheckRegistry::Report& report) {
        CogChecks::Parts(report, {{"bigCog", shifter.bigCog},
                                  {"smallCog1", shifter.smallCog1},
                                  {"smallCog2", shifter.smallCog2},
                                  {"smallCog3", shifter.smallCog3},
                                  {"smallCog4", shifter.smallCog4},
                                  {"smallCog5", shifter.smallCog5},
                                  {"smallCog6", shifter.smallCog6},
                                  {"smallCog7", shifter.smallCog7}});
    });

} // namespace

void CogShifterLevel10::Fields(engine::FieldVisitor& v) {
    v.Field("bigCog", bigCog);
    v.Field("smallCog1", smallCog1);
    v.Field("smallCog2", smallCog2);
    v.Field("smallCog3", smallCog3);
    v.Field("smallCog4", smallCog4);
    v.Field("smallCog5", smallCog5);
    v.Field("smallCog6", smallCog6);
    v.Field("smallCog7", smallCog7);
    v.Field("cogMotionSound", cogMotionSound);
    sweep_.Fields(v);
}

// The third, fifth and seventh small cogs stand as the first does, the fourth and sixth as the second,
// from those cogs' starting angles.
void CogShifterLevel10::BeforeFirstFrame() {
    sweep_.AddCog(bigCog, 1.0);
    for (const auto* odd : {&smallCog1, &smallCog3, &smallCog5, &smallCog7})
        sweep_.AddCog(*odd, CogSweep::smallCogRatio, smallCog1);
    for (const auto* even : {&smallCog2, &smallCog4, &smallCog6})
        sweep_.AddCog(*even, -CogSweep::smallCogRatio, smallCog2);
}

// 1. to 7.: the turn eases on and every cog turns with it.
void CogShifterLevel10::PhysicsStep() {
    sweep_.Step(GetTime().fixedDeltaTime, cogMotionSound.Get());
}

} // namespace game
