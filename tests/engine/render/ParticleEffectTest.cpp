#include "engine/render/ParticleEffect.h"
#include "RenderFixture.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/JsonFieldReader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleCollisions.h"
#include "engine/render/SceneRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace engine;

namespace {
constexpr float kFrame = 1.0f / 60;

// Counts the particle collisions reported to its object, per physics step and per other object.
class CollisionLog final : public Component {
public:
    void OnParticleContact(SceneObject& other) override { ++calls[{GetTime().fixedStepCount, other.Name()}]; }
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

TEST(ParticleEffect, ReportsEachTouchedObjectOncePerPhysicsStepWhateverTheParticles) {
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

    // Frames of 1/60 s: the first has no physics step, the next two one each.
    w.Run(3 * kFrame);
    ASSERT_FALSE(masks.empty());
    EXPECT_EQ(masks.front(), 1u << 8);
    std::map<std::pair<uint64_t, std::string>, int> expected;
    expected[{1u, "Zarbo"}] = 1; // one frame of flight has not got them past x = 0.05
    expected[{2u, "Zarbo"}] = expected[{2u, "crate"}] = 1;
    EXPECT_EQ(log->calls, expected);

    // Paused, nothing moves and nothing is reported.
    log->calls.clear();
    w.world.SetTimeScale(0);
    w.Run(3 * kFrame);
    EXPECT_TRUE(log->calls.empty());
}

// However the frames fall, a stream that keeps touching something reports it once per physics step:
// 25 times in half a second.
TEST(ParticleEffect, ReportsAsOftenAtAnyFrameRate) {
    for (const float frame : {1.0f / 30, 1.0f / 60, 1.0f / 144}) {
        SCOPED_TRACE(frame);
        EffectWorld w;
        auto* log = w.effect->AddComponent<CollisionLog>();
        SceneObject* robot = w.world.CreateObject("Zarbo");
        ParticleSettings& s = w.system->Settings();
        s.bursts = {{0, 10}};
        s.startLifetime = 10;
        s.collides = true;
        w.world.System<ParticleCollisions>().SetQuery(
            [&](Vec2, float, uint32_t) { return std::vector<SceneObject*>{robot}; });
        w.world.Tick(frame); // the burst
        const uint64_t before = w.world.GetTime().fixedStepCount;
        for (int i = 0; i < static_cast<int>(std::lround(0.5f / frame)); ++i) w.world.Tick(frame);
        int reports = 0;
        for (const auto& [key, count] : log->calls) reports += count;
        EXPECT_EQ(reports, static_cast<int>(w.world.GetTime().fixedStepCount - before));
        EXPECT_NEAR(reports, 25, 1);
    }
}

// Colliding particles die where their centre meets a surface on the blocking layers, however thin; on
// other layers, or for an effect that does not collide, they fly on through it.
TEST(ParticleEffect, CollidingParticlesDieOnTheBlockingLayers) {
    struct Case {
        const char* name;
        int wallLayer;
        bool collides;
        bool stopped;
    };
    for (const Case c : {Case{"platform", 9, true, true}, Case{"other layer", 0, true, false},
                         Case{"not colliding", 9, false, false}}) {
        SCOPED_TRACE(c.name);
        EffectWorld w;
        SceneObject* wall = w.world.CreateObject("wall");
        wall->SetLayer(c.wallLayer);
        wall->GetTransform().SetPosition({0.35f, 0.0f, 0.0f});
        wall->AddComponent<BoxCollider>()->SetSize({0.05f, 4.0f});
        ParticleSettings& s = w.system->Settings();
        s.bursts = {{0, 20}};
        s.emissionRate = 0;
        s.startSpeed = 3;
        s.spreadAngle = 60;
        s.startLifetime = 10;
        s.collides = c.collides;
        s.collisionMask = 1 << 8;
        w.Run(0.5f);
        float farthest = 0.0f;
        for (const Particle& p : w.system->Particles()) farthest = std::max(farthest, p.position.x);
        if (c.stopped) {
            EXPECT_TRUE(w.system->Particles().empty()) << "none got past the wall, none lives on in it";
        } else {
            EXPECT_EQ(w.system->Particles().size(), 20u);
            EXPECT_GT(farthest, 1.0f);
        }
    }
}

namespace {
// One particle that never moves, read at a given age.
Particle AtAge(float age) {
    Particle p;
    p.age = age;
    p.lifetime = 2.0f;
    return p;
}
} // namespace

TEST(ParticleEffect, ColourAndSizeFollowTheirKeysOverTheLifeOrRunFromStartToEnd) {
    EffectWorld w;
    const Json data = Json::parse(R"({
        "startSize": 1, "endSize": 3, "startColor": "#000000ff", "endColor": "#ffffff00",
        "sizeOverLife": [{"time": 0.25, "size": 2}, {"time": 0.5, "size": 4}, {"time": 1, "size": 0}],
        "colorOverLife": [{"time": 0, "color": "#ff000000"}, {"time": 0.5, "color": "#ff0000ff"},
                          {"time": 1, "color": "#0000ff00"}],
        "blending": "additive", "softness": 1})");
    JsonFieldReader reader(data);
    w.system->Fields(reader);
    reader.Finish();
    EXPECT_TRUE(reader.Problems().empty());
    const ParticleEffect& e = *w.system;
    // Ages as fractions of the two-second life.
    const std::pair<float, float> sizes[] = {{0.0f, 2.0f},  {0.25f, 2.0f}, {0.375f, 3.0f}, {0.5f, 4.0f},
                                             {0.75f, 2.0f}, {1.0f, 0.0f},  {1.5f, 0.0f}};
    for (auto [life, size] : sizes) EXPECT_FLOAT_EQ(e.SizeOf(AtAge(life * 2)), size) << life;
    EXPECT_EQ(e.ColorOf(AtAge(0)), (Color{1, 0, 0, 0}));
    EXPECT_EQ(e.ColorOf(AtAge(0.5f)), (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(e.ColorOf(AtAge(1)), (Color{1, 0, 0, 1}));
    EXPECT_EQ(e.ColorOf(AtAge(1.5f)), (Color{0.5f, 0, 0.5f, 0.5f}));

    // Without keys: from start to end.
    w.system->Settings().sizeOverLife.clear();
    w.system->Settings().colorOverLife.clear();
    EXPECT_FLOAT_EQ(e.SizeOf(AtAge(1)), 2.0f);
    EXPECT_EQ(e.ColorOf(AtAge(1)), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
}

TEST(ParticleEffect, SoftParticlesFadeToTheirRimAndAdditiveOnesAddTheirLight) {
    test::RenderWorld w;
    SceneObject* fx = w.world.CreateObject("glow");
    auto* effect = fx->AddComponent<ParticleEffect>();
    ParticleSettings& s = effect->Settings();
    s.emissionRate = 0;
    s.bursts = {{0, 3}};
    s.startSpeed = 0;
    s.startLifetime = 10;
    s.startColor = s.endColor = {1, 0.5f, 0, 1};
    w.world.Tick(kFrame);
    for (auto [softness, blending] :
         {std::pair{1.0f, Blending::Additive}, std::pair{0.0f, Blending::Normal}}) {
        SCOPED_TRACE(softness);
        s.softness = softness;
        s.blending = blending;
        const DrawList list = SceneRenderer(w.world).Render();
        ASSERT_EQ(list.Commands().size(), 1u);
        EXPECT_EQ(list.Commands()[0].blending, blending);
        ASSERT_EQ(list.TriangleCount(), 3u * 6u);
        for (size_t i = 0; i < list.Vertices().size(); i += 3) {
            EXPECT_EQ(list.Vertices()[i].color.a, 1.0f); // the centre
            EXPECT_EQ(list.Vertices()[i + 1].color.a, 1.0f - softness);
            EXPECT_EQ(list.Vertices()[i + 2].color.a, 1.0f - softness);
        }
    }
}

TEST(ParticleEffect, EffectsThatOnlyShowLeaveTheGamesRandomAlone) {
    auto gameDraw = [](bool onlyShows, bool collides) {
        EffectWorld w(5);
        w.system->Settings().onlyShows = onlyShows;
        w.system->Settings().collides = collides;
        w.system->Settings().emissionRate = 100;
        w.Run(0.5f);
        EXPECT_FALSE(w.system->Particles().empty());
        return w.world.Rng().NextU64();
    };
    const uint64_t untouched = Random(5).NextU64();
    EXPECT_EQ(gameDraw(true, false), untouched);
    // Other effects draw from the game's stream, as recorded runs expect, and particles that hurt and
    // push are part of the play whatever they say.
    EXPECT_NE(gameDraw(false, false), untouched);
    EXPECT_NE(gameDraw(true, true), untouched);
}
