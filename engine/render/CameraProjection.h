#pragma once
// A camera's view frozen at one moment: placement, lens and screen size. Screen points are pixels with
// the origin at the bottom-left corner of the screen and z the distance in front of the camera along its
// view; pixels off the screen are fine both ways.

#include "engine/core/AxisBox.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

namespace engine {

class CameraProjection {
public:
    struct Lens {
        float fieldOfView = 60.0f; // vertical, degrees
        bool orthographic = false;
        float orthographicSize = 5.0f; // half the view's height in world units
        float nearClipPlane = 0.3f;
        float farClipPlane = 1000.0f;
    };

    CameraProjection(Vec3 position, Quat rotation, const Lens& lens, int screenWidth, int screenHeight);

    Vec3 WorldToScreen(Vec3 world) const;
    Vec3 ScreenToWorld(Vec3 screen) const;
    // Distance in front of the camera along its view.
    float Depth(Vec3 world) const { return ToView(world).z; }
    // The pixel of a point between the clip planes; false when the point is outside them.
    bool Project(Vec3 world, Vec2& pixel) const;
    // False only when no part of the box can be on screen.
    bool MayBeVisible(const AxisBox& box) const;

    // The view that draws what stands at pose (from, fromRotation) as if it stood at (to, toRotation).
    CameraProjection Relocated(Vec3 from, Quat fromRotation, Vec3 to, Quat toRotation) const;

    int ScreenWidth() const { return width_; }
    int ScreenHeight() const { return height_; }

private:
    // The camera's axes in the world, taken once: every drawn vertex goes through this.
    Vec3 ToView(Vec3 world) const {
        const Vec3 d = world - position_;
        return {Vec3::Dot(d, right_), Vec3::Dot(d, up_), Vec3::Dot(d, forward_)};
    }
    Vec2 ViewToPixel(Vec3 view) const;
    // Whether the box lies wholly beyond one plane of what the camera sees.
    bool OutsideOnePlane(const AxisBox& box) const;

    Vec3 position_;
    Quat rotation_;
    Vec3 right_;
    Vec3 up_;
    Vec3 forward_;
    Lens lens_;
    int width_;
    int height_;
    float aspect_;
    float halfHeightPerDepth_; // tan(fov / 2)
};

} // namespace engine
