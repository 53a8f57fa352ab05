#pragma once
// The level-selection screen's row of level icons: one LevelStats panel per level in a horizontal scroll
// view, the player's two crystal counters, unlocking locked levels with crystals, launching unlocked
// ones, and the level in the centre of the row loaded in the background as a live backdrop (one at a
// time; the screen's audio listener hands over to the level's while one is loaded).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Template.h"
#include "game/progress/LevelStatsToPersist.h"
#include "game/progress/PlayerProgress.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
struct AsyncOperation;
class ScrollRect;
class SoundListener;
class SoundSource;
class Text;
} // namespace engine

namespace game {

class LevelStats;

class PopulateLevels final : public engine::Component {
public:
    enum class SceneLoadingStatuses : int {
        notInitiated = 0,
        unloadingPrevious = 1,
        loadingScene = 2,
        sceneLoaded = 3
    };

    static constexpr int totalNumberOfLevels = 11;
    // No background scene: the name kept while nothing is loaded.
    static constexpr const char* noScene = "null";
    // The game clock must be past this before a click launches a level.
    static constexpr float launchGuardSeconds = 0.7f;
    static constexpr float counterStepSeconds = 0.2f;
    static constexpr float noticeSeconds = 4.0f;

    void BeforeFirstFrame() override;
    void FrameStep() override;
    void Fields(engine::FieldVisitor& v) override;
    void Operations(engine::OperationVisitor& ops) override;

    void Populate(int levelCollection);
    void BackToStartScreen();
    void AttemptToUnlockLevel(const std::string& levelName);
    void UnlockLevel();
    void CancelUnlockLevel();
    void GoToAppStore();

    // The level whose icon is in the centre of the row.
    int CentredLevel() const;

    engine::Ref<engine::SoundSource> UIButtonConfirmSound;
    engine::Ref<engine::SoundSource> UIButtonErrorSound;
    engine::Ref<engine::SoundListener> levelSelectionListener;
    engine::Ref<engine::SoundSource> jewelChange;
    engine::Ref<engine::Text> playerTotalJewels;
    engine::Ref<engine::Text> playerTotalTrophies;
    engine::AssetRef<engine::Template> levelStatsTemplate;
    engine::Ref<engine::SceneObject> ifYouAreEnjoying;
    // Says on screen that a level (or the start screen) asked for is not in the game yet.
    engine::Ref<engine::Text> sceneMissingNotice;

    std::vector<std::string> scenesInBuild;
    int jewelsToDisplay = 0;
    int trophiesToDisplay = 0;
    PlayerProgress playerProgress;
    int levelUserIsAttemptingToUnlock = -1;
    std::string backgroundLoadedSceneName;
    std::shared_ptr<engine::AsyncOperation> backgroundLoadedScene;
    engine::Ref<engine::ScrollRect> scrollRect;
    std::vector<engine::Ref<LevelStats>> levelsInCollection;
    SceneLoadingStatuses sceneLoadingStatus = SceneLoadingStatuses::notInitiated;
    bool backToStartScreenSequenceRunning = false;
    bool launchSceneSequenceRunning = false;

private:
    void PopulateScenesInBuild();
    void SetRowMargins();
    void DeleteChildLevelIcons();
    LevelStatsToPersist LoadLevelStats(int levelNumber) const;
    LevelStats* Icon(int levelNumber) const;
    bool InBuild(const std::string& scene) const;
    bool Leaving() const { return launchSceneSequenceRunning || backToStartScreenSequenceRunning; }
    float ScrollPosition() const;

    void ScrollWithTheStick();
    void ServeTheGamePad(int centred);
    void TintIcons(int centred);
    void RequestBackgroundLevel(int centred);
    void LoadLevelInBackground(const std::string& levelName);
    void StartBackgroundLoad(const std::string& levelName);
    void DeactivateFire();

    void LaunchScene(const std::string& scene);
    // Starts the launch when the level can be had and nothing else is under way; says so when it cannot.
    void TryLaunch(const std::string& scene);
    bool OfferShowing(int levelNumber) const;
    void HideOffer(int levelNumber);
    void ShowNotice(const std::string& text);

    engine::Sequence UpdateJewels();
    engine::Sequence SequenceLaunchScene(std::string scene);
    engine::Sequence SequenceBackToStartScreen();
    engine::Sequence HideNotice();
    engine::SequenceHandle noticeSequence;
};

} // namespace game
