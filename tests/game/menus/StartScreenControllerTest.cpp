// The start screen's menus on the game's own StartScreen scene: the first play asking for a difficulty,
// the settings menu and what each of its controls stores, the two previews, deleting all progress and
// settings, and the game pad.

#include "game/menus/StartScreenController.h"
#include "tests/game/progress/GameRun.h"

#include "engine/audio/SoundListener.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/HeadlessAppServices.h"
#include "engine/data/JsonFieldReader.h"
#include "engine/data/ObjectLocator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/input/InputControl.h"
#include "game/progress/LevelStats.h"
#include "game/progress/LevelStatsToPersist.h"
#include "game/progress/PlayerProgress.h"
#include "game/progress/PopulateLevels.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Length of one tick in seconds. Everything timed in these tests advances in whole steps of this
// size.
constexpr float kFrame = 1.0f / 60.0f;
// Object puts this before each path, so the tests name elements by their place under the start
// screen's canvas.
constexpr const char* kCanvas = "Start Screen Canvas/";

// Every setting the start screen writes.
const std::vector<std::string> kSettingKeys = {
    "difficulty",          "hintDisplay",       "userChosenDefaultZoom",
    "ambiantSoundVolume",  "soundEffectVolume", "onScreenButtonSize",
    "HideOnScreenButtons", "ShowFPS",           "AutoZoom"};

// Not a gtest fixture but a plain object that each test makes for itself, so every test begins
// with its own world and an empty store. Settings can be written to the store before Open, which
// lets the controller meet them as if an earlier session had left them there.
class StartScreen : public test::GameRun {
public:
    // Null until Open succeeds. It points into the loaded scene, so after the game has moved to
    // another scene Open has to be called again before this is used.
    StartScreenController* screen = nullptr;

    // Loads the scene and runs one frame before looking the controller up. It returns false when
    // either step fails, and the tests assert on that so that they stop before using a null
    // controller.
    bool Open() {
        if (!Load("StartScreen")) return false;
        Frames(1);
        screen = world.FindFirst<StartScreenController>();
        return screen != nullptr;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(kFrame);
    }
    // Rounds to the nearest frame count, because a float quotient that lands just under a whole
    // number would lose a frame if truncated. 1.9 seconds gives 114 frames and 0.2 seconds gives
    // 12.
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }

    // Returns a reference, so the path must name an object that exists.
    // "start-buttons/play-button" is looked up as "Start Screen Canvas/start-buttons/play-button".
    engine::SceneObject& Object(const std::string& path) const {
        engine::SceneObject* o = engine::ObjectLocator::Find(world, kCanvas + path);
        EXPECT_TRUE(o) << path;
        return *o;
    }
    // What a click on the element does: its button's bindings, as the scene wrote them.
    void Click(const std::string& path) { Object(path).Find<engine::Button>()->Click(); }
    // Asks for activity in the hierarchy, not the panel's own flag, so a panel below a hidden
    // parent counts as hidden. An empty reference counts as hidden too.
    static bool Shown(const engine::Ref<engine::SceneObject>& panel) {
        return panel && panel->ActiveInHierarchy();
    }
    // The panel on screen now, of the four.
    std::string Panel() const {
        // Joins the names of all visible panels with "+". Settings left open over the start
        // buttons would read "start+settings", and no panel at all reads as an empty string, so
        // comparing with one name also checks that the other three are hidden.
        std::string shown;
        const std::pair<const char*, const engine::Ref<engine::SceneObject>*> panels[] = {
            {"start", &screen->startScreenButtons},
            {"difficulty", &screen->selectDifficultyMenu},
            {"settings", &screen->settingsMenu},
            {"delete", &screen->deleteMenu}};
        for (const auto& [name, panel] : panels)
            if (Shown(*panel)) shown += (shown.empty() ? "" : "+") + std::string(name);
        return shown;
    }
    // Lists the keys that exist, in the order of kSettingKeys, whatever their values. A default
    // that has been written therefore counts as stored, which is how the tests tell showing a
    // default from saving it.
    std::vector<std::string> StoredSettings() const {
        std::vector<std::string> stored;
        for (const std::string& key : kSettingKeys)
            if (store.HasKey(key)) stored.push_back(key);
        return stored;
    }
    static std::string SpriteOf(const engine::Ref<engine::Image>& image) { return image->GetSprite().name; }
    // Widens a slider's range, as scene data could.
    static void Range(engine::Slider& slider, float lo, float hi) {
        // A slider limited to the valid range could hide a missing clamp in the controller. With
        // wider limits, out-of-range values reach the controller and its own clamp is what gets
        // tested.
        const engine::Json range = {{"minValue", lo}, {"maxValue", hi}};
        engine::JsonFieldReader reader(range);
        slider.Fields(reader);
    }
    // Measured in the canvas's reference units, not in screen pixels: a zoom of 0.02 gives 9
    // units, where the 720 pixel screen would give 14.4.
    float RobotPictureHeight() const { return screen->robotImage->Rect().RectHeight(); }
    bool RobotPictureShown() const { return screen->robotImage->Owner().ActiveInHierarchy(); }
};

// The gallery is one click away, and its Back button (like Escape, in the kept gallery run) returns.
TEST(StartScreenController, GalleryOpensTheGalleryWhoseBackButtonReturns) {
    StartScreen s;
    ASSERT_TRUE(s.Open());
    s.Click("start-buttons/gallery-button");
    // The change of scene is looked for after a frame has run, not directly after the click.
    s.Frames(1);
    ASSERT_EQ(s.world.ActiveSceneName(), "Gallery");
    EXPECT_EQ(s.Started("ui-click"), 1);
    // Looked up without Object, because that helper prefixes the start screen's canvas and this
    // button sits under the gallery's own.
    engine::SceneObject* back = engine::ObjectLocator::Find(s.world, "Gallery Canvas/back-button");
    ASSERT_TRUE(back);
    back->Find<engine::Button>()->Click();
    s.Frames(1);
    EXPECT_EQ(s.world.ActiveSceneName(), "StartScreen");
}

TEST(StartScreenController, TheFirstPlayAsksForADifficultyAndStoresItLaterPlaysGoStraightOn) {
    StartScreen s;
    ASSERT_TRUE(s.Open());
    EXPECT_EQ(s.Panel(), "start");
    s.Click("start-buttons/play-button");
    // Two frames leave time for a scene change to happen if the click had wrongly asked for one,
    // so the scene name checked below means something.
    s.Frames(2);
    EXPECT_EQ(s.Panel(), "difficulty");
    EXPECT_EQ(s.world.ActiveSceneName(), "StartScreen");
    // Asking for a difficulty must not store one, or the next play would skip the question.
    EXPECT_FALSE(s.store.HasKey("difficulty"));

    s.Click("difficulty-menu/extreme-button");
    // The fallback of -1 is outside the valid range, so a missing key can't be mistaken for a
    // stored difficulty.
    EXPECT_EQ(s.store.GetInt("difficulty", -1), 3);
    // Checked before the next frame: the choice is committed as part of the click, not later by
    // the scene change.
    EXPECT_FALSE(s.store.HasUncommittedChanges());
    s.Frames(1);
    EXPECT_EQ(s.world.ActiveSceneName(), "LevelSelection");

    // The store survives this second Open, so the difficulty chosen above is still there and the
    // play button has nothing to ask.
    ASSERT_TRUE(s.Open());
    s.Click("start-buttons/play-button");
    // The difficulty menu doesn't appear even for the one frame before the scene changes.
    EXPECT_EQ(s.Panel(), "start");
    s.Frames(1);
    EXPECT_EQ(s.world.ActiveSceneName(), "LevelSelection");
}

TEST(StartScreenController, ADifficultyOrHintLevelIsClampedToItsRangeWhenStored) {
    struct Case {
        int asked, stored;
    };
    // The difficulty runs from 0 to 3: 7 is stored as 3, -2 as 0, and 2 is kept. Each case gets
    // its own StartScreen, since the call also starts the move to the level selection.
    for (const Case c : {Case{7, 3}, Case{-2, 0}, Case{2, 2}}) {
        SCOPED_TRACE(c.asked);
        StartScreen s;
        ASSERT_TRUE(s.Open());
        s.screen->SetDifficultyBeforeMovingToLevelSelect(c.asked);
        EXPECT_EQ(s.store.GetInt("difficulty", -1), c.stored);
    }
    // Drop-downs given more options than there are levels store the last level.
    StartScreen s;
    ASSERT_TRUE(s.Open());
    s.Click("start-buttons/settings-button");
    for (engine::Dropdown* dropdown : {s.screen->difficultyDropdown.Get(), s.screen->hintDropdown.Get()}) {
        // Six options make index 5 selectable. The difficulty then stores 3 and the hint level 2,
        // so the two settings have different upper limits.
        const engine::Json more = {{"options", {"a", "b", "c", "d", "e", "f"}}};
        engine::JsonFieldReader reader(more);
        dropdown->Fields(reader);
        dropdown->SetValue(5);
    }
    EXPECT_EQ(s.store.GetInt("difficulty", -1), 3);
    EXPECT_EQ(s.store.GetInt("hintDisplay", -1), 2);
}

TEST(StartScreenController, OpeningTheScreenAndItsSettingsMenuStoresOnlyTheZoomAndShowsTheStoredValues) {
    {
        StartScreen s;
        ASSERT_TRUE(s.Open());
        s.Click("start-buttons/settings-button");
        EXPECT_EQ(s.Panel(), "settings");
        // The zoom is the one setting written back merely by opening the screen and its menu. The
        // other controls show their defaults without creating a key.
        EXPECT_EQ(s.StoredSettings(), (std::vector<std::string>{"userChosenDefaultZoom"}));
        EXPECT_FLOAT_EQ(s.store.GetFloat("userChosenDefaultZoom"), 0.1f);
        // Both drop-downs stand at 1 although neither key is in the store, so this is the
        // controller's default and not a stored value.
        EXPECT_EQ(s.screen->difficultyDropdown->Value(), 1);
        EXPECT_EQ(s.screen->hintDropdown->Value(), 1);
        // The one sound belongs to the click on the settings button. Filling the controls with
        // their values must not sound like a user changing them.
        EXPECT_EQ(s.Started("ui-click"), 1);
        // Giving the sliders their first values must not start either preview.
        EXPECT_FALSE(s.RobotPictureShown());
        EXPECT_FALSE(s.screen->buttonCanvas->ActiveSelf());
    }
    StartScreen s;
    // Values that differ from the defaults, written before Open, so that a control left at its
    // default would fail the checks below.
    s.store.SetInt("difficulty", 3);
    s.store.SetInt("hintDisplay", 2);
    s.store.SetFloat("userChosenDefaultZoom", 0.9f);
    s.store.SetFloat("ambiantSoundVolume", 0.2f);
    s.store.SetFloat("soundEffectVolume", 0.3f);
    s.store.SetFloat("onScreenButtonSize", 1.8f);
    s.store.SetInt("HideOnScreenButtons", 1);
    s.store.SetInt("ShowFPS", 1);
    s.store.SetInt("AutoZoom", 0);
    s.store.SetInt("TouchButtons", 1);
    ASSERT_TRUE(s.Open());
    s.Click("start-buttons/settings-button");
    EXPECT_EQ(s.screen->difficultyDropdown->Value(), 3);
    EXPECT_EQ(s.screen->hintDropdown->Value(), 2);
    // The stored 0.9 lies above the zoom's upper limit, and opening the screen replaces it with
    // 0.3.
    EXPECT_FLOAT_EQ(s.store.GetFloat("userChosenDefaultZoom"), 0.3f) << "stored as the slider holds it";
    EXPECT_FLOAT_EQ(s.screen->ambiantSoundSlider->Value(), 0.2f);
    EXPECT_FLOAT_EQ(s.screen->ambiantSound->Volume(), 0.2f);
    EXPECT_FLOAT_EQ(engine::SoundListener::Volume(), 0.3f);
    EXPECT_FLOAT_EQ(s.screen->onScreenButtonSlider->Value(), 1.8f);
    // The key says hide while the picture says shown, so a stored 1 gives a cross here. The other
    // three toggles show a tick for 1 and a cross for 0.
    EXPECT_EQ(StartScreen::SpriteOf(s.screen->toggleOnScreenButtons), "ui-cross");
    EXPECT_EQ(StartScreen::SpriteOf(s.screen->toggleFPS), "ui-tick");
    EXPECT_TRUE(s.screen->fpsUi->Owner().ActiveInHierarchy());
    EXPECT_EQ(StartScreen::SpriteOf(s.screen->toggleAutoZoom), "ui-cross");
    EXPECT_EQ(StartScreen::SpriteOf(s.screen->toggleTouchButtons), "ui-tick");
    EXPECT_EQ(s.Started("ui-click"), 1);
    EXPECT_FLOAT_EQ(s.store.GetFloat("onScreenButtonSize"), 1.8f) << "filling the slider stored nothing";
}

TEST(StartScreenController,
     TheZoomPreviewShowsTheRobotAtItsShareOfTheShorterSideFor2SecondsAfterTheLastMove) {
    StartScreen s;
    ASSERT_TRUE(s.Open());
    s.Click("start-buttons/settings-button");
    engine::Slider& zoom = *s.screen->defaultZoomSlider;
    zoom.SetValue(0.01f);
    // 0.01 is below the smallest zoom, so 0.02 is stored, and the picture's height follows the
    // stored value: 450 x 0.02 = 9.
    EXPECT_FLOAT_EQ(s.store.GetFloat("userChosenDefaultZoom"), 0.02f);
    // 800 x 450 reference units on a 1280 x 720 screen.
    EXPECT_NEAR(s.RobotPictureHeight(), 450.0f * 0.02f, 1e-3f);
    EXPECT_TRUE(s.RobotPictureShown());
    s.Seconds(1.0f);
    zoom.SetValue(0.2f);
    EXPECT_NEAR(s.RobotPictureHeight(), 90.0f, 1e-3f);
    // The moves came at 0 and 1.0 seconds and this reaches 2.9. Without a restart the picture
    // would have gone at 2.0; with it the limit is 3.0, and the next step, to 3.1, finds it
    // hidden.
    s.Seconds(1.9f);
    EXPECT_TRUE(s.RobotPictureShown()) << "the second move restarted the 2 seconds";
    s.Seconds(0.2f);
    EXPECT_FALSE(s.RobotPictureShown());

    // The stored value keeps its range whatever the slider's.
    StartScreen::Range(zoom, 0.0f, 1.0f);
    // The slider now allows both values, yet 0.6 is stored as 0.3 (height 135) and 0.001 as 0.02
    // (height 9), so the limits are kept by the controller itself.
    for (const auto& [moved, stored] : {std::pair{0.6f, 0.3f}, std::pair{0.001f, 0.02f}}) {
        zoom.SetValue(moved);
        EXPECT_FLOAT_EQ(s.store.GetFloat("userChosenDefaultZoom"), stored) << moved;
        EXPECT_NEAR(s.RobotPictureHeight(), 450.0f * stored, 1e-3f);
    }
    // The reset has to bring the store, the slider and the picture to the default together: 0.1 of
    // 450 is 45.
    s.Click("settings-menu/zoom-reset");
    EXPECT_FLOAT_EQ(s.store.GetFloat("userChosenDefaultZoom"), 0.1f);
    EXPECT_FLOAT_EQ(zoom.Value(), 0.1f);
    EXPECT_NEAR(s.RobotPictureHeight(), 45.0f, 1e-3f);
    EXPECT_TRUE(s.RobotPictureShown());
}

TEST(StartScreenController, TheButtonSizeSliderStoresAndPreviewsOnlyWhileTheSettingsMenuIsShown) {
    StartScreen s;
    ASSERT_TRUE(s.Open());
    engine::Slider& size = *s.screen->onScreenButtonSlider;
    // One of the on-screen buttons, used to measure the preview: its scale shows whether the new
    // size was applied.
    const engine::Ref<engine::SceneObject>& left = s.screen->inputController->leftButton;
    // The settings menu is still closed, so this move must store nothing, show nothing and leave
    // the button at the default scale of 1.3.
    size.SetValue(2.0f);
    EXPECT_FALSE(s.store.HasKey("onScreenButtonSize"));
    EXPECT_FALSE(s.screen->buttonCanvas->ActiveSelf());
    EXPECT_FLOAT_EQ(left->GetTransform().LocalScale().x, 1.3f);

    s.Click("start-buttons/settings-button");
    StartScreen::Range(size, 0.0f, 5.0f);
    // With the range widened, 0.5 is kept, 5.0 becomes 2.0 and 0.1 becomes 0.3. The scale is
    // compared with the stored number, so the preview can't show a size that wasn't saved.
    for (const auto& [moved, stored] :
         {std::pair{0.5f, 0.5f}, std::pair{5.0f, 2.0f}, std::pair{0.1f, 0.3f}}) {
        size.SetValue(moved);
        EXPECT_FLOAT_EQ(s.store.GetFloat("onScreenButtonSize"), stored) << moved;
        EXPECT_FLOAT_EQ(left->GetTransform().LocalScale().x, stored) << "the preview is scaled";
    }
    EXPECT_TRUE(s.screen->buttonCanvas->ActiveSelf());
    // Just past the preview's 2 seconds. It has to be hidden here so that the last check proves
    // that the reset shows it again.
    s.Seconds(2.1f);
    EXPECT_FALSE(s.screen->buttonCanvas->ActiveSelf());
    s.Click("settings-menu/button-size-reset");
    EXPECT_FLOAT_EQ(s.store.GetFloat("onScreenButtonSize"), 1.3f);
    EXPECT_FLOAT_EQ(size.Value(), 1.3f);
    EXPECT_FLOAT_EQ(left->GetTransform().LocalScale().x, 1.3f);
    EXPECT_TRUE(s.screen->buttonCanvas->ActiveSelf());
}

TEST(StartScreenController, EachToggleFlipsItsPictureAndSettingWhichClosingTheMenuCommits) {
    struct Case {
        const char* toggle;
        const char* key;
        // The value before is the default that holds while no key exists. Automatic zoom starts
        // switched on, so it runs from 1 to 0 and the others from 0 to 1.
        int before, after;
    };
    const Case cases[] = {
        {"on-screen-buttons-toggle", "HideOnScreenButtons", 0, 1},
        {"fps-toggle", "ShowFPS", 0, 1},
        {"auto-zoom-toggle", "AutoZoom", 1, 0},
        {"touch-buttons-toggle", "TouchButtons", 0, 1},
    };
    StartScreen s;
    ASSERT_TRUE(s.Open());
    s.Click("start-buttons/settings-button");
    // Opening the menu has already written the zoom. Committing it here means that the uncommitted
    // changes found after the loop come from the toggles alone.
    s.store.Commit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toggle);
        // A reference to the live image, so each check reads the present sprite, while the name
        // kept in first is a copy from before the clicks.
        const engine::Image& picture =
            *s.Object("settings-menu/" + std::string(c.toggle)).Find<engine::Image>();
        const std::string first = picture.GetSprite().name;
        s.Click("settings-menu/" + std::string(c.toggle));
        EXPECT_NE(picture.GetSprite().name, first);
        EXPECT_EQ(s.store.GetInt(c.key, -1), c.after);
        s.Click("settings-menu/" + std::string(c.toggle));
        EXPECT_EQ(picture.GetSprite().name, first);
        EXPECT_EQ(s.store.GetInt(c.key, -1), c.before);
        // The third click leaves every toggle at its changed value, which the check of the frame
        // rate display below the loop relies on.
        s.Click("settings-menu/" + std::string(c.toggle));
    }
    EXPECT_TRUE(s.screen->fpsUi->Owner().ActiveInHierarchy());
    // A toggle writes its setting without committing it. Closing the menu is what commits.
    EXPECT_TRUE(s.store.HasUncommittedChanges());
    s.Click("settings-menu/close-button");
    EXPECT_FALSE(s.store.HasUncommittedChanges());
    EXPECT_EQ(s.Panel(), "start");
}

TEST(StartScreenController, TheVolumeSlidersSetTheAmbientSoundAndTheListenerAndTheirResetsRestoreAHalf) {
    StartScreen s;
    ASSERT_TRUE(s.Open());
    s.Click("start-buttons/settings-button");
    // The two volumes differ so that swapped sliders would be noticed. The ambient one acts on a
    // single sound source, the effects one on the listener.
    s.screen->ambiantSoundSlider->SetValue(0.2f);
    s.screen->soundEffectSlider->SetValue(0.7f);
    EXPECT_FLOAT_EQ(s.store.GetFloat("ambiantSoundVolume"), 0.2f);
    EXPECT_FLOAT_EQ(s.screen->ambiantSound->Volume(), 0.2f);
    EXPECT_FLOAT_EQ(s.store.GetFloat("soundEffectVolume"), 0.7f);
    EXPECT_FLOAT_EQ(engine::SoundListener::Volume(), 0.7f);
    // Each reset must move the slider as well as the stored value and the volume that is heard.
    s.Click("settings-menu/ambient-reset");
    s.Click("settings-menu/effects-reset");
    for (const char* key : {"ambiantSoundVolume", "soundEffectVolume"})
        EXPECT_FLOAT_EQ(s.store.GetFloat(key), 0.5f);
    EXPECT_FLOAT_EQ(s.screen->ambiantSoundSlider->Value(), 0.5f);
    EXPECT_FLOAT_EQ(s.screen->soundEffectSlider->Value(), 0.5f);
    EXPECT_FLOAT_EQ(s.screen->ambiantSound->Volume(), 0.5f);
    EXPECT_FLOAT_EQ(engine::SoundListener::Volume(), 0.5f);
}

TEST(StartScreenController, DeletingProgressLocksTheLevelsAgainAndLeavesEverySettingAtItsDefault) {
    StartScreen s;
    LevelStatsToPersist tutorial = LevelStatsToPersist::LoadLevelStats(s.store, "LevelSelection", "Level-0");
    tutorial.levelStatus = LevelStatuses::completed;
    tutorial.jewelsCollected = 2;
    tutorial.SaveLevelStats(s.store);
    // A level that normally has to be bought, saved as already unlocked. After the deletion it
    // must be locked again.
    LevelStatsToPersist fourth = LevelStatsToPersist::LoadLevelStats(s.store, "LevelSelection", "Level-4");
    fourth.levelStatus = LevelStatuses::notAttempted;
    fourth.SaveLevelStats(s.store);
    PlayerProgress progress;
    progress.jewelsAvailableToUnlockLevels = 9;
    progress.totalJewelsEver = 22;
    progress.SaveProgress(s.store);
    s.store.SetInt("difficulty", 3);
    s.store.SetInt("Level-3HintsShown", 2);
    s.store.SetInt("ShowFPS", 1);
    s.store.SetInt("AutoZoom", 0);
    s.store.SetInt("HideOnScreenButtons", 1);
    s.store.SetFloat("soundEffectVolume", 0.2f);
    s.store.SetFloat("onScreenButtonSize", 1.8f);
    ASSERT_TRUE(s.Open());

    // Asked, and cancelled: nothing goes.
    s.Click("start-buttons/settings-button");
    s.Click("settings-menu/delete-button");
    EXPECT_EQ(s.Panel(), "delete");
    s.Click("delete-menu/cancel-button");
    // Cancelling leads back to the start buttons and not to the settings, which is why the
    // settings menu is opened again below.
    EXPECT_EQ(s.Panel(), "start");
    EXPECT_EQ(s.store.GetInt("difficulty", -1), 3);

    s.Click("start-buttons/settings-button");
    // Creates a hint setting just before the deletion and moves the drop-down off its default, so
    // both the key and the control have something to lose.
    s.screen->hintDropdown->SetValue(0);
    s.Click("settings-menu/delete-button");
    s.Click("delete-menu/delete-button");
    EXPECT_EQ(s.Panel(), "start");
    // Even the zoom, which opening the screen had stored, is gone.
    EXPECT_TRUE(s.StoredSettings().empty());
    for (const char* key : {"Level-0", "Level-4", "PlayerProgress", "Level-3HintsShown"})
        EXPECT_FALSE(s.store.HasKey(key)) << key;
    // The deletion is committed at once, without waiting for a menu to close.
    EXPECT_FALSE(s.store.HasUncommittedChanges());
    // The screen has not been reloaded, so from here on the checks show that the controls,
    // pictures and sounds already in use went back to their defaults too.
    EXPECT_EQ(s.screen->difficultyDropdown->Value(), 1);
    EXPECT_EQ(s.screen->hintDropdown->Value(), 1);
    EXPECT_FLOAT_EQ(s.screen->defaultZoomSlider->Value(), 0.1f);
    EXPECT_FLOAT_EQ(s.screen->ambiantSoundSlider->Value(), 0.5f);
    EXPECT_FLOAT_EQ(s.screen->soundEffectSlider->Value(), 0.5f);
    EXPECT_FLOAT_EQ(s.screen->onScreenButtonSlider->Value(), 1.3f);
    EXPECT_EQ(StartScreen::SpriteOf(s.screen->toggleFPS), "ui-cross");
    EXPECT_FALSE(s.screen->fpsUi->Owner().ActiveInHierarchy());
    EXPECT_EQ(StartScreen::SpriteOf(s.screen->toggleAutoZoom), "ui-tick");
    EXPECT_EQ(StartScreen::SpriteOf(s.screen->toggleOnScreenButtons), "ui-tick");
    EXPECT_EQ(StartScreen::SpriteOf(s.screen->toggleTouchButtons), "ui-cross");
    EXPECT_FLOAT_EQ(engine::SoundListener::Volume(), 0.5f);
    EXPECT_FLOAT_EQ(s.screen->inputController->leftButton->GetTransform().LocalScale().x, 1.3f);
    EXPECT_TRUE(s.StoredSettings().empty()) << "showing the defaults stored nothing";

    // The next play asks for a difficulty again, and the levels are as on a first start.
    s.Click("start-buttons/play-button");
    EXPECT_EQ(s.Panel(), "difficulty");
    // Loaded directly on the same store, passing over the difficulty menu that is now open.
    ASSERT_TRUE(s.Load("LevelSelection"));
    s.Frames(1);
    const PopulateLevels* levels = s.world.FindFirst<PopulateLevels>();
    ASSERT_TRUE(levels);
    for (int n = 0; n < PopulateLevels::totalNumberOfLevels; ++n) {
        // Levels with a price of 0 are open from the start and the rest are locked, so the
        // expected state comes from the default price table and not from a fixed list of levels.
        const LevelStatuses expected =
            LevelStatsToPersist::defaultJewelsToUnlockLevel[static_cast<size_t>(n)] == 0
                ? LevelStatuses::notAttempted
                : LevelStatuses::locked;
        EXPECT_EQ(levels->levelsInCollection.at(static_cast<size_t>(n))->levelPersistedStats.levelStatus,
                  expected)
            << n;
    }
    EXPECT_EQ(levels->playerProgress.jewelsAvailableToUnlockLevels, 0);
    EXPECT_EQ(levels->playerProgress.totalJewelsEver, 0);
}

TEST(StartScreenController, ThePadsConfirmPlaysOncePerPressFromTheStartButtonsOrTheDifficultyMenuOnly) {
    StartScreen s;
    ASSERT_TRUE(s.Open());
    engine::Input& pad = engine::InputOf(s.world);
    // Holds the button for the given frames, then releases it and runs one more, so that the next
    // call counts as a new press.
    auto press = [&](const char* button, int frames) {
        pad.SetButton(button, true);
        s.Frames(frames);
        pad.SetButton(button, false);
        s.Frames(1);
    };
    s.Click("start-buttons/settings-button");
    press("joystick button 0", 3);
    EXPECT_EQ(s.Panel(), "settings") << "not from the settings menu";
    s.Click("settings-menu/close-button");
    // The clicks made so far are already counted, so the pad's sounds are measured from here.
    const int clicks = s.Started("ui-click");
    press("joystick button 0", 10);
    EXPECT_EQ(s.Panel(), "difficulty");
    EXPECT_EQ(s.Started("ui-click"), clicks + 1) << "held for ten frames, it acts once";
    // No difficulty is stored yet, so this press plays its sound and goes no further.
    press("joystick button 0", 1);
    EXPECT_EQ(s.Started("ui-click"), clicks + 2) << "from the difficulty menu too";
    // Any stored difficulty is enough for play to go on, even 0, so what matters is that the key
    // exists.
    s.store.SetInt("difficulty", 0);
    press("joystick button 11", 1);
    EXPECT_EQ(s.world.ActiveSceneName(), "LevelSelection");
}

TEST(StartScreenController, ExitLeavesTheGame) {
    StartScreen s;
    ASSERT_TRUE(s.Open());
    s.Click("start-buttons/exit-button");
    // The world runs on headless services, which record the request to quit, so the test can read
    // it and carry on.
    const auto& services = static_cast<const engine::HeadlessAppServices&>(s.world.Services());
    EXPECT_TRUE(services.QuitRequested());
    EXPECT_EQ(s.Started("ui-click"), 1);
}

} // namespace
} // namespace game
