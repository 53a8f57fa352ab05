// The camera side of InputControl: the level box, the zoom limits measured through test cameras, the
// camera range, background scaling, and the three camera states. Presence zones and adjustment zones
// have their own tests.

#include "InputControlWorld.h"

#include "engine/core/Log.h"

using namespace inputtest;

namespace {

class CameraFramingTest : public InputControlWorld {
protected:
    // Depth is left out, since the camera stays far back from the robot even when it is straight
    // over it.
    float DistanceFromRobot() const {
        const Vec3 c = CameraAt();
        const Vec3 r = robot->Owner().GetTransform().Position();
        return Vec2::Distance(c.xy(), r.xy());
    }
};

TEST_F(CameraFramingTest, MeasuredZoomLimitsAgreeWithTheFieldOfView) {
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{800, 480}}) {
        SCOPED_TRACE(width);
        Fresh();
        // Set before Build, because the proposed zoom is measured from this share while the level
        // starts.
        store.SetFloat("userChosenDefaultZoom", 0.1f);
        Build({.width = width, .height = height});
        const float aspect = static_cast<float>(width) / static_cast<float>(height);
        // The level is 80 by 40, so half the view's height must reach 20 and half its width 40. At
        // 1280 by 720 the width asks for 40 / 1.778 = 22.5 and at 800 by 480 for 24, so the width
        // decides in both cases; dividing by Tan() turns that into a distance.
        const float whole = std::max(20.0f, 40.0f / aspect) / Tan();
        EXPECT_NEAR(input->minCameraZ, -whole, 0.1f);
        EXPECT_NEAR(input->proposedCameraZ, -DistanceForShare(0.1f), 0.1f);
        EXPECT_NEAR(input->maxCameraZ, -DistanceForShare(0.25f), 0.1f);
        EXPECT_EQ(input->zCamPos, input->proposedCameraZ);
        EXPECT_EQ(world().Find("Test Camera", true), nullptr) << "test cameras are destroyed";
    }
}

TEST_F(CameraFramingTest, TheLevelOpensOnTheWholeLevelAndClosesInOnTheRobot) {
    Build();
    EXPECT_EQ(input->sceneCentre, (Vec2{0.0f, 0.0f}));
    EXPECT_EQ(input->sceneBounds.extents, (Vec3{40.0f, 20.0f, 0.0f}));
    // One physics step after being put over the level's centre at the farthest zoom.
    EXPECT_LT(CameraAt().z, input->minCameraZ + 1.0f);
    EXPECT_LT(Vec2::Distance(CameraAt().xy(), {}), 1.0f);
    EXPECT_FALSE(input->reachedInitialCamZoom);
    Settle();
    EXPECT_TRUE(input->reachedInitialCamZoom);
    EXPECT_NEAR(CameraAt().z, input->proposedCameraZ, 0.1f);
    EXPECT_LT(DistanceFromRobot(), 0.01f);
    // With no pan under way the override follows the camera exactly, so a pan that begins now
    // would start from the present view.
    EXPECT_EQ(input->manualCamOverride, CameraAt().xy());
}

TEST_F(CameraFramingTest, TheCameraRangeWidensFromTheCentreAtTheFarthestZoomToTheBoxAtTheClosest) {
    struct Case {
        const char* name;
        bool corners;
        bool fitsTheScreen;
        float at; // 0 farthest, 1 closest
        Vec2 lo, hi;
    };
    // The range grows in step with the zoom: half way between the limits it reaches half of 40 and
    // half of 20 from the centre. Without corners there is no box to widen to, and the range
    // shrinks to the robot's own place at (10, -5).
    const Case cases[] = {
        {"farthest", true, false, 0.0f, {0.0f, 0.0f}, {0.0f, 0.0f}},
        {"half way", true, false, 0.5f, {-20.0f, -10.0f}, {20.0f, 10.0f}},
        {"closest", true, false, 1.0f, {-40.0f, -20.0f}, {40.0f, 20.0f}},
        {"no corners", false, false, 0.5f, {10.0f, -5.0f}, {10.0f, -5.0f}},
        {"no corners, closest", false, false, 1.0f, {10.0f, -5.0f}, {10.0f, -5.0f}},
        {"level fits the screen", true, true, 0.0f, {0.0f, 0.0f}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Build({.corners = c.corners});
        // Equal limits leave no span between farthest and closest, so a plain share of that span
        // would be 0 divided by 0. The range must come out as the centre instead.
        if (c.fitsTheScreen) input->maxCameraZ = input->minCameraZ;
        const float z = input->minCameraZ + c.at * (input->maxCameraZ - input->minCameraZ);
        EXPECT_NEAR(input->MinimumCameraXPosition(z), c.lo.x, 1e-3f);
        EXPECT_NEAR(input->MaximumCameraXPosition(z), c.hi.x, 1e-3f);
        EXPECT_NEAR(input->MinimumCameraYPosition(z), c.lo.y, 1e-3f);
        EXPECT_NEAR(input->MaximumCameraYPosition(z), c.hi.y, 1e-3f);
    }
}

TEST_F(CameraFramingTest, AtTheFarthestZoomTheCameraStaysOnTheLevelCentreWhateverTheRobotDoes) {
    for (const bool fits : {false, true}) {
        SCOPED_TRACE(fits ? "level fits the screen" : "farthest zoom");
        Fresh();
        Build();
        Settle();
        if (fits) input->maxCameraZ = input->minCameraZ;
        input->zCamPos = input->minCameraZ;
        // Two places near opposite corners of the level, so a camera still drawn to the robot
        // would show it on both axes.
        for (const Vec3 at : {Vec3{-35.0f, 18.0f, 0.0f}, Vec3{38.0f, -19.0f, 0.0f}}) {
            robot->Owner().GetTransform().SetPosition(at);
            Run(3.0f);
            EXPECT_NEAR(CameraAt().x, 0.0f, 1e-3f);
            EXPECT_NEAR(CameraAt().y, 0.0f, 1e-3f);
            // The depth is checked for NaN because equal zoom limits could bring one in through a
            // division by zero.
            EXPECT_FALSE(std::isnan(CameraAt().z));
        }
    }
}

TEST_F(CameraFramingTest, APanHoldsTheCameraFor1Point5SecondsThenItSlidesBackToTheRobot) {
    Build();
    Settle();
    Shooting(false);
    // Each stage of the touch gets a step of its own, so the control sees a begin, a move and an
    // end in separate frames.
    in().TouchBegin(1, {640.0f, 360.0f});
    Step();
    in().TouchMove(1, {740.0f, 300.0f});
    Step();
    in().TouchEnd(1, {740.0f, 300.0f});
    Step();
    const Vec3 left = CameraAt();
    ASSERT_GT(DistanceFromRobot(), 2.0f);
    Run(1.4f);
    // Compared exactly: until the hold runs out the camera must not drift at all. The next 0.2
    // seconds bring the wait to 1.6, just past the limit, where a move of at least 0.1 toward the
    // robot is enough.
    EXPECT_EQ(CameraAt(), left);
    Run(0.2f);
    EXPECT_LT(DistanceFromRobot(), Vec2::Distance(left.xy(), Vec2{10.0f, -5.0f}) - 0.1f);
    Run(2.0f);
    EXPECT_LT(DistanceFromRobot(), 0.01f);
}

TEST_F(CameraFramingTest, BackgroundsAreScaledToCoverTheFarthestViewAndAShapelessOneDoesNotHangTheLevel) {
    engine::SceneObject* backdrop = nullptr;
    engine::SceneObject* shapeless = nullptr;
    Options options;
    options.configure = [&](game::InputControl& c) {
        backdrop = world().CreateObject("backdrop");
        backdrop->GetTransform().SetPosition({5.0f, 5.0f, 10.0f});
        backdrop->AddComponent<engine::SpriteRenderer>()->SetSprite(Sprite("backdrop"));
        shapeless = world().CreateObject("shapeless");
        // A renderer without a sprite has no size, so no scale can ever make it cover the view.
        // The scaling has to give up after a fixed number of steps and log it.
        shapeless->AddComponent<engine::SpriteRenderer>();
        c.backgrounds = {backdrop, shapeless};
    };
    engine::LogCapture log;
    Build(options);
    // The background is moved over the level's centre but keeps its own depth, since the size it
    // needs depends on its distance from the camera.
    EXPECT_EQ(backdrop->GetTransform().Position(), (Vec3{0.0f, 0.0f, 10.0f}));
    // Seen from the farthest zoom over any point of the level, the background fills the screen.
    const float depth = 10.0f - input->minCameraZ;
    const float halfHeight = depth * Tan();
    const float halfWidth = halfHeight * 1280.0f / 720.0f;
    const Vec3 scale = backdrop->GetTransform().LocalScale();
    // The sprite reaches 10 units from its middle at scale 1. With the camera at the level's edge,
    // 40 from the centre, the background must reach half a view beyond that.
    EXPECT_GE(10.0f * scale.x, 40.0f + halfWidth);
    EXPECT_GE(10.0f * scale.y, 20.0f + halfHeight);
    // One whole scale step less would leave the width uncovered. The width is checked because it
    // needs the larger scale here.
    EXPECT_LT(10.0f * (scale.x - 1.0f), 40.0f + halfWidth) << "no bigger than needed";
    EXPECT_TRUE(log.Contains("shapeless: background still short of the view after 10000 scale steps"));
}

TEST_F(CameraFramingTest, WithoutATemplateThatMakesACameraTheLimitsAreNotMeasuredAndTheLevelStillRuns) {
    struct Case {
        const char* name;
        const char* templateName;
        const char* logged;
        float limit;   // min, proposed and max afterwards
        float cameraZ; // where the camera settles
    };
    const Case cases[] = {
        {"no template", nullptr, "controller: InputControl.cameraTemplate is not set", -50.0f, -10.0f},
        {"template without a camera", "NoCamera", "Template NoCamera has no Camera", -50.0f, -50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Options options;
        options.configure = [&](game::InputControl& control) {
            control.cameraTemplate = {};
            if (c.templateName)
                control.cameraTemplate = {c.templateName, engine::Template::Load(assets, c.templateName)};
            // A value set by hand, so that a limit left alone can be told from one that was
            // measured.
            control.minCameraZ = -50.0f;
        };
        engine::LogCapture log;
        Build(options);
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_EQ(input->minCameraZ, c.limit);
        Settle();
        EXPECT_NEAR(CameraAt().z, c.cameraZ, 0.1f);
        EXPECT_FALSE(std::isnan(CameraAt().x));
    }
}

} // namespace
