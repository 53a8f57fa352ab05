// The HUD and the menus as laid out at the window sizes players use (800 x 480, 1280 x 720, 1920 x 1080
// and a 21:9 window): every element on screen, every text inside its box, and no two elements over each
// other unless one holds the other. A screen with a backdrop covers those below it, so only the
// canvases from the topmost backdrop up are compared. Texts count by the lines they lay out.

#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/menus/StartScreenController.h"
#include "tests/game/level/LevelRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using game::test::LevelRun;

namespace {

struct Box {
    float x0, y0, x1, y1; // pixels, origin bottom-left
    const engine::Graphic* graphic;
};

constexpr float kSlack = 0.5f; // pixels of rounding

bool Holds(const engine::SceneObject& outer, const engine::SceneObject& inner) {
    for (const engine::SceneObject* o = &inner; o; o = o->Parent())
        if (o == &outer) return true;
    return false;
}

Box RectOf(const engine::SceneObject& o) {
    const auto c = engine::UiRect::Require(const_cast<engine::SceneObject&>(o)).WorldCorners();
    return {c[0].x, c[0].y, c[2].x, c[2].y, nullptr};
}

// The slider or drop-down a graphic is a part of (its handle lies on its fill); none for the rest.
const engine::SceneObject* ControlOf(const engine::SceneObject& o) {
    for (const engine::SceneObject* p = &o; p; p = p->Parent())
        if (p->Find<engine::Slider>() || p->Find<engine::Dropdown>()) return p;
    return nullptr;
}

// The scroll view a graphic slides in, whose rectangle shows it; none for the rest.
const engine::SceneObject* ScrollViewOf(const engine::SceneObject& o) {
    for (const engine::SceneObject* p = o.Parent(); p; p = p->Parent())
        if (p->Find<engine::ScrollRect>()) return p;
    return nullptr;
}

// What a text's lines must stay in: the nearest picture holding it (a box that grows to its text), else
// its own rectangle.
Box ContainerOf(const engine::Graphic& text) {
    for (const engine::SceneObject* p = text.Owner().Parent(); p; p = p->Parent())
        if (p->Find<engine::Image>()) return RectOf(*p);
    return RectOf(text.Owner());
}

// The pixel boxes a graphic paints: its rectangle, or for a text the lines it lays out.
std::vector<Box> BoxesOf(const engine::Graphic& g) {
    const auto c = g.Rect().WorldCorners();
    const auto* text = dynamic_cast<const engine::Text*>(&g);
    if (!text) return {{c[0].x, c[0].y, c[2].x, c[2].y, &g}};
    const float width = g.Rect().RectWidth();
    const float scale = width > 0.0f ? (c[2].x - c[0].x) / width : 1.0f;
    const engine::Vec3 pivot = g.Rect().Position();
    std::vector<Box> lines;
    for (const engine::Text::Line& line : text->Layout()) {
        const float h = engine::Text::kLineHeight * text->FontSize();
        lines.push_back({pivot.x + line.min.x * scale, pivot.y + line.min.y * scale,
                         pivot.x + (line.min.x + line.width) * scale, pivot.y + (line.min.y + h) * scale,
                         &g});
    }
    return lines;
}

// Checks what is on screen now; `where` names the state in messages.
void ExpectATidyScreen(const engine::World& world, int width, int height, const std::string& where) {
    const float area = static_cast<float>(width) * static_cast<float>(height);
    // Everything shown, in painting order; a backdrop hides what was painted before it.
    std::vector<const engine::Graphic*> painted;
    for (const engine::Canvas* canvas : engine::Canvas::Shown(world))
        for (const engine::Graphic* g : canvas->ShownGraphics()) {
            const auto c = g->Rect().WorldCorners();
            if ((c[2].x - c[0].x) * (c[2].y - c[0].y) >= area * 0.9f) painted.clear();
            painted.push_back(g);
        }
    std::vector<Box> boxes;
    for (const engine::Graphic* g : painted) {
        const auto c = g->Rect().WorldCorners();
        if ((c[2].x - c[0].x) * (c[2].y - c[0].y) >= area * 0.5f) continue; // a backdrop
        const std::string name = where + ": " + g->Owner().Path();
        const bool text = dynamic_cast<const engine::Text*>(g) != nullptr;
        const Box inside = text ? ContainerOf(*g) : Box{};
        const engine::SceneObject* view = ScrollViewOf(g->Owner());
        for (Box b : BoxesOf(*g)) {
            if (text) {
                const bool in = b.x0 >= inside.x0 - kSlack && b.y0 >= inside.y0 - kSlack &&
                                b.x1 <= inside.x1 + kSlack && b.y1 <= inside.y1 + kSlack;
                EXPECT_TRUE(in) << name << ": a line leaves its box";
            }
            if (view) { // only the part inside the view is drawn
                const Box v = RectOf(*view);
                b = {std::max(b.x0, v.x0), std::max(b.y0, v.y0), std::min(b.x1, v.x1), std::min(b.y1, v.y1),
                     b.graphic};
                if (b.x1 <= b.x0 || b.y1 <= b.y0) continue;
            }
            EXPECT_GE(b.x0, -kSlack) << name << " off the left edge";
            EXPECT_GE(b.y0, -kSlack) << name << " off the bottom";
            EXPECT_LE(b.x1, static_cast<float>(width) + kSlack) << name << " off the right edge";
            EXPECT_LE(b.y1, static_cast<float>(height) + kSlack) << name << " off the top";
            boxes.push_back(b);
        }
    }
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& a = boxes[i];
            const Box& b = boxes[j];
            if (a.graphic == b.graphic) continue;
            const engine::SceneObject& oa = a.graphic->Owner();
            const engine::SceneObject& ob = b.graphic->Owner();
            if (Holds(oa, ob) || Holds(ob, oa) || (ControlOf(oa) && ControlOf(oa) == ControlOf(ob))) continue;
            const bool apart = a.x1 <= b.x0 + kSlack || b.x1 <= a.x0 + kSlack || a.y1 <= b.y0 + kSlack ||
                               b.y1 <= a.y0 + kSlack;
            EXPECT_TRUE(apart) << where << ": " << oa.Path() << " and " << ob.Path() << " overlap";
        }
}

struct Size {
    int width, height;
};
constexpr Size kSizes[] = {{800, 480}, {1280, 720}, {1920, 1080}, {2560, 1080}};

// A run of the scene on a screen of that size, set before its first frame lays anything out.
std::unique_ptr<LevelRun> RunOn(const std::string& scene, Size s) {
    auto run = std::make_unique<LevelRun>(scene);
    engine::InputOf(run->world).SetScreenSize(s.width, s.height);
    return run;
}

TEST(ScreenLayout, TheTutorialsHudPauseMenuAndEndScreensAreTidyAtEveryWindowSize) {
    for (const Size s : kSizes) {
        const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
        {
            const auto run = RunOn("Level-0", s);
            LevelRun& level = *run;
            ASSERT_TRUE(level.loaded);
            level.Run(3.0, "0.1 touch begin 0 400 300\n0.2 touch end 0 400 300\n"); // the touch buttons too
            ExpectATidyScreen(level.world, s.width, s.height, size + " playing");
            level.Body().SetPosition({-20.0f, 1.41f}); // far from the exit: its marker shows
            level.Run(1.0);
            ExpectATidyScreen(level.world, s.width, s.height, size + " with the exit's marker");
            level.Controller().PauseGame();
            level.Run(0.1);
            ExpectATidyScreen(level.world, s.width, s.height, size + " paused");
            level.Controller().ResumeGame();
            level.Controller().LevelComplete();
            level.Run(3.0);
            ExpectATidyScreen(level.world, s.width, s.height, size + " completed");
        }
        const auto failingRun = RunOn("Level-0", s);
        LevelRun& failing = *failingRun;
        failing.Run(2.5);
        failing.Controller().LevelFailed();
        failing.Run(3.0);
        ExpectATidyScreen(failing.world, s.width, s.height, size + " failed");
    }
}

TEST(ScreenLayout, TheLevelSelectionIsTidyAtEveryWindowSize) {
    for (const Size s : kSizes) {
        const auto selectionRun = RunOn("LevelSelection", s);
        LevelRun& selection = *selectionRun;
        ASSERT_TRUE(selection.loaded);
        selection.Run(1.0);
        auto* row = selection.world.FindFirst<engine::ScrollRect>();
        ASSERT_TRUE(row);
        for (const float along : {0.0f, 0.5f, 1.0f}) { // the first levels, the middle ones, the last
            row->SetHorizontalNormalizedPosition(along);
            selection.Run(0.5);
            ExpectATidyScreen(selection.world, s.width, s.height,
                              std::to_string(s.width) + "x" + std::to_string(s.height) + " selection at " +
                                  std::to_string(along));
        }
    }
}

TEST(ScreenLayout, TheStartScreenAndItsMenusAreTidyAtEveryWindowSize) {
    for (const Size s : kSizes) {
        const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
        const auto run = RunOn("StartScreen", s);
        LevelRun& start = *run;
        ASSERT_TRUE(start.loaded);
        start.Run(1.0);
        auto* screen = start.world.FindFirst<game::StartScreenController>();
        ASSERT_TRUE(screen);
        ExpectATidyScreen(start.world, s.width, s.height, size + " start screen");
        screen->ShowSettingsMenu();
        start.Run(0.1);
        ExpectATidyScreen(start.world, s.width, s.height, size + " settings");
        screen->CloseSettingsMenu();
        screen->GoToLevelselect(); // no difficulty stored yet: it asks
        start.Run(0.1);
        ExpectATidyScreen(start.world, s.width, s.height, size + " difficulty");
    }
}

} // namespace
