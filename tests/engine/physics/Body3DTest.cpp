// Debris bodies: gravity, drag and spin integrated each physics step into the transform.

#include "engine/physics/Body3D.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(PhysicsBody3D, IntegratesGravityDragAndSpinIntoTheTransform) {
    World world;
    SceneObject* debris = world.CreateObject("debris");
    debris->GetTransform().SetPosition({1.0f, 2.0f, 0.0f});
    debris->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
    auto* body = debris->AddComponent<Body3D>();
    body->SetVelocity({0.0f, 5.0f, -10.0f});
    body->SetAngularVelocity({0.0f, 0.0f, 90.0f});

    // Semi-implicit Euler at 0.02 s: the velocity first, then the position.
    Vec3 v{0.0f, 5.0f, -10.0f};
    Vec3 p{1.0f, 2.0f, 0.0f};
    for (int i = 0; i < 50; ++i) {
        world.Tick(0.02f);
        v += Vec3{0.0f, -9.81f, 0.0f} * 0.02f;
        p += v * 0.02f;
    }
    const Vec3 at = debris->GetTransform().Position();
    EXPECT_NEAR(at.x, p.x, 1e-4f);
    EXPECT_NEAR(at.y, p.y, 1e-3f);
    EXPECT_NEAR(at.z, p.z, 1e-3f);
    EXPECT_EQ(body->Position(), at);
    EXPECT_NEAR(debris->GetTransform().Angles().z, 90.0f, 0.01f);
    EXPECT_EQ(debris->GetTransform().LocalScale(), Vec3(0.5f, 0.5f, 0.5f));

    // Without gravity, drag alone slows it: v / (1 + drag * dt) each step.
    body->SetUseGravity(false);
    body->SetDrag(2.0f);
    body->SetVelocity({4.0f, 0.0f, 0.0f});
    body->SetAngularVelocity({});
    world.Tick(0.02f);
    EXPECT_NEAR(body->Velocity().x, 4.0f / 1.04f, 1e-5f);

    // An inactive body rests.
    debris->SetActive(false);
    const Vec3 before = debris->GetTransform().Position();
    world.Tick(0.1f);
    EXPECT_EQ(debris->GetTransform().Position(), before);
}

} // namespace
