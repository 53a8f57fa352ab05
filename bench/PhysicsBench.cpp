// The cost of our physics layer over Box2D itself. One scene: 200 dynamic bodies (boxes and circles)
// settled on 2,000 static edges (a bumpy floor and ten shelves), with 50 ray casts and 20 circle casts
// per tick. WorldTick runs World::Tick(0.02) with the casts made from a component's physics step;
// RawBox2D builds the same bodies and shapes straight in Box2D, with the same settings (no sleeping),
// and runs b2World::Step plus the same casts done by hand (closest-hit ray casts; broad phase over the
// swept box and a shape cast per fixture for circles). RawBox2DSleeping lets Box2D put resting bodies to
// sleep, for reference: our layer keeps every body awake so that resting pairs report every step.

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/Physics2D.h"

#include <benchmark/benchmark.h>
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace engine;

constexpr int kBodies = 200;
constexpr int kEdgesPerLine = 100;
constexpr int kShelves = 10;
constexpr int kRays = 50;
constexpr int kCircles = 20;
constexpr float kStep = 0.02f;
constexpr int kSettleSteps = 150;

// The shared layout, so both worlds hold exactly the same things.
struct Layout {
    struct Line {
        std::vector<Vec2> points;
    };
    struct Piece {
        Vec2 position;
        bool circle;
    };
    std::vector<Line> lines;
    std::vector<Piece> bodies;

    Layout() {
        // The floor: 1,000 edges over x in [-50, 50], gently bumpy.
        for (int l = 0; l < kEdgesPerLine / 10; ++l) {
            Line line;
            for (int i = 0; i <= kEdgesPerLine; ++i) {
                const float x = -50.0f + 10.0f * static_cast<float>(l) + 0.1f * static_cast<float>(i);
                line.points.push_back({x, 0.3f * std::sin(x * 0.7f)});
            }
            lines.push_back(line);
        }
        // Ten shelves of 100 edges, 10 units wide, tilted a little.
        for (int s = 0; s < kShelves; ++s) {
            Line line;
            const float x0 = -45.0f + 9.0f * static_cast<float>(s);
            const float y0 = 6.0f + 3.0f * static_cast<float>(s % 3);
            for (int i = 0; i <= kEdgesPerLine; ++i)
                line.points.push_back(
                    {x0 + 0.1f * static_cast<float>(i), y0 + 0.01f * static_cast<float>(i)});
            lines.push_back(line);
        }
        for (int i = 0; i < kBodies; ++i) {
            const float x = -48.0f + 96.0f * static_cast<float>(i % 40) / 40.0f;
            const float y = 16.0f + 1.5f * static_cast<float>(i / 40);
            bodies.push_back({{x, y}, i % 2 == 0});
        }
    }

    static Vec2 RayOrigin(int i) { return {-49.0f + 98.0f * static_cast<float>(i) / kRays, 30.0f}; }
    static Vec2 CircleOrigin(int i) { return {-47.0f + 94.0f * static_cast<float>(i) / kCircles, 30.0f}; }
};

const Layout& TheLayout() {
    static const Layout layout;
    return layout;
}

// The casts a game makes in its physics steps.
class Caster final : public Component {
public:
    float sink = 0.0f;
    void PhysicsStep() override {
        Physics2D& physics = GetWorld().System<Physics2D>();
        for (int i = 0; i < kRays; ++i)
            sink += physics.Raycast(Layout::RayOrigin(i), {0.0f, -1.0f}, 40.0f, Layers::kAll).distance;
        for (int i = 0; i < kCircles; ++i)
            sink += physics.CircleCast(Layout::CircleOrigin(i), 0.5f, {0.0f, -1.0f}, 40.0f, Layers::kAll)
                        .distance;
    }
};

void WorldTick(benchmark::State& state) {
    World world;
    world.System<Physics2D>().SetGravity({0.0f, -10.0f});
    for (const auto& line : TheLayout().lines)
        world.CreateObject("edge")->AddComponent<EdgeCollider>()->SetPoints(line.points);
    for (const auto& piece : TheLayout().bodies) {
        SceneObject* o = world.CreateObject("body");
        o->GetTransform().SetPosition(piece.position);
        o->AddComponent<Body2D>();
        if (piece.circle)
            o->AddComponent<CircleCollider>()->SetRadius(0.4f);
        else
            o->AddComponent<BoxCollider>()->SetSize({0.8f, 0.8f});
    }
    auto* caster = world.CreateObject("caster")->AddComponent<Caster>();
    for (int i = 0; i < kSettleSteps; ++i) world.Tick(kStep);
    for (auto _ : state) world.Tick(kStep);
    benchmark::DoNotOptimize(caster->sink);
}

class RawClosestRay final : public b2RayCastCallback {
public:
    float ReportFixture(b2Fixture*, const b2Vec2&, const b2Vec2&, float fraction) override {
        best = fraction;
        return fraction;
    }
    float best = 1.0f;
};

class RawSweep final : public b2QueryCallback {
public:
    RawSweep(b2Vec2 origin, float radius, b2Vec2 translation) : origin_(origin), translation_(translation) {
        circle_.m_radius = radius;
    }
    bool ReportFixture(b2Fixture* fixture) override {
        b2ShapeCastInput input;
        input.proxyA.Set(fixture->GetShape(), 0);
        input.proxyB.Set(&circle_, 0);
        input.transformA = fixture->GetBody()->GetTransform();
        input.transformB.Set(origin_, 0.0f);
        input.translationB = translation_;
        b2ShapeCastOutput output;
        if (b2ShapeCast(&output, &input) && output.lambda < best) best = output.lambda;
        return true;
    }
    float best = 1.0f;

private:
    b2CircleShape circle_;
    b2Vec2 origin_;
    b2Vec2 translation_;
};

std::unique_ptr<b2World> RawWorld(bool sleeping) {
    auto world = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
    world->SetAllowSleeping(sleeping);
    b2FixtureDef fixture;
    fixture.density = 1.0f;
    fixture.friction = 0.4f;
    for (const auto& line : TheLayout().lines) {
        b2BodyDef def;
        b2Body* body = world->CreateBody(&def);
        for (size_t i = 0; i + 1 < line.points.size(); ++i) {
            b2EdgeShape edge;
            edge.SetTwoSided({line.points[i].x, line.points[i].y},
                             {line.points[i + 1].x, line.points[i + 1].y});
            fixture.shape = &edge;
            body->CreateFixture(&fixture);
        }
    }
    for (const auto& piece : TheLayout().bodies) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(piece.position.x, piece.position.y);
        def.angularDamping = 0.05f;
        b2Body* body = world->CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 0.4f;
        b2PolygonShape box;
        box.SetAsBox(0.4f, 0.4f);
        fixture.shape = piece.circle ? static_cast<b2Shape*>(&circle) : &box;
        body->CreateFixture(&fixture);
        // Mass 1, as the bodies above.
        b2MassData mass;
        body->GetMassData(&mass);
        mass.I /= mass.mass;
        mass.mass = 1.0f;
        body->SetMassData(&mass);
    }
    return world;
}

void RawTick(b2World& world, float& sink) {
    world.Step(kStep, 8, 3);
    for (int i = 0; i < kRays; ++i) {
        RawClosestRay ray;
        const Vec2 o = Layout::RayOrigin(i);
        world.RayCast(&ray, {o.x, o.y}, {o.x, o.y - 40.0f});
        sink += ray.best;
    }
    for (int i = 0; i < kCircles; ++i) {
        const Vec2 o = Layout::CircleOrigin(i);
        RawSweep sweep({o.x, o.y}, 0.5f, {0.0f, -40.0f});
        b2AABB box;
        box.lowerBound.Set(o.x - 0.5f, o.y - 40.5f);
        box.upperBound.Set(o.x + 0.5f, o.y + 0.5f);
        world.QueryAABB(&sweep, box);
        sink += sweep.best;
    }
}

void RawBox2D(benchmark::State& state, bool sleeping) {
    std::unique_ptr<b2World> world = RawWorld(sleeping);
    float sink = 0.0f;
    for (int i = 0; i < kSettleSteps; ++i) RawTick(*world, sink);
    for (auto _ : state) RawTick(*world, sink);
    benchmark::DoNotOptimize(sink);
}

} // namespace

BENCHMARK(WorldTick)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK_CAPTURE(RawBox2D, OnCreate, false)->Name("RawBox2D")->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK_CAPTURE(RawBox2D, Sleeping, true)
    ->Name("RawBox2DSleeping")
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

BENCHMARK_MAIN();
