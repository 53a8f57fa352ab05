#include "engine/render/ParticleEffect.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/ParticleCollisions.h"

#include <gtest/gtest.h>

#include <map>

using namespace engine;

namespace {
constexpr float kFrame = 1.0f / 60;

// Counts the particle collisions reported to its object, per frame and per other object.
class CollisionLog final : public Component {
public:
    void OnParticleContact(SceneObject& other) override { ++calls[{GetTime().frameCount, other.Name()}]; }
    std::map<std::pair<uint64_t, std::string>, int> calls;
};

struct EffectWorld {
    World world;
    SceneObject* effect;
    ParticleEffect* system;

    explicit EffectWorld(uint64_t seed = 1) {
        world.CreateScene("fx");
        world.Seed(seed);
        effect = world.CreateObject("Flamethrower");
        system = effect->AddComponent<ParticleEffect>();
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) world.Tick(kFrame);
    }
};
} // namespace

TEST(ParticleEffect, AFinishedEffectDestroysItselfOnceItsParticlesHaveDied) {
    EffectWorld w;
    ParticleSettings s;
    s.looping = false;
    s.duration = 0.5f;
    s.emissionRate = 20;
    s.bursts = {{0, 5}};
    s.startLifetime = 0.4f;
    s.stopAction = ParticleStopAction::Destroy;
    w.system->Settings() = s;
    Ref<SceneObject> effect = w.effect;

    w.Run(0.45f);
    EXPECT_TRUE(w.system->IsPlaying());
    EXPECT_FALSE(w.system->Particles().empty());
    w.Run(0.3f); // emission over; the last particles are still flying
    ASSERT_TRUE(effect);
    EXPECT_FALSE(w.system->IsPlaying());
    w.Run(0.3f);
    EXPECT_FALSE(effect);

    // Without the stop action the object stays.
    EffectWorld keep;
    keep.system->Settings() = s;
    keep.system->Settings().stopAction = ParticleStopAction::None;
    keep.Run(1.5f);
    EXPECT_FALSE(keep.system->IsAlive());
    EXPECT_TRUE(Ref<SceneObject>(keep.effect));
}

namespace {
// A cycle a second of 36 particles: 30 a second, 4 at its start and 2 half-way; none dies in a test.
void ThirtySixACycle(ParticleSettings& s) {
    s.duration = 1;
    s.emissionRate = 30;
    s.bursts = {{0, 4}, {0.5f, 2}};
    s.startLifetime = 1e12f;
}
} // namespace

TEST(ParticleEffect, EmitsAtItsRateAndRepeatsBurstsEachCycle) {
    EffectWorld w;
    ThirtySixACycle(w.system->Settings());
    w.Run(1.0f);
    EXPECT_NEAR(static_cast<double>(w.system->Particles().size()), 30 + 4 + 2, 1.0);
    w.Run(0.25f); // the next cycle's burst at 0 and a quarter second of rate
    EXPECT_NEAR(static_cast<double>(w.system->Particles().size()), 36 + 4 + 7.5, 1.0);
}

TEST(ParticleEffect, AFrameOfManyCyclesEmitsWhatTheyHoldAndKeepsThePhase) {
    EffectWorld w;
    ThirtySixACycle(w.system->Settings());
    w.world.Tick(3.25f); // three whole cycles and the next one's burst at 0
    EXPECT_NEAR(static_cast<double>(w.system->Particles().size()), 3 * 36 + 4 + 7.5, 1.0);
    w.Run(0.5f); // the burst at 0.5 comes a quarter second later
    EXPECT_NEAR(static_cast<double>(w.system->Particles().size()), 3 * 36 + 4 + 22.5 + 2, 1.0);

    // A billion seconds ends (it used to loop for ever once the float remainder stopped shrinking) and
    // fills the effect.
    w.world.Tick(1e9f);
    EXPECT_EQ(w.system->Particles().size(), static_cast<size_t>(w.system->Settings().maxParticles));
    EXPECT_TRUE(w.system->IsPlaying());

    // A rate whose debt overflows fills the effect too, and then emits as particles die.
    EffectWorld flood;
    flood.system->Settings().emissionRate = 3e38f;
    flood.system->Settings().maxParticles = 50;
    flood.system->Settings().startLifetime = 0.05f;
    flood.world.Tick(10.0f); // all of them die within the frame
    EXPECT_TRUE(flood.system->Particles().empty());
    flood.world.Tick(kFrame);
    EXPECT_EQ(flood.system->Particles().size(), 50u);
}

TEST(ParticleEffect, MovesWithSpeedSpreadAndGravityFromTheWorldsRandom) {
    auto positions = [](uint64_t seed) {
        EffectWorld w(seed);
        ParticleSettings& s = w.system->Settings();
        s.bursts = {{0, 50}};
        s.emissionRate = 0;
        s.startSpeed = 2;
        s.speedVariation = 0.5f;
        s.spreadAngle = 90;
        s.gravity = {0, -10};
        w.effect->GetTransform().SetAngles({0, 0, 90}); // sprays up
        w.Run(0.5f);
        std::vector<Vec3> out;
        for (const Particle& p : w.system->Particles()) out.push_back(p.position);
        return out;
    };
    const auto first = positions(7);
    ASSERT_EQ(first.size(), 50u);
    EXPECT_EQ(first, positions(7));
    EXPECT_NE(first, positions(8));
    // Up within 45 degrees of vertical at 1..3 units/s for 30 frames, less what gravity took.
    const float fall = 10 * kFrame * kFrame * (30 * 31 / 2);
    for (const Vec3& p : first) {
        EXPECT_LE(std::fabs(p.x), p.y + fall + 1e-3f);
        EXPECT_LE(p.y, 3 * 0.5f - fall + 1e-3f);
    }
}

TEST(ParticleEffect, ReportsEachTouchedObjectOncePerFrameWhateverTheParticles) {
    EffectWorld w;
    auto* log = w.effect->AddComponent<CollisionLog>();
    SceneObject* robot = w.world.CreateObject("Zarbo");
    SceneObject* crate = w.world.CreateObject("crate");
    ParticleSettings& s = w.system->Settings();
    s.bursts = {{0, 40}};
    s.emissionRate = 0;
    s.startSpeed = 2;
    s.startLifetime = 10;
    s.collides = true;
    s.collisionMask = 1 << 8;
    std::vector<uint32_t> masks;
    // Every particle touches the robot; those right of x = 0.05 touch the crate too.
    w.world.System<ParticleCollisions>().SetQuery([&](Vec2 point, float, uint32_t mask) {
        masks.push_back(mask);
        std::vector<SceneObject*> hit{robot};
        if (point.x > 0.05f) hit.push_back(crate);
        return hit;
    });

    w.Run(3 * kFrame);
    ASSERT_FALSE(masks.empty());
    EXPECT_EQ(masks.front(), 1u << 8);
    std::map<std::pair<uint64_t, std::string>, int> expected;
    for (uint64_t frame : {2u, 3u}) expected[{frame, "Zarbo"}] = expected[{frame, "crate"}] = 1;
    expected[{1u, "Zarbo"}] = 1; // in the first frame the particles have not got past x = 0.05 yet
    EXPECT_EQ(log->calls, expected);

    // Paused, nothing moves and nothing is reported.
    log->calls.clear();
    w.world.SetTimeScale(0);
    w.Run(3 * kFrame);
    EXPECT_TRUE(log->calls.empty());
}
