// Debris from the game's templates: how long each kind lives, and that a piece flying out of the
// plane goes once it is 100 units away.

#include "game/level/ShotObject.h"
#include "ShotsWorld.h"
#include "engine/physics/Body3D.h"
#include "game/level/ShotObject2D.h"

#include <gtest/gtest.h>

using namespace game;
using namespace game::testing;
using engine::Vec3;

namespace {

// One debris scenario. The two times bracket the moment the piece must go: it has to survive to
// aliveAt and be gone by goneBy, both counted from the spawn.
struct Case {
    const char* templateName;
    Vec3 velocity;
    float aliveAt; // seconds after creation
    float goneBy;
};

// The first two rows test distance: at 250 units a second, 100 units take 0.4 s, so the piece is
// at 90 units after 0.36 s and would be at 110 after 0.44 s. The other rows drift one unit a
// second within the plane, so only their lifetime can end them.
TEST(ShotObjectTest, DebrisIsGoneAfterItsLifetimeOrOnce100UnitsOffThePlane) {
    const Case cases[] = {
        {"ShotObject-chunk", {0.0f, 0.0f, -250.0f}, 0.36f, 0.44f}, // toward the camera
        {"ShotObject-flat", {0.0f, 0.0f, 250.0f}, 0.36f, 0.44f},   // away from it
        {"ShotObject-chunk", {1.0f, 0.0f, 0.0f}, 6.9f, 7.1f},
        {"ShotObject2D", {1.0f, 0.0f, 0.0f}, 9.9f, 10.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.templateName) + " " + std::to_string(c.velocity.z));
        ShotsWorld w;
        engine::SceneObject* piece = w.Spawn(c.templateName, {});
        ASSERT_NE(piece, nullptr);
        // Gravity and drag would change the speed, and the 0.4 s crossing holds only while it
        // stays constant.
        piece->Find<engine::Body3D>()->SetUseGravity(false);
        piece->Find<engine::Body3D>()->SetDrag(0.0f);
        const Vec3 start{2.0f, 3.0f, 0.0f};
        if (auto* shot = piece->Find<ShotObject>())
            shot->SetVelocityAndPosition(c.velocity, start);
        else
            piece->Find<ShotObject2D>()->SetVelocityAndPosition(c.velocity, start);
        // The Ref turns false once the object is destroyed, whereas the raw pointer would dangle.
        engine::Ref<engine::SceneObject> alive = piece;
        w.Run(c.aliveAt);
        EXPECT_TRUE(alive);
        w.Run(c.goneBy - c.aliveAt);
        EXPECT_FALSE(alive);
    }
}

// No tick runs between the call and the checks, so velocity and position must reach the body at
// once and can be compared exactly.
TEST(ShotObjectTest, FlatDebrisSpinsOnlyAboutTheDepthAxis) {
    ShotsWorld w;
    for (const char* name : {"ShotObject-flat", "ShotObject2D"}) {
        SCOPED_TRACE(name);
        engine::SceneObject* piece = w.Spawn(name, {});
        if (auto* shot = piece->Find<ShotObject>())
            shot->SetVelocityAndPosition({1, 2, 0}, {4, 5, 0});
        else
            piece->Find<ShotObject2D>()->SetVelocityAndPosition({1, 2, 0}, {4, 5, 0});
        const auto* body = piece->Find<engine::Body3D>();
        EXPECT_EQ(body->AngularVelocity().x, 0.0f);
        EXPECT_EQ(body->AngularVelocity().y, 0.0f);
        EXPECT_EQ(body->Velocity(), (Vec3{1, 2, 0}));
        EXPECT_EQ(body->Position(), (Vec3{4, 5, 0}));
    }
}

} // namespace
