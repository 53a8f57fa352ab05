/*
 * Holds a camera's lens, draw order and optional screen size, and builds a new CameraProjection
 * from them and the current transform on each request, so no cached view needs refreshing after a
 * move.
 */
#include "engine/render/Camera.h"

#include "engine/core/TypeRegistry.h"
#include "engine/input/InputSystem.h"

namespace engine {

ZARBO_COMPONENT(Camera);

void Camera::Fields(FieldVisitor& v) {
    v.Field("fieldOfView", lens_.fieldOfView);
    v.Field("orthographic", lens_.orthographic);
    v.Field("orthographicSize", lens_.orthographicSize);
    v.Field("nearClipPlane", lens_.nearClipPlane);
    v.Field("farClipPlane", lens_.farClipPlane);
    v.Field("depth", depth_);
    v.Field("renders", renders_);
    v.Field("backgroundColor", backgroundColor_);
}

void Camera::SetScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
}

// Width and height fall back separately: after SetScreenSize(800, 0) the width is 800 and the
// height the input's. Negative values count as unset too.
int Camera::PixelWidth() const {
    return screenWidth_ > 0 ? screenWidth_ : InputOf(GetWorld()).ScreenWidth();
}

int Camera::PixelHeight() const {
    return screenHeight_ > 0 ? screenHeight_ : InputOf(GetWorld()).ScreenHeight();
}

CameraProjection Camera::Projection() const {
    const Transform& t = GetTransform();
    return CameraProjection(t.Position(), t.Rotation(), lens_, PixelWidth(), PixelHeight());
}

} // namespace engine
