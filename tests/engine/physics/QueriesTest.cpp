// Ray and circle casts and overlap tests: hit point, normal, distance, masks, triggers, casts that start
// inside or touching, zero length, and casts that see transform changes made since the last step.

#include "PhysicsScene.h"

#include "engine/physics/EdgeCollider.h"

#include <cmath>
#include <initializer_list>

using namespace physics_test;

namespace {

// One row of a cast table. The direction need not have unit length, and when object is null the
// point, normal and distance are not compared.
struct Expected {
    const char* name;
    Vec2 origin;
    Vec2 direction;
    float length;
    const char* object; // nullptr: no hit
    Vec2 point;
    Vec2 normal;
    float distance;
};

// The sine and cosine of 45 degrees, about 0.707, so (d, -d) is a unit direction.
const float kDiagonal = std::sqrt(0.5f);

class PhysicsQueries : public PhysicsScene {
protected:
    // A 2 x 2 box centred on the origin, a circle of radius 1 at (6, 0), a floor edge at y = -5.
    void SetUp() override {
        // The faces lie at x and y = -1 and 1. Like the other two shapes it has no body, and the
        // table tests cast at them without running a step first.
        Box("box", {0.0f, 0.0f}, {2.0f, 2.0f});
        SceneObject* circle = Object("circle", {6.0f, 0.0f});
        circle->AddComponent<CircleCollider>()->SetRadius(1.0f);
        SceneObject* floor = Object("floor", {0.0f, -5.0f});
        // The points are local to the floor object, so the edge runs from (-10, -5) to (10, -5).
        floor->AddComponent<EdgeCollider>()->SetPoints({{-10.0f, 0.0f}, {10.0f, 0.0f}});
    }

    // Rays are exact; circles stop within Box2D's shape-cast tolerance. Circles have radius 0.5.
    void ExpectRays(std::initializer_list<Expected> cases) {
        for (const Expected& e : cases) {
            // The expectations are shared by all rows, so the row's name in the trace is what
            // tells a failure's case.
            SCOPED_TRACE(e.name);
            ExpectHit(physics.Raycast(e.origin, e.direction, e.length, Layers::kAll), e, 1e-4f);
        }
    }
    void ExpectCircles(std::initializer_list<Expected> cases) {
        for (const Expected& e : cases) {
            SCOPED_TRACE(e.name);
            ExpectHit(physics.CircleCast(e.origin, 0.5f, e.direction, e.length, Layers::kAll), e, 3e-3f);
        }
    }

private:
    // The NaN check comes before the miss check, so a miss must hold real numbers too. A failed
    // ASSERT_TRUE leaves only this function, and the remaining rows still run.
    static void ExpectHit(const CastHit& hit, const Expected& e, float tolerance) {
        EXPECT_FALSE(std::isnan(hit.normal.x) || std::isnan(hit.normal.y) || std::isnan(hit.distance));
        if (!e.object) {
            EXPECT_FALSE(hit);
            return;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.object->Name(), e.object);
        EXPECT_EQ(hit.object, &hit.collider->Owner());
        EXPECT_NEAR(hit.point.x, e.point.x, tolerance);
        EXPECT_NEAR(hit.point.y, e.point.y, tolerance);
        EXPECT_NEAR(hit.normal.x, e.normal.x, tolerance);
        EXPECT_NEAR(hit.normal.y, e.normal.y, tolerance);
        EXPECT_NEAR(hit.distance, e.distance, tolerance);
        // The fraction is the share of the length travelled, such as 4 / 10 = 0.4. Rows with a
        // zero or negative length are left out, as the quotient would mean nothing.
        if (e.length > 0.0f) {
            EXPECT_NEAR(hit.fraction, e.distance / e.length, tolerance);
        }
    }
};

// clang-format off: one case a row
TEST_F(PhysicsQueries, RaycastReportsTheClosestHit) {
    const float d = kDiagonal;
    // Distances are in world units whatever the direction's length: (0, -3) still gives 5 - 1 = 4.
    // A ray that starts inside a shape passes out of it and reports the next one, so from the
    // box's centre it meets the circle at x = 5. The slanted ray starts 3 from the circle's centre
    // and stops at its radius of 1, after 2.
    ExpectRays({
        {"down onto the box", {0, 5}, {0, -1}, 10, "box", {0, 1}, {0, 1}, 4},
        {"the box hides the floor", {0.5f, 5}, {0, -3}, 20, "box", {0.5f, 1}, {0, 1}, 4},
        {"beside the box, the floor", {3, 5}, {0, -1}, 20, "floor", {3, -5}, {0, 1}, 10},
        {"the floor's underside", {3, -8}, {0, 1}, 20, "floor", {3, -5}, {0, -1}, 3},
        {"along x into the circle", {3, 0}, {1, 0}, 10, "circle", {5, 0}, {-1, 0}, 2},
        {"slanted onto the circle", {6 - 3 * d, 3 * d}, {d, -d}, 10, "circle", {6 - d, d}, {-d, d}, 2},
        {"too short", {0, 5}, {0, -1}, 3.9f, nullptr, {}, {}, 0},
        {"from inside the box", {0, 0}, {1, 0}, 10, "circle", {5, 0}, {-1, 0}, 5},
        {"from inside the circle", {6, 0}, {-1, 0}, 10, "box", {1, 0}, {1, 0}, 5},
    });
}

TEST_F(PhysicsQueries, CircleCastReportsHowFarTheCentreTravelled) {
    // Past the corner at (1, 1) at x = 1.3, the circle meets it with its centre 0.5 away: at (1.3, 1.4).
    const float d = kDiagonal;
    // The distance is the centre's travel, while the point lies on the shape: 5 - 1 - 0.5 = 3.5
    // onto the box, so a length of 3.4 misses. At the corner the centre drops from 5 to 1.4, which
    // is 3.6, and the normal is (0.3, 0.4) / 0.5 = (0.6, 0.8).
    ExpectCircles({
        {"down onto the box", {0, 5}, {0, -1}, 10, "box", {0, 1}, {0, 1}, 3.5f},
        {"onto the box off centre", {0.9f, 5}, {0, -1}, 10, "box", {0.9f, 1}, {0, 1}, 3.5f},
        {"onto the box's corner", {1.3f, 5}, {0, -1}, 10, "box", {1, 1}, {0.6f, 0.8f}, 3.6f},
        {"sideways into the circle", {3, 0}, {1, 0}, 10, "circle", {5, 0}, {-1, 0}, 1.5f},
        {"slanted onto the circle", {6 - 3 * d, 3 * d}, {d, -d}, 10, "circle", {6 - d, d}, {-d, d}, 1.5f},
        {"onto the floor edge", {4, 0}, {0, -1}, 10, "floor", {4, -5}, {0, 1}, 4.5f},
        {"stopping short", {0, 5}, {0, -1}, 3.4f, nullptr, {}, {}, 0},
    });
}

// Unlike a ray, a circle reports the shape it starts in. With its centre at y = 1.3 it reaches
// down to 0.8, below the box's top at 1; at y = 1.5 it just touches.
TEST_F(PhysicsQueries, CircleCastsThatStartInsideOrTouching) {
    // Overlapping at the start: distance 0, the normal against the direction, the point on the shape
    // nearest the centre (the centre itself when inside). Touching counts only when heading in.
    ExpectCircles({
        {"centred in the box", {0.2f, 0}, {0, -1}, 5, "box", {0.2f, 0}, {0, 1}, 0},
        {"reaching into the box", {0, 1.3f}, {1, 0}, 5, "box", {0, 1}, {-1, 0}, 0},
        {"touching, moving in", {0, 1.5f}, {0, -1}, 5, "box", {0, 1}, {0, 1}, 0},
        {"touching, moving away", {0, 1.5f}, {0, 1}, 5, nullptr, {}, {}, 0},
        {"touching, moving along", {0, 1.5f}, {1, 0}, 0.5f, nullptr, {}, {}, 0},
    });
}

// With no length or no direction, a cast tests only its origin. A ray then does report the shape
// around it, which a longer ray would pass out of. The normal is still the reversed direction, and
// zero when there is none to reverse.
TEST_F(PhysicsQueries, ZeroLengthCastsAreOverlapTests) {
    ExpectRays({
        {"inside the box", {0.5f, 0.5f}, {1, 0}, 0, "box", {0.5f, 0.5f}, {-1, 0}, 0},
        {"without a direction", {0.5f, 0.5f}, {0, 0}, 3, "box", {0.5f, 0.5f}, {0, 0}, 0},
        {"outside", {3, 3}, {1, 0}, 0, nullptr, {}, {}, 0},
        {"negative length", {3, 3}, {-1, 0}, -2, nullptr, {}, {}, 0},
        // Too short to move the end off the origin in float: Box2D asserts on such a ray.
        {"shorter than a float step", {24, 28.5f}, {1, 0}, 1e-12f, nullptr, {}, {}, 0},
        {"shorter than a float step, inside", {0.5f, 0.5f}, {1, 0}, 1e-12f, "box", {0.5f, 0.5f}, {-1, 0}, 0},
    });
    // From x = 4.7 the circle reaches 5.2, past the target's left side at 5; from x = 3 it reaches
    // only 3.5.
    ExpectCircles({
        {"reaching into the circle", {4.7f, 0}, {0, 1}, 0, "circle", {5, 0}, {0, -1}, 0},
        {"reaching in, without direction", {4.7f, 0}, {0, 0}, 2, "circle", {5, 0}, {0, 0}, 0},
        {"just clear", {3, 0}, {0, 1}, 0, nullptr, {}, {}, 0},
    });
    // The overlap query must agree with the zero-length cast from the same place.
    EXPECT_EQ(physics.OverlapCircle({4.7f, 0}, 0.5f, Layers::kAll), world.Find("circle")->Find<Collider>());
}

// clang-format on
TEST_F(PhysicsQueries, MasksSelectLayersAndQueriesSkipTriggers) {
    SceneObject* box = world.Find("box");
    box->SetLayer(Layers::NameToLayer("Platforms"));
    // The sensor fills y = 2.5 to 3.5, between the casts' start and the box. Every downward cast
    // crosses it, so a hit on anything below shows that triggers are skipped.
    SceneObject* sensor = Box("sensor", {0.0f, 3.0f}, {2.0f, 1.0f});
    sensor->Find<Collider>()->SetTrigger(true);
    const uint32_t platforms = Layers::Mask({"Platforms"});
    const Vec2 above{0.0f, 5.0f};
    const Vec2 down{0.0f, -1.0f};

    EXPECT_EQ(physics.Raycast(above, down, 20.0f, platforms).object, box);
    // With the box's layer masked out, the cast goes on through it to the floor.
    EXPECT_EQ(physics.Raycast(above, down, 20.0f, ~platforms).object->Name(), "floor");
    EXPECT_FALSE(physics.Raycast(above, down, 20.0f, Layers::Mask({"Enemies"})));
    EXPECT_EQ(physics.CircleCast(above, 0.5f, down, 20.0f, platforms).object, box);
    EXPECT_EQ(physics.CircleCast(above, 0.5f, down, 20.0f, ~platforms).object->Name(), "floor");
    EXPECT_EQ(physics.OverlapPoint({0.0f, 3.0f}, Layers::kAll), nullptr)
        << "only the trigger holds that point";
    EXPECT_EQ(physics.OverlapCircle({0.0f, 3.0f}, 0.2f, Layers::kAll), nullptr);
    EXPECT_EQ(physics.OverlapPoint({0.5f, 0.5f}, platforms), box->Find<Collider>());
    EXPECT_EQ(physics.OverlapPoint({0.5f, 0.5f}, ~platforms), nullptr);
}

TEST_F(PhysicsQueries, CastsSeeTransformChangesMadeSinceTheLastStep) {
    SceneObject* box = world.Find("box");
    const Vec2 above{0.0f, 5.0f};
    const Vec2 down{0.0f, -1.0f};
    // The step lets physics take in the box's first pose, so the casts below have to notice a
    // change to a collider it already knows.
    Steps(1);
    // Moved, scaled and deactivated by game code: each cast sees it at once.
    box->GetTransform().SetPosition({0.0f, 2.0f});
    // The top moves from y = 1 to 3, and 5 - 3 = 2.
    EXPECT_NEAR(physics.Raycast(above, down, 10.0f, Layers::kAll).distance, 2.0f, 1e-4f);
    box->GetTransform().SetLocalScale({1.0f, 2.0f, 1.0f});
    // Twice the height about y = 2 puts the top at 4, and 5 - 4 - 0.5 = 0.5.
    EXPECT_NEAR(physics.CircleCast(above, 0.5f, down, 10.0f, Layers::kAll).distance, 0.5f, 3e-3f);
    box->SetActive(false);
    EXPECT_EQ(physics.Raycast(above, down, 20.0f, Layers::kAll).object->Name(), "floor");
    box->SetActive(true);
    EXPECT_EQ(physics.Raycast(above, down, 20.0f, Layers::kAll).object, box);

    // A body moved by its transform inside a physics step, then cast at in the same step.
    SceneObject* ball = Object("ball", {20.0f, 0.0f});
    ball->AddComponent<Body2D>()->SetGravityScale(0.0f);
    ball->AddComponent<CircleCollider>();
    CastHit seen;
    auto* probe = ball->AddComponent<EachStep>();
    // The ray ends at x = 0, far short of the ball's old place at x = 20, so it can hit the ball
    // only if the move made a line earlier is already seen. The ball's left side is then at -6 -
    // 0.5 = -6.5.
    probe->run = [&] {
        ball->GetTransform().SetPosition({-6.0f, 0.0f});
        seen = physics.Raycast({-10.0f, 0.0f}, {1.0f, 0.0f}, 10.0f, Layers::kAll);
    };
    Steps(1);
    EXPECT_EQ(seen.object, ball);
    EXPECT_NEAR(seen.point.x, -6.5f, 1e-4f);
}

TEST_F(PhysicsQueries, StaticCollidersFollowEveryMoveOfTheirParentsWhateverWasReadBetween) {
    SceneObject* holder = Object("holder", {30.0f, 0.0f});
    SceneObject* piece = world.CreateObject("piece", holder);
    piece->AddComponent<BoxCollider>()->SetSize({2.0f, 2.0f});
    // The ray runs from y = 5 down to 0. It enters the piece's top at y = 1 and stays clear of the
    // floor, so null means that the piece is not there.
    auto hitAt = [&](float x) {
        return physics.Raycast({x, 5.0f}, {0.0f, -1.0f}, 5.0f, Layers::kAll).object;
    };
    Steps(2);
    EXPECT_EQ(hitAt(30.0f), piece);
    for (float x : {40.0f, 50.0f, 60.0f}) {
        holder->GetTransform().SetPosition({x, 0.0f});
        // Only the middle move has the piece's world position read before the step. The collider
        // must follow with or without that read, so a read must not use up the sign that the
        // parent moved.
        if (x == 50.0f) {
            EXPECT_NEAR(piece->GetTransform().Position().x, 50.0f, 1e-4f);
        }
        Steps(1);
        EXPECT_EQ(hitAt(x), piece) << x;
        // Moves of 10 are wider than the piece's 2, so a collider left behind would show up here.
        EXPECT_EQ(hitAt(x - 10.0f), nullptr) << x;
    }
}

} // namespace
