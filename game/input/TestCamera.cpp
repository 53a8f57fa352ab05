/*
 * Makes an object from a template, finds the camera on or below it and passes each measuring call
 * to that camera. The calls use the camera pointer unchecked, so callers test the object as a bool
 * first.
 */
#include "game/input/TestCamera.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/CreateInstance.h"
#include "engine/render/Camera.h"

namespace game {

TestCamera::TestCamera(engine::Scene& scene, const engine::AssetRef<engine::Template>& cameraTemplate,
                       engine::Vec3 position) {
    object_ = engine::CreateInstance(scene, cameraTemplate);
    if (!object_) return;
    camera_ = object_->FindBelow<engine::Camera>(true);
    if (!camera_) {
        engine::Log::Write("QK",
                           "Template " + cameraTemplate.name + " has no Camera to measure the zoom with");
        // The instance is kept in object_ although this now tests false, so the destructor still
        // removes it.
        return;
    }
    camera_->SetRenders(false);
    MoveTo(position);
}

TestCamera::~TestCamera() {
    // Destroys the whole instance, not just the camera, which may sit on a child of it.
    if (object_) object_->GetWorld().Destroy(object_);
}

engine::Vec3 TestCamera::Position() const {
    return camera_->GetTransform().Position();
}

void TestCamera::MoveTo(engine::Vec3 position) {
    camera_->GetTransform().SetPosition(position);
}

engine::Vec3 TestCamera::WorldToScreen(engine::Vec3 world) const {
    return camera_->WorldToScreen(world);
}

engine::Vec3 TestCamera::ScreenToWorld(engine::Vec3 screen) const {
    return camera_->ScreenToWorld(screen);
}

int TestCamera::PixelWidth() const {
    return camera_->PixelWidth();
}

int TestCamera::PixelHeight() const {
    return camera_->PixelHeight();
}

} // namespace game
