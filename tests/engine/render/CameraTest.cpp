/*
 * Checks how a camera maps pixels to world points and back, against view sizes worked out here by
 * trigonometry. Screen points count pixels from the bottom-left corner and carry the depth in
 * front of the camera as z. An unturned camera looks along +z, so one placed at z = -depth sees
 * the plane z = 0 at that depth. Tests set the screen size on the world's input, which the camera
 * uses until it is given a size of its own.
 */
#include "engine/render/Camera.h"
#include "engine/core/MathUtil.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct CameraWorld {
    World world;
    Camera* camera;
    CameraWorld() {
        world.CreateScene("s");
        camera = world.CreateObject("camera")->AddComponent<Camera>();
    }
    // Moves made through this reference count for the very next projection; no test here ticks the
    // world.
    Transform& Place() { return camera->GetTransform(); }
};
} // namespace

// One camera, moved between rows: every projection uses the transform and screen of the moment.
TEST(Camera, PerspectiveMatchesTheFieldOfViewAtEachDepthAndScreen) {
    struct Case {
        int width, height;
        float fov;
        Vec2 at;
        float depth;
    };
    const Case cases[] = {{1280, 720, 60, {0, 0}, 10},
                          {1280, 720, 60, {3, -2}, 1},
                          {800, 600, 40, {-5, 7}, 37.5f},
                          {1080, 2340, 60, {1, 1}, 250},
                          {1920, 1080, 75, {12, 4}, 3}};
    CameraWorld w;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << " fov " << c.fov << " depth " << c.depth);
        InputOf(w.world).SetScreenSize(c.width, c.height);
        w.camera->SetFieldOfView(c.fov);
        w.Place().SetPosition({c.at.x, c.at.y, -c.depth});

        // The field of view is vertical, and the width follows from the screen's shape. In the
        // first row halfH = 10 * tan(30°) = 5.77 and halfW = 5.77 * 1280 / 720 = 10.26.
        const float halfH = c.depth * std::tan(c.fov * 0.5f * kRadiansPerDegree);
        const float halfW = halfH * static_cast<float>(c.width) / static_cast<float>(c.height);
        // Float error grows with the size of the view, so the tolerance does too: 0.025 at a depth
        // of 250.
        const float tol = 1e-4f * std::max(1.0f, c.depth);
        const float W = static_cast<float>(c.width);
        const float H = static_cast<float>(c.height);
        ExpectNear(w.camera->ScreenToWorld({W / 2, H / 2, c.depth}), {c.at.x, c.at.y, 0}, tol);
        ExpectNear(w.camera->ScreenToWorld({0, 0, c.depth}), {c.at.x - halfW, c.at.y - halfH, 0}, tol);
        ExpectNear(w.camera->ScreenToWorld({W, H, c.depth}), {c.at.x + halfW, c.at.y + halfH, 0}, tol);
        // Off screen by half a screen to the bottom-left.
        ExpectNear(w.camera->ScreenToWorld({-W / 2, -H / 2, c.depth}),
                   {c.at.x - 2 * halfW, c.at.y - 2 * halfH, 0}, tol);
        ExpectNear(w.camera->WorldToScreen({c.at.x + halfW, c.at.y - halfH, 0}), {W, 0, c.depth}, 1e-2f);
    }
}

TEST(Camera, ScreenToWorldAndBackRoundTripsOnAndOffScreen) {
    CameraWorld w;
    InputOf(w.world).SetScreenSize(1280, 720);
    w.Place().SetPosition({4, -1, -20});
    for (bool ortho : {false, true}) {
        w.camera->SetOrthographic(ortho);
        for (Vec3 pixel : {Vec3{0, 0, 20}, Vec3{640, 360, 5}, Vec3{-1280, -720, 20}, Vec3{2000, 1500, 0.5f},
                           Vec3{13, 700, 900}}) {
            SCOPED_TRACE(testing::Message()
                         << (ortho ? "ortho " : "persp ") << pixel.x << "," << pixel.y << "," << pixel.z);
            // The tolerance is in pixels. A mistake made alike in both directions would cancel out
            // here; the tests against computed positions catch that.
            ExpectNear(w.camera->WorldToScreen(w.camera->ScreenToWorld(pixel)), pixel, 2e-2f);
        }
    }
}

TEST(Camera, OrthographicViewIsTheSizeAtEveryDepth) {
    CameraWorld w;
    InputOf(w.world).SetScreenSize(1000, 500);
    w.camera->SetOrthographic(true);
    w.camera->SetOrthographicSize(4);
    w.Place().SetPosition({2, 3, -10});
    // The size is half the view's height, and a 2:1 screen makes half the width 8. The bottom-left
    // corner is thus at (-6, -1) at every depth, and only z changes.
    for (float depth : {1.0f, 10.0f, 100.0f})
        ExpectNear(w.camera->ScreenToWorld({0, 0, depth}), {2 - 8, 3 - 4, -10 + depth}, 1e-4f);
}

TEST(Camera, RotationAboutTheViewAxisTurnsTheScreen) {
    CameraWorld w;
    InputOf(w.world).SetScreenSize(1280, 720);
    const float depth = 10;
    w.Place().SetPosition({1, 2, -depth});
    // Half of the camera's default field of view of 60 degrees, which this test does not set.
    const float halfH = depth * std::tan(30 * kRadiansPerDegree);
    const float halfW = halfH * 1280.0f / 720.0f;
    for (float angle : {90.0f, 33.0f, 270.0f}) {
        SCOPED_TRACE(angle);
        w.Place().SetAngles({0, 0, angle});
        const Vec3 right = w.Place().Right();
        const Vec3 up = w.Place().Up();
        const Vec3 centre{1, 2, 0};
        // The screen's right edge lies along the camera's turned right, its top along its turned up.
        ExpectNear(w.camera->ScreenToWorld({1280, 360, depth}), centre + right * halfW, 1e-3f);
        ExpectNear(w.camera->ScreenToWorld({640, 720, depth}), centre + up * halfH, 1e-3f);
        ExpectNear(w.camera->WorldToScreen(centre + right * halfW + up * halfH), {1280, 720, depth}, 1e-2f);
    }
    // At 90 degrees the screen's right is the world's up.
    w.Place().SetAngles({0, 0, 90});
    // The loop takes right and up from the camera's own transform, so it would also pass if the
    // turn went the wrong way. This row pins the direction to world axes.
    ExpectNear(w.camera->ScreenToWorld({1280, 360, depth}), {1, 2 + halfW, 0}, 1e-3f);
}

TEST(Camera, ExplicitScreenSizeOverridesTheInput) {
    CameraWorld w;
    InputOf(w.world).SetScreenSize(1280, 720);
    w.Place().SetPosition({0, 0, -10});
    // A square screen makes both halves equal: 10 * tan(30°) = 5.77.
    w.camera->SetScreenSize(100, 100);
    EXPECT_EQ(w.camera->PixelWidth(), 100);
    const float half = 10 * std::tan(30 * kRadiansPerDegree);
    ExpectNear(w.camera->ScreenToWorld({0, 0, 10}), {-half, -half, 0}, 1e-4f);
    // A size of zero drops the override, and the input's 1280 counts again.
    w.camera->SetScreenSize(0, 0);
    EXPECT_EQ(w.camera->PixelWidth(), 1280);
}
