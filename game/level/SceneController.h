#pragma once
// The level's controller: owns the robot's health, ammunition and power-up timers and shows them in the
// head-up display, grants pickups, applies damage and stun, and runs pause, restart, quit, completion and
// failure. Holds the run's statistics record and saves it when the run beats the stored one.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec3.h"
#include "engine/data/Template.h"
#include "game/progress/LevelStatsToPersist.h"

#include <string>

namespace engine {
class SoundSource;
class Image;
class SceneObject;
class SpriteRenderer;
} // namespace engine

namespace game {

class InputControl;
class PlayerControl;

class SceneController final : public engine::Component {
public:
    static constexpr float maxTimeWithMagnetism = 200.0f;
    static constexpr float maxTimeSpeedyBoots = 30.0f;
    static constexpr int maxRobotHealth = 100;
    static constexpr int maxAmmo = 1000;
    static constexpr int maxNoOfSuperJumps = 20;
    static constexpr float intervalBetweenBullets = 0.15f;

    void OnCreate() override;
    void BeforeFirstFrame() override;
    void FrameStep() override;
    void Fields(engine::FieldVisitor& v) override;
    void Operations(engine::OperationVisitor& ops) override;

    bool AttemptPickup(int pickupType);
    void PauseGame();
    void ResumeGame();
    void QuitLevel();
    void RestartLevel();
    void LevelComplete();
    void FireBullet(engine::Vec3 aimingPoint);
    void LevelFailed();
    void SaveResultsAndReturnToLevelSelection();
    void FreezeZarbo();
    void ReduceZarboHealth(int damage);
    void ReduceZarboHealthMinimalStun(int damage);
    void CreateIsolatedExplosion(engine::Vec3 explosionPosition);

    engine::Ref<engine::SpriteRenderer> playerSprite;
    engine::Ref<engine::SoundSource> UIButtonConfirmSound;
    engine::Ref<engine::SceneObject> hintManager;
    engine::Ref<engine::SoundSource> zarboStunSound;
    engine::Ref<engine::SceneObject> zarboSparks;
    engine::SequenceHandle stunSequence;
    engine::Ref<engine::SceneObject> parentForProjectiles;
    LevelStatsToPersist levelStats;
    // The category whose look the level wears (CategoryLook); -1 takes the category of levelStats.
    int lookCategory = -1;
    engine::AssetRef<engine::Template> explosionTemplate;
    // Made once where the robot was when it is destroyed (the blast that throws its parts), before the
    // explosions of the failure; none when empty.
    engine::AssetRef<engine::Template> zarboDestroyedTemplate;
    engine::Ref<engine::SceneObject> player;
    engine::Ref<engine::Image> healthHUD;
    engine::Ref<engine::Image> jewelsHUD;
    engine::Ref<engine::Image> magnetismHUD;
    engine::Ref<engine::Image> speedupHUD;
    engine::Ref<engine::Image> superJumpsHUD;
    engine::Ref<engine::Image> ammoHUD;
    engine::Ref<engine::Image> laserHUD;
    engine::Ref<engine::Image> moveNotShootHUD;
    engine::AssetRef<engine::Template> playerBulletTemplate;
    engine::Ref<engine::SceneObject> pauseMenu;
    engine::Ref<engine::SceneObject> levelCompleteScreen;
    engine::Ref<engine::SceneObject> levelFailedScreen;
    float timeWithMagnetism = 0.0f;
    float timeWithSpeedyBoots = 0.0f;
    int playerAmmo = 100;
    engine::Ref<PlayerControl> playerCtrl;
    engine::Ref<InputControl> inputControl; // on the same object, found before the first frame
    int robotHealth = 100;
    bool movingNotShooting = true;
    float timeWhenLastBulletFired = 0.0f;
    engine::Ref<engine::SoundSource> laserBoltImpactOnNothingInteresting;
    int currentDifficultyLevel = 1;
    // Set once the run has completed or failed: it ends only once.
    bool runEnded = false;
    // Set by the failure: the health bar shows empty from then on, whatever robotHealth holds.
    bool robotDestroyed = false;

private:
    void RunDownMagnet();
    void RunDownSpeed();
    void FillBars();
    void ShowBars();
    void ShowAmmoAndMode();
    void TintModes(bool shooting);

    void Damage(int damage, float stunTime, float difficultyFactor);
    void RestartStun(float stunTime);
    engine::Sequence ZarboStunned(float stunTime);
    engine::Sequence ZarboExploded();
    void Explode(engine::Vec3 position);

    void SaveResults();
    bool AreResultsBetterThanPreviousForLevel() const;
    void AddNewCrystalsToProgress(int gained);
    void LeaveTo(const std::string& sceneName);
    void RestoreListenerVolume();
    void HideHints();
    void SetInputDisabled(bool disabled);
    void ToggleButtonVisibility(bool buttonState);
    void DestroyLeftButton();
    bool ReadyToFire() const;
    void CountShot();
    engine::SceneObject* CreateBolt();
};

} // namespace game
