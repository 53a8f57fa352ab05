/*
 * Keeps an arrow at the edge of the HUD's free area, pointing to an exit that is off screen.
 * BeforeFirstFrame fills in whatever references were left unset; from then on LateFrameStep asks
 * Wanted whether the level is in play, projects the exit to the screen, and lets PointAt place the
 * arrow when the exit is not visible. The arrow's object is switched on or off to match the
 * outcome.
 */
#include "game/level/ExitMarker.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/input/InputControl.h"
#include "game/level/LevelExit.h"
#include "game/level/SceneController.h"

#include <algorithm>
#include <cmath>

namespace game {

ZARBO_COMPONENT(ExitMarker);

void ExitMarker::Fields(engine::FieldVisitor& v) {
    v.Field("levelExit", levelExit);
    v.Field("mainCam", mainCam);
    v.Field("sceneControl", sceneControl);
    v.Field("arrow", arrow);
    v.Field("pointLeft", pointLeft);
    v.Field("pointRight", pointRight);
    v.Field("pointUp", pointUp);
    v.Field("pointDown", pointDown);
    v.Field("sideMargin", sideMargin);
    v.Field("topMargin", topMargin);
    v.Field("bottomMargin", bottomMargin);
    v.Field("exitInView", exitInView);
}

void ExitMarker::BeforeFirstFrame() {
    const engine::Scene& scene = Owner().GetScene();
    // The searches below go through the world, so a find from another scene has to be turned away.
    auto inThisScene = [&scene](const engine::Component* c) { return c && &c->Owner().GetScene() == &scene; };
    if (!levelExit)
        for (LevelExit* exit : GetWorld().FindAll<LevelExit>())
            if (inThisScene(exit)) {
                levelExit = &exit->Owner();
                break;
            }
    if (!sceneControl)
        for (SceneController* controller : GetWorld().FindAll<SceneController>())
            if (inThisScene(controller)) {
                sceneControl = controller;
                break;
            }
    // The camera comes from the InputControl beside the controller, so this has to follow the
    // search for the controller.
    if (!mainCam && sceneControl)
        if (auto* input = sceneControl->Owner().Find<InputControl>()) mainCam = input->mainCam;
}

// Only while the level is being played: the pause menu and the end screens have the screen to themselves.
bool ExitMarker::Wanted() const {
    // Without a controller the arrow still works; without an exit, a camera or an arrow there is
    // nothing to show.
    if (!levelExit || !mainCam || !arrow) return false;
    if (!sceneControl) return true;
    if (sceneControl->runEnded) return false;
    return !sceneControl->inputControl || !sceneControl->inputControl->inputDisabled;
}

void ExitMarker::LateFrameStep() {
    bool shown = false;
    if (Wanted()) {
        const engine::Input& in = engine::InputOf(GetWorld());
        const engine::Vec3 p = mainCam->WorldToScreen(levelExit->GetTransform().Position());
        const float w = static_cast<float>(in.ScreenWidth());
        const float h = static_cast<float>(in.ScreenHeight());
        // A point behind the camera can still project to pixels inside the screen, hence the test
        // of z.
        exitInView = p.z > 0.0f && p.x >= 0.0f && p.x <= w && p.y >= 0.0f && p.y <= h;
        if (!exitInView) PointAt(p.xy());
        shown = !exitInView;
    }
    if (arrow && arrow->Owner().ActiveSelf() != shown) arrow->Owner().SetActive(shown);
}

// On a 1920 by 1080 screen at scale 1 with the default margins, the free area runs from (40, 120)
// to (1880, 910), centred on (960, 515). An exit at pixel (4640, 910) gives tx 0.25 and ty 1, so
// the right-pointing arrow goes to (1880, 613.75).
void ExitMarker::PointAt(engine::Vec2 exitPixel) {
    const engine::Input& in = engine::InputOf(GetWorld());
    const engine::Canvas* canvas = Owner().FindAbove<engine::Canvas>();
    const float f = canvas ? canvas->ScaleFactor() : 1.0f;
    const engine::Vec2 low{sideMargin * f, bottomMargin * f};
    const engine::Vec2 high{static_cast<float>(in.ScreenWidth()) - sideMargin * f,
                            static_cast<float>(in.ScreenHeight()) - topMargin * f};
    const engine::Vec2 centre = (low + high) * 0.5f;
    // Margins wider than the screen give a half size of zero, not a negative one, and the arrow
    // stays on the centre line.
    const engine::Vec2 half{std::max((high.x - low.x) * 0.5f, 0.0f), std::max((high.y - low.y) * 0.5f, 0.0f)};
    const engine::Vec2 d = exitPixel - centre;
    // How far along d each pair of edges is met; the nearer one is where the arrow goes.
    const float tx = d.x != 0.0f ? half.x / std::fabs(d.x) : INFINITY;
    const float ty = d.y != 0.0f ? half.y / std::fabs(d.y) : INFINITY;
    // The cap of 1 keeps the arrow from overshooting a point inside the free area, and keeps t
    // finite when both distances are infinite.
    const float t = std::min({tx, ty, 1.0f});
    const bool sideways = tx <= ty;
    const engine::AssetRef<engine::Sprite>& sprite =
        sideways ? (d.x < 0.0f ? pointLeft : pointRight) : (d.y < 0.0f ? pointDown : pointUp);
    if (sprite) arrow->SetSprite(sprite);
    const engine::Vec2 at = centre + d * t;
    engine::UiRect::Require(arrow->Owner()).SetPosition({at.x, at.y, 0.0f});
}

} // namespace game
