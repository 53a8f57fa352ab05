#pragma once
// The HUD's pointer to the level's exit while the exit is off screen: an arrow on the line from the
// middle of the screen toward the exit, at the edge of the part of the screen that the HUD's bars and
// buttons leave free, pointing out of the screen. Hidden while the exit is in view, and while the level is
// paused or over.
//
// It sits on an object of the HUD canvas and moves its child `arrow` (a UI image), choosing the arrow's
// sprite by the edge it lies on. Left unset, the exit, the level controller and its camera are found in
// the scene, so that the HUD template serves every level as it is.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class Camera;
class Canvas;
class Image;
} // namespace engine

namespace game {

class SceneController;

class ExitMarker final : public engine::Component {
public:
    void BeforeFirstFrame() override;
    void LateFrameStep() override;
    void Fields(engine::FieldVisitor& v) override;

    engine::Ref<engine::SceneObject> levelExit;
    engine::Ref<engine::Camera> mainCam;
    engine::Ref<SceneController> sceneControl;
    engine::Ref<engine::Image> arrow;
    engine::AssetRef<engine::Sprite> pointLeft;
    engine::AssetRef<engine::Sprite> pointRight;
    engine::AssetRef<engine::Sprite> pointUp;
    engine::AssetRef<engine::Sprite> pointDown;
    // Canvas units kept clear at the screen's edges for the HUD.
    float sideMargin = 40.0f;
    float topMargin = 170.0f;
    float bottomMargin = 120.0f;
    // Run-time: the exit's centre is on screen.
    bool exitInView = true;

private:
    bool Wanted() const;
    // Places the arrow where the line toward `exitPixel` leaves the free part of the screen.
    void PointAt(engine::Vec2 exitPixel);
};

} // namespace game
