/*
 * Runs the level row of the selection screen: it builds an icon per level from the stored records
 * and lets the player unlock and launch levels by click or game pad. In each frame the scroll
 * position gives the centred level, and that number drives the pad, the tint and the background
 * loader. The loader moves one step per call through sceneLoadingStatus, and the sequences that
 * leave the screen wait for its pending operation before they switch scenes. Unlocking takes two
 * steps, an offer and its confirmation, tied together by levelUserIsAttemptingToUnlock, where -1
 * means none.
 */
#include "game/progress/PopulateLevels.h"

#include "engine/audio/SoundListener.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/AppServices.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/CreateInstance.h"
#include "engine/data/SettingsStore.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RowLayout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/progress/LevelStats.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr std::string_view logTag = "QK";
// Stands in for a record that is not stored, so that LoadLevelStats can go straight to the
// defaults instead of trying to parse it.
constexpr const char* kNoSavedInfo = "no saved info";
constexpr const char* kStartScreen = "StartScreen";
// PopulateLevelCollection reads this setting under its own copy of the name, so the two must stay
// the same.
constexpr const char* kScrollPositionKey = "previousLevelScrollRectPosition";
// The icons' width the row's margins are made for: the first and last icons can reach the centre.
constexpr int kIconWidth = 300;
// The stick scrolls the row by its deflection over (icons x this) each frame.
constexpr float kStickScrollDivisor = 50.0f;
const engine::Color kCentredTint{248.0f / 255.0f, 248.0f / 255.0f, 0.0f, 1.0f};

std::string LevelName(int n) {
    return "Level-" + std::to_string(n);
}

void Play(const engine::Ref<engine::SoundSource>& sound) {
    if (sound) sound->Play();
}

// Halves go to the even neighbour.
int RoundHalfToEven(double x) {
    const double below = std::floor(x);
    const double rest = x - below;
    // 2.5 lies halfway above the even 2 and gives 2; 3.5 lies halfway above the odd 3 and gives 4.
    const double whole = rest > 0.5   ? below + 1.0
                         : rest < 0.5 ? below
                                      : (std::fmod(below, 2.0) == 0.0 ? below : below + 1.0);
    // The limits keep the value within int, since casting a double that does not fit is undefined.
    return static_cast<int>(std::clamp(whole, -1e9, 1e9));
}

// Call it only when the two differ: for equal values it would step down, 5 and 5 giving 4.
int StepTowards(int shown, int target) {
    return shown < target ? shown + 1 : shown - 1;
}

} // namespace

void PopulateLevels::Fields(engine::FieldVisitor& v) {
    v.Field("UIButtonConfirmSound", UIButtonConfirmSound);
    v.Field("UIButtonErrorSound", UIButtonErrorSound);
    v.Field("levelSelectionListener", levelSelectionListener);
    v.Field("jewelChange", jewelChange);
    v.Field("playerTotalJewels", playerTotalJewels);
    v.Field("playerTotalTrophies", playerTotalTrophies);
    v.Field("levelStatsTemplate", levelStatsTemplate);
    v.Field("ifYouAreEnjoying", ifYouAreEnjoying);
    v.Field("sceneMissingNotice", sceneMissingNotice);
    v.Field("scenesInBuild", scenesInBuild);
    v.Field("jewelsToDisplay", jewelsToDisplay);
    v.Field("trophiesToDisplay", trophiesToDisplay);
    v.Field("playerProgress", playerProgress);
    v.Field("levelUserIsAttemptingToUnlock", levelUserIsAttemptingToUnlock);
    v.Field("backgroundLoadedSceneName", backgroundLoadedSceneName);
    v.Field("scrollRect", scrollRect);
    v.Field("levelsInCollection", levelsInCollection);
    v.Field("sceneLoadingStatus", sceneLoadingStatus);
    v.Field("backToStartScreenSequenceRunning", backToStartScreenSequenceRunning);
    v.Field("launchSceneSequenceRunning", launchSceneSequenceRunning);
}

void PopulateLevels::Operations(engine::OperationVisitor& ops) {
    ops.OpInt("Populate", [this](int collection) { Populate(collection); });
    ops.Op("BackToStartScreen", [this] { BackToStartScreen(); });
    ops.OpString("AttemptToUnlockLevel", [this](const std::string& level) { AttemptToUnlockLevel(level); });
    ops.Op("UnlockLevel", [this] { UnlockLevel(); });
    ops.Op("CancelUnlockLevel", [this] { CancelUnlockLevel(); });
    ops.Op("GoToAppStore", [this] { GoToAppStore(); });
    ops.OpString("LaunchScene", [this](const std::string& scene) { LaunchScene(scene); });
}

// --- Preparation ---

void PopulateLevels::BeforeFirstFrame() {
    Play(UIButtonConfirmSound);
    PopulateScenesInBuild();
    playerProgress = PlayerProgress::FromJsonText(GetWorld().Settings().GetString("PlayerProgress"))
                         .value_or(PlayerProgress{});
    // The counters start at the stored totals, so nothing counts on entry; a later change of
    // playerProgress is what sets them moving.
    jewelsToDisplay = playerProgress.jewelsAvailableToUnlockLevels;
    trophiesToDisplay = playerProgress.totalJewelsEver;
    // Comes before Populate because it finds scrollRect, which Populate needs to put the row back
    // where the player left it.
    SetRowMargins();
    StartSequence(UpdateJewels());
    Populate(0);
}

// Every scene of the game's list but the first (the preload scene), by the name its file gives.
void PopulateLevels::PopulateScenesInBuild() {
    scenesInBuild.clear();
    const std::vector<std::string>& list = GetWorld().SceneList();
    for (std::size_t i = 1; i < list.size(); ++i) {
        const std::string& path = list[i];
        const std::size_t slash = path.find_last_of('/');
        const std::size_t from = slash == std::string::npos ? 0 : slash + 1;
        const std::size_t dot = path.find_last_of('.');
        // A dot before the last slash belongs to a folder and is no extension. "a.b/Level-3" and
        // "a/Level-3.x" both give "Level-3".
        const std::size_t to = dot == std::string::npos || dot < from ? path.size() : dot;
        scenesInBuild.push_back(path.substr(from, to - from));
    }
}

// The scroll view is on the grandparent; margins of half the view less an icon let the end icons centre.
void PopulateLevels::SetRowMargins() {
    engine::SceneObject* parent = Owner().Parent();
    engine::SceneObject* grandparent = parent ? parent->Parent() : nullptr;
    if (grandparent) scrollRect = grandparent->Find<engine::ScrollRect>();
    if (!scrollRect) {
        engine::Log::Write(logTag, Owner().Path() +
                                       ": PopulateLevels finds no ScrollRect on its grandparent; "
                                       "the row does not scroll");
        return;
    }
    auto* row = Find<engine::RowLayout>();
    if (!row) return;
    const float viewWidth = std::fabs(engine::UiRect::Require(*grandparent).RectWidth());
    // A view 1200 wide gets (1200 - 300) / 2 = 450 on either side, so at both ends of the scroll
    // range the outer icon sits in the middle. A view narrower than an icon gives a negative
    // margin.
    const int margin = static_cast<int>(viewWidth - static_cast<float>(kIconWidth)) / 2;
    row->SetPaddingLeft(margin);
    row->SetPaddingRight(margin);
}

// Rebuilds the whole row from the stored records; the argument is not read. It runs at the start,
// for a collection button and after an unlock, and expects playerProgress to be loaded, as the
// scroll position comes from there.
void PopulateLevels::Populate(int) {
    // 1. A fresh row.
    DeleteChildLevelIcons();
    // 2. One icon per level, showing its record; a click launches it or offers to unlock it.
    for (int n = 0; n < totalNumberOfLevels; ++n) {
        engine::SceneObject* icon = engine::CreateInstance(Owner().GetScene(), levelStatsTemplate, &Owner());
        LevelStats* panel = icon ? icon->Find<LevelStats>() : nullptr;
        // An entry is added even when the icon could not be made, so that an index in
        // levelsInCollection stays equal to the level number. Icon, CentredLevel and TintIcons
        // rely on that.
        levelsInCollection.emplace_back(panel);
        if (!panel) {
            if (icon)
                engine::Log::Write(logTag,
                                   Owner().Path() + ": PopulateLevels.levelStatsTemplate has no LevelStats");
            continue;
        }
        icon->SetName(LevelName(n) + " icon");
        panel->levelPersistedStats = LoadLevelStats(n);
        panel->PrepareToRenderStatic();
        auto* button = icon->Find<engine::Button>();
        if (!button) continue;
        // The handlers copy this name, as they run long after this pass of the loop has ended.
        const std::string level = LevelName(n);
        button->RemoveAllListeners();
        // The click action is fixed here by the status at build time, which is why a level that
        // has been unlocked needs a new row before a click can launch it.
        if (panel->levelPersistedStats.levelStatus == LevelStatuses::locked)
            button->AddListener([this, level] { AttemptToUnlockLevel(level); });
        else
            button->AddListener([this, level] { LaunchScene(level); });
    }
    // 3. Where the player left the row.
    if (scrollRect) scrollRect->SetHorizontalNormalizedPosition(playerProgress.levelSelectionPosition);
}

void PopulateLevels::DeleteChildLevelIcons() {
    levelsInCollection.clear();
    // Destroy is called while the list of children is being walked, so this relies on Destroy not
    // changing that list at once. Until the old icons are gone, being inactive keeps them out of
    // the new row.
    for (const auto& child : Owner().Children()) {
        child->SetActive(false);
        GetWorld().Destroy(child.get());
    }
}

// Read as stored, without the hash check (the level checks it when played); the defaults when absent.
LevelStatsToPersist PopulateLevels::LoadLevelStats(int levelNumber) const {
    engine::SettingsStore& settings = GetWorld().Settings();
    const std::string text = settings.GetString(LevelName(levelNumber), kNoSavedInfo);
    // A stored text that does not read as a record falls through to the defaults as well.
    if (text != kNoSavedInfo)
        if (auto stored = LevelStatsToPersist::FromJsonText(text)) return *stored;
    LevelStatsToPersist defaults;
    defaults.PopulateWithDefaults(levelNumber, settings);
    return defaults;
}

// Gives null for a number outside the row, including the -1 that stands for no offer, and for an
// entry whose icon was never made or is gone. Callers can therefore pass
// levelUserIsAttemptingToUnlock as it is, but must test the result.
LevelStats* PopulateLevels::Icon(int levelNumber) const {
    if (levelNumber < 0 || static_cast<std::size_t>(levelNumber) >= levelsInCollection.size()) return nullptr;
    return levelsInCollection[levelNumber].Get();
}

bool PopulateLevels::InBuild(const std::string& scene) const {
    return std::find(scenesInBuild.begin(), scenesInBuild.end(), scene) != scenesInBuild.end();
}

float PopulateLevels::ScrollPosition() const {
    // Without a scroll view the position is 0, which makes level 0 the centred one.
    return scrollRect ? scrollRect->HorizontalNormalizedPosition() : 0.0f;
}

// --- The crystal counters ---

engine::Sequence PopulateLevels::UpdateJewels() {
    for (;;) {
        if (playerTotalJewels) playerTotalJewels->SetText(std::to_string(jewelsToDisplay));
        if (playerTotalTrophies) playerTotalTrophies->SetText(std::to_string(trophiesToDisplay));
        co_await engine::WaitSeconds{counterStepSeconds};
        // Compares with the live totals at each step, so a change during the counting just moves
        // the target. Paying 12 crystals takes twelve steps, each with its sound, and the new
        // number is shown at the top of the next pass.
        if (jewelsToDisplay != playerProgress.jewelsAvailableToUnlockLevels) {
            jewelsToDisplay = StepTowards(jewelsToDisplay, playerProgress.jewelsAvailableToUnlockLevels);
            Play(jewelChange);
        }
        if (trophiesToDisplay != playerProgress.totalJewelsEver) {
            trophiesToDisplay = StepTowards(trophiesToDisplay, playerProgress.totalJewelsEver);
            Play(jewelChange);
        }
    }
}

// --- Each frame ---

int PopulateLevels::CentredLevel() const {
    const int icons = static_cast<int>(levelsInCollection.size());
    if (icons == 0) return 0;
    // The scroll range 0 to 1 covers the gaps between icons, one fewer than the icons. With twelve
    // icons 0.5 gives 5.5, rounded to 6; an overshoot to 1.05 gives 11.55, rounded to 12 and held
    // at 11.
    return std::clamp(RoundHalfToEven(static_cast<double>(ScrollPosition()) * (icons - 1)), 0, icons - 1);
}

void PopulateLevels::FrameStep() {
    // An empty row has no centred level, and the steps below count on at least one entry.
    if (levelsInCollection.empty()) return;
    ScrollWithTheStick();
    // Taken after the stick has moved the row, so that the pad, the tint and the loader all work
    // with this frame's position.
    const int centred = CentredLevel();
    ServeTheGamePad(centred);
    TintIcons(centred);
    RequestBackgroundLevel(centred);
    // Shown while the last icon of the row is the centred one.
    if (ifYouAreEnjoying)
        ifYouAreEnjoying->SetActive(centred == static_cast<int>(levelsInCollection.size()) - 1);
}

void PopulateLevels::ScrollWithTheStick() {
    if (!scrollRect) return;
    const float stick = engine::InputOf(GetWorld()).Axis("LeftStickHorizontal");
    if (stick == 0.0f) return;
    const float icons = static_cast<float>(levelsInCollection.size());
    // With twelve icons, full deflection moves the row by 1 / 600 of its range per frame. Dividing
    // by the number of icons keeps the speed, counted in icons, about the same for a longer row.
    scrollRect->SetHorizontalNormalizedPosition(ScrollPosition() + stick / (icons * kStickScrollDivisor));
}

void PopulateLevels::ServeTheGamePad(int centred) {
    const engine::Input& input = engine::InputOf(GetWorld());
    LevelStats* icon = Icon(centred);
    if (!icon) return;
    // On a locked level the first press opens the offer and a second press, with the offer
    // showing, accepts it.
    if (input.ButtonWentDown("joystick button 0") || input.ButtonWentDown("joystick button 11")) {
        if (icon->levelPersistedStats.levelStatus == LevelStatuses::locked) {
            if (OfferShowing(centred))
                UnlockLevel();
            else
                AttemptToUnlockLevel(LevelName(centred));
        } else {
            // Goes straight to TryLaunch, so the pad neither saves the progress record nor passes
            // the time test that LaunchScene applies to clicks.
            TryLaunch(LevelName(centred));
        }
    } else if (input.ButtonWentDown("joystick button 1")) {
        // An open offer takes this press for itself; the screen is left only when the centred
        // level shows none.
        if (OfferShowing(centred))
            HideOffer(levelUserIsAttemptingToUnlock);
        else
            BackToStartScreen();
    }
}

void PopulateLevels::TintIcons(int centred) {
    for (std::size_t i = 0; i < levelsInCollection.size(); ++i) {
        LevelStats* icon = levelsInCollection[i].Get();
        if (!icon) continue;
        if (auto* image = icon->Find<engine::Image>())
            image->SetColor(static_cast<int>(i) == centred ? kCentredTint : engine::Color::White());
    }
}

// The centred level when it is unlocked and in the game, else none. While the last one is being unloaded
// the loader is asked every frame, so that coming back to it loads it again.
void PopulateLevels::RequestBackgroundLevel(int centred) {
    // Once the screen is being left the loader gets no further steps, so the operation the leaving
    // sequence waits for is not replaced by a new one.
    if (Leaving()) return;
    const LevelStats* icon = Icon(centred);
    const std::string name = LevelName(centred);
    // A price of 0 is the mark of an unlocked level here, which is why UnlockLevel sets the price
    // to 0 along with the status.
    const bool unlocked = icon && icon->levelPersistedStats.jewelsToUnlockLevel == 0;
    const std::string request = unlocked && InBuild(name) ? name : noScene;
    if (sceneLoadingStatus == SceneLoadingStatuses::unloadingPrevious || backgroundLoadedSceneName != request)
        LoadLevelInBackground(request);
}

// One step of the background loader per call.
void PopulateLevels::LoadLevelInBackground(const std::string& levelName) {
    const bool none = levelName == noScene;
    // Having no operation counts as finished, so the loader cannot wait for something that was
    // never started.
    const bool finished = !backgroundLoadedScene || backgroundLoadedScene->isDone;
    // The caller stops calling once the requested name is the current one, so the status stays at
    // loadingScene even after the load is done. Say Level-1 is in and the row moves to Level-2:
    // one call finds the load finished, the next starts the unload, later ones wait for it, and
    // then Level-2 is started. If the row moves on meanwhile, the level requested in that last
    // call is the one that loads.
    switch (sceneLoadingStatus) {
    case SceneLoadingStatuses::notInitiated:
        if (none) {
            backgroundLoadedSceneName = noScene;
        } else {
            StartBackgroundLoad(levelName);
        }
        break;
    case SceneLoadingStatuses::loadingScene:
        if (finished) sceneLoadingStatus = SceneLoadingStatuses::sceneLoaded;
        break;
    case SceneLoadingStatuses::sceneLoaded:
        DeactivateFire();
        backgroundLoadedScene = GetWorld().UnloadSceneAsync(backgroundLoadedSceneName);
        sceneLoadingStatus = SceneLoadingStatuses::unloadingPrevious;
        break;
    case SceneLoadingStatuses::unloadingPrevious:
        if (!finished) break;
        // With no level to follow, the screen's own listener is switched on again, and the loader
        // returns to its resting state.
        if (none) {
            backgroundLoadedSceneName = noScene;
            if (levelSelectionListener) levelSelectionListener->SetEnabled(true);
            sceneLoadingStatus = SceneLoadingStatuses::notInitiated;
        } else {
            StartBackgroundLoad(levelName);
        }
        break;
    }
}

// A level whose file is missing counts as loaded with nothing in it: nothing to wait for, and the
// screen keeps its own ears.
void PopulateLevels::StartBackgroundLoad(const std::string& levelName) {
    backgroundLoadedSceneName = levelName;
    sceneLoadingStatus = SceneLoadingStatuses::loadingScene;
    const bool loadable = GetWorld().CanLoadScene(levelName);
    // The screen's listener goes off just when a level is really coming in, so that the two are
    // not listening at once.
    if (levelSelectionListener) levelSelectionListener->SetEnabled(!loadable);
    if (loadable) {
        backgroundLoadedScene = GetWorld().LoadSceneAlongside(levelName);
    } else {
        backgroundLoadedScene = std::make_shared<engine::AsyncOperation>();
        // Marked as done so that neither the loader nor a leaving sequence waits for a load that
        // does not exist.
        backgroundLoadedScene->isDone = true;
        backgroundLoadedScene->progress = 1.0f;
    }
}

// Flames still flying when their level goes would outlive it.
void PopulateLevels::DeactivateFire() {
    const std::vector<engine::SceneObject*> fire = GetWorld().FindAllWithTag("fire");
    engine::Log::Write(logTag, "Found this many fire objects " + std::to_string(fire.size()));
    for (engine::SceneObject* f : fire) {
        engine::Log::Write(logTag, "Deactivating " + f->Name());
        f->SetActive(false);
    }
}

// --- Launching and leaving ---

void PopulateLevels::LaunchScene(const std::string& scene) {
    engine::SettingsStore& settings = GetWorld().Settings();
    // Saved before any of the tests below, so the position is kept even if the launch is then
    // refused.
    playerProgress.levelSelectionPosition = ScrollPosition();
    playerProgress.SaveProgress(settings);
    Play(UIButtonConfirmSound);
    // On the selection screen this normally gives the level's defaults, whose unlockTime is 0, so
    // the test below comes down to whether more than launchGuardSeconds have passed on the clock.
    const LevelStatsToPersist record =
        LevelStatsToPersist::LoadLevelStats(settings, GetWorld().ActiveSceneName(), scene);
    // A click in the application's first moments is not taken as a choice.
    if (!(record.unlockTime < GetTime().Now() - launchGuardSeconds)) return;
    TryLaunch(scene);
}

void PopulateLevels::TryLaunch(const std::string& scene) {
    // A second launch while leaving, or a scene that is not in the game's list, is dropped without
    // a word. A listed scene whose file is missing gets the notice below.
    if (Leaving() || !InBuild(scene)) return;
    if (!GetWorld().CanLoadScene(scene)) {
        // The notice uses the level's title where its icon is known, so for Level-3 the player
        // reads "Help from your enemies"; any other scene is given by its scene name.
        const std::optional<int> n = LevelStatsToPersist::LevelNumberOf(scene);
        const LevelStats* icon = n ? Icon(*n) : nullptr;
        const std::string name = icon ? "\"" + icon->levelPersistedStats.levelName + "\"" : scene;
        engine::Log::Write(logTag, "No scene file for " + scene + ": it is not launched");
        ShowNotice(name + " is not in the game yet.");
        return;
    }
    StartSequence(SequenceLaunchScene(scene));
}

// The name is taken by value because the sequence can pause before it uses it, and a reference
// could by then point to a string that is gone.
engine::Sequence PopulateLevels::SequenceLaunchScene(std::string scene) {
    launchSceneSequenceRunning = true;
    GetWorld().SetTimeScale(1.0f);
    // PopulateLevelCollection reads this back when the selection screen is next opened.
    GetWorld().Settings().SetFloat(kScrollPositionKey, ScrollPosition());
    // A background load or unload finishes first, so that it cannot land after the switch.
    while (backgroundLoadedScene && !backgroundLoadedScene->isDone) co_await engine::NextFrame{};
    GetWorld().RequestLoadScene(scene);
}

void PopulateLevels::BackToStartScreen() {
    Play(UIButtonConfirmSound);
    if (Leaving()) return;
    // Tested before anything is saved or started, so a missing start screen leaves the player here
    // with a notice.
    if (!GetWorld().CanLoadScene(kStartScreen)) {
        engine::Log::Write(logTag, "No scene file for StartScreen: staying on the level selection");
        ShowNotice("The start screen is not in the game yet.");
        return;
    }
    playerProgress.levelSelectionPosition = ScrollPosition();
    playerProgress.SaveProgress(GetWorld().Settings());
    StartSequence(SequenceBackToStartScreen());
}

engine::Sequence PopulateLevels::SequenceBackToStartScreen() {
    backToStartScreenSequenceRunning = true;
    while (backgroundLoadedScene && !backgroundLoadedScene->isDone) co_await engine::NextFrame{};
    GetWorld().RequestLoadScene(kStartScreen);
}

void PopulateLevels::GoToAppStore() {
    Play(UIButtonConfirmSound);
    GetWorld().Services().OpenStorePage();
}

void PopulateLevels::ShowNotice(const std::string& text) {
    if (!sceneMissingNotice) return;
    sceneMissingNotice->SetText(text);
    sceneMissingNotice->Owner().SetActive(true);
    // Stops the timer of an earlier notice, which would otherwise hide this one too soon.
    StopSequence(noticeSequence);
    noticeSequence = StartSequence(HideNotice());
}

engine::Sequence PopulateLevels::HideNotice() {
    co_await engine::WaitSeconds{noticeSeconds};
    if (sceneMissingNotice) sceneMissingNotice->Owner().SetActive(false);
}

// --- Unlocking ---

bool PopulateLevels::OfferShowing(int levelNumber) const {
    const LevelStats* icon = Icon(levelNumber);
    return icon && icon->unlockLevelUI && icon->unlockLevelUI->ActiveSelf();
}

void PopulateLevels::HideOffer(int levelNumber) {
    if (LevelStats* icon = Icon(levelNumber)) icon->HideUnlockMenu();
}

void PopulateLevels::AttemptToUnlockLevel(const std::string& levelName) {
    const int n = LevelStatsToPersist::LevelNumberOf(levelName).value_or(0);
    LevelStats* icon = Icon(n);
    const LevelStatsToPersist r = LoadLevelStats(n);
    // A price of 0 means there is nothing to unlock. A name without a level number is treated as
    // level 0, whose default price is 0, so it normally ends here too.
    if (!icon || r.jewelsToUnlockLevel == 0) return;
    // At most one icon should show an offer, so the one from an earlier attempt is closed when the
    // player turns to another level.
    const bool otherOffer = levelUserIsAttemptingToUnlock != -1 && levelUserIsAttemptingToUnlock != n;
    if (playerProgress.jewelsAvailableToUnlockLevels < r.jewelsToUnlockLevel) {
        Play(UIButtonErrorSound);
        engine::Log::Write(logTag, "Not enough crystals to unlock");
        if (otherOffer) HideOffer(levelUserIsAttemptingToUnlock);
        // Remembered even when the crystals do not suffice, so that an attempt on another level
        // closes the message on this icon.
        levelUserIsAttemptingToUnlock = n;
        icon->ShowNotEnoughCrystalsToUnlock();
        return;
    }
    Play(UIButtonConfirmSound);
    if (otherOffer) HideOffer(levelUserIsAttemptingToUnlock);
    levelUserIsAttemptingToUnlock = n;
    if (icon->yesUnlockLevelButton) {
        // The same icon can be offered several times before the row is rebuilt. Without the
        // removal each offer would add another handler, and one click would call UnlockLevel more
        // than once.
        icon->yesUnlockLevelButton->RemoveAllListeners();
        icon->yesUnlockLevelButton->AddListener([this] { UnlockLevel(); });
    }
    if (icon->noDontUnlockLevelButton) {
        icon->noDontUnlockLevelButton->RemoveAllListeners();
        icon->noDontUnlockLevelButton->AddListener([this] { CancelUnlockLevel(); });
    }
    icon->ShowUnlockMenu();
}

void PopulateLevels::UnlockLevel() {
    // Only the offer on screen unlocks: a stray call, or one for a level the row does not show, is ignored.
    const int n = levelUserIsAttemptingToUnlock;
    if (!OfferShowing(n)) return;
    Play(UIButtonConfirmSound);
    // Read afresh, and status and price are tested again, because the record or the crystals may
    // have changed since the offer was opened.
    LevelStatsToPersist r = LoadLevelStats(n);
    if (r.levelStatus != LevelStatuses::locked) return;
    if (playerProgress.jewelsAvailableToUnlockLevels < r.jewelsToUnlockLevel) return;

    // Stored under the level it unlocks, whatever number the stored record carried.
    engine::SettingsStore& settings = GetWorld().Settings();
    // Kept aside because the record's own price is set to 0 next. With 20 crystals and a price of
    // 12, 8 are left; the subtraction is done in 64 bits so that it cannot overflow before the
    // clamp. The total of crystals ever gathered is not reduced.
    const int price = r.jewelsToUnlockLevel;
    r.levelNumber = n;
    r.jewelsToUnlockLevel = 0;
    r.levelStatus = LevelStatuses::notAttempted;
    r.unlockTime = GetTime().Now();
    r.PutLevelStats(settings);
    // One commit for the unlocked level and the crystals it cost (SaveProgress commits both): after a
    // crash between two commits the crystals would be spent on a level that stays locked.
    playerProgress.jewelsAvailableToUnlockLevels =
        engine::MathUtil::ClampToInt(int64_t{playerProgress.jewelsAvailableToUnlockLevels} - price);
    // Populate below scrolls to this value, so without it the rebuilt row would jump back to the
    // last saved position.
    playerProgress.levelSelectionPosition = ScrollPosition();
    playerProgress.SaveProgress(settings);

    HideOffer(n);
    // The new icon is built from the record just stored, so its click launches the level instead
    // of offering to unlock it.
    Populate(0);
}

void PopulateLevels::CancelUnlockLevel() {
    Play(UIButtonConfirmSound);
    if (levelUserIsAttemptingToUnlock == -1) return;
    HideOffer(levelUserIsAttemptingToUnlock);
    // Forgets the level, so that a later UnlockLevel finds no offer and does nothing.
    levelUserIsAttemptingToUnlock = -1;
}

// PopulateLevelCollection calls Populate and uses scrollRect in its own BeforeFirstFrame, so this
// component has to be prepared before that one; keep that order if the number changes.
ZARBO_COMPONENT_ORDER(PopulateLevels, -10);

} // namespace game
