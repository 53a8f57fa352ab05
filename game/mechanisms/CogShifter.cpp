/*
 * Moves a set of cogs and racks from one shared sweep. BeforeFirstFrame records where the racks
 * stand and gives the cogs to sweep_ with their gear ratios. At each physics step sweep_ turns the
 * cogs and works out the travel, which SlideRacks then adds to the recorded coordinates, so
 * turning and sliding keep in step.
 */
#include "game/mechanisms/CogShifter.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/TextCheckRegistry.h"
#include "game/mechanisms/CogChecks.h"

namespace game {

ZARBO_COMPONENT(CogShifter);

namespace {

[[maybe_unused]] const bool kChecked = engine::TextCheckRegistry::Instance().Add<CogShifter>(
    [](CogShifter& shifter, const engine::TextCheckRegistry::Report& report) {
        CogChecks::Parts(report, {{"bigCog", shifter.bigCog},
                                  {"bigCog2", shifter.bigCog2},
                                  {"bigCog3", shifter.bigCog3},
                                  {"bigCog4", shifter.bigCog4},
                                  {"smallCog", shifter.smallCog},
                                  {"smallCog2", shifter.smallCog2},
                                  {"linearCog", shifter.linearCog},
                                  {"linearCog2", shifter.linearCog2},
                                  {"linearCog3", shifter.linearCog3}});
    });

// A rack's local coordinate, 0 for an empty one.
double LocalX(const engine::Ref<engine::SceneObject>& rack) {
    return rack ? rack->GetTransform().LocalPosition().x : 0.0;
}
double LocalY(const engine::Ref<engine::SceneObject>& rack) {
    return rack ? rack->GetTransform().LocalPosition().y : 0.0;
}

// Rounding to float happens here alone, on the way out; the double coordinates are never read back
// from the transform. The local depth is set to 0, whatever it was before.
void PlaceRack(const engine::Ref<engine::SceneObject>& rack, double x, double y) {
    if (rack) rack->GetTransform().SetLocalPosition({static_cast<float>(x), static_cast<float>(y), 0.0f});
}

} // namespace

void CogShifter::Fields(engine::FieldVisitor& v) {
    v.Field("bigCog", bigCog);
    v.Field("bigCog2", bigCog2);
    v.Field("bigCog3", bigCog3);
    v.Field("bigCog4", bigCog4);
    v.Field("smallCog", smallCog);
    v.Field("smallCog2", smallCog2);
    v.Field("linearCog", linearCog);
    v.Field("linearCog2", linearCog2);
    v.Field("linearCog3", linearCog3);
    v.Field("cogMotionSound", cogMotionSound);
    v.Field("linearCogXPosition", linearCogXPosition);
    v.Field("linearCog2YPosition", linearCog2YPosition);
    v.Field("linearCog3XPosition", linearCog3XPosition);
    sweep_.Fields(v);
}

void CogShifter::BeforeFirstFrame() {
    // Has to happen before the first SlideRacks, or the racks would jump to coordinates counted
    // from 0.
    linearCogXPosition = LocalX(linearCog);
    linearCog2YPosition = LocalY(linearCog2);
    linearCog3XPosition = LocalX(linearCog3);
    for (const auto* big : {&bigCog, &bigCog2, &bigCog3, &bigCog4}) sweep_.AddCog(*big, 1.0);
    // The ratio carries its own minus sign, which turns the small cogs against the large ones.
    for (const auto* small : {&smallCog, &smallCog2}) sweep_.AddCog(*small, CogSweep::smallCogRatio);
}

void CogShifter::PhysicsStep() {
    // 1. to 6. The turn eases on and the cogs turn.
    sweep_.Step(GetTime().fixedDeltaTime, cogMotionSound.Get());
    // 7. The racks slide with them.
    SlideRacks();
}

void CogShifter::SlideRacks() {
    // Step has just written this, so SlideRacks must run after it; called earlier, the racks would
    // lag one step behind the cogs. The travel is signed and changes sign when the sweep reverses:
    // at 0.02, linearCog goes from x 5 to 4.98 while the other two racks gain 0.02.
    const double travel = sweep_.previousLinearChange;
    linearCogXPosition -= travel;
    linearCog2YPosition += travel;
    linearCog3XPosition += travel;
    // Only the sliding coordinate comes from the stored value; the other is read from the rack and
    // written back unchanged.
    PlaceRack(linearCog, linearCogXPosition, LocalY(linearCog));
    PlaceRack(linearCog2, LocalX(linearCog2), linearCog2YPosition);
    PlaceRack(linearCog3, linearCog3XPosition, LocalY(linearCog3));
}

} // namespace game
