// The cycler on a few cameras and looks made in code: stepping wraps at both ends of each list, passes
// over empty entries and leaves everything as it was when a list has nothing to show; the arrow keys
// and the pad's d-pad step alike.

#include "game/demo/CameraAndMaterialCycler.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

using engine::Color;
constexpr float kFrame = 1.0f / 60.0f;

// A world with one cycler, the renderer it dresses and a camera for each entry. The log capture is
// declared first, so it is listening before the world is built, and the assets come before the
// world, so they outlive it.
class Gallery {
public:
    engine::LogCapture log;
    engine::AssetDatabase assets{ZARBO_ASSETS_DIR};
    engine::World world;
    CameraAndMaterialCycler* cycler = nullptr;
    engine::SpriteRenderer* display = nullptr;
    // Holds a camera for each entry, the empty ones too, so an index here is the same index in the
    // cycler's list.
    std::vector<engine::Camera*> made;

    // `cameras` and `looks` give each entry, false for an empty one.
    Gallery(const std::vector<bool>& cameras, const std::vector<bool>& looks = {}) {
        world.SetAssets(&assets);
        display = world.CreateObject("robot")->AddComponent<engine::SpriteRenderer>();
        // The lists are filled after the component is added but before the first frame, and the
        // tests rely on the cycler finding them complete when that frame runs.
        cycler = world.CreateObject("gallery")->AddComponent<CameraAndMaterialCycler>();
        for (size_t i = 0; i < cameras.size(); ++i) {
            engine::Camera* camera =
                world.CreateObject("camera " + std::to_string(i))->AddComponent<engine::Camera>();
            made.push_back(camera);
            cycler->cameras.emplace_back(cameras[i] ? camera : nullptr);
        }
        const auto sprite = engine::Sprite::Load(assets, "enemy-robot");
        for (size_t i = 0; i < looks.size(); ++i) {
            CameraAndMaterialCycler::Variant v;
            // A look without a sprite is an empty entry. It still gets its tint, so showing it by
            // mistake would change the display's colour.
            if (looks[i]) v.sprite = {"enemy-robot", sprite};
            v.color = Tint(static_cast<int>(i));
            cycler->variants.push_back(v);
        }
        cycler->display = display;
        // After this frame the tests can read what the cycler shows from the start, with no key
        // pressed.
        Frame();
    }
    // The red part tells which look is on: entry 2 has 0.2. Green stays at 0.5, so no tint equals
    // white.
    static Color Tint(int i) { return {0.1f * static_cast<float>(i), 0.5f, 0.5f, 1.0f}; }

    void Frame() { world.Tick(kFrame); }
    // One frame with the key down and one with it up. The second frame lets the same key count as
    // a new press next time, as in right, right, right.
    void Press(const std::string& key) {
        engine::InputOf(world).SetKey(key, true);
        Frame();
        engine::InputOf(world).SetKey(key, false);
        Frame();
    }
    void PressButton(const std::string& button) {
        engine::InputOf(world).SetButton(button, true);
        Frame();
        engine::InputOf(world).SetButton(button, false);
        Frame();
    }
    // The index of the one listed camera whose object is active, -1 unless exactly one is.
    int Shown() const {
        int shown = -1;
        for (size_t i = 0; i < made.size(); ++i) {
            // Empty entries are skipped, so a camera that was made but not listed has no effect on
            // the result, even while it is active.
            if (!cycler->cameras[i] || !made[i]->IsActiveAndEnabled()) continue;
            // A second active camera makes the answer -1, so a test that expects an index also
            // proves that the other listed cameras are off.
            if (shown >= 0) return -1;
            shown = static_cast<int>(i);
        }
        return shown;
    }
};

TEST(CameraAndMaterialCycler, CamerasWrapAtBothEndsAndPassOverEmptyEntries) {
    Gallery g({true, false, true, true, false});
    EXPECT_EQ(g.Shown(), 0) << "the first camera alone shows from the start";
    // right: 0 -> 2 -> 3 -> (wraps past the empty 4) 0; left: 0 -> 3 -> 2 -> 0 -> 3.
    const std::vector<std::pair<std::string, int>> steps = {
        {"right", 2}, {"right", 3}, {"right", 0}, {"left", 3}, {"left", 2}, {"left", 0}, {"left", 3},
    };
    for (const auto& [key, expected] : steps) {
        g.Press(key);
        EXPECT_EQ(g.Shown(), expected) << key;
        // The position counts empty entries: the first step right goes from 0 to 2, not to 1.
        EXPECT_EQ(g.cycler->currentCamera, expected) << key;
    }
}

TEST(CameraAndMaterialCycler, LooksWrapAtBothEndsAndPassOverEmptyEntries) {
    Gallery g({true}, {false, true, true, false});
    EXPECT_EQ(g.cycler->currentVariant, 1) << "the first look with a sprite shows from the start";
    EXPECT_EQ(g.display->GetColor(), Gallery::Tint(1));
    // Only entries 1 and 2 have sprites, so either direction swaps them. Up from 2 passes 3,
    // wraps, passes 0 and lands on 1; down from 1 passes 0, wraps, passes 3 and lands on 2.
    const std::vector<std::pair<std::string, int>> steps = {
        {"up", 2},
        {"up", 1},
        {"down", 2},
        {"down", 1},
    };
    for (const auto& [key, expected] : steps) {
        g.Press(key);
        EXPECT_EQ(g.cycler->currentVariant, expected) << key;
        EXPECT_EQ(g.display->GetColor(), Gallery::Tint(expected)) << key;
        EXPECT_EQ(g.display->GetSprite().name, "enemy-robot");
    }
}

TEST(CameraAndMaterialCycler, TheDpadStepsLikeTheArrows) {
    Gallery g({true, true, true}, {true, true, true});
    g.PressButton("joystick button 15");
    EXPECT_EQ(g.Shown(), 1) << "right";
    g.PressButton("joystick button 14");
    g.PressButton("joystick button 14");
    // From 1 the two presses go to 0 and then wrap to 2, the last of three.
    EXPECT_EQ(g.Shown(), 2) << "left twice, past the first";
    g.PressButton("joystick button 12");
    EXPECT_EQ(g.cycler->currentVariant, 1) << "up";
    g.PressButton("joystick button 13");
    g.PressButton("joystick button 13");
    EXPECT_EQ(g.cycler->currentVariant, 2) << "down twice, past the first";
}

// Lists with nothing to show: no list at all, and lists of empty entries only.
TEST(CameraAndMaterialCycler, ListsWithNothingToShowChangeNothing) {
    struct Case {
        const char* what;
        std::vector<bool> cameras, looks;
    };
    for (const Case& c :
         {Case{"no entries", {}, {}}, Case{"empty entries only", {false, false}, {false, false}}}) {
        Gallery g(c.cameras, c.looks);
        // Set after the first frame, so a step that applied a look would replace the white with a
        // tint.
        g.display->SetColor(Color::White());
        // All cameras are switched on by hand, so a step that hid even one of them would fail the
        // last check.
        for (engine::Camera* camera : g.made) camera->Owner().SetActive(true);
        for (const char* key : {"right", "left", "up", "down"}) g.Press(key);
        EXPECT_EQ(g.cycler->currentCamera, 0) << c.what;
        EXPECT_EQ(g.cycler->currentVariant, 0) << c.what;
        EXPECT_EQ(g.display->GetColor(), Color::White()) << c.what;
        EXPECT_FALSE(g.display->GetSprite()) << c.what;
        for (engine::Camera* camera : g.made) EXPECT_TRUE(camera->IsActiveAndEnabled()) << c.what;
    }
}

TEST(CameraAndMaterialCycler, AskingForACameraThatIsNotThereIsReportedAndIgnored) {
    Gallery g({true, false, true});
    // One index before the list, the empty entry inside it, and one just past its end, as the list
    // has three entries.
    for (int index : {-1, 1, 3}) {
        g.cycler->ShowCamera(index);
        // A refused request must leave the first camera showing alone, not turn it off before
        // finding that the new one is missing.
        EXPECT_EQ(g.Shown(), 0) << index;
        EXPECT_TRUE(g.log.Contains("gallery: no camera at " + std::to_string(index)));
    }
}

} // namespace
} // namespace game
