/*
 * Turns button presses and widget changes on the start screen into stored settings, panel switches
 * and scene loads. At start the stored values go into the volumes, sliders and toggles through
 * guarded fills; from then on the handlers read their widget, write the store and update what
 * depends on it. Playing moves on to level selection only once a difficulty is stored. Dropdown
 * choices are committed at once, while slider and toggle changes wait for the commit made on
 * leaving the settings menu. The two size previews run as sequences that are restarted on a new
 * change.
 */
#include "game/menus/StartScreenController.h"

#include "engine/audio/SoundListener.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/AppServices.h"
#include "engine/core/MathUtil.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/SettingsStore.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/input/InputControl.h"

#include <algorithm>

namespace game {

ZARBO_COMPONENT(StartScreenController);

namespace {
using engine::MathUtil;

constexpr const char* kLevelSelection = "LevelSelection";
constexpr const char* kGallery = "Gallery";
constexpr const char* kConfirmButton = "joystick button 0";
constexpr const char* kStartButton = "joystick button 11";
// Lies outside the range 0 to kHardest that the setters write, so reading it back can only mean
// that no difficulty was stored here.
constexpr int kNotChosen = -1;
// What the dropdown shows while nothing is stored; showing it does not count as a choice.
constexpr int kDefaultDifficulty = static_cast<int>(DifficultyLevels::easy);
constexpr int kDefaultHintLevel = static_cast<int>(Hints::HintDisplay::aFewTimes);
// This and kRarestHints are the upper ends of the clamps on the dropdown values, so they must stay
// the highest numbers that may be stored.
constexpr int kHardest = static_cast<int>(DifficultyLevels::hard);
constexpr int kRarestHints = static_cast<int>(Hints::HintDisplay::never);

// A panel that is not set counts as hidden, so the pad's confirm button cannot act through it.
bool Shown(const engine::Ref<engine::SceneObject>& panel) {
    return panel && panel->ActiveInHierarchy();
}

void SetShown(const engine::Ref<engine::SceneObject>& panel, bool shown) {
    if (panel) panel->SetActive(shown);
}

// Used both when writing and when reading the zoom, so an out-of-range stored value cannot reach
// the preview: 0.5 becomes 0.3 and 0 becomes 0.02.
float ClampedZoom(float zoom) {
    return MathUtil::Clamp(zoom, StartScreenController::minDefaultZoom,
                           StartScreenController::maxDefaultZoom);
}
} // namespace

// The sequence handles, the fill guard and the measured picture shape are left out, as they hold
// run-time state only.
void StartScreenController::Fields(engine::FieldVisitor& v) {
    v.Field("UIButtonConfirmSound", UIButtonConfirmSound);
    v.Field("buttonCanvas", buttonCanvas);
    v.Field("inputController", inputController);
    v.Field("onScreenButtonSlider", onScreenButtonSlider);
    v.Field("defaultZoomSlider", defaultZoomSlider);
    v.Field("ambiantSoundSlider", ambiantSoundSlider);
    v.Field("soundEffectSlider", soundEffectSlider);
    v.Field("ambiantSound", ambiantSound);
    v.Field("toggleOnScreenButtons", toggleOnScreenButtons);
    v.Field("toggleFPS", toggleFPS);
    v.Field("toggleAutoZoom", toggleAutoZoom);
    v.Field("toggleTouchButtons", toggleTouchButtons);
    v.Field("tick", tick);
    v.Field("cross", cross);
    v.Field("fpsUi", fpsUi);
    v.Field("deleteMenu", deleteMenu);
    v.Field("selectDifficultyMenu", selectDifficultyMenu);
    v.Field("startScreenButtons", startScreenButtons);
    v.Field("settingsMenu", settingsMenu);
    v.Field("robotImage", robotImage);
    v.Field("thisCanvas", thisCanvas);
    v.Field("difficultyDropdown", difficultyDropdown);
    v.Field("hintDropdown", hintDropdown);
}

// The lambdas capture this, so they may only be called while the component exists. The one
// operation with an argument takes the difficulty from the button that was pressed.
void StartScreenController::Operations(engine::OperationVisitor& ops) {
    ops.Op("GoToLevelselect", [this] { GoToLevelselect(); });
    ops.Op("GoToGallery", [this] { GoToGallery(); });
    ops.Op("SetDifficulty", [this] { SetDifficulty(); });
    ops.Op("SetHintLevel", [this] { SetHintLevel(); });
    ops.OpInt("SetDifficultyBeforeMovingToLevelSelect",
              [this](int difficulty) { SetDifficultyBeforeMovingToLevelSelect(difficulty); });
    ops.Op("ShowSettingsMenu", [this] { ShowSettingsMenu(); });
    ops.Op("CloseSettingsMenu", [this] { CloseSettingsMenu(); });
    ops.Op("ChangeDefaultZoom", [this] { ChangeDefaultZoom(); });
    ops.Op("ResetDefaultZoom", [this] { ResetDefaultZoom(); });
    ops.Op("ChangeAmbiantSoundVolume", [this] { ChangeAmbiantSoundVolume(); });
    ops.Op("ResetAmbiantSoundVolume", [this] { ResetAmbiantSoundVolume(); });
    ops.Op("ChangeSoundEffectVolume", [this] { ChangeSoundEffectVolume(); });
    ops.Op("ResetSoundEffectVolume", [this] { ResetSoundEffectVolume(); });
    ops.Op("DeleteProgressAndSettings", [this] { DeleteProgressAndSettings(); });
    ops.Op("CancelOnDeleteProgressMenu", [this] { CancelOnDeleteProgressMenu(); });
    ops.Op("ActuallyDeleteProgress", [this] { ActuallyDeleteProgress(); });
    ops.Op("ExitGame", [this] { ExitGame(); });
    ops.Op("ToggleOnScreenButtons", [this] { ToggleOnScreenButtons(); });
    ops.Op("ToggleFPS", [this] { ToggleFPS(); });
    ops.Op("ToggleAutoZoom", [this] { ToggleAutoZoom(); });
    ops.Op("ToggleTouchButtons", [this] { ToggleTouchButtons(); });
    ops.Op("ChangeOnScreenButtonSize", [this] { ChangeOnScreenButtonSize(); });
    ops.Op("ResetOnScreenButtonSize", [this] { ResetOnScreenButtonSize(); });
}

// Handlers run only on a real change; the guard keeps filling a widget from the store from storing.
template <class Widget, class Value>
void StartScreenController::Fill(const engine::Ref<Widget>& widget, Value value) {
    // The flag is a plain switch and not a counter: a Fill made from inside another Fill would
    // clear it too early. It covers handlers that run during SetValue, and those handlers must
    // test filling_ themselves.
    if (!widget) return;
    filling_ = true;
    widget->SetValue(value);
    filling_ = false;
}

// --- Lifecycle ---

void StartScreenController::BeforeFirstFrame() {
    engine::SettingsStore& settings = GetWorld().Settings();
    // 1. Volumes.
    engine::SoundListener::SetVolume(settings.GetFloat("soundEffectVolume", defaultSoundEffectVolume));
    // The volumes are set directly because the slider fills below are guarded: the slider handlers
    // return early then and would not pass the volume on.
    if (ambiantSound) ambiantSound->SetVolume(settings.GetFloat("ambiantSoundVolume", defaultAmbiantVolume));
    // 2. Held sideways, like every screen of the game.
    GetWorld().Services().SetScreenOrientation(engine::ScreenOrientation::LandscapeLeft);
    // 3. Sliders, from the stored settings.
    Fill(defaultZoomSlider, settings.GetFloat("userChosenDefaultZoom", proposedDefaultZoom));
    Fill(ambiantSoundSlider, settings.GetFloat("ambiantSoundVolume", defaultAmbiantVolume));
    Fill(soundEffectSlider, settings.GetFloat("soundEffectVolume", defaultSoundEffectVolume));
    Fill(onScreenButtonSlider, settings.GetFloat("onScreenButtonSize", defaultOnScreenButtonSize));
    // 4. Toggles.
    ShowToggles();
    // 5. The zoom as the slider holds it.
    if (defaultZoomSlider)
        settings.SetFloat("userChosenDefaultZoom", ClampedZoom(defaultZoomSlider->Value()));
}

// The fallbacks here are the settings of a fresh store and must agree with the ticks that
// ActuallyDeleteProgress sets by hand.
void StartScreenController::ShowToggles() {
    const engine::SettingsStore& settings = GetWorld().Settings();
    // The key stores hiding while the tick means showing, so 0 or a missing key gives a tick.
    SetTicked(toggleOnScreenButtons, settings.GetInt("HideOnScreenButtons", 0) == 0);
    const bool fps = settings.GetInt("ShowFPS", 0) != 0;
    SetTicked(toggleFPS, fps);
    ShowFpsText(fps);
    // Any value but 0 ticks this one, and a missing key does too, while the touch buttons below
    // need exactly 1: a stored 2 would tick the first and not the second.
    SetTicked(toggleAutoZoom, settings.GetInt("AutoZoom", 1) != 0);
    SetTicked(toggleTouchButtons, settings.GetInt(InputControl::kTouchButtonsKey, 0) == 1);
}

// The pad's confirm plays only from the start buttons or the difficulty menu, and acts once per press.
void StartScreenController::FrameStep() {
    const engine::Input& in = engine::InputOf(GetWorld());
    const bool confirm =
        in.ButtonWentDown(kConfirmButton) && (Shown(startScreenButtons) || Shown(selectDifficultyMenu));
    // The start button is not tied to a panel, unlike confirm. Both go through GoToLevelselect, so
    // neither can skip the question about the difficulty.
    if (confirm || in.ButtonWentDown(kStartButton)) GoToLevelselect();
}

// --- Playing ---

void StartScreenController::GoToLevelselect() {
    PlayConfirmSound();
    // The key is missing on a first run and again after ActuallyDeleteProgress, so the difficulty
    // menu comes up in both cases. Once it is showing, coming here again only shows it again, and
    // the choice itself arrives through SetDifficultyBeforeMovingToLevelSelect.
    if (GetWorld().Settings().GetInt("difficulty", kNotChosen) != kNotChosen) {
        SwitchToLevelSelection();
        return;
    }
    SetShown(startScreenButtons, false);
    SetShown(selectDifficultyMenu, true);
}

void StartScreenController::SetDifficultyBeforeMovingToLevelSelect(int difficulty) {
    PlayConfirmSound();
    engine::SettingsStore& settings = GetWorld().Settings();
    // The argument comes from outside this class, so it is clamped: -1 is stored as 0 and cannot
    // be mistaken for kNotChosen on the next start.
    settings.SetInt("difficulty", MathUtil::Clamp(difficulty, 0, kHardest));
    // Committed before the scene change is requested, because the settings menu, which commits on
    // closing, is not part of this path.
    settings.Commit();
    SwitchToLevelSelection();
}

void StartScreenController::SwitchToLevelSelection() {
    GetWorld().RequestLoadScene(kLevelSelection);
}

void StartScreenController::GoToGallery() {
    PlayConfirmSound();
    GetWorld().RequestLoadScene(kGallery);
}

// --- Settings menu ---

void StartScreenController::ShowSettingsMenu() {
    const engine::SettingsStore& settings = GetWorld().Settings();
    // Guarded, so opening and closing this menu stores no difficulty, and a player who never chose
    // one is still asked when starting to play.
    Fill(difficultyDropdown, settings.GetInt("difficulty", kDefaultDifficulty));
    Fill(hintDropdown, settings.GetInt("hintDisplay", kDefaultHintLevel));
    PlayConfirmSound();
    SetShown(settingsMenu, true);
    SetShown(startScreenButtons, false);
}

void StartScreenController::CloseSettingsMenu() {
    PlayConfirmSound();
    SetShown(settingsMenu, false);
    SetShown(startScreenButtons, true);
    // Writes out what the slider and toggle handlers have only put into the store since the menu
    // was opened.
    GetWorld().Settings().Commit();
}

void StartScreenController::SetDifficulty() {
    // Without the filling_ test, ShowSettingsMenu would store the default difficulty and play the
    // sound an extra time merely by filling the dropdown.
    if (filling_ || !difficultyDropdown) return;
    PlayConfirmSound();
    engine::SettingsStore& settings = GetWorld().Settings();
    settings.SetInt("difficulty", MathUtil::Clamp(difficultyDropdown->Value(), 0, kHardest));
    settings.Commit();
}

void StartScreenController::SetHintLevel() {
    if (filling_ || !hintDropdown) return;
    PlayConfirmSound();
    engine::SettingsStore& settings = GetWorld().Settings();
    settings.SetInt("hintDisplay", MathUtil::Clamp(hintDropdown->Value(), 0, kRarestHints));
    settings.Commit();
}

// --- Zoom ---

void StartScreenController::ChangeDefaultZoom() {
    // A slider can report many values during one drag, so this handler plays no sound and commits
    // nothing.
    if (filling_ || !defaultZoomSlider) return;
    GetWorld().Settings().SetFloat("userChosenDefaultZoom", ClampedZoom(defaultZoomSlider->Value()));
    RestartRobotSizePreview();
}

void StartScreenController::ResetDefaultZoom() {
    PlayConfirmSound();
    GetWorld().Settings().SetFloat("userChosenDefaultZoom", proposedDefaultZoom);
    // The guarded fill does not run ChangeDefaultZoom, which is why the reset writes the store and
    // starts the preview itself. The other reset methods follow the same pattern.
    Fill(defaultZoomSlider, proposedDefaultZoom);
    RestartRobotSizePreview();
}

void StartScreenController::RestartRobotSizePreview() {
    // The old sequence must go first, or its pending hide would cut the new preview short. With
    // moves at 0 s and 1.5 s the picture stays until 3.5 s and is not hidden at 2 s.
    StopSequence(defaultSizeChangedSequence);
    defaultSizeChangedSequence = StartSequence(ShowRobotSize());
}

// The robot as big as it will be on the screen at the chosen zoom: that share of the shorter side.
engine::Sequence StartScreenController::ShowRobotSize() {
    // Both are needed: the picture to be resized and the canvas whose size gives the scale.
    if (!robotImage || !thisCanvas) co_return;
    engine::UiRect& picture = robotImage->Rect();
    // Measured once, before the first resize, and kept for later previews. If the height is still
    // 0, the division is skipped, the aspect stays 0 and the width is left as it is.
    if (robotImageAspect_ <= 0.0f && picture.RectHeight() > 0.0f)
        robotImageAspect_ = picture.RectWidth() / picture.RectHeight();
    const engine::Vec2 screen = thisCanvas->Frame().Size();
    const float zoom =
        ClampedZoom(GetWorld().Settings().GetFloat("userChosenDefaultZoom", proposedDefaultZoom));
    // On a canvas of 1920 by 1080 a zoom of 0.1 gives a height of 108, and a picture with an
    // aspect of 0.5 becomes 54 wide. Taking the shorter side gives the same height when the canvas
    // is turned.
    const float height = std::min(screen.x, screen.y) * zoom;
    picture.SetHeight(height);
    if (robotImageAspect_ > 0.0f) picture.SetWidth(height * robotImageAspect_);
    robotImage->Owner().SetActive(true);
    co_await engine::WaitSeconds{previewSeconds};
    // The reference is tested again because two seconds have passed since the first test.
    if (robotImage) robotImage->Owner().SetActive(false);
}

// --- Volumes ---

void StartScreenController::ChangeAmbiantSoundVolume() {
    if (filling_ || !ambiantSoundSlider) return;
    const float volume = ambiantSoundSlider->Value();
    GetWorld().Settings().SetFloat("ambiantSoundVolume", volume);
    // The store alone does not change what is heard now, so the playing source gets the new volume
    // as well.
    if (ambiantSound) ambiantSound->SetVolume(volume);
}

void StartScreenController::ResetAmbiantSoundVolume() {
    PlayConfirmSound();
    GetWorld().Settings().SetFloat("ambiantSoundVolume", defaultAmbiantVolume);
    Fill(ambiantSoundSlider, defaultAmbiantVolume);
    if (ambiantSound) ambiantSound->SetVolume(defaultAmbiantVolume);
}

void StartScreenController::ChangeSoundEffectVolume() {
    if (filling_ || !soundEffectSlider) return;
    const float volume = soundEffectSlider->Value();
    GetWorld().Settings().SetFloat("soundEffectVolume", volume);
    // This volume belongs to the listener and is set through a static call, so unlike the ambient
    // one it needs no reference test.
    engine::SoundListener::SetVolume(volume);
}

void StartScreenController::ResetSoundEffectVolume() {
    PlayConfirmSound();
    GetWorld().Settings().SetFloat("soundEffectVolume", defaultSoundEffectVolume);
    Fill(soundEffectSlider, defaultSoundEffectVolume);
    engine::SoundListener::SetVolume(defaultSoundEffectVolume);
}

// --- On-screen buttons ---

// Only while the settings menu is shown, so that filling the slider at start shows no preview.
void StartScreenController::ChangeOnScreenButtonSize() {
    if (filling_ || !onScreenButtonSlider || !Shown(settingsMenu)) return;
    // Stored before the controller is told, as ScaleOnScreenButtons is passed no size. A slider
    // value of 2.5 is stored as 2.0.
    GetWorld().Settings().SetFloat(
        "onScreenButtonSize",
        MathUtil::Clamp(onScreenButtonSlider->Value(), minOnScreenButtonSize, maxOnScreenButtonSize));
    if (inputController) inputController->ScaleOnScreenButtons();
    RestartButtonPreview();
}

void StartScreenController::ResetOnScreenButtonSize() {
    PlayConfirmSound();
    GetWorld().Settings().SetFloat("onScreenButtonSize", defaultOnScreenButtonSize);
    // The guard makes ChangeOnScreenButtonSize return at once, so storing, scaling and previewing
    // are all done here.
    Fill(onScreenButtonSlider, defaultOnScreenButtonSize);
    if (inputController) inputController->ScaleOnScreenButtons();
    RestartButtonPreview();
}

void StartScreenController::RestartButtonPreview() {
    // Stops the earlier hide, as for the robot picture. Stopping in the middle of the wait leaves
    // the canvas shown, and the new sequence then takes over hiding it.
    StopSequence(buttonSizeChangedSequence);
    buttonSizeChangedSequence = StartSequence(ShowOnScreenButtons());
}

engine::Sequence StartScreenController::ShowOnScreenButtons() {
    SetShown(buttonCanvas, true);
    co_await engine::WaitSeconds{previewSeconds};
    SetShown(buttonCanvas, false);
}

// --- Toggles: the image's sprite is the state; closing the settings menu commits ---

void StartScreenController::ToggleOnScreenButtons() {
    // Flip returns true for a tick, meaning the buttons are shown, so the value is turned round
    // for a key that stores hiding.
    GetWorld().Settings().SetInt("HideOnScreenButtons", Flip(toggleOnScreenButtons) ? 0 : 1);
}

void StartScreenController::ToggleFPS() {
    // The result is kept because the store and the counter text must both follow the same new
    // state.
    const bool shown = Flip(toggleFPS);
    GetWorld().Settings().SetInt("ShowFPS", shown ? 1 : 0);
    ShowFpsText(shown);
}

void StartScreenController::ToggleAutoZoom() {
    GetWorld().Settings().SetInt("AutoZoom", Flip(toggleAutoZoom) ? 1 : 0);
}

void StartScreenController::ToggleTouchButtons() {
    GetWorld().Settings().SetInt(InputControl::kTouchButtonsKey, Flip(toggleTouchButtons) ? 1 : 0);
}

bool StartScreenController::Flip(const engine::Ref<engine::Image>& toggle) {
    PlayConfirmSound();
    // The new state comes from the sprite on screen and not from the store, so the sprites must be
    // right before the first press; ShowToggles sees to that.
    const bool ticked = !Ticked(toggle);
    SetTicked(toggle, ticked);
    return ticked;
}

bool StartScreenController::Ticked(const engine::Ref<engine::Image>& toggle) const {
    // Compares sprite names, so tick and cross need different names, or a crossed toggle would
    // read as ticked. A missing image or tick sprite reads as not ticked.
    return toggle && tick && toggle->GetSprite().name == tick.name;
}

void StartScreenController::SetTicked(const engine::Ref<engine::Image>& toggle, bool ticked) {
    if (toggle) toggle->SetSprite(ticked ? tick : cross);
}

void StartScreenController::ShowFpsText(bool shown) {
    if (fpsUi) fpsUi->Owner().SetActive(shown);
}

// --- Deleting ---

void StartScreenController::DeleteProgressAndSettings() {
    // Only opens the question and deletes nothing. The commit is needed because this leaves the
    // settings menu without going through CloseSettingsMenu.
    PlayConfirmSound();
    SetShown(settingsMenu, false);
    SetShown(deleteMenu, true);
    GetWorld().Settings().Commit();
}

void StartScreenController::CancelOnDeleteProgressMenu() {
    PlayConfirmSound();
    SetShown(deleteMenu, false);
    // Goes back to the start buttons and not to the settings menu from which the question was
    // opened.
    SetShown(startScreenButtons, true);
}

// Every key goes: level records, progress, settings and hint counters. The widgets, the volumes and the
// button scale show the defaults at once; the store keeps nothing until the player changes something.
void StartScreenController::ActuallyDeleteProgress() {
    PlayConfirmSound();
    // These fills are guarded like the ones below, so none of them writes a key back into the
    // store being emptied.
    Fill(difficultyDropdown, kDefaultDifficulty);
    Fill(hintDropdown, kDefaultHintLevel);
    engine::SettingsStore& settings = GetWorld().Settings();
    settings.DeleteAll();
    settings.Commit();
    Fill(defaultZoomSlider, proposedDefaultZoom);
    Fill(ambiantSoundSlider, defaultAmbiantVolume);
    Fill(soundEffectSlider, defaultSoundEffectVolume);
    Fill(onScreenButtonSlider, defaultOnScreenButtonSize);
    if (ambiantSound) ambiantSound->SetVolume(defaultAmbiantVolume);
    engine::SoundListener::SetVolume(defaultSoundEffectVolume);
    if (inputController) inputController->ScaleOnScreenButtons();
    // The ticks are written out here and must match the fallbacks in ShowToggles, or the screen
    // would look different after the next start.
    SetTicked(toggleFPS, false);
    ShowFpsText(false);
    SetTicked(toggleAutoZoom, true);
    SetTicked(toggleOnScreenButtons, true);
    SetTicked(toggleTouchButtons, false);
    SetShown(deleteMenu, false);
    SetShown(startScreenButtons, true);
}

void StartScreenController::ExitGame() {
    PlayConfirmSound();
    GetWorld().Services().Quit();
}

// --- Helpers ---

void StartScreenController::PlayConfirmSound() {
    // The sound is optional: without a source the buttons work silently.
    if (UIButtonConfirmSound) UIButtonConfirmSound->Play();
}

} // namespace game
