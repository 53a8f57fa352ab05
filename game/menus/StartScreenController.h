#pragma once
// The start screen's menus: play (asking for a difficulty the first time), the settings menu that owns
// every player setting of the game, deleting all progress and settings, and leaving the game. Each
// setting lives in the settings store under its own key and is read by the parts of the game that use
// it; values are clamped to their ranges when written. The zoom and button-size sliders show a preview
// for 2 seconds after each move.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "game/common/DifficultyLevels.h"
#include "game/menus/Hints.h"

namespace engine {
class Canvas;
class Dropdown;
class Image;
class Slider;
class SoundSource;
class Text;
} // namespace engine

namespace game {

class InputControl;

class StartScreenController final : public engine::Component {
public:
    using difficultyLevels = DifficultyLevels;
    using hintDisplayLevels = Hints::HintDisplay;

    static constexpr float defaultOnScreenButtonSize = 1.3f;
    static constexpr float maxDefaultZoom = 0.3f;
    static constexpr float minDefaultZoom = 0.02f;
    static constexpr float proposedDefaultZoom = 0.1f;
    static constexpr float defaultAmbiantVolume = 0.5f;
    static constexpr float defaultSoundEffectVolume = 0.5f;
    static constexpr float minOnScreenButtonSize = 0.3f;
    static constexpr float maxOnScreenButtonSize = 2.0f;
    static constexpr float previewSeconds = 2.0f;

    void BeforeFirstFrame() override;
    void FrameStep() override;
    void Fields(engine::FieldVisitor& v) override;
    void Operations(engine::OperationVisitor& ops) override;

    void GoToLevelselect();
    void GoToGallery();
    void SetDifficulty();
    void SetHintLevel();
    void SetDifficultyBeforeMovingToLevelSelect(int difficulty);
    void ShowSettingsMenu();
    void CloseSettingsMenu();
    void ChangeDefaultZoom();
    void ResetDefaultZoom();
    void ChangeAmbiantSoundVolume();
    void ResetAmbiantSoundVolume();
    void ChangeSoundEffectVolume();
    void ResetSoundEffectVolume();
    void DeleteProgressAndSettings();
    void CancelOnDeleteProgressMenu();
    void ActuallyDeleteProgress();
    void ExitGame();
    void ToggleOnScreenButtons();
    void ToggleFPS();
    void ToggleAutoZoom();
    // Ticked: the touch buttons show in levels from the start ("TouchButtons" 1); else once touched.
    void ToggleTouchButtons();
    void ChangeOnScreenButtonSize();
    void ResetOnScreenButtonSize();

    engine::Ref<engine::SoundSource> UIButtonConfirmSound;
    engine::Ref<engine::SceneObject> buttonCanvas;
    engine::Ref<InputControl> inputController;
    engine::Ref<engine::Slider> onScreenButtonSlider;
    engine::Ref<engine::Slider> defaultZoomSlider;
    engine::Ref<engine::Slider> ambiantSoundSlider;
    engine::Ref<engine::Slider> soundEffectSlider;
    engine::Ref<engine::SoundSource> ambiantSound;
    engine::Ref<engine::Image> toggleOnScreenButtons;
    engine::Ref<engine::Image> toggleFPS;
    engine::Ref<engine::Image> toggleAutoZoom;
    engine::Ref<engine::Image> toggleTouchButtons;
    engine::AssetRef<engine::Sprite> tick;
    engine::AssetRef<engine::Sprite> cross;
    engine::Ref<engine::Text> fpsUi;
    engine::Ref<engine::SceneObject> deleteMenu;
    engine::Ref<engine::SceneObject> selectDifficultyMenu;
    engine::Ref<engine::SceneObject> startScreenButtons;
    engine::Ref<engine::SceneObject> settingsMenu;
    engine::Ref<engine::Image> robotImage;
    engine::Ref<engine::Canvas> thisCanvas;
    engine::Ref<engine::Dropdown> difficultyDropdown;
    engine::Ref<engine::Dropdown> hintDropdown;

    engine::SequenceHandle defaultSizeChangedSequence;
    engine::SequenceHandle buttonSizeChangedSequence;

private:
    // Sets a widget from code without its change handler storing anything.
    template <class Widget, class Value> void Fill(const engine::Ref<Widget>& widget, Value value);
    void PlayConfirmSound();
    void ShowToggles();
    bool Ticked(const engine::Ref<engine::Image>& toggle) const;
    void SetTicked(const engine::Ref<engine::Image>& toggle, bool ticked);
    // Plays the sound and flips the toggle; true when it is ticked now.
    bool Flip(const engine::Ref<engine::Image>& toggle);
    void ShowFpsText(bool shown);
    void SwitchToLevelSelection();
    void RestartRobotSizePreview();
    void RestartButtonPreview();
    engine::Sequence ShowRobotSize();
    engine::Sequence ShowOnScreenButtons();

    bool filling_ = false;
    float robotImageAspect_ = 0.0f; // width / height of the preview picture as laid out
};

} // namespace game
