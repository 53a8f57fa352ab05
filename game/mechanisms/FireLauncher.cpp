/*
 * A deadline on the game clock paces the flames: BeforeFirstFrame sets the first one, and
 * FrameStep compares the time with it, moves it on and calls LaunchFlame. The cycle length has to
 * be above 0 before the first deadline is worked out.
 */
#include "game/mechanisms/FireLauncher.h"

#include "engine/core/Log.h"
#include "engine/core/Quat.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/CreateInstance.h"
#include "engine/data/TextCheckRegistry.h"
#include "game/common/Utilities.h"

#include <string>

namespace game {

ZARBO_COMPONENT(FireLauncher);

// This check only reports; the replacement of a bad cycleLength happens in BeforeFirstFrame.
[[maybe_unused]] const bool kChecked = engine::TextCheckRegistry::Instance().Add<FireLauncher>(
    [](FireLauncher& f, const engine::TextCheckRegistry::Report& report) {
        if (f.cycleLength <= 0.0f)
            report("cycleLength", engine::Log::Num(f.cycleLength) + " is not above 0; 10 seconds are used");
        if (!f.flameThrower) report("flameThrower", "is empty: no flames are let off");
    });

void FireLauncher::Fields(engine::FieldVisitor& v) {
    v.Field("flameThrower", flameThrower);
    v.Field("cycleLength", cycleLength);
    v.Field("nextFlameAt", nextFlameAt);
}

void FireLauncher::BeforeFirstFrame() {
    // A cycle of no length would let off a flame every frame.
    if (cycleLength <= 0.0f) {
        engine::Log::Write("FireLauncher on " + Owner().Path() + ": cycleLength " +
                           engine::Log::Num(cycleLength) + " is not above 0; using 10 seconds");
        cycleLength = defaultCycleLength;
    }
    nextFlameAt = GetTime().Now() + cycleLength;
}

void FireLauncher::FrameStep() {
    const float now = GetTime().Now();
    if (now <= nextFlameAt) return;
    // Counted from the current time, not from the missed deadline: with a cycle of 10, a flame due
    // at 20 but let off at 20.03 puts the next at 30.03. A long frame therefore lets off one
    // flame, not several to catch up.
    nextFlameAt = now + cycleLength;
    LaunchFlame();
}

void FireLauncher::LaunchFlame() {
    if (!flameThrower) return;
    const float angle = GetTransform().Angles().z;
    // The offset turns with the launcher; at angle 0 it is 0.5 straight up.
    const engine::Vec2 at = GetTransform().Position().xy() + Utilities::RotVector({0.0f, 0.5f}, angle);
    engine::CreateInstance(Owner().GetScene(), flameThrower, nullptr,
                           {at.x, at.y, GetTransform().Position().z}, engine::Quat::Euler(0.0f, 0.0f, angle));
}

} // namespace game
