#pragma once
// A view of the world: perspective with a vertical field of view, or orthographic with a size. With no
// rotation it looks along +z, so a level in the plane z = 0 is seen from negative z. Cameras draw in
// ascending depth; one with `renders` off only measures (test cameras made from templates).
//
// Projections use the camera's transform at the moment of the call and the screen size (the input's
// unless set here), so a camera can be moved and projected through many times within one frame.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/CameraProjection.h"

namespace engine {

class Camera final : public Component {
public:
    void Fields(FieldVisitor& v) override;

    float FieldOfView() const { return lens_.fieldOfView; }
    void SetFieldOfView(float degrees) { lens_.fieldOfView = degrees; }
    bool Orthographic() const { return lens_.orthographic; }
    void SetOrthographic(bool orthographic) { lens_.orthographic = orthographic; }
    float OrthographicSize() const { return lens_.orthographicSize; }
    void SetOrthographicSize(float size) { lens_.orthographicSize = size; }
    float NearClipPlane() const { return lens_.nearClipPlane; }
    float FarClipPlane() const { return lens_.farClipPlane; }
    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    bool Renders() const { return renders_; }
    void SetRenders(bool renders) { renders_ = renders; }
    Color BackgroundColor() const { return backgroundColor_; }

    // Overrides the input's screen size for this camera; (0, 0) goes back to the input's.
    void SetScreenSize(int width, int height);
    int PixelWidth() const;
    int PixelHeight() const;

    CameraProjection Projection() const;
    // (pixel x, pixel y, distance in front of the camera).
    Vec3 WorldToScreen(Vec3 world) const { return Projection().WorldToScreen(world); }
    // The world point seen at the pixel, `screen.z` in front of the camera.
    Vec3 ScreenToWorld(Vec3 screen) const { return Projection().ScreenToWorld(screen); }

private:
    CameraProjection::Lens lens_;
    float depth_ = 0.0f;
    bool renders_ = true;
    Color backgroundColor_{0.1f, 0.12f, 0.16f, 1.0f};
    int screenWidth_ = 0;
    int screenHeight_ = 0;
};

} // namespace engine
