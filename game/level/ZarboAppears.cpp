/*
 * Plays the robot's arrival as phases of the time since the first frame. BeforeFirstFrame hides
 * the robot and moves the effect to it, then FrameStep picks growing, revealing, shrinking or
 * removal. The zarbo reference doubles as the flag that the reveal is still due, so it is emptied
 * there.
 */
#include "game/level/ZarboAppears.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Body2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/AppearancePulse.h"
#include "game/level/PlayerControl.h"

namespace game {

ZARBO_COMPONENT(ZarboAppears);

namespace {
// Seconds since the start: the effect waits unseen until the first, grows until the second and
// shrinks until the third.
constexpr float kGrowFrom = 1.0f;
constexpr float kRobotShownAt = 2.0f;
constexpr float kGoneAt = 3.0f;

engine::SpriteRenderer* ChildSprite(const engine::SceneObject& robot, const char* name) {
    engine::SceneObject* child = robot.FindChild(name);
    return child ? child->Find<engine::SpriteRenderer>() : nullptr;
}

void Show(const engine::Ref<engine::SpriteRenderer>& sprite, bool shown) {
    // A robot lacking one of these sprites leaves its reference empty, and that part is skipped.
    if (sprite) sprite->SetEnabled(shown);
}
} // namespace

void ZarboAppears::Fields(engine::FieldVisitor& v) {
    v.Field("startTime", startTime);
    v.Field("scalingFactor", scalingFactor);
    v.Field("zarbo", zarbo);
    v.Field("zarboStartPosition", zarboStartPosition);
    v.Field("zarboSparks", zarboSparks);
    v.Field("zarboBarrel", zarboBarrel);
}

void ZarboAppears::BeforeFirstFrame() {
    startTime = GetTime().Now();
    AppearancePulse::Begin(GetTransform(), scalingFactor);
    Show(Find<engine::SpriteRenderer>(), false);
    if (zarbo)
        HideRobot();
    else
        engine::Log::Write("QK", "ZarboAppears on " + Owner().Path() + " has no zarbo: nothing to reveal");
}

void ZarboAppears::HideRobot() {
    const engine::Vec3 robot = zarbo->GetTransform().Position();
    // Depth is set to 0, and this position serves both the effect and the later reveal.
    zarboStartPosition = {robot.x, robot.y, 0.0f};
    GetTransform().SetPosition(zarboStartPosition);
    zarboSparks = ChildSprite(zarbo->Owner(), "zarbo-sparks");
    zarboBarrel = ChildSprite(zarbo->Owner(), "new-zarbo-barrel");
    SetRobotShown(false);
}

// Closed and half-open bounds so that no instant falls between the phases at a fixed frame length.
void ZarboAppears::FrameStep() {
    const float t = GetTime().Now() - startTime;
    if (t <= kGrowFrom) return;
    // The reveal is tested before the shrinking, so a long frame cannot skip it: if t jumps from
    // 1.9 to 3.2, the robot is shown in that frame and the effect is destroyed in the next.
    if (t < kRobotShownAt)
        Grow();
    else if (zarbo)
        ShowRobot();
    else if (t < kGoneAt)
        Shrink();
    else
        GetWorld().Destroy(&Owner());
}

void ZarboAppears::Grow() {
    auto* sprite = Find<engine::SpriteRenderer>();
    // The sprite is still off only in the first growing frame, so the sound starts once.
    if (sprite && !sprite->Enabled()) {
        sprite->SetEnabled(true);
        if (auto* sound = Find<engine::SoundSource>()) sound->Play();
    }
    AppearancePulse::Grow(GetTransform(), scalingFactor, GetTime().deltaTime);
}

// The body may have fallen while hidden: it goes back to the start with its object.
void ZarboAppears::ShowRobot() {
    SetRobotShown(true);
    zarbo->GetTransform().SetPosition(zarboStartPosition);
    if (auto* body = zarbo->Find<engine::Body2D>()) body->SetPosition(zarboStartPosition.xy());
    // Must follow the steps above, which all reach the robot through this reference; emptying it
    // lets the next frame go on to shrinking.
    zarbo.Reset();
}

void ZarboAppears::Shrink() {
    AppearancePulse::Shrink(GetTransform(), scalingFactor, GetTime().deltaTime);
}

void ZarboAppears::SetRobotShown(bool shown) {
    // Uses zarbo unchecked, so callers must make sure that it is set.
    Show(zarbo->Find<engine::SpriteRenderer>(), shown);
    Show(zarboSparks, shown);
    Show(zarboBarrel, shown);
    for (auto* sound : zarbo->Owner().FindEach<engine::SoundSource>()) sound->SetEnabled(shown);
}

} // namespace game
