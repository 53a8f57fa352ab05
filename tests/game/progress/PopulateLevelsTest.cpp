// The level-selection screen as the game ships it (assets/scenes/LevelSelection.json with the real
// level icon template): the icons of a first start, unlocking with crystals by mouse and game pad, the
// crystal counters, the level in the centre loaded behind the screen as the row scrolls, launching, and
// levels that are not built yet. Levels 1 and 2 are stood in for by small scenes where a test needs two
// loadable levels.

#include "game/progress/PopulateLevels.h"
#include "tests/game/progress/GameRun.h"

#include "engine/audio/SoundListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/input/InputControl.h"
#include "game/progress/LevelStats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

using namespace game;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Selection : public test::GameRun {
public:
    explicit Selection(int crystals = 0, bool standIns = false) {
        if (crystals > 0) {
            PlayerProgress progress;
            progress.jewelsAvailableToUnlockLevels = crystals;
            progress.totalJewelsEver = crystals + 5;
            progress.SaveProgress(store);
        }
        if (standIns) StandIn({{"Level-1", StandInLevel("one")}, {"Level-2", StandInLevel("two")}});
    }

    // A level with its own ears and one flame.
    static Builder StandInLevel(std::string flame) {
        return [flame](engine::Scene& scene) {
            scene.NewObject("Main Camera")->AddComponent<engine::SoundListener>();
            scene.NewObject(flame)->SetTag("fire");
        };
    }

    bool Open() {
        if (!Load("LevelSelection")) return false;
        Frames(1);
        return Levels() != nullptr;
    }

    PopulateLevels* Levels() const { return world.FindFirst<PopulateLevels>(); }
    LevelStats& Icon(int n) const { return *Levels()->levelsInCollection.at(n); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(kFrame);
    }
    void Centre(int level) {
        Levels()->scrollRect->SetHorizontalNormalizedPosition(static_cast<float>(level) / 10.0f);
    }

    // A mouse click on the middle of an element, as an input-script line pair at `at` seconds.
    static std::string ClickOn(const engine::SceneObject& element, double at) {
        const auto corners =
            engine::UiRect::Require(const_cast<engine::SceneObject&>(element)).WorldCorners();
        const std::string point = std::to_string((corners[0].x + corners[2].x) / 2) + " " +
                                  std::to_string((corners[0].y + corners[2].y) / 2);
        return std::to_string(at) + " mouse down " + point + "\n" + std::to_string(at + 0.05) + " mouse up " +
               point + "\n";
    }
    static std::string Pad(const std::string& button, double at) {
        return std::to_string(at) + " button down " + button + "\n" + std::to_string(at + 0.05) +
               " button up " + button + "\n";
    }

    bool ListenerOn() const { return Levels()->levelSelectionListener->Enabled(); }
    std::vector<std::string> SceneNames() const {
        std::vector<std::string> names;
        for (const engine::Scene* s : world.Scenes()) names.push_back(s->Name());
        return names;
    }
    const std::string Notice() const {
        const engine::Text* notice = Levels()->sceneMissingNotice.Get();
        return notice && notice->Owner().ActiveInHierarchy() ? notice->GetText() : "";
    }
    PlayerProgress StoredProgress() const {
        return PlayerProgress::FromJsonText(store.GetString("PlayerProgress")).value_or(PlayerProgress{});
    }
};

// A first start: levels 0 to 2 open, 3 to 10 locked with their prices, no crystals; the tutorial, in
// the centre, is loaded behind the screen and has the ears. Levels without a scene file still show.
TEST(PopulateLevels, AFirstStartShowsEveryLevelAndLoadsTheTutorialBehindTheScreen) {
    Selection s;
    ASSERT_TRUE(s.Open());
    s.Run(0.5);
    PopulateLevels& levels = *s.Levels();
    ASSERT_EQ(levels.levelsInCollection.size(), 11u);
    for (int n = 0; n <= 10; ++n) {
        const LevelStats& icon = s.Icon(n);
        const std::string status = icon.levelStatusUI->GetText();
        if (n <= 2)
            EXPECT_EQ(status, "Not attempted") << n;
        else
            EXPECT_EQ(status, std::to_string(LevelStatsToPersist::defaultJewelsToUnlockLevel[n]) +
                                  " crystals to unlock")
                << n;
        EXPECT_EQ(icon.levelNameUI->GetText(), LevelStatsToPersist::defaultLevelName[n]);
        EXPECT_TRUE(icon.Owner().ActiveInHierarchy());
    }
    EXPECT_EQ(levels.playerTotalJewels->GetText(), "0");
    EXPECT_EQ(levels.playerTotalTrophies->GetText(), "0");
    EXPECT_EQ(s.SceneNames(), (std::vector<std::string>{"LevelSelection", "Level-0"}));
    EXPECT_EQ(s.world.ActiveSceneName(), "LevelSelection");
    EXPECT_FALSE(s.ListenerOn());
    EXPECT_FALSE(s.store.HasKey("LevelSelectionHintsShown")) << "the sleeping tutorial shows no hints";
    // The tutorial sleeps: its controls are off, nothing of it counts as the level.
    EXPECT_EQ(s.world.FindFirst<InputControl>(), nullptr);
    EXPECT_EQ(s.Icon(0).Find<engine::Image>()->GetColor(), (engine::Color{248 / 255.0f, 248 / 255.0f, 0, 1}));
    EXPECT_EQ(s.Icon(1).Find<engine::Image>()->GetColor(), engine::Color::White());
}

// With 24 crystals, level 6 (price 12, and no scene yet, so that a press after the unlock cannot launch
// it) is unlocked once: by clicking its icon and the offer's yes, clicking again, the game pad's select on
// it, and stray calls of the operation.
TEST(PopulateLevels, UnlockingSpendsThePriceOnceWhateverIsPressedAgain) {
    for (const bool pad : {false, true}) {
        Selection s(24);
        ASSERT_TRUE(s.Open());
        s.Centre(6);
        s.Frames(2);
        LevelStats& icon = s.Icon(6);
        const std::string levels = "Level Selection Canvas/Scroll View/Viewport/Content.PopulateLevels.";
        if (pad) {
            s.Run(2.0, s.Pad("joystick button 0", 0.8) + s.Pad("joystick button 0", 1.2) +
                           s.Pad("joystick button 11", 1.5) + s.Pad("joystick button 0", 1.8));
        } else {
            s.Run(1.0, s.ClickOn(icon.Owner(), 0.8));
            ASSERT_TRUE(icon.unlockLevelUI->ActiveSelf());
            const auto yes = [&](double at) { return s.ClickOn(icon.yesUnlockLevelButton->Owner(), at); };
            s.Run(1.0, yes(0.1) + yes(0.3) + "0.5 call " + levels + "UnlockLevel\n0.6 call " + levels +
                           "UnlockLevel\n");
        }
        EXPECT_EQ(s.Levels()->playerProgress.jewelsAvailableToUnlockLevels, 12) << (pad ? "pad" : "mouse");
        EXPECT_EQ(s.StoredProgress().jewelsAvailableToUnlockLevels, 12);
        EXPECT_EQ(s.StoredProgress().totalJewelsEver, 29) << "spending leaves the total";
        const auto stored = LevelStatsToPersist::FromJsonText(s.store.GetString("Level-6"));
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->levelStatus, LevelStatuses::notAttempted);
        EXPECT_EQ(stored->jewelsToUnlockLevel, 0);
        EXPECT_EQ(stored->levelNumber, 6);
        EXPECT_TRUE(stored->ValidHash());
        EXPECT_GT(stored->unlockTime, 0.0f);
        EXPECT_EQ(s.Icon(6).levelStatusUI->GetText(), "Not attempted") << "the row was rebuilt";
    }
}

// The stored record of a locked level may carry another number: the unlock is stored under the level
// it unlocked all the same.
TEST(PopulateLevels, AnUnlockIsStoredUnderTheLevelItUnlocks) {
    Selection s(20);
    LevelStatsToPersist odd;
    odd.PopulateWithDefaults(4, s.store);
    odd.levelNumber = 9;
    s.store.SetString("Level-4", odd.ToJsonText());
    ASSERT_TRUE(s.Open());
    s.Centre(4);
    s.Run(2.0, s.Pad("joystick button 0", 0.8) + s.Pad("joystick button 0", 1.2));
    const auto stored = LevelStatsToPersist::FromJsonText(s.store.GetString("Level-4"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->levelNumber, 4);
    EXPECT_EQ(stored->levelStatus, LevelStatuses::notAttempted);
    EXPECT_FALSE(s.store.HasKey("Level-9"));
    EXPECT_EQ(s.Levels()->playerProgress.jewelsAvailableToUnlockLevels, 7);
}

// Names that give no level of the row, or an open level, offer nothing; an unlock without an offer on
// screen spends nothing.
TEST(PopulateLevels, NoOfferNoUnlock) {
    Selection s(40);
    ASSERT_TRUE(s.Open());
    const std::string levels = "Level Selection Canvas/Scroll View/Viewport/Content.PopulateLevels.";
    s.Run(1.0, "0.1 call " + levels + "AttemptToUnlockLevel Level-15\n0.2 call " + levels +
                   "AttemptToUnlockLevel Level-x\n0.3 call " + levels +
                   "AttemptToUnlockLevel Level-1\n0.4 call " + levels + "UnlockLevel\n");
    EXPECT_EQ(s.Levels()->levelUserIsAttemptingToUnlock, -1);
    EXPECT_EQ(s.Levels()->playerProgress.jewelsAvailableToUnlockLevels, 40);
    for (int n = 0; n <= 10; ++n) EXPECT_FALSE(s.Icon(n).unlockLevelUI->ActiveSelf()) << n;
    EXPECT_EQ(s.Started("ui-error"), 0);
}

// After the unlock the available counter counts down one crystal every 0.2 s, with a sound a step; the
// all-time counter stays.
TEST(PopulateLevels, TheAvailableCounterCountsDownAfterAnUnlock) {
    Selection s(12);
    ASSERT_TRUE(s.Open());
    s.Centre(3);
    s.Run(1.3, s.Pad("joystick button 0", 0.8) + s.Pad("joystick button 0", 1.2));
    PopulateLevels& levels = *s.Levels();
    ASSERT_EQ(levels.playerProgress.jewelsAvailableToUnlockLevels, 0);
    const int ticksBefore = s.Started("crystal-tick");
    std::vector<int> shown;
    for (int i = 0; i < 14; ++i) {
        shown.push_back(std::stoi(levels.playerTotalJewels->GetText()));
        s.Run(0.2);
    }
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_LE(shown[i - 1] - shown[i], 1) << "one step at a time";
    EXPECT_EQ(shown.front(), 12);
    EXPECT_EQ(shown.back(), 0);
    EXPECT_EQ(levels.playerTotalTrophies->GetText(), "17");
    EXPECT_EQ(s.Started("crystal-tick") - ticksBefore, 12);
}

// A record edited to a price below zero, its hash made again (the hash is no secret), credits instead of
// spending: held at int's most rather than overflowed.
TEST(PopulateLevels, AnEditedPriceBeyondIntsRangeIsHeldNotOverflowed) {
    Selection s(50);
    LevelStatsToPersist forged;
    forged.PopulateWithDefaults(4, s.store);
    forged.jewelsToUnlockLevel = std::numeric_limits<int>::min();
    forged.SaveLevelStats(s.store);
    ASSERT_TRUE(s.Open());
    s.Levels()->AttemptToUnlockLevel("Level-4");
    s.Levels()->UnlockLevel();
    EXPECT_EQ(s.Levels()->playerProgress.jewelsAvailableToUnlockLevels, std::numeric_limits<int>::max());
    EXPECT_EQ(s.StoredProgress().jewelsAvailableToUnlockLevels, std::numeric_limits<int>::max());
}

// With 11 crystals level 3 is refused with the error sound and the notice; the pad's select while the
// notice shows tries again rather than unlocking; B closes it; nothing is spent.
TEST(PopulateLevels, TooFewCrystalsShowTheNoticeAndSpendNothing) {
    Selection s(11);
    ASSERT_TRUE(s.Open());
    s.Centre(3);
    s.Run(1.0, s.Pad("joystick button 0", 0.5));
    LevelStats& icon = s.Icon(3);
    EXPECT_TRUE(icon.notEnoughCrystalsUI->ActiveSelf());
    EXPECT_FALSE(icon.unlockLevelUI->ActiveSelf());
    EXPECT_EQ(s.Started("ui-error"), 1);
    EXPECT_TRUE(s.log.Contains("QK: Not enough crystals to unlock"));
    s.Run(1.0, s.Pad("joystick button 0", 0.5));
    EXPECT_EQ(s.Started("ui-error"), 2);
    EXPECT_EQ(s.Levels()->playerProgress.jewelsAvailableToUnlockLevels, 11);
    EXPECT_FALSE(s.store.HasKey("Level-3"));
    s.Run(5.5);
    EXPECT_FALSE(icon.notEnoughCrystalsUI->ActiveSelf()) << "hidden after 5 s";
}

// Scrolling from level 1 to level 2 finishes 1's load, deactivates its fire and unloads it, then loads
// 2: never two levels at once. A locked level in the centre unloads the level and gives the screen its
// ears back, and is never loaded itself.
TEST(PopulateLevels, TheCentredLevelLoadsBehindTheScreenOneAtATime) {
    Selection s(0, true);
    ASSERT_TRUE(s.Open());
    s.Centre(1);
    s.Frames(5);
    EXPECT_EQ(s.SceneNames(), (std::vector<std::string>{"LevelSelection", "Level-1"}));
    EXPECT_FALSE(s.ListenerOn());

    s.Centre(2);
    engine::SceneObject* flame = s.world.Find("one");
    ASSERT_NE(flame, nullptr);
    std::vector<std::vector<std::string>> seen;
    for (int i = 0; i < 8; ++i) {
        s.Frames(1);
        if (seen.empty() || seen.back() != s.SceneNames()) seen.push_back(s.SceneNames());
    }
    EXPECT_EQ(seen, (std::vector<std::vector<std::string>>{
                        {"LevelSelection", "Level-1"}, {"LevelSelection"}, {"LevelSelection", "Level-2"}}));
    EXPECT_TRUE(s.log.Contains("QK: Found this many fire objects 1"));
    EXPECT_TRUE(s.log.Contains("QK: Deactivating one"));
    EXPECT_FALSE(s.ListenerOn());

    s.Centre(3);
    for (int i = 0; i < 8; ++i) {
        s.Frames(1);
        EXPECT_LE(s.SceneNames().size(), 2u);
        EXPECT_EQ(s.world.FindScene("Level-3"), nullptr);
    }
    EXPECT_EQ(s.SceneNames(), (std::vector<std::string>{"LevelSelection"}));
    EXPECT_TRUE(s.ListenerOn());
    EXPECT_EQ(s.Levels()->backgroundLoadedSceneName, "null");
}

// Coming back to a level while it is being unloaded loads it again (the backdrop and its ears come
// back).
TEST(PopulateLevels, ScrollingBackToALevelBeingUnloadedReloadsIt) {
    Selection s(0, true);
    ASSERT_TRUE(s.Open());
    s.Centre(1);
    s.Frames(5);
    s.Centre(2);
    while (s.Levels()->sceneLoadingStatus != PopulateLevels::SceneLoadingStatuses::unloadingPrevious)
        s.Frames(1);
    s.Centre(1);
    s.Frames(6);
    EXPECT_EQ(s.SceneNames(), (std::vector<std::string>{"LevelSelection", "Level-1"}));
    EXPECT_FALSE(s.ListenerOn()) << "the level's listener is the one heard";
    EXPECT_EQ(s.Levels()->sceneLoadingStatus, PopulateLevels::SceneLoadingStatuses::loadingScene);
}

// A click on the tutorial's icon switches to it alone: the screen and its backdrop copy are gone, and
// the tutorial runs as the level.
TEST(PopulateLevels, LaunchingReplacesEveryLoadedScene) {
    Selection s;
    ASSERT_TRUE(s.Open());
    s.Run(1.0);
    s.Run(0.3, s.ClickOn(s.Icon(0).Owner(), 0.1));
    EXPECT_EQ(s.SceneNames(), (std::vector<std::string>{"Level-0"}));
    EXPECT_EQ(s.world.ActiveSceneName(), "Level-0");
    EXPECT_NE(s.world.FindFirst<InputControl>(), nullptr) << "awake, not a backdrop";
    EXPECT_FLOAT_EQ(s.store.GetFloat("previousLevelScrollRectPosition", -1.0f), 0.0f);

    // The pad's select launches the centred level directly, without saving the progress.
    Selection pad;
    ASSERT_TRUE(pad.Open());
    pad.Run(0.5, pad.Pad("joystick button 11", 0.2));
    EXPECT_EQ(pad.SceneNames(), (std::vector<std::string>{"Level-0"}));
    EXPECT_FALSE(pad.store.HasKey("PlayerProgress"));
}

// A click in the application's first 0.7 s launches nothing.
TEST(PopulateLevels, AClickInTheFirstMomentsLaunchesNothing) {
    Selection s;
    ASSERT_TRUE(s.Open());
    s.Run(0.5, s.ClickOn(s.Icon(0).Owner(), 0.2));
    EXPECT_EQ(s.world.ActiveSceneName(), "LevelSelection");
    EXPECT_TRUE(s.store.HasKey("PlayerProgress")) << "the progress is saved all the same";
}

// Levels 6 to 10 have no scene file yet: launching one (opened by a stored record) says so on screen
// and stays; a level that is not in the game's scene list is neither loaded behind the screen nor
// launched, by mouse or pad.
TEST(PopulateLevels, LevelsWithoutASceneAreNotLaunched) {
    const auto openLevel6 = [](Selection& s) {
        LevelStatsToPersist open;
        open.PopulateWithDefaults(6, s.store);
        open.levelStatus = LevelStatuses::notAttempted;
        open.jewelsToUnlockLevel = 0;
        s.store.SetString("Level-6", open.ToJsonText());
    };
    Selection s;
    openLevel6(s);
    ASSERT_TRUE(s.Open());
    s.Centre(6);
    s.Run(1.5, s.ClickOn(s.Icon(6).Owner(), 1.0));
    EXPECT_EQ(s.SceneNames(), (std::vector<std::string>{"LevelSelection"}));
    EXPECT_EQ(s.Notice(), "\"One way trails\" is not in the game yet.");
    EXPECT_TRUE(s.ListenerOn()) << "nothing loaded took the ears";
    s.Run(0.5, s.Pad("joystick button 0", 0.1));
    EXPECT_EQ(s.world.ActiveSceneName(), "LevelSelection");

    Selection unlisted(0, true);
    openLevel6(unlisted);
    std::vector<std::string> list = unlisted.world.SceneList();
    list.erase(std::remove(list.begin(), list.end(), "assets/scenes/Level-6.json"), list.end());
    unlisted.world.SetSceneList(list);
    ASSERT_TRUE(unlisted.Open());
    unlisted.Centre(6);
    unlisted.Run(1.5,
                 unlisted.Pad("joystick button 0", 1.0) + unlisted.ClickOn(unlisted.Icon(6).Owner(), 1.2));
    EXPECT_EQ(unlisted.SceneNames(), (std::vector<std::string>{"LevelSelection"}));
    EXPECT_EQ(unlisted.world.ActiveSceneName(), "LevelSelection");
}

// A launch under way refuses the return to the start screen, and the other way round, within one
// frame as across frames.
TEST(PopulateLevels, ALaunchAndAReturnRefuseEachOther) {
    for (const bool launchFirst : {true, false}) {
        Selection s(0, true);
        s.StandIn({{"Level-1", Selection::StandInLevel("one")}, {"StartScreen", [](engine::Scene&) {}}});
        ASSERT_TRUE(s.Open());
        s.Run(1.0);
        const std::string levels =
            "0.1 call Level Selection Canvas/Scroll View/Viewport/Content.PopulateLevels.";
        const std::string launch = levels + "LaunchScene Level-0\n";
        const std::string back = levels + "BackToStartScreen\n";
        s.Run(0.5, launchFirst ? launch + back : back + launch);
        EXPECT_EQ(s.SceneNames(), (std::vector<std::string>{launchFirst ? "Level-0" : "StartScreen"}));
    }
}

// The kept replay (replays/LevelSelection.txt): the tutorial launched from its icon and played to its
// exit; the completion screen lights both crystals; Continue saves the run and the crystals, and the
// selection screen shows the tutorial completed with its crystals, the tutorial behind it again.
TEST(PopulateLevels, TheKeptReplayGoesThroughTheTutorialAndBack) {
    Selection s;
    ASSERT_TRUE(s.Open());
    std::ifstream file(std::string(ZARBO_REPLAYS_DIR) + "/LevelSelection.txt");
    std::stringstream replay;
    replay << file.rdbuf();
    s.Run(17.0, replay.str());
    EXPECT_EQ(s.Started("crystal-appears"), 2) << "the completion screen lit the two crystals";
    ASSERT_EQ(s.SceneNames(), (std::vector<std::string>{"LevelSelection", "Level-0"}));
    const LevelStats& tutorial = s.Icon(0);
    EXPECT_EQ(tutorial.levelPersistedStats.levelStatus, LevelStatuses::completed);
    EXPECT_EQ(tutorial.levelStatusUI->GetText(), "Completed on MEDIUM in 10 secs");
    EXPECT_EQ(s.Levels()->playerTotalJewels->GetText(), "2");
    EXPECT_EQ(s.Levels()->playerTotalTrophies->GetText(), "2");
    EXPECT_EQ(s.StoredProgress().totalJewelsEver, 2);
}

} // namespace
