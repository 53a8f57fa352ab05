#pragma once
// A camera made from a template only to measure through: it never renders, and it is destroyed when
// this goes out of scope. Empty (with a log line naming the template) when the template makes no
// camera.

#include "engine/core/FieldVisitor.h"
#include "engine/core/Vec3.h"
#include "engine/data/Template.h"

namespace engine {
class Camera;
class Scene;
class SceneObject;
} // namespace engine

namespace game {

class TestCamera {
public:
    TestCamera(engine::Scene& scene, const engine::AssetRef<engine::Template>& cameraTemplate,
               engine::Vec3 position);
    ~TestCamera();
    TestCamera(const TestCamera&) = delete;
    TestCamera& operator=(const TestCamera&) = delete;

    explicit operator bool() const { return camera_ != nullptr; }
    engine::Vec3 Position() const;
    void MoveTo(engine::Vec3 position);
    engine::Vec3 WorldToScreen(engine::Vec3 world) const;
    engine::Vec3 ScreenToWorld(engine::Vec3 screen) const;
    int PixelWidth() const;
    int PixelHeight() const;

private:
    engine::SceneObject* object_ = nullptr;
    engine::Camera* camera_ = nullptr;
};

} // namespace game
