// Contact and trigger events: normals per receiver, stays on resting bodies, ends on deactivation and
// destruction, destroy requests, triggers (once per object) and the layer matrix.

#include "PhysicsScene.h"

#include "engine/core/Log.h"

using namespace physics_test;

namespace {

// Records the contact and trigger callbacks that objects receive while the world steps, and checks
// their kind, order, step number, partner and normal. An EventLog on an object stores its events,
// and its onEvent hook lets a test act or look around from inside a callback, for instance to
// request a destroy or to read an object that is about to go. Logs on both partners show whether
// the two sides were told the same. Boxes often start exactly touching, so that the begin event
// falls on the first step and the later counts can be exact.
class PhysicsContacts : public PhysicsScene {};

// One direction from which a moving unit box hits a resting 2 by 2 wall centred on the origin.
struct Approach {
    const char* name;
    Vec2 start;
    Vec2 velocity;
    Vec2 moverNormal; // the normal the moving box receives
};

TEST_F(PhysicsContacts, NormalPointsFromTheOtherObjectTowardTheReceiverOnBothSides) {
    const Approach cases[] = {
        {"falling onto it", {0.0f, 2.0f}, {0.0f, -5.0f}, {0.0f, 1.0f}},
        {"from the left", {-3.0f, 0.0f}, {8.0f, 0.0f}, {-1.0f, 0.0f}},
        {"from the right", {3.0f, 0.0f}, {-8.0f, 0.0f}, {1.0f, 0.0f}},
        {"from below", {0.0f, -2.5f}, {0.0f, 8.0f}, {0.0f, -1.0f}},
    };
    for (const Approach& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case, so that no objects or events carry over from the one
        // before. Gravity is off to keep the sideways approaches straight.
        World w;
        Physics2D& p = w.System<Physics2D>();
        p.SetGravity({});
        SceneObject* wall = w.CreateObject("wall");
        wall->AddComponent<BoxCollider>()->SetSize({2.0f, 2.0f});
        auto* wallLog = wall->AddComponent<EventLog>();
        SceneObject* mover = w.CreateObject("mover");
        mover->GetTransform().SetPosition(c.start);
        auto* body = mover->AddComponent<Body2D>();
        mover->AddComponent<BoxCollider>()->SetSize({1.0f, 1.0f});
        auto* moverLog = mover->AddComponent<EventLog>();
        body->SetVelocity(c.velocity);
        // Ends at the first event, with 40 steps as the limit for a miss. From the left the gap is
        // 3 - 1 - 0.5 = 1.5, which a speed of 8 closes in about 10 steps of 0.02 s.
        for (int i = 0; i < 40 && moverLog->events.empty(); ++i) w.Tick(kStep);

        // Both logs must hold something before front() is called, which is undefined on an empty
        // vector.
        ASSERT_FALSE(moverLog->events.empty());
        ASSERT_FALSE(wallLog->events.empty());
        const Event& m = moverLog->events.front();
        const Event& s = wallLog->events.front();
        EXPECT_EQ(m.kind, "enter");
        EXPECT_EQ(m.other, "wall");
        EXPECT_EQ(s.other, "mover");
        EXPECT_NEAR(m.normal.x, c.moverNormal.x, 1e-4f);
        EXPECT_NEAR(m.normal.y, c.moverNormal.y, 1e-4f);
        // Exact comparison: both sides must receive one and the same contact, with just the normal
        // turned round.
        EXPECT_EQ(s.normal, -m.normal);
        EXPECT_EQ(s.point, m.point);
        // The first point lies on the face that was hit.
        const Vec2 face = c.moverNormal * 1.0f;
        // The wall's half size is 1, so the normal times 1 is a point on the face that was hit.
        // Only the coordinate along the normal is fixed; along the face the contact may lie
        // anywhere the boxes overlap.
        if (face.x != 0.0f)
            EXPECT_NEAR(m.point.x, face.x, 0.02f);
        else
            EXPECT_NEAR(m.point.y, face.y, 0.02f);
        EXPECT_GE(m.contactCount, 1);
    }
}

TEST_F(PhysicsContacts, CollisionCarriesBothCollidersAndTheOtherBody) {
    SceneObject* ground = Ground();
    SceneObject* box = DynamicBox("box", {0.0f, 0.6f});
    Contact seen;
    int calls = 0;
    struct Capture final : Component {
        Contact* out = nullptr;
        int* calls = nullptr;
        // Copies the contact out, so that the test can look at it after the step has finished.
        void OnContactBegin(const Contact& c) override {
            *out = c;
            ++*calls;
        }
    };
    auto* capture = ground->AddComponent<Capture>();
    capture->out = &seen;
    capture->calls = &calls;
    Steps(10);
    // The box starts 0.1 above the ground and lands within the ten steps. The steps after landing
    // must not count as new contacts.
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(seen.otherObject, box);
    EXPECT_EQ(seen.collider, ground->Find<Collider>());
    EXPECT_EQ(seen.otherCollider, box->Find<Collider>());
    EXPECT_EQ(seen.otherBody, box->Find<Body2D>());
    // The box comes down onto the ground: it moves toward the receiver.
    EXPECT_LT(seen.relativeVelocity.y, 0.0f);
}

TEST_F(PhysicsContacts, RestingBodiesReportAStayEveryStep) {
    SceneObject* ground = Ground();
    SceneObject* box = DynamicBox("box", {0.0f, 0.5f});
    auto* groundLog = Log(ground);
    auto* boxLog = Log(box);
    Steps(200); // long past any settling
    for (EventLog* log : {groundLog, boxLog}) {
        // One enter and 199 stays, numbered 1 to 200 without a gap. A pair that fell silent once
        // its bodies came to rest would come up short here.
        ASSERT_EQ(log->events.size(), 200u);
        EXPECT_EQ(log->events.front().kind, "enter");
        EXPECT_EQ(log->Count("stay"), 199);
        for (size_t i = 0; i < log->events.size(); ++i) EXPECT_EQ(log->events[i].step, i + 1);
    }
    EXPECT_NEAR(boxLog->events.back().normal.y, 1.0f, 1e-4f);
    EXPECT_GE(boxLog->events.back().contactCount, 1);
}

TEST_F(PhysicsContacts, DeactivationEndsContactsAndReactivationBeginsThemAgain) {
    SceneObject* ground = Ground();
    SceneObject* box = DynamicBox("box", {0.0f, 0.5f});
    auto* groundLog = Log(ground);
    // The box needs a log of its own so that the absence of its exit can be checked below.
    Log(box);
    std::string endedWith;
    groundLog->onEvent = [&](const Event& e) {
        // Reads the box's state from inside the ground's exit event: the box is already inactive
        // when its partner hears of the end.
        if (e.kind == "exit") endedWith = e.other + (box->ActiveSelf() ? " active" : " inactive");
    };
    Steps(5);
    box->SetActive(false);
    Steps(3);
    EXPECT_EQ(endedWith, "box inactive");
    EXPECT_EQ(box->Find<EventLog>()->Count("exit"), 0) << "an inactive object gets no callbacks";
    // Also the index of the first event after reactivation, which must be an enter and not a stay
    // carried on from before.
    const size_t afterEnd = groundLog->events.size();
    EXPECT_EQ(groundLog->events.back().kind, "exit");
    box->SetActive(true);
    Steps(2);
    ASSERT_GT(groundLog->events.size(), afterEnd);
    EXPECT_EQ(groundLog->events[afterEnd].kind, "enter");
}

TEST_F(PhysicsContacts, DestroyedObjectEndsItsContactsWhileStillReadable) {
    SceneObject* ground = Ground();
    SceneObject* box = DynamicBox("box", {0.0f, 0.5f});
    auto* groundLog = Log(ground);
    std::string endedWith;
    groundLog->onEvent = [&](const Event& e) {
        // Counts the box's colliders during the exit event. Finding one proves that the object is
        // still whole when its partner is told; it is removed from the world after that.
        if (e.kind == "exit") endedWith = e.other + " " + std::to_string(box->FindEach<Collider>().size());
    };
    Steps(3);
    world.Destroy(box);
    Steps(1);
    EXPECT_EQ(endedWith, "box 1");
    EXPECT_EQ(groundLog->Count("exit"), 1);
    EXPECT_EQ(world.Find("box"), nullptr);
    Steps(3);
    EXPECT_EQ(groundLog->events.back().kind, "exit") << "nothing more after the end";
}

TEST_F(PhysicsContacts, NoBeginOrStayAfterADestroyRequest) {
    // Five physics steps in one frame. The bolt slides from one platform onto the next and asks to be
    // destroyed on its first contact: the later steps of the frame report it to no one again.
    SceneObject* left = Box("left", {0.0f, -0.5f}, {2.0f, 1.0f});
    // The two tops form one floor at height 0 that changes owner at x = 1. At speed 10 the bolt
    // moves about 0.2 a step, from 0.5 to nearly 1.5 in five steps.
    SceneObject* right = Box("right", {2.0f, -0.5f}, {2.0f, 1.0f});
    SceneObject* bolt = DynamicBox("bolt", {0.5f, 0.1f}, {0.2f, 0.2f});
    bolt->Find<Body2D>()->SetVelocity({10.0f, 0.0f});
    auto* leftLog = Log(left);
    auto* rightLog = Log(right);
    auto* boltLog = Log(bolt);
    float boltX = 0.0f;
    std::vector<std::string> boltKinds; // the bolt's log goes with it
    // The destroy request comes from inside the enter event, so the bolt is still simulated for
    // the rest of the frame while its events have to stop.
    boltLog->onEvent = [&](const Event& e) {
        boltKinds.push_back(e.kind);
        if (e.kind == "enter") world.Destroy(bolt);
        if (e.kind == "exit") boltX = bolt->GetTransform().Position().x;
    };
    // One tick holding five steps. With five separate ticks the bolt would be gone before it
    // reached the right platform, and the test would prove nothing.
    world.Tick(5 * kStep);
    ASSERT_EQ(world.Find("bolt"), nullptr);
    // Beyond 1.2 the whole bolt, 0.1 to either side of its centre, is over the right platform, so
    // the empty right log is down to the request and not to a missed contact.
    EXPECT_GT(boltX, 1.2f) << "the bolt reached the right platform before the frame ended";
    EXPECT_EQ(boltKinds, (std::vector<std::string>{"enter", "exit"}));
    EXPECT_EQ(leftLog->Kinds(), (std::vector<std::string>{"enter", "exit"}));
    EXPECT_TRUE(rightLog->events.empty());
}

TEST_F(PhysicsContacts, TriggersReportEnterStayExitToBothSidesAndNoContacts) {
    SceneObject* area = Box("area", {0.0f, 0.0f}, {2.0f, 2.0f});
    area->Find<Collider>()->SetTrigger(true);
    SceneObject* ball = DynamicBox("ball", {-3.0f, 0.0f}, {0.5f, 0.5f});
    auto* body = ball->Find<Body2D>();
    body->SetGravityScale(0.0f);
    body->SetVelocity({10.0f, 0.0f});
    auto* areaLog = Log(area);
    auto* ballLog = Log(ball);
    // At 0.2 a step the ball goes from -3 to 9, right through. It overlaps the area while its
    // centre is between -1.25 and 1.25, about 12 steps, so more than 5 stays are certain.
    Steps(60);
    for (EventLog* log : {areaLog, ballLog}) {
        ASSERT_FALSE(log->events.empty());
        EXPECT_EQ(log->events.front().kind, "trigger-enter");
        EXPECT_EQ(log->events.back().kind, "trigger-exit");
        EXPECT_GT(log->Count("trigger-stay"), 5);
        EXPECT_EQ(log->Count("enter") + log->Count("stay") + log->Count("exit"), 0);
    }
    EXPECT_EQ(areaLog->events.front().other, "ball");
    EXPECT_EQ(ballLog->events.front().other, "area");
    EXPECT_NEAR(body->Velocity().x, 10.0f, 1e-4f) << "a trigger does not stop what passes through";
}

TEST_F(PhysicsContacts, TriggerEventsComeOncePerObjectWhateverItsNumberOfColliders) {
    // A box with two wheels, like the robot, rolls through an area. It enters with its first collider,
    // stays once a step while any collider is inside, and exits when the last has left; a trigger
    // event's two sides hear of it once each.
    SceneObject* area = Box("area", {0.0f, 0.0f}, {2.0f, 2.0f});
    area->Find<Collider>()->SetTrigger(true);
    SceneObject* cart = DynamicBox("cart", {-4.0f, 0.0f}, {1.0f, 0.5f});
    // The wheels reach 1.2 + 0.3 = 1.5 from the cart's centre, beyond the box's 0.5, so they are
    // the first to enter and the last to leave.
    for (float x : {-1.2f, 1.2f}) {
        auto* wheel = cart->AddComponent<CircleCollider>();
        wheel->SetRadius(0.3f);
        wheel->SetOffset({x, -0.4f});
    }
    auto* body = cart->Find<Body2D>();
    body->SetGravityScale(0.0f);
    body->SetVelocity({10.0f, 0.0f});
    auto* areaLog = Log(area);
    auto* cartLog = Log(cart);
    std::vector<float> enterExitX;
    areaLog->onEvent = [&](const Event& e) {
        if (e.kind != "trigger-stay") enterExitX.push_back(cart->GetTransform().Position().x);
    };
    Steps(80);
    for (EventLog* log : {areaLog, cartLog}) {
        ASSERT_FALSE(log->events.empty());
        EXPECT_EQ(log->Count("trigger-enter"), 1);
        EXPECT_EQ(log->Count("trigger-exit"), 1);
        // A step difference of exactly 1 rules out both a second event in the same step, when
        // several colliders overlap, and a gap while one collider hands over to the next.
        for (size_t i = 1; i < log->events.size(); ++i)
            EXPECT_EQ(log->events[i].step, log->events[i - 1].step + 1) << "one event a step";
    }
    // The tolerance of 0.45 used below allows for two steps of travel at 0.2 each, plus a little.
    ASSERT_EQ(enterExitX.size(), 2u);
    // The right wheel reaches the area's left edge (-1) first, the left wheel leaves its right edge last
    // (the box alone would at -1.5 and 1.5). Events come a step after the overlap changes.
    EXPECT_NEAR(enterExitX[0], -1.0f - 1.5f, 0.45f);
    EXPECT_NEAR(enterExitX[1], 1.0f + 1.5f, 0.45f);
}

TEST_F(PhysicsContacts, AnObjectWithSeveralCollidersExitsWhenItsLastColliderGoes) {
    SceneObject* area = Box("area", {0.0f, 0.0f}, {4.0f, 4.0f});
    area->Find<Collider>()->SetTrigger(true);
    SceneObject* cart = DynamicBox("cart", {0.0f, 0.0f});
    cart->Find<Body2D>()->SetGravityScale(0.0f);
    auto* wheel = cart->AddComponent<CircleCollider>();
    auto* areaLog = Log(area);
    Steps(3);
    // Removes the wheel alone. The box keeps the pair alive, so the area must hear neither an exit
    // now nor a second enter later.
    world.Destroy(wheel);
    Steps(3);
    EXPECT_EQ(areaLog->Count("trigger-exit"), 0) << "the box is still inside";
    world.Destroy(cart);
    Steps(1);
    EXPECT_EQ(areaLog->Kinds().back(), "trigger-exit");
    EXPECT_EQ(areaLog->Count("trigger-exit"), 1);
    EXPECT_EQ(areaLog->Count("trigger-enter"), 1);
}

TEST_F(PhysicsContacts, ARiderTakenOffADestroyedPlatformKeepsItsOtherContacts) {
    // A platform lets its rider down when it goes, as the programmed platforms do; the rider's contact
    // with the floor beside goes on.
    SceneObject* floor = Ground();
    static const Body2D::Type kinematic = Body2D::Type::Kinematic;
    SceneObject* platform = Box("platform", {5.0f, 3.0f}, {1.0f, 1.0f}, &kinematic);
    auto* area = platform->AddComponent<BoxCollider>();
    area->SetTrigger(true);
    // Centred at (5, 3), the trigger spans heights -1 to 7 and so takes in the rider on the floor
    // below the platform's solid box.
    area->SetSize({3.0f, 8.0f});
    SceneObject* rider = DynamicBox("rider", {5.0f, 0.5f});
    // As a child, the rider would be destroyed along with the platform unless it is taken off in
    // time.
    rider->SetParent(platform);
    auto* platformLog = Log(platform);
    platformLog->onEvent = [&](const Event& e) {
        // Runs while the platform is being removed, so the rider changes parent in the middle of
        // the destruction and still has to survive it.
        if (e.kind == "trigger-exit") rider->SetParent(nullptr);
    };
    auto* floorLog = Log(floor);
    Steps(5);
    ASSERT_EQ(floorLog->Count("trigger-exit") + floorLog->Count("exit"), 0);
    world.Destroy(platform);
    Steps(3);
    ASSERT_NE(world.Find("rider"), nullptr);
    EXPECT_EQ(rider->Parent(), nullptr);
    EXPECT_EQ(floorLog->Count("exit"), 0);
    EXPECT_EQ(floorLog->Kinds().back(), "stay");
    // The last stay must belong to the latest step; a contact that had silently stopped earlier
    // would also have "stay" as its last event.
    EXPECT_EQ(floorLog->events.back().step, world.GetTime().fixedStepCount);
}

TEST_F(PhysicsContacts, TriggerBetweenTwoStaticCollidersStaysSilent) {
    SceneObject* area = Box("area", {0.0f, 0.0f}, {2.0f, 2.0f});
    area->Find<Collider>()->SetTrigger(true);
    // The wall spans 0 to 1 and lies within the area, so the silence does not come from a lack of
    // overlap. Neither object has a body.
    SceneObject* wall = Box("wall", {0.5f, 0.0f}, {1.0f, 1.0f});
    auto* areaLog = Log(area);
    auto* wallLog = Log(wall);
    Steps(5);
    EXPECT_TRUE(areaLog->events.empty());
    EXPECT_TRUE(wallLog->events.empty());
}

TEST_F(PhysicsContacts, LayerMatrixDecidesWhoMeets) {
    const int player = Layers::NameToLayer("Player");
    const int platforms = Layers::NameToLayer("Platforms");
    const int pickups = Layers::NameToLayer("Pickups");
    // The ledge stands between the falling box and the ground, and this pair of layers is the one
    // switched off. Player against Platforms is left alone, so both boxes still land on the
    // ground.
    Layers::SetCollide(player, pickups, false);
    SceneObject* ground = Ground();
    ground->SetLayer(platforms);
    SceneObject* ledge = Box("ledge", {4.0f, 0.5f}, {2.0f, 1.0f});
    ledge->SetLayer(pickups);
    SceneObject* onGround = DynamicBox("onGround", {0.0f, 2.0f});
    SceneObject* throughLedge = DynamicBox("throughLedge", {4.0f, 3.0f});
    onGround->SetLayer(player);
    throughLedge->SetLayer(player);
    auto* ledgeLog = Log(ledge);
    Steps(100);
    EXPECT_NEAR(onGround->GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(throughLedge->GetTransform().Position().y, 0.5f, 0.02f)
        << "fell through the ledge onto the ground";
    EXPECT_TRUE(ledgeLog->events.empty());

    // A layer change at run time applies to the pairs from then on.
    throughLedge->GetTransform().SetPosition({4.0f, 3.0f});
    throughLedge->SetLayer(0);
    Steps(100);
    // On layer 0 the box is stopped by the ledge: its top is at 0.5 + 0.5 = 1, and half a box more
    // makes 1.5.
    EXPECT_NEAR(throughLedge->GetTransform().Position().y, 1.5f, 0.02f);
    EXPECT_GT(ledgeLog->Count("stay"), 0);
}

TEST_F(PhysicsContacts, ScaleChangeRebuildsShapesWithoutEndingTheContact) {
    SceneObject* ground = Ground();
    SceneObject* box = DynamicBox("box", {0.0f, 0.5f});
    auto* groundLog = Log(ground);
    Steps(5);
    ground->GetTransform().SetLocalScale({2.0f, 1.0f, 1.0f});
    Steps(1);
    // The half height grows from 0.5 to 0.75 in place, so the box starts out 0.25 deep in the
    // ground and has to be pushed up.
    box->GetTransform().SetLocalScale({1.5f, 1.5f, 1.0f});
    Steps(5);
    EXPECT_EQ(groundLog->Count("enter"), 1);
    EXPECT_EQ(groundLog->Count("exit"), 0);
    // Eleven steps in all, 5 + 1 + 5: one enter, then ten stays, with neither rebuild costing a
    // step.
    EXPECT_EQ(groundLog->Count("stay"), 10);
    EXPECT_NEAR(box->GetTransform().Position().y, 0.75f, 0.05f) << "the bigger box stands on the ground";
}

TEST_F(PhysicsContacts, DisabledColliderEndsItsContactsAndLeavesTheSimulation) {
    SceneObject* ground = Ground();
    SceneObject* box = DynamicBox("box", {0.0f, 0.5f});
    auto* groundLog = Log(ground);
    auto* boxLog = Log(box);
    Steps(2);
    ground->Find<Collider>()->SetEnabled(false);
    Steps(20);
    // The first step gives the enter, the second the stay, and disabling gives the exit. Both
    // objects are still active, so both hear of the end, unlike a deactivated object.
    EXPECT_EQ(groundLog->Kinds(), (std::vector<std::string>{"enter", "stay", "exit"}));
    EXPECT_EQ(boxLog->Kinds(), (std::vector<std::string>{"enter", "stay", "exit"}));
    EXPECT_LT(box->GetTransform().Position().y, 0.0f) << "nothing holds the box up";
}

} // namespace
