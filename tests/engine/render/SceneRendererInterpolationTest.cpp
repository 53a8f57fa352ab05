#include "RenderFixture.h"

#include "engine/physics/Body2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SceneRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// A gravity-free body gliding right at 10 units per second (0.2 per step) with a sprite on a child.
struct Glider {
    test::RenderWorld w;
    SceneObject* body;
    Body2D* rigid;

    Glider() {
        w.world.System<Physics2D>().SetGravity({0, 0});
        body = w.world.CreateObject("glider");
        rigid = body->AddComponent<Body2D>();
        rigid->SetVelocity({10, 0});
        SceneObject* look = w.world.CreateObject("look", body);
        look->AddComponent<SpriteRenderer>()->SetSprite(test::SquareSprite());
    }

    // The world x under the centre of the sprite as drawn.
    float DrawnX(bool interpolate) {
        DrawList list(1280, 720);
        SceneRenderer renderer(w.world);
        renderer.SetInterpolation(interpolate);
        renderer.DrawCamera(*w.camera, list);
        EXPECT_FALSE(list.Vertices().empty());
        Vec2 sum;
        for (const auto& v : list.Vertices()) sum = sum + v.position;
        const Vec2 pixel = sum / static_cast<float>(list.Vertices().size());
        return w.camera->Projection().ScreenToWorld({pixel.x, pixel.y, 10}).x;
    }
};

} // namespace

TEST(SceneRendererInterpolation, DrawsBetweenTheLastTwoStepPoses) {
    Glider g;
    g.w.world.Tick(0.02f);
    g.w.world.Tick(0.02f); // two steps: the body went 0.2 -> 0.4
    EXPECT_NEAR(g.body->GetTransform().Position().x, 0.4f, 1e-4f);
    EXPECT_NEAR(g.w.world.StepAlpha(), 0.0f, 1e-4f);
    EXPECT_NEAR(g.DrawnX(true), 0.2f, 1e-3f);

    g.w.world.Tick(0.01f); // half a step on, no step
    EXPECT_NEAR(g.w.world.StepAlpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(g.DrawnX(true), 0.3f, 1e-3f);
    EXPECT_NEAR(g.DrawnX(false), 0.4f, 1e-3f); // tests and the runner see the real pose
}

TEST(SceneRendererInterpolation, FollowsTheTurnOfTheStep) {
    Glider g;
    g.rigid->SetVelocity({0, 0});
    g.rigid->SetAngularVelocity(90.0f); // 1.8 degrees a step
    g.body->Child(0)->GetTransform().SetLocalPosition({2, 0, 0});
    g.w.world.Tick(0.02f);
    g.w.world.Tick(0.03f);
    // Half way through the second step's turn: 2.7 degrees about the body's origin.
    const float degrees = 2.7f * 3.14159265f / 180.0f;
    EXPECT_NEAR(g.DrawnX(true), 2.0f * std::cos(degrees), 1e-3f);
}

TEST(SceneRendererInterpolation, TeleportsAreNotSmeared) {
    Glider g;
    g.w.world.Tick(0.02f);

    // Moved by game code after the step: drawn where it is.
    g.body->GetTransform().SetPosition({5, 0, 0});
    g.w.world.Tick(0.01f);
    EXPECT_NEAR(g.DrawnX(true), 5.0f, 1e-3f);

    // The next step starts from the new place: half of that step's motion, nothing of the jump.
    g.w.world.Tick(0.02f);
    EXPECT_NEAR(g.body->GetTransform().Position().x, 5.2f, 1e-4f);
    EXPECT_NEAR(g.DrawnX(true), 5.1f, 1e-3f);
}
