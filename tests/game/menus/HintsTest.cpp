// Hints from the game's own template (assets/templates/Hints.json) in small level scenes, and in the
// tutorial as it ships: how often a level start shows them, the typing, closing, pausing, and a level
// asleep behind the selection screen.

#include "game/menus/Hints.h"
#include "tests/game/progress/GameRun.h"

#include "engine/data/CreateInstance.h"
#include "engine/ui/Text.h"
#include "game/level/SceneController.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct HintData {
    std::vector<std::string> text = {"first hint", "second hint"};
    std::vector<float> before = {0.5f, 1.0f};
    std::vector<float> shown = {2.0f, 2.0f};
};

// Scenes "Level-3" and "Level-0" holding the hint template with `data`; "Asleep" also holds an object
// named as the selection screen's canvas.
class HintsRun : public test::GameRun {
public:
    explicit HintsRun(HintData data = {}) : data_(std::move(data)) {
        auto build = [this](bool asleep) {
            return [this, asleep](engine::Scene& scene) {
                if (asleep) scene.NewObject("Level Selection Canvas");
                engine::SceneObject* o = engine::CreateInstance(scene, std::string("Hints"));
                auto* hints = o->Find<Hints>();
                hints->hintText = data_.text;
                hints->timeBeforeHintShown = data_.before;
                hints->timeHintShown = data_.shown;
            };
        };
        StandIn({{"Level-3", build(false)}, {"Level-0", build(false)}, {"Asleep", build(true)}});
    }

    Hints& Start(const std::string& scene) {
        EXPECT_TRUE(Load(scene));
        world.Tick(kFrame);
        return *world.FindFirst<Hints>();
    }
    static bool BoxShown(const Hints& h) { return h.hintUI->ActiveSelf(); }
    static std::string Shown(const Hints& h) { return BoxShown(h) ? h.hintBoxUI->GetText() : "<hidden>"; }

private:
    HintData data_;
};

// "hintDisplay" 1 (and absent) shows a level's hints at its first two starts, 0 at every start, 2 at
// none; the tutorial shows them always and counts nothing.
TEST(Hints, HowOftenALevelStartShowsItsHints) {
    struct Case {
        int display; // -1: not stored
        const char* scene;
        std::vector<bool> shown;
        int stored; // -1: absent
    };
    const Case cases[] = {
        {1, "Level-3", {true, true, false, false}, 2}, {-1, "Level-3", {true, true, false}, 2},
        {0, "Level-3", {true, true, true, true}, 4},   {2, "Level-3", {false, false}, -1},
        {2, "Level-0", {true, true, true}, -1},        {1, "Level-0", {true, true, true}, -1},
    };
    for (const Case& c : cases) {
        HintsRun run;
        if (c.display >= 0) run.store.SetInt("hintDisplay", c.display);
        std::vector<bool> shown;
        for (size_t i = 0; i < c.shown.size(); ++i) shown.push_back(run.Start(c.scene).hintSequenceRunning);
        EXPECT_EQ(shown, c.shown) << c.display << " " << c.scene;
        const std::string key = std::string(c.scene) + "HintsShown";
        EXPECT_EQ(run.store.HasKey(key) ? run.store.GetInt(key, 0) : -1, c.stored)
            << c.display << " " << c.scene;
    }
}

// A 9-character hint: 0, 2, 4 and 6 characters on four successive frames, then the whole text.
TEST(Hints, AHintIsTypedTwoCharactersAFrame) {
    HintsRun run({{"abcdefghi"}, {0.0f}, {3.0f}});
    Hints& hints = run.Start("Level-0");
    std::vector<std::string> seen;
    for (int i = 0; i < 12; ++i) {
        run.world.Tick(kFrame);
        const std::string now = HintsRun::Shown(hints);
        if (now != "<hidden>" && (seen.empty() || seen.back() != now)) seen.push_back(now);
        if (now == "abcdefghi") break;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"", "ab", "abcd", "abcdef", "abcdefghi"}));
}

// Hints follow each other by their own delays and times; the box fits a text of several lines.
TEST(Hints, EachHintWaitsItsDelayStaysItsTimeAndGivesWayToTheNext) {
    HintsRun run({{"short", "a much longer hint that wraps over more than one line of the box for sure"},
                  {0.5f, 1.0f},
                  {1.0f, 1.0f}});
    Hints& hints = run.Start("Level-0");
    run.Run(0.4);
    EXPECT_FALSE(HintsRun::BoxShown(hints));
    run.Run(0.3);
    EXPECT_EQ(HintsRun::Shown(hints), "short");
    const float shortHeight = engine::UiRect::Require(*hints.hintUI).RectHeight();
    run.Run(1.1);
    EXPECT_FALSE(HintsRun::BoxShown(hints)) << "the first hint's time is up";
    EXPECT_EQ(hints.currentHint, 1);
    run.Run(1.3);
    EXPECT_TRUE(HintsRun::BoxShown(hints));
    EXPECT_GT(engine::UiRect::Require(*hints.hintUI).RectHeight(), shortHeight + 10.0f);
    run.Run(1.2);
    EXPECT_FALSE(HintsRun::BoxShown(hints));
    EXPECT_FALSE(hints.hintSequenceRunning);
    EXPECT_EQ(run.Started("ui-click"), 2) << "a sound as each hint closes";
}

// Closing a hint while it is typed starts the next one's delay at once; closing all shows no more.
TEST(Hints, ClosingOneOrAll) {
    HintsRun run(
        {{"abcdefghijklmnopqrstuvwxyz0123456789", "second", "third"}, {0.0f, 1.0f, 0.0f}, {5, 5, 5}});
    Hints& hints = run.Start("Level-0");
    run.Run(0.1);
    ASSERT_TRUE(HintsRun::BoxShown(hints));
    ASSERT_NE(HintsRun::Shown(hints).size(), 36u) << "still typing";
    hints.CloseHint();
    EXPECT_EQ(hints.currentHint, 1);
    run.Run(0.05); // the next hint's one frame of layout, out of sight
    EXPECT_FALSE(HintsRun::BoxShown(hints));
    run.Run(0.85);
    EXPECT_FALSE(HintsRun::BoxShown(hints));
    run.Run(0.2);
    EXPECT_TRUE(HintsRun::BoxShown(hints));
    EXPECT_EQ(hints.currentHint, 1);

    hints.CloseAllHints();
    run.Run(8.0);
    EXPECT_FALSE(HintsRun::BoxShown(hints));
    EXPECT_FALSE(hints.hintSequenceRunning);
    EXPECT_EQ(hints.currentHint, 0);
}

// A level without hints, or with arrays of unequal length: nothing, or as many as the shortest, said once.
TEST(Hints, MissingOrUnequalHintData) {
    HintsRun none({{}, {}, {}});
    Hints& nothing = none.Start("Level-3");
    none.Run(2.0);
    EXPECT_FALSE(nothing.hintSequenceRunning);
    EXPECT_FALSE(HintsRun::BoxShown(nothing));
    EXPECT_FALSE(none.store.HasKey("Level-3HintsShown")) << "no hints, nothing counted";

    HintsRun unequal({{"one", "two", "three"}, {0.0f, 0.0f}, {0.5f, 0.5f, 0.5f}});
    Hints& two = unequal.Start("Level-0");
    EXPECT_EQ(two.HintCount(), 2u);
    EXPECT_TRUE(unequal.log.Contains("Hints has 3 texts, 2 delays and 3 times; showing 2"));
    unequal.Run(3.0);
    EXPECT_EQ(two.currentHint, 2);
    EXPECT_FALSE(HintsRun::BoxShown(two));
}

// A level loaded as the selection screen's backdrop shows no hint and counts no start.
TEST(Hints, ALevelAsleepBehindTheSelectionScreenShowsNone) {
    HintsRun run;
    run.store.SetInt("hintDisplay", 0);
    Hints& hints = run.Start("Asleep");
    run.Run(3.0);
    EXPECT_FALSE(hints.hintSequenceRunning);
    EXPECT_FALSE(HintsRun::BoxShown(hints));
    EXPECT_FALSE(run.store.HasKey("AsleepHintsShown"));
}

// In the tutorial as it ships: pausing during the first hint's delay cancels the hints for the rest of
// this start, also after the game resumes.
TEST(Hints, PausingTheTutorialDuringAHintsDelayCancelsItsHints) {
    test::GameRun run;
    ASSERT_TRUE(run.Load("Level-0"));
    run.Run(1.0);
    Hints* hints = run.world.FindFirst<Hints>();
    ASSERT_NE(hints, nullptr);
    ASSERT_TRUE(hints->hintSequenceRunning);
    ASSERT_FALSE(hints->hintUI->ActiveSelf());
    run.Run(1.0, "0.1 key down escape\n0.15 key up escape\n0.5 call controller.SceneController.ResumeGame\n");
    auto* controller = run.world.FindFirst<SceneController>();
    ASSERT_NE(controller, nullptr);
    ASSERT_FALSE(controller->pauseMenu->ActiveSelf()) << "resumed";
    run.Run(20.0);
    EXPECT_FALSE(hints->hintSequenceRunning);
    EXPECT_FALSE(hints->hintUI->ActiveSelf());
    EXPECT_EQ(hints->currentHint, 0);
}

} // namespace
