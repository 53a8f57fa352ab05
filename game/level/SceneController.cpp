/*
 * Runs one level's rules: it loads the level's record, counts down pickups, takes damage, fires
 * bolts and ends the run as completed or failed. Each frame the timers run down first and the HUD
 * is drawn from the result. Pickups and damage arrive as calls that change the same counters,
 * partly here and partly on the robot's PlayerControl. LevelComplete and LevelFailed share the
 * runEnded flag, so the first one called decides the run. A failed run is saved at once; a
 * completed one is saved by SaveResultsAndReturnToLevelSelection. Ways out of the level go through
 * LeaveTo, which undoes the pause.
 */
#include "game/level/SceneController.h"

#include "engine/audio/SoundListener.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/CreateInstance.h"
#include "engine/data/SettingsStore.h"
#include "engine/physics/Body2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/common/DifficultyLevels.h"
#include "game/common/MedalTypes.h"
#include "game/common/PickupTypes.h"
#include "game/input/InputControl.h"
#include "game/level/CategoryLook.h"
#include "game/level/LaserBolt.h"
#include "game/level/PlayerControl.h"
#include "game/level/ZarboBarrel.h"
#include "game/menus/Hints.h"
#include "game/progress/LevelStats.h"
#include "game/progress/PlayerProgress.h"

#include <algorithm>

namespace game {

ZARBO_COMPONENT(SceneController);

namespace {
// Bolts leave from this far below the robot's centre.
constexpr float kMuzzleDrop = 0.25f;
// Rotation 0 stands for a bolt flying left, so bolt and barrel angles are both measured from this
// axis.
const engine::Vec2 kBoltAxis{-1.0f, 0.0f};

// Places and aims a fresh bolt. A bolt without a Body2D is still moved to the muzzle, then logged
// and left without velocity. previousVelocity starts out equal to the real velocity, so the
// LaserBolt has a valid value before its first physics step.
void Launch(engine::SceneObject& bolt, engine::Vec3 from, engine::Vec2 velocity) {
    bolt.GetTransform().SetPosition(from);
    auto* body = bolt.Find<engine::Body2D>();
    if (!body) {
        engine::Log::Write("QK", "bolt " + bolt.Path() + " has no Body2D: it cannot fly");
        return;
    }
    body->SetVelocity(velocity);
    body->SetRotation(engine::MathUtil::SignedAngle(kBoltAxis, velocity));
    if (auto* laser = bolt.Find<LaserBolt>()) laser->previousVelocity = velocity;
}
} // namespace

namespace {
// Pickup amounts: the magnet and speed values are seconds, since deltaTime is subtracted from the
// totals they are added to.
constexpr float kMagnetPickup = 20.0f;
constexpr float kSpeedPickup = 10.0f;
constexpr int kHealthPickup = 25;
constexpr int kSuperjumpPickup = 5;
constexpr int kAmmoPickup = 100;
constexpr int kHealthWhileExploding = 10000;
// Stun times are in seconds. Each factor is the extra damage per difficulty level, so the hit with
// the shorter stun has the steeper factor.
constexpr float kDamageStun = 0.5f;
constexpr float kDamageFactor = 0.4f;
constexpr float kMinimalStun = 0.1f;
constexpr float kMinimalStunFactor = 0.5f;
constexpr float kFreezeTime = 3.0f;
constexpr int kExplosions = 10;
constexpr float kExplosionInterval = 0.25f;
constexpr float kExplosionScatter = 2.0f;
constexpr float kDefaultVolume = 0.5f;
constexpr const char* kLevelSelection = "LevelSelection";

// Raises value by amount up to limit; false, with nothing changed, when it is already at the limit.
template <class T> bool TopUp(T& value, T amount, T limit) {
    if (value >= limit) return false;
    // The sum is capped, so a pickup near the limit is used up for less than its full amount: with
    // a limit of 100, 90 + 25 gives 100 and 15 are lost.
    value = engine::MathUtil::Clamp(value + amount, T{0}, limit);
    return true;
}

// This helper and the ones below accept an empty ref and do nothing, so a level may leave out a
// sound, bar or screen without checks at the callers.
void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void Play(const engine::Ref<engine::SoundSource>& sound) {
    if (sound) sound->Play();
}

void Fill(const engine::Ref<engine::Image>& bar, float fraction) {
    if (bar) bar->SetFillAmount(fraction);
}

void ShowBar(const engine::Ref<engine::Image>& bar, bool shown) {
    if (bar) bar->Owner().SetActive(shown);
}

void Tint(const engine::Ref<engine::Image>& image, bool red) {
    if (image) image->SetColor(red ? engine::Color::Red() : engine::Color::White());
}

int MedalCount(const LevelStatsToPersist& stats) {
    return static_cast<int>(std::count(stats.medalsWon.begin(), stats.medalsWon.end(), true));
}
} // namespace

// Some of these values hold only until the level starts: OnCreate reloads levelStats, and
// BeforeFirstFrame sets currentDifficultyLevel from the settings and, when player is set, looks up
// playerSprite, zarboSparks and playerCtrl again.
void SceneController::Fields(engine::FieldVisitor& v) {
    v.Field("playerSprite", playerSprite);
    v.Field("UIButtonConfirmSound", UIButtonConfirmSound);
    v.Field("hintManager", hintManager);
    v.Field("zarboStunSound", zarboStunSound);
    v.Field("zarboSparks", zarboSparks);
    v.Field("parentForProjectiles", parentForProjectiles);
    v.Field("levelStats", levelStats);
    v.Field("lookCategory", lookCategory);
    v.Field("explosionTemplate", explosionTemplate);
    v.Field("zarboDestroyedTemplate", zarboDestroyedTemplate);
    v.Field("player", player);
    v.Field("healthHUD", healthHUD);
    v.Field("jewelsHUD", jewelsHUD);
    v.Field("magnetismHUD", magnetismHUD);
    v.Field("speedupHUD", speedupHUD);
    v.Field("superJumpsHUD", superJumpsHUD);
    v.Field("ammoHUD", ammoHUD);
    v.Field("laserHUD", laserHUD);
    v.Field("moveNotShootHUD", moveNotShootHUD);
    v.Field("playerBulletTemplate", playerBulletTemplate);
    v.Field("pauseMenu", pauseMenu);
    v.Field("levelCompleteScreen", levelCompleteScreen);
    v.Field("levelFailedScreen", levelFailedScreen);
    v.Field("timeWithMagnetism", timeWithMagnetism);
    v.Field("timeWithSpeedyBoots", timeWithSpeedyBoots);
    v.Field("playerAmmo", playerAmmo);
    v.Field("playerCtrl", playerCtrl);
    v.Field("robotHealth", robotHealth);
    v.Field("movingNotShooting", movingNotShooting);
    v.Field("timeWhenLastBulletFired", timeWhenLastBulletFired);
    v.Field("laserBoltImpactOnNothingInteresting", laserBoltImpactOnNothingInteresting);
    v.EnumField<DifficultyLevels>("currentDifficultyLevel", currentDifficultyLevel);
    v.Field("runEnded", runEnded);
    v.Field("robotDestroyed", robotDestroyed);
}

// Operations called by name return nothing, so a caller of AttemptPickup that must know whether
// the pickup was taken has to call the method directly.
void SceneController::Operations(engine::OperationVisitor& ops) {
    ops.OpInt("AttemptPickup", [this](int type) { AttemptPickup(type); });
    ops.Op("PauseGame", [this] { PauseGame(); });
    ops.Op("ResumeGame", [this] { ResumeGame(); });
    ops.Op("QuitLevel", [this] { QuitLevel(); });
    ops.Op("RestartLevel", [this] { RestartLevel(); });
    ops.Op("LevelComplete", [this] { LevelComplete(); });
    ops.Op("LevelFailed", [this] { LevelFailed(); });
    ops.Op("SaveResultsAndReturnToLevelSelection", [this] { SaveResultsAndReturnToLevelSelection(); });
    ops.Op("FreezeZarbo", [this] { FreezeZarbo(); });
    ops.OpVec3("FireBullet", [this](engine::Vec3 aimingPoint) { FireBullet(aimingPoint); });
    ops.OpInt("ReduceZarboHealth", [this](int damage) { ReduceZarboHealth(damage); });
    ops.OpInt("ReduceZarboHealthMinimalStun", [this](int damage) { ReduceZarboHealthMinimalStun(damage); });
}

void SceneController::OnCreate() {
    const std::string scene = GetWorld().ActiveSceneName();
    engine::SettingsStore& settings = GetWorld().Settings();
    // The scene name is the key of the stored record, the same one SaveResults writes to, so
    // renaming a scene separates it from its saved result.
    levelStats = LevelStatsToPersist::LoadLevelStats(settings, scene, scene);
    levelStats.PopulateWithDefaults(levelStats.levelNumber, settings);
    // Shots are counted per run; the counts stored with the last result must not carry over.
    levelStats.shotsFiredByPlayer = 0;
    levelStats.shotsMissedByPlayer = 0;
    levelStats.jewelsToUnlockLevel = 0;
    engine::Log::Write("Prove that level stats is populated: " + levelStats.ToJsonText());
}

void SceneController::BeforeFirstFrame() {
    if (player) {
        playerSprite = player->Find<engine::SpriteRenderer>();
        zarboSparks = player->FindChild("zarbo-sparks");
        playerCtrl = player->Find<PlayerControl>();
    }
    if (!playerCtrl)
        engine::Log::Write(Owner().Path() + ": SceneController.player names no object with a PlayerControl; "
                                            "the level runs without a robot");
    Show(zarboSparks, false);
    // May stay empty. The methods that use inputControl test it first, so a level without input
    // still runs.
    inputControl = Find<InputControl>();
    // Before the framing's first frame, which scales the backdrop the look raises.
    CategoryLook::Dress(Owner().GetScene(), lookCategory >= 0 ? lookCategory : levelStats.levelCategory,
                        inputControl.Get());
    // ShowAmmoAndMode tints the mode icons only when it brings the ammo bar back or when ammo is
    // 0. A level that starts with ammo and a visible bar would otherwise get no tint.
    if (playerAmmo != 0) TintModes(true);
    // Read once per level for the damage multiplier; without a stored setting it is 1.
    // AreResultsBetterThanPreviousForLevel reads the setting afresh.
    currentDifficultyLevel = GetWorld().Settings().GetInt("difficulty", 1);
}

// The timers come before the bars, so a pickup that runs out in this frame is also shown as empty
// and hidden in this frame.
void SceneController::FrameStep() {
    RunDownMagnet();
    RunDownSpeed();
    FillBars();
    ShowBars();
    ShowAmmoAndMode();
}

// Magnet time is spent only while the robot is actually using it. A pickup's 20 seconds can
// therefore last far longer on the clock, unlike the speed time below.
void SceneController::RunDownMagnet() {
    if (!playerCtrl || !playerCtrl->usingMagnetism) return;
    timeWithMagnetism -= GetTime().deltaTime;
    if (timeWithMagnetism <= 0.0f) {
        playerCtrl->gotMagneticBoots = false;
        timeWithMagnetism = 0.0f;
    }
}

// Speed time runs whether or not the robot moves. This is also the place that turns gotSpeedyBoots
// on, so AttemptPickup only has to fill the timer. The early return comes after the frame that
// reached 0, which has already cleared the flag.
void SceneController::RunDownSpeed() {
    if (timeWithSpeedyBoots <= 0.0f) return;
    timeWithSpeedyBoots -= GetTime().deltaTime;
    const bool running = timeWithSpeedyBoots > 0.0f;
    if (!running) timeWithSpeedyBoots = 0.0f;
    if (playerCtrl) playerCtrl->gotSpeedyBoots = running;
}

// The health bar needs robotDestroyed because LevelFailed raises robotHealth to 10000, which would
// otherwise show as a full bar during the explosions. The casts to float matter: int division
// would give 0 for anything below the maximum.
void SceneController::FillBars() {
    Fill(healthHUD,
         robotDestroyed ? 0.0f : static_cast<float>(robotHealth) / static_cast<float>(maxRobotHealth));
    // A level without crystals (no default row) shows an empty bar rather than 0/0.
    Fill(jewelsHUD, levelStats.totalJewels > 0 ? static_cast<float>(levelStats.jewelsCollected) /
                                                     static_cast<float>(levelStats.totalJewels)
                                               : 0.0f);
    Fill(magnetismHUD, timeWithMagnetism / maxTimeWithMagnetism);
    Fill(speedupHUD, timeWithSpeedyBoots / maxTimeSpeedyBoots);
    if (playerCtrl)
        Fill(superJumpsHUD,
             static_cast<float>(playerCtrl->superjumps) / static_cast<float>(maxNoOfSuperJumps));
    Fill(ammoHUD, static_cast<float>(playerAmmo) / static_cast<float>(maxAmmo));
}

void SceneController::ShowBars() {
    ShowBar(speedupHUD, timeWithSpeedyBoots > 0.0f);
    ShowBar(magnetismHUD, timeWithMagnetism > 0.0f);
    if (playerCtrl) ShowBar(superJumpsHUD, playerCtrl->superjumps != 0);
}

// Running out of bolts always drops the input back to explore mode.
void SceneController::ShowAmmoAndMode() {
    if (playerAmmo != 0) {
        // Acts only on the change from hidden to shown, after an ammo pickup. Tinting each frame
        // would overwrite a mode the player has switched to while ammo is left.
        if (ammoHUD && !ammoHUD->Owner().ActiveSelf()) {
            ShowBar(ammoHUD, true);
            TintModes(true);
        }
        return;
    }
    ShowBar(ammoHUD, false);
    movingNotShooting = true;
    TintModes(false);
}

// Red marks the active mode and white the other, so exactly one of the two icons is red.
void SceneController::TintModes(bool shooting) {
    Tint(laserHUD, shooting);
    Tint(moveNotShootHUD, !shooting);
}

// Returns false when nothing was taken: the stock is already full, the type is unknown, or a
// superjump finds no robot. The stock is tested before anything changes, so a refused pickup has
// no effect and isn't counted.
bool SceneController::AttemptPickup(int pickupType) {
    switch (static_cast<PickupTypes>(pickupType)) {
    case PickupTypes::magnet:
        if (!TopUp(timeWithMagnetism, kMagnetPickup, maxTimeWithMagnetism)) return false;
        // Set here and cleared by RunDownMagnet when the time reaches 0, so both places must stay
        // in step.
        if (playerCtrl) playerCtrl->gotMagneticBoots = true;
        break;
    case PickupTypes::speed:
        if (!TopUp(timeWithSpeedyBoots, kSpeedPickup, maxTimeSpeedyBoots)) return false;
        break;
    case PickupTypes::health:
        if (!TopUp(robotHealth, kHealthPickup, maxRobotHealth)) return false;
        break;
    case PickupTypes::superjump:
        if (!playerCtrl || !TopUp(playerCtrl->superjumps, kSuperjumpPickup, maxNoOfSuperJumps)) return false;
        break;
    case PickupTypes::ammo:
        if (!TopUp(playerAmmo, kAmmoPickup, maxAmmo)) return false;
        // Fresh ammo switches the input to shooting at once, the counterpart of the drop to
        // explore mode in ShowAmmoAndMode.
        movingNotShooting = false;
        break;
    case PickupTypes::jewel:
        levelStats.jewelsCollected += 1;
        // Crystals have their own count and no limit, so they leave before the pickupsCollected
        // tally.
        return true;
    default:
        return false;
    }
    // Only the five capped pickup types get here; other numbers have returned in default, so a
    // stray int never becomes an index.
    levelStats.pickupsCollected[static_cast<size_t>(pickupType)] += 1;
    return true;
}

// Freezes and mutes the level. A hint that is still waiting to appear is cancelled as well as the
// visible ones hidden, so that none opens over the pause menu.
void SceneController::PauseGame() {
    GetWorld().SetTimeScale(0.0f);
    engine::SoundListener::SetVolume(0.0f);
    if (inputControl && inputControl->ambiantSound) inputControl->ambiantSound->SetVolume(0.0f);
    SetInputDisabled(true);
    if (auto* hints = GetWorld().FindFirst<Hints>()) hints->CancelHintActivation();
    ToggleButtonVisibility(false);
    HideHints();
    Show(pauseMenu, true);
}

// Volumes are read from the settings, not remembered from before the pause, so a change made to
// them meanwhile takes effect here. Without a stored value they become 0.5.
void SceneController::ResumeGame() {
    Play(UIButtonConfirmSound);
    GetWorld().SetTimeScale(1.0f);
    RestoreListenerVolume();
    if (inputControl && inputControl->ambiantSound)
        inputControl->ambiantSound->SetVolume(
            GetWorld().Settings().GetFloat("ambiantSoundVolume", kDefaultVolume));
    SetInputDisabled(false);
    ToggleButtonVisibility(true);
    Show(hintManager, true);
    Show(pauseMenu, false);
}

void SceneController::SetInputDisabled(bool disabled) {
    if (inputControl) inputControl->inputDisabled = disabled;
}

// The laser button stays as it is; the steering and jump buttons come back only where they are wanted.
void SceneController::ToggleButtonVisibility(bool buttonState) {
    if (!inputControl) return;
    const bool steering = buttonState && !inputControl->SteeringButtonsHidden();
    for (auto* button : {&inputControl->leftButton, &inputControl->rightButton, &inputControl->jumpButton})
        Show(*button, steering);
    for (auto* button : {&inputControl->pauseButton, &inputControl->moveNotShootButton})
        Show(*button, buttonState);
}

// Leaves without saving: the crystals and shots of this run are dropped.
void SceneController::QuitLevel() {
    Play(UIButtonConfirmSound);
    DestroyLeftButton();
    LeaveTo(kLevelSelection);
}

// A level opened from a file rather than by name (a designer's, a test's) restarts from that file.
void SceneController::RestartLevel() {
    Play(UIButtonConfirmSound);
    const engine::Scene* active = GetWorld().ActiveScene();
    LeaveTo(active ? active->Path() : std::string());
}

void SceneController::SaveResultsAndReturnToLevelSelection() {
    SaveResults();
    DestroyLeftButton();
    LeaveTo(kLevelSelection);
}

void SceneController::DestroyLeftButton() {
    if (inputControl && inputControl->leftButton) GetWorld().Destroy(inputControl->leftButton.Get());
}

// The pause muted the listener, and nothing else restores it outside a level.
void SceneController::LeaveTo(const std::string& sceneName) {
    // Leaving from the pause menu arrives here with the time scale still 0, and the next scene
    // would start frozen.
    GetWorld().SetTimeScale(1.0f);
    RestoreListenerVolume();
    GetWorld().RequestLoadScene(sceneName);
}

void SceneController::RestoreListenerVolume() {
    engine::SoundListener::SetVolume(GetWorld().Settings().GetFloat("soundEffectVolume", kDefaultVolume));
}

void SceneController::HideHints() {
    Show(hintManager, false);
}

// Fills the results panel but stores nothing. The stats are handed over before the screen is
// shown, and the panel is prepared only once it is active.
void SceneController::LevelComplete() {
    if (runEnded) return;
    runEnded = true;
    levelStats.completionTime = GetTime().TimeSinceSceneLoad();
    levelStats.levelStatus = LevelStatuses::completed;
    levelStats.CalculateIfSharpShooterMedalWon();
    // Hiding the robot also ends damage, since Damage ignores hits on an inactive robot.
    if (playerCtrl) playerCtrl->Owner().SetActive(false);
    SetInputDisabled(true);
    ToggleButtonVisibility(false);
    LevelStats* panel = levelCompleteScreen ? levelCompleteScreen->FindBelow<LevelStats>(true) : nullptr;
    if (panel) panel->levelPersistedStats = levelStats;
    Show(levelCompleteScreen, true);
    HideHints();
    if (panel) panel->PrepareToRenderDynamic();
    engine::Log::Write("Prove that level stats is populated: " + levelStats.ToJsonText());
}

// Saving happens before the explosions start, so leaving during them doesn't lose the attempt. The
// crystals must be zeroed before that save, or they would be credited to the progress.
void SceneController::LevelFailed() {
    if (runEnded) return;
    runEnded = true;
    // Out of reach of any more damage while it explodes; the bar says it is gone.
    robotHealth = kHealthWhileExploding;
    robotDestroyed = true;
    levelStats.levelStatus = LevelStatuses::attempted;
    // Crystals of a failed run are never kept.
    levelStats.jewelsCollected = 0;
    SaveResults();
    StartSequence(ZarboExploded());
}

// Writes only a better result and credits only the gain: with 3 crystals stored and 5 collected
// now, 2 are added to the progress. The previous count must be read before SetString replaces the
// record.
void SceneController::SaveResults() {
    if (!AreResultsBetterThanPreviousForLevel()) return;
    const std::string scene = GetWorld().ActiveSceneName();
    engine::SettingsStore& settings = GetWorld().Settings();
    const auto previous = LevelStatsToPersist::StoredResult(settings, scene);
    const int before = previous ? previous->jewelsCollected : 0;
    // One commit for the record and the crystals it earns (SaveProgress commits both when it runs): after
    // a crash between two commits the crystals would be kept without the record, and the next completion
    // would credit them again.
    levelStats.SetHash();
    // The hash has to be set after the last change to levelStats and before the text is made,
    // because a record whose hash fails is later treated as no result.
    settings.SetString(scene, levelStats.ToJsonText());
    if (before < levelStats.jewelsCollected)
        AddNewCrystalsToProgress(engine::MathUtil::ClampToInt(int64_t{levelStats.jewelsCollected} - before));
    settings.Commit();
}

// Only crystals beyond the stored result count, so each crystal of a level is counted once.
void SceneController::AddNewCrystalsToProgress(int gained) {
    // A missing or unreadable progress record counts as an empty one, so the gain is still stored.
    engine::SettingsStore& settings = GetWorld().Settings();
    PlayerProgress progress =
        PlayerProgress::FromJsonText(settings.GetString("PlayerProgress")).value_or(PlayerProgress{});
    // The progress record carries no check: an edited one may hold any count.
    progress.jewelsAvailableToUnlockLevels =
        engine::MathUtil::ClampToInt(int64_t{progress.jewelsAvailableToUnlockLevels} + gained);
    // Adding in 64 bits avoids signed overflow: a count already at the largest int stays there
    // instead of turning negative.
    progress.totalJewelsEver = engine::MathUtil::ClampToInt(int64_t{progress.totalJewelsEver} + gained);
    progress.SaveProgress(settings);
}

// Compares by rank: status, crystals, difficulty, medals. The first difference decides and later
// ones are not looked at, so a run with 4 crystals loses to a stored 5 even at a higher
// difficulty. If all are equal, a completed run must be strictly faster.
bool SceneController::AreResultsBetterThanPreviousForLevel() const {
    // An edited record (its hash fails) is no result: it must not block the saves of real ones.
    const auto stored =
        LevelStatsToPersist::StoredResult(GetWorld().Settings(), GetWorld().ActiveSceneName());
    if (!stored) return true;
    const int difficulty = GetWorld().Settings().GetInt("difficulty", 1);
    const int criteria[][2] = {
        {static_cast<int>(stored->levelStatus), static_cast<int>(levelStats.levelStatus)},
        {stored->jewelsCollected, levelStats.jewelsCollected},
        {stored->difficultyLevelWasPlayedAt, difficulty},
        {MedalCount(*stored), MedalCount(levelStats)},
    };
    for (const auto& [before, now] : criteria)
        if (before != now) return now > before;
    if (levelStats.levelStatus != LevelStatuses::completed) return false;
    return levelStats.completionTime < stored->completionTime;
}

void SceneController::ReduceZarboHealth(int damage) {
    Damage(damage, kDamageStun, kDamageFactor);
}

void SceneController::ReduceZarboHealthMinimalStun(int damage) {
    Damage(damage, kMinimalStun, kMinimalStunFactor);
}

void SceneController::Damage(int damage, float stunTime, float difficultyFactor) {
    // Completed or exploding: the robot is hidden and takes no more damage.
    if (!playerCtrl || !playerCtrl->Owner().ActiveInHierarchy()) return;
    // The stun comes before the health loss, so even a hit that does no damage stuns.
    RestartStun(stunTime);
    const float multiplier = static_cast<float>(currentDifficultyLevel) * difficultyFactor + 1.0f;
    // The cast drops the fraction. At difficulty 1 the minimal-stun factor 0.5 gives a multiplier
    // of 1.5, so damage 25 costs 37.5, cut to 37. At difficulty 0 the damage is taken as given.
    robotHealth -= static_cast<int>(multiplier * static_cast<float>(damage));
    // Any hit that gets this far loses the medal for the run, whatever its size.
    levelStats.medalsWon[static_cast<size_t>(MedalTypes::notAScratch)] = false;
    Play(playerCtrl->zarboHurt);
    // A health of exactly 0 survives.
    if (robotHealth < 0) LevelFailed();
}

void SceneController::FreezeZarbo() {
    RestartStun(kFreezeTime);
}

// A new stun replaces the running one. Left alone, a 0.5 second stun from time 0 would switch off
// the sparks at 0.5, although a second hit at 0.3 lasts until 0.8.
void SceneController::RestartStun(float stunTime) {
    StopSequence(stunSequence);
    stunSequence = StartSequence(ZarboStunned(stunTime));
}

// The robot itself is held by the end time written to robotStunnedUntil; the sequence only keeps
// sound and sparks going for the same span.
engine::Sequence SceneController::ZarboStunned(float stunTime) {
    Play(zarboStunSound);
    if (playerCtrl) playerCtrl->robotStunnedUntil = GetTime().Now() + stunTime;
    Show(zarboSparks, true);
    co_await engine::WaitSeconds{stunTime};
    Show(zarboSparks, false);
    if (zarboStunSound) zarboStunSound->Stop();
}

// Runs on this controller, not on the robot, whose object is switched off at the start. The
// position is taken before that and flattened to z 0 for the wreck and the blasts.
engine::Sequence SceneController::ZarboExploded() {
    engine::Vec3 where;
    if (playerCtrl) {
        where = playerCtrl->GetTransform().Position();
        where.z = 0.0f;
        playerCtrl->Owner().SetActive(false);
    }
    SetInputDisabled(true);
    ToggleButtonVisibility(false);
    if (zarboDestroyedTemplate)
        engine::CreateInstance(Owner().GetScene(), zarboDestroyedTemplate, nullptr, where,
                               engine::Quat::Identity());
    for (int i = 0; i < kExplosions; ++i) {
        engine::Random& rng = GetWorld().Rng();
        const float dx = rng.Range(-kExplosionScatter, kExplosionScatter);
        const float dy = rng.Range(-kExplosionScatter, kExplosionScatter);
        Explode(where + engine::Vec3{dx, dy, 0.0f});
        // The wait also follows the last blast, so the failed screen appears after 10 times 0.25,
        // or 2.5 seconds of game time.
        co_await engine::WaitSeconds{kExplosionInterval};
    }
    Show(levelFailedScreen, true);
    HideHints();
}

void SceneController::CreateIsolatedExplosion(engine::Vec3 explosionPosition) {
    Explode(explosionPosition);
}

void SceneController::Explode(engine::Vec3 position) {
    if (explosionTemplate)
        engine::CreateInstance(Owner().GetScene(), explosionTemplate, nullptr, position,
                               engine::Quat::Identity());
}

// Aims from the muzzle, 0.25 below the robot's centre, not from the centre itself. With the robot
// at y 2 and the aim at y 1.75, the vertical part is 1.75 - 2 + 0.25 = 0 and the bolt flies level.
void SceneController::FireBullet(engine::Vec3 aimingPoint) {
    if (!player || !ReadyToFire()) return;
    CountShot();
    const auto* robotBody = player->Find<engine::Body2D>();
    if (!robotBody) {
        engine::Log::Write("QK", "robot " + player->Path() + " has no Body2D: it cannot fire");
        return;
    }
    const engine::Vec2 robot = robotBody->Position();
    const engine::Vec2 direction{aimingPoint.x - robot.x, aimingPoint.y - robot.y + kMuzzleDrop};
    // An aim exactly on the muzzle gives no direction to normalize.
    if (direction == engine::Vec2{}) return;
    engine::SceneObject* bolt = CreateBolt();
    if (!bolt) return;
    const engine::Vec2 velocity = direction.Normalized() * LaserBolt::bulletSpeed;
    Launch(*bolt, player->GetTransform().Position() - engine::Vec3{0.0f, kMuzzleDrop, 0.0f}, velocity);
    // The barrel's zero lies a quarter turn from the bolt's: for a shot to the left the bolt is at
    // 0 and the barrel at -90.
    if (auto* barrel = player->FindBelow<ZarboBarrel>(true))
        barrel->SetRotation(engine::MathUtil::SignedAngle(kBoltAxis, velocity) - 90.0f);
    if (playerCtrl && playerCtrl->zarboFiring) playerCtrl->zarboFiring->Play();
}

bool SceneController::ReadyToFire() const {
    if (!playerSprite || !playerSprite->Enabled()) return false; // hidden during the arrival
    return GetTime().Now() > timeWhenLastBulletFired + intervalBetweenBullets && playerAmmo >= 1;
}

// Restarts the firing interval and takes the ammo together, so ReadyToFire must be asked before
// this and not after.
void SceneController::CountShot() {
    timeWhenLastBulletFired = GetTime().Now();
    playerAmmo -= 1;
    levelStats.shotsFiredByPlayer += 1;
}

// Returns null when no instance could be made. The bolt is linked to this controller before Launch
// sends it off; one without a LaserBolt is returned all the same, just without the links.
engine::SceneObject* SceneController::CreateBolt() {
    engine::SceneObject* bolt =
        engine::CreateInstance(Owner().GetScene(), playerBulletTemplate, parentForProjectiles.Get());
    if (!bolt) return nullptr;
    if (auto* laser = bolt->Find<LaserBolt>()) {
        laser->sceneControl = this;
        laser->laserBoltImpactOnNothingInteresting = laserBoltImpactOnNothingInteresting;
    }
    return bolt;
}

} // namespace game
