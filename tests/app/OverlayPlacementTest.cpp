// The program's own boxes (the F3 times, the notice about unsaved progress) hide nothing of the HUD or
// the menus, in the tutorial as it plays and paused, at the window sizes a player uses.

#ifdef ZARBO_APP_SDL

#include "app/OverlayPlacement.h"
#include "app/core/GameSession.h"

#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "game/level/SceneController.h"

#include <gtest/gtest.h>

namespace {

// The box's overlap in pixels with each shown element that does not fill the screen.
void ExpectClearOfTheUi(const engine::World& world, SDL_Point screen, const SDL_FRect& box) {
    EXPECT_GE(box.x, 0.0f);
    EXPECT_GE(box.y, 0.0f);
    EXPECT_LE(box.x + box.w, static_cast<float>(screen.x));
    EXPECT_LE(box.y + box.h, static_cast<float>(screen.y));
    for (const engine::Canvas* canvas : engine::Canvas::Shown(world))
        for (const engine::Graphic* g : canvas->ShownGraphics()) {
            const auto c = g->Rect().WorldCorners();
            const float x0 = c[0].x, x1 = c[2].x;
            const float top = static_cast<float>(screen.y) - c[2].y,
                        bottom = static_cast<float>(screen.y) - c[0].y;
            if ((x1 - x0) * (bottom - top) > 0.5f * static_cast<float>(screen.x * screen.y)) continue;
            const bool apart = box.x >= x1 || x0 >= box.x + box.w || box.y >= bottom || top >= box.y + box.h;
            EXPECT_TRUE(apart) << g->Owner().Path() << " under the box at " << box.x << "," << box.y;
        }
}

TEST(OverlayPlacement, TheProgramsBoxesHideNoPartOfTheHudOrThePauseMenu) {
    for (const SDL_Point screen : {SDL_Point{1280, 720}, SDL_Point{800, 480}, SDL_Point{2560, 1080}}) {
        SCOPED_TRACE(screen.x);
        std::string error;
        auto session = app::GameSession::Open(ZARBO_ASSETS_DIR, ":memory:", error);
        ASSERT_TRUE(session) << error;
        engine::World& world = session->World();
        engine::InputOf(world).SetScreenSize(screen.x, screen.y);
        ASSERT_TRUE(session->LoadFirstScene("Level-0", error)) << error;
        for (int i = 0; i < 180; ++i) session->RunFrame(1.0f / 60.0f);
        auto* controller = world.FindFirst<game::SceneController>();
        ASSERT_TRUE(controller && controller->healthHUD);

        const SDL_FRect playing = app::OverlayPlacement::Find(world, screen, 520.0f, 26.0f);
        ExpectClearOfTheUi(world, screen, playing);
        controller->PauseGame();
        session->RunFrame(1.0f / 60.0f);
        ExpectClearOfTheUi(world, screen, app::OverlayPlacement::Find(world, screen, 520.0f, 26.0f));
    }
}

} // namespace

#endif
