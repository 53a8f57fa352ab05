// The impact effects from the game's templates: in front of the plane, the sound for what was hit,
// gone after 0.2 s.

#include "game/level/Explosion.h"
#include "ShotsWorld.h"

#include <gtest/gtest.h>

using namespace game;
using namespace game::testing;

namespace {

// Spawns the impact effects in a fresh world and steps time to check their place, sound and
// lifetime. Both tests look just before and just after 0.2 s.
engine::SoundSource* Sound(engine::SceneObject& effect, const char* child) {
    return effect.FindChild(child)->Find<engine::SoundSource>();
}

TEST(ExplosionTest, PlaysTheSoundForWhatWasHitInFrontOfThePlaneAndGoesAfterAFifthOfASecond) {
    for (bool nothingInteresting : {false, true}) {
        SCOPED_TRACE(nothingInteresting);
        ShotsWorld w;
        engine::SceneObject* effect = w.Spawn("Explosion", {3.0f, 4.0f, 0.0f});
        // Set before the world first runs, as the sounds are checked right after that run.
        effect->Find<Explosion>()->hitNothingInteresting = nothingInteresting;
        // Turns false once the effect is destroyed, when the raw pointer must no longer be used.
        engine::Ref<engine::SceneObject> alive = effect;
        w.Run(0.02f);
        EXPECT_EQ(effect->GetTransform().Position(), (engine::Vec3{3.0f, 4.0f, -0.5f}));
        EXPECT_EQ(Sound(*effect, "impact-sound")->IsPlaying(), !nothingInteresting);
        EXPECT_EQ(Sound(*effect, "miss-sound")->IsPlaying(), nothingInteresting);
        // 0.02 + 0.16 = 0.18 s, still alive; 0.06 more makes 0.24 s.
        w.Run(0.16f);
        EXPECT_TRUE(alive);
        w.Run(0.06f);
        EXPECT_FALSE(alive);
    }
}

TEST(ExplosionTest, TheSilentImpactGoesAfterAFifthOfASecond) {
    ShotsWorld w;
    engine::Ref<engine::SceneObject> effect = w.Spawn("ExplosionSilent", {});
    w.Run(0.18f);
    EXPECT_TRUE(effect);
    w.Run(0.06f);
    EXPECT_FALSE(effect);
}

} // namespace
