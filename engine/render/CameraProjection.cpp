#include "engine/render/CameraProjection.h"

#include "engine/core/MathUtil.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine {

CameraProjection::CameraProjection(Vec3 position, Quat rotation, const Lens& lens, int screenWidth,
                                   int screenHeight)
    : position_(position), rotation_(rotation.Normalized()), right_(rotation_ * Vec3{1, 0, 0}),
      up_(rotation_ * Vec3{0, 1, 0}), forward_(rotation_ * Vec3{0, 0, 1}), lens_(lens),
      width_(std::max(screenWidth, 1)), height_(std::max(screenHeight, 1)),
      aspect_(static_cast<float>(width_) / static_cast<float>(height_)),
      halfHeightPerDepth_(std::tan(lens.fieldOfView * 0.5f * kRadiansPerDegree)) {}

CameraProjection CameraProjection::Relocated(Vec3 from, Quat fromRotation, Vec3 to, Quat toRotation) const {
    // Moving the thing by the turn r about `from` and then to `to` is, in the thing's eyes, moving the
    // camera by the inverse.
    const Quat back = (toRotation * fromRotation.Inverse()).Normalized().Inverse();
    return CameraProjection(from + back * (position_ - to), back * rotation_, lens_, width_, height_);
}

Vec2 CameraProjection::ViewToPixel(Vec3 view) const {
    float halfHeight = lens_.orthographicSize;
    if (!lens_.orthographic) {
        // A point exactly in the camera's plane has no image; keep the result finite.
        const float depth = std::fabs(view.z) < 1e-6f ? std::copysign(1e-6f, view.z) : view.z;
        halfHeight = depth * halfHeightPerDepth_;
    }
    const float nx = view.x / (halfHeight * aspect_);
    const float ny = view.y / halfHeight;
    return {(nx + 1.0f) * 0.5f * static_cast<float>(width_),
            (ny + 1.0f) * 0.5f * static_cast<float>(height_)};
}

Vec3 CameraProjection::WorldToScreen(Vec3 world) const {
    const Vec3 view = ToView(world);
    const Vec2 pixel = ViewToPixel(view);
    return {pixel.x, pixel.y, view.z};
}

Vec3 CameraProjection::ScreenToWorld(Vec3 screen) const {
    const float halfHeight = lens_.orthographic ? lens_.orthographicSize : screen.z * halfHeightPerDepth_;
    const float nx = screen.x / static_cast<float>(width_) * 2.0f - 1.0f;
    const float ny = screen.y / static_cast<float>(height_) * 2.0f - 1.0f;
    const Vec3 view{nx * halfHeight * aspect_, ny * halfHeight, screen.z};
    return position_ + rotation_ * view;
}

bool CameraProjection::Project(Vec3 world, Vec2& pixel) const {
    const Vec3 view = ToView(world);
    if (view.z < lens_.nearClipPlane || view.z > lens_.farClipPlane) return false;
    pixel = ViewToPixel(view);
    return true;
}

bool CameraProjection::OutsideOnePlane(const AxisBox& box) const {
    // The sphere around the box against each plane of the view volume, in the camera's frame.
    const Vec3 c = ToView(box.center);
    const float r = box.extents.Length();
    if (c.z + r < lens_.nearClipPlane || c.z - r > lens_.farClipPlane) return true;
    if (lens_.orthographic) {
        const float halfHeight = lens_.orthographicSize;
        return std::fabs(c.y) - halfHeight > r || std::fabs(c.x) - halfHeight * aspect_ > r;
    }
    // A side plane through the eye, |y| = z h: the distance past it is (|y| - z h) / sqrt(1 + h^2).
    const float h = halfHeightPerDepth_;
    const float w = h * aspect_;
    return std::fabs(c.y) - c.z * h > r * std::sqrt(1.0f + h * h) ||
           std::fabs(c.x) - c.z * w > r * std::sqrt(1.0f + w * w);
}

bool CameraProjection::MayBeVisible(const AxisBox& box) const {
    // Most of what is off screen is told at once; the corners decide the rest.
    if (OutsideOnePlane(box)) return false;
    const Vec3 lo = box.Min();
    const Vec3 hi = box.Max();
    const std::array<Vec3, 8> corners{Vec3{lo.x, lo.y, lo.z}, Vec3{hi.x, lo.y, lo.z}, Vec3{lo.x, hi.y, lo.z},
                                      Vec3{hi.x, hi.y, lo.z}, Vec3{lo.x, lo.y, hi.z}, Vec3{hi.x, lo.y, hi.z},
                                      Vec3{lo.x, hi.y, hi.z}, Vec3{hi.x, hi.y, hi.z}};
    bool allNear = true;
    bool allFar = true;
    bool anyBehind = false;
    std::array<Vec3, 8> views;
    for (size_t i = 0; i < corners.size(); ++i) {
        views[i] = ToView(corners[i]);
        allNear = allNear && views[i].z < lens_.nearClipPlane;
        allFar = allFar && views[i].z > lens_.farClipPlane;
        anyBehind = anyBehind || views[i].z < lens_.nearClipPlane;
    }
    if (allNear || allFar) return false;
    // A box reaching behind the camera does not project to a box; keep it.
    if (anyBehind && !lens_.orthographic) return true;
    constexpr float kInf = std::numeric_limits<float>::infinity();
    Vec2 min{kInf, kInf};
    Vec2 max{-kInf, -kInf};
    for (const Vec3& v : views) {
        const Vec2 p = ViewToPixel(v);
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    return max.x >= 0.0f && max.y >= 0.0f && min.x <= static_cast<float>(width_) &&
           min.y <= static_cast<float>(height_);
}

} // namespace engine
