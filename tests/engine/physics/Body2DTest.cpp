// Bodies: the transform and body kept in step both ways, riders of a moving parent, forces, mass,
// rotation readings, the material swap on a touching contact, and bad data.

#include "PhysicsScene.h"

#include "engine/core/Log.h"

#include <cmath>
#include <memory>

using namespace physics_test;

namespace {

class PhysicsBody : public PhysicsScene {};

AssetRef<SurfaceMaterial> Material(float friction, float bounciness = 0.0f) {
    auto m = std::make_shared<SurfaceMaterial>();
    m->friction = friction;
    m->bounciness = bounciness;
    return {"test", m};
}

TEST_F(PhysicsBody, GameCodeMovesReachTheBodyWithItsVelocityKept) {
    SceneObject* box = DynamicBox("box", {0.0f, 5.0f});
    auto* body = box->Find<Body2D>();
    body->SetGravityScale(0.0f);
    body->SetVelocity({2.0f, 0.0f});
    box->GetTransform().SetPosition({0.0f, 5.0f, 3.0f});
    Steps(1);
    // Moved by the transform between steps: the body starts there and keeps moving.
    box->GetTransform().SetPosition({10.0f, -2.0f, 3.0f});
    Steps(1);
    const Vec3 p = box->GetTransform().Position();
    EXPECT_NEAR(p.x, 10.0f + 2.0f * kStep, 1e-4f);
    EXPECT_NEAR(p.y, -2.0f, 1e-4f);
    EXPECT_EQ(p.z, 3.0f) << "write-back keeps z";
    EXPECT_NEAR(body->Velocity().x, 2.0f, 1e-5f);

    // Setting the body's position updates the transform at once.
    body->SetPosition({-4.0f, 1.0f});
    EXPECT_EQ(box->GetTransform().Position(), Vec3(-4.0f, 1.0f, 3.0f));
    EXPECT_EQ(body->Position(), Vec2(-4.0f, 1.0f));
}

TEST_F(PhysicsBody, RiderIsCarriedByItsMovingKinematicParent) {
    // A platform moved by its transform each physics step, as mechanisms do, with a falling rider below
    // it in the hierarchy. The rider follows the platform's moves, keeps its own velocity, and gets no
    // solver velocity from the platform.
    static const Body2D::Type kinematic = Body2D::Type::Kinematic;
    SceneObject* platform = Box("platform", {0.0f, 0.0f}, {4.0f, 0.5f}, &kinematic);
    SceneObject* rider = Object("rider", {0.0f, 10.0f}, platform);
    auto* body = rider->AddComponent<Body2D>();
    rider->AddComponent<BoxCollider>();
    body->SetVelocity({0.0f, -1.0f});
    auto* mover = platform->AddComponent<EachStep>();
    mover->run = [platform] { platform->GetTransform().Translate({0.1f, 0.0f, 0.0f}); };

    Steps(10);
    const float platformX = platform->GetTransform().Position().x;
    EXPECT_NEAR(platformX, 1.0f, 1e-4f);
    const Vec3 r = rider->GetTransform().Position();
    EXPECT_NEAR(r.x, platformX, 1e-4f) << "carried along";
    EXPECT_NEAR(body->Velocity().x, 0.0f, 1e-5f) << "no solver velocity from the platform";
    // Falling on: gravity -10 over 10 steps added to the initial -1.
    EXPECT_NEAR(body->Velocity().y, -1.0f - 10.0f * 10 * kStep, 1e-3f);
    EXPECT_LT(r.y, 10.0f - 10 * kStep);
    // Written back relative to the parent.
    const Vec3 local = rider->GetTransform().LocalPosition();
    EXPECT_NEAR(local.x, 0.0f, 1e-4f);
    EXPECT_NEAR(local.y, r.y, 1e-4f);
}

TEST_F(PhysicsBody, RiderOnARotatingParentTurnsWithIt) {
    static const Body2D::Type kinematic = Body2D::Type::Kinematic;
    SceneObject* wheel = Box("wheel", {0.0f, 0.0f}, {1.0f, 1.0f}, &kinematic);
    SceneObject* rider = Object("rider", {3.0f, 0.0f}, wheel);
    auto* body = rider->AddComponent<Body2D>();
    rider->AddComponent<CircleCollider>();
    body->SetGravityScale(0.0f);
    body->SetVelocity({1.0f, 0.0f});
    wheel->GetTransform().SetAngles({0.0f, 0.0f, 90.0f});
    Steps(1);
    const Vec3 r = rider->GetTransform().Position();
    EXPECT_NEAR(r.x, kStep, 1e-4f);
    EXPECT_NEAR(r.y, 3.0f, 1e-4f);
    EXPECT_NEAR(body->Rotation(), 90.0f, 1e-3f);
}

TEST_F(PhysicsBody, MaterialSwapChangesTheFrictionOfATouchingContact) {
    // The ground grips; the box starts slippery, so the pair slides freely until the box's material is
    // swapped while the contact already exists.
    SceneObject* ground = Ground();
    ground->Find<Collider>()->SetMaterial(Material(1.0f));
    SceneObject* box = DynamicBox("box", {0.0f, 0.25f}, {2.0f, 0.5f}); // flat: it slides rather than tips
    auto* body = box->Find<Body2D>();
    body->SetMaterial(Material(0.0f));
    Steps(5);
    body->SetVelocity({5.0f, 0.0f});
    Steps(10);
    EXPECT_NEAR(body->Velocity().x, 5.0f, 0.01f) << "no friction: sqrt(0 * 1)";
    body->SetMaterial(Material(1.0f));
    Steps(10);
    // Friction 1 under gravity 10 takes up to 10 units/s off per second: stopped within 0.5 s.
    EXPECT_NEAR(body->Velocity().x, 5.0f - 10.0f * 10 * kStep, 0.2f);
    Steps(20);
    EXPECT_NEAR(body->Velocity().x, 0.0f, 0.01f);
}

TEST_F(PhysicsBody, BouncinessComesFromTheMaterial) {
    SceneObject* ground = Ground();
    ground->Find<Collider>()->SetMaterial(Material(0.4f, 1.0f));
    SceneObject* ball = Object("ball", {0.0f, 3.0f});
    auto* body = ball->AddComponent<Body2D>();
    ball->AddComponent<CircleCollider>();
    float highest = 0.0f;
    bool bounced = false;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        if (body->Velocity().y > 0.0f) bounced = true;
        if (bounced) highest = std::fmax(highest, ball->GetTransform().Position().y);
    }
    EXPECT_TRUE(bounced);
    EXPECT_GT(highest, 2.5f) << "a bounciness of 1 returns nearly the whole drop";
}

TEST_F(PhysicsBody, ForcesActInTheNextStepInTheWorldOrTheBodyFrame) {
    SceneObject* box = DynamicBox("box", {0.0f, 0.0f});
    auto* body = box->Find<Body2D>();
    body->SetGravityScale(0.0f);
    body->SetMass(2.0f);
    body->SetRotation(90.0f);
    body->AddForce({10.0f, 0.0f});
    Steps(1);
    EXPECT_NEAR(body->Velocity().x, 10.0f / 2.0f * kStep, 1e-5f);
    EXPECT_NEAR(body->Velocity().y, 0.0f, 1e-5f);
    body->SetVelocity({});
    // The body frame is turned by 90 degrees: its x is the world's y.
    body->AddRelativeForce({10.0f, 0.0f});
    Steps(1);
    EXPECT_NEAR(body->Velocity().x, 0.0f, 1e-5f);
    EXPECT_NEAR(body->Velocity().y, 10.0f / 2.0f * kStep, 1e-5f);
    Steps(1);
    EXPECT_NEAR(body->Velocity().y, 10.0f / 2.0f * kStep, 1e-5f) << "forces last one step";
}

TEST_F(PhysicsBody, GravityScaleAndDrag) {
    SceneObject* a = DynamicBox("a", {0.0f, 0.0f});
    SceneObject* b = DynamicBox("b", {5.0f, 0.0f});
    a->Find<Body2D>()->SetGravityScale(2.0f);
    auto* dragged = b->Find<Body2D>();
    dragged->SetGravityScale(0.0f);
    dragged->SetLinearDrag(1.0f);
    dragged->SetVelocity({10.0f, 0.0f});
    Steps(1);
    EXPECT_NEAR(a->Find<Body2D>()->Velocity().y, -20.0f * kStep, 1e-5f);
    EXPECT_NEAR(dragged->Velocity().x, 10.0f / (1.0f + kStep), 1e-4f);
}

TEST_F(PhysicsBody, RotationKeepsCountingWhileTheTransformReadsBackNormalised) {
    SceneObject* wheel = Object("wheel", {0.0f, 0.0f});
    auto* body = wheel->AddComponent<Body2D>();
    wheel->AddComponent<CircleCollider>();
    body->SetGravityScale(0.0f);
    body->SetAngularDrag(0.0f);
    body->SetAngularVelocity(360.0f);
    Steps(75); // 1.5 turns
    EXPECT_NEAR(body->AngularVelocity(), 360.0f, 1e-3f);
    EXPECT_NEAR(body->Rotation(), 540.0f, 0.01f);
    EXPECT_NEAR(wheel->GetTransform().Angles().z, 180.0f, 0.01f);

    // Turning the transform continues from the body's count; SetRotation takes the value as given.
    wheel->GetTransform().SetAngles({0.0f, 0.0f, 190.0f});
    EXPECT_NEAR(body->Rotation(), 550.0f, 0.01f);
    body->SetAngularVelocity(0.0f);
    body->SetRotation(-30.0f);
    Steps(1);
    EXPECT_NEAR(body->Rotation(), -30.0f, 1e-3f);
    EXPECT_NEAR(wheel->GetTransform().Angles().z, 330.0f, 1e-3f);
}

TEST_F(PhysicsBody, FrozenRotationAndCentreOfMass) {
    // A push off-centre turns a free body, not a frozen one; a centre of mass set to one side makes a
    // push through the body's origin turn it.
    SceneObject* free = DynamicBox("free", {0.0f, 0.0f});
    SceneObject* frozen = DynamicBox("frozen", {5.0f, 0.0f});
    SceneObject* lopsided = DynamicBox("lopsided", {10.0f, 0.0f});
    for (SceneObject* o : {free, frozen, lopsided}) o->Find<Body2D>()->SetGravityScale(0.0f);
    frozen->Find<Body2D>()->SetFixedRotation(true);
    lopsided->Find<Body2D>()->SetCenterOfMass({0.0f, 0.4f});
    EXPECT_EQ(lopsided->Find<Body2D>()->CenterOfMass(), Vec2(0.0f, 0.4f));
    for (SceneObject* o : {free, frozen}) o->Find<Body2D>()->SetAngularVelocity(90.0f);
    lopsided->Find<Body2D>()->AddForce({100.0f, 0.0f});
    Steps(10);
    EXPECT_NEAR(free->Find<Body2D>()->Rotation(), 90.0f * 10 * kStep, 0.5f);
    EXPECT_EQ(frozen->Find<Body2D>()->Rotation(), 0.0f);
    EXPECT_EQ(frozen->Find<Body2D>()->AngularVelocity(), 0.0f);
    EXPECT_NEAR(lopsided->Find<Body2D>()->Mass(), 1.0f, 1e-6f);
    EXPECT_NEAR(lopsided->Find<Body2D>()->AngularVelocity(), 0.0f, 1e-3f)
        << "a force through the centre of mass does not turn the body";

    // A body without area takes a centre too, and stays sound.
    SceneObject* bare = Object("bare", {});
    auto* bareBody = bare->AddComponent<Body2D>();
    bareBody->SetCenterOfMass({1.0f, 0.0f});
    bareBody->AddForce({0.0f, 10.0f});
    Steps(5);
    EXPECT_TRUE(std::isfinite(bareBody->Rotation()) && std::isfinite(bare->GetTransform().Position().y));
    EXPECT_LT(bare->GetTransform().Position().y, 0.0f) << "gravity wins over one step's push";
}

TEST_F(PhysicsBody, InactiveAndUnsimulatedBodiesKeepTheirStateOutOfTheSimulation) {
    SceneObject* ground = Ground();
    SceneObject* box = DynamicBox("box", {0.0f, 3.0f});
    auto* body = box->Find<Body2D>();
    body->SetGravityScale(0.0f);
    body->SetVelocity({1.0f, 0.0f});
    box->SetActive(false);
    Steps(10);
    EXPECT_EQ(box->GetTransform().Position(), Vec3(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(body->Velocity(), Vec2(1.0f, 0.0f));
    EXPECT_FALSE(physics.Raycast({0.0f, 10.0f}, {0.0f, -1.0f}, 20.0f, Layers::kAll).object == box);
    box->SetActive(true);
    body->SetSimulated(false);
    Steps(10);
    EXPECT_EQ(box->GetTransform().Position(), Vec3(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(physics.Raycast({0.0f, 10.0f}, {0.0f, -1.0f}, 20.0f, Layers::kAll).object, ground);
    body->SetSimulated(true);
    Steps(10);
    EXPECT_NEAR(box->GetTransform().Position().x, 10 * kStep, 1e-4f);
}

TEST_F(PhysicsBody, BadSceneDataIsLoggedWithThePathAndTheDefaultKept) {
    struct Case {
        const char* field;
        double value;
        const char* message;
    };
    const Case cases[] = {
        {"mass", 0.0, "level/crate: Body2D.mass must be above 0 (was 0); 1 kept"},
        {"linearDrag", -2.0, "level/crate: Body2D.linearDrag must be at least 0 (was -2); 0 kept"},
        {"bodyType", 7.0,
         "level/crate: Body2D.bodyType must be 0 (dynamic), 1 (kinematic) or 2 (static) (was 7); 0 kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        LogCapture capture;
        World w;
        w.BeginBuild();
        SceneObject* level = w.CreateObject("level");
        SceneObject* crate = w.CreateObject("crate", level);
        auto* body = crate->AddComponent<Body2D>();
        FieldProbe setter;
        setter.writes[c.field] = c.value;
        body->Fields(setter);
        w.EndBuild();
        w.OnCreateTree(*level);
        EXPECT_TRUE(capture.Contains(c.message)) << (capture.Lines().empty() ? "" : capture.Lines().front());
        EXPECT_EQ(body->Mass(), 1.0f);
        EXPECT_EQ(body->LinearDrag(), 0.0f);
        EXPECT_EQ(body->BodyType(), Body2D::Type::Dynamic);
    }
}

TEST_F(PhysicsBody, WatchedFieldsReadTheBodyAndWritesReachIt) {
    SceneObject* box = DynamicBox("box", {0.0f, 0.0f});
    auto* body = box->Find<Body2D>();
    body->SetGravityScale(0.0f);
    body->SetVelocity({3.0f, 4.0f});
    FieldProbe reader;
    reader.writes["angularVelocity"] = 45.0;
    body->Fields(reader);
    EXPECT_EQ(reader.vectors["velocity"], Vec2(3.0f, 4.0f));
    EXPECT_EQ(reader.numbers["rotation"], 0.0);
    EXPECT_EQ(reader.numbers["mass"], 1.0);
    EXPECT_NEAR(body->AngularVelocity(), 45.0f, 1e-4f);
}

} // namespace
