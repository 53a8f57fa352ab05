/*
 * Runs an enemy that walks by a move program and shoots at the player robot through its animation.
 * A physics step runs the program unless the enemy is stunned, then moves the body, then checks
 * the exception zones. Firing takes two stages: CheckGun or FireStep raises "getReadyToFire", and
 * ScorpionFires later creates the bolt. Dying takes two as well: health reaches 0 and StartDeath
 * raises "beenKilled", then CreateShotObject removes the enemy. Health and destroyed_ record how
 * far dying has gone, so a kill is counted once and the removal happens once.
 */
#include "game/enemies/EnemyScorpion.h"

#include "engine/animation/AnimationController.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/CreateInstance.h"
#include "engine/data/TextCheckRegistry.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/FacingByScale.h"
#include "game/common/Utilities.h"
#include "game/enemies/ProgramChecker.h"
#include "game/level/PlayerControl.h"
#include "game/level/SceneController.h"
#include "game/level/ShotObject.h"
#include "game/spawning/EnemyProjectile.h"
#include "game/spawning/HostDifficulty.h"

#include <array>
#include <string>

namespace game {

ZARBO_COMPONENT(EnemyScorpion);

namespace {
constexpr float kPlatformBounce = 10.0f;
// Below this steering the enemy shows no walking.
constexpr float kWalkingThreshold = 0.1f;

// youngChild, easy, medium, hard.
constexpr std::array<EnemyScorpion::DifficultyRow, 4> kDifficulty{
    {{7, 2.0f, 40.0f}, {8, 1.2f, 45.0f}, {9, 0.75f, 47.0f}, {10, 0.5f, 50.0f}}};

const engine::Vec2 kUp{0.0f, 1.0f};

// The variable exists for its initializer, which registers the check during static initialization;
// problems in the move program or the exception zones are reported under their field.
[[maybe_unused]] const bool kProgramsChecked = engine::TextCheckRegistry::Instance().Add<EnemyScorpion>(
    [](EnemyScorpion& enemy, const engine::TextCheckRegistry::Report& report) {
        for (const ProgramProblem& problem : ProgramChecker::Check(
                 ProgramActorKind::enemyScorpion, enemy.Program().moveProgram, enemy.Zones().exceptionZones))
            report(problem.field, problem.Describe());
    });
} // namespace

EnemyScorpion::EnemyScorpion(EnemyTypes kind)
    : thisEnemyType(static_cast<int>(kind)), runner_(ProgramActorKind::enemyScorpion, *this), kind_(kind) {}

void EnemyScorpion::Fields(engine::FieldVisitor& v) {
    ShootableItem::Fields(v);
    runner_.State().Fields(v);
    zones_.Fields(v);
    motion_.Fields(v);
    v.Field("parentForProjectiles", parentForProjectiles);
    v.Field("bulletTemplate", bulletTemplate);
    v.Field("shotEnemyRobotTemplate", shotEnemyRobotTemplate);
    v.Field("explosionTemplate", explosionTemplate);
    v.Field("scorpionWalking", scorpionWalking);
    v.Field("bulletFiring", bulletFiring);
    v.Field("hit", hit);
    v.Field("_player", _player);
    v.Field("com", com);
    v.Field("enemyScale", enemyScale);
    // Held as an int, so the scene data can bring in a number that is no enemy type;
    // CheckSceneData replaces it before a kill is counted with it.
    v.EnumField<EnemyTypes>("thisEnemyType", thisEnemyType);
    v.Field("enemyRobotHealth", enemyRobotHealth);
    v.Field("gunSensorRange", gunSensorRange);
    v.Field("firingInterval", firingInterval);
    v.Field("aimWidth", aimWidth);
    v.Field("aimFocus", aimFocus);
    v.Field("aimFocusWhenFlipped", aimFocusWhenFlipped);
    v.Field("positionOfMuzzel", positionOfMuzzel);
    v.Field("positionOfMuzzelWhenFlipped", positionOfMuzzelWhenFlipped);
    v.Field("scaleWhenNotFlipped", scaleWhenNotFlipped);
    v.Field("scaleWhenFlipped", scaleWhenFlipped);
    v.Field("recoilWhenHit", recoilWhenHit);
    v.Field("stunDuration", stunDuration);
    v.Field("gotMagneticBoots", gotMagneticBoots);
    v.Field("magneticForce", magneticForce);
    v.Field("groundProxity", groundProxity);
    v.Field("platformLayers", platformLayers);
    v.Field("platformLayer", platformLayer);
    v.Field("programmedFire", programmedFire);
    v.Field("offsetFromPlayer", offsetFromPlayer);
    v.Field("offsetFromPlayerWhenFlipped", offsetFromPlayerWhenFlipped);
    v.Field("rotatedAimFocus", rotatedAimFocus);
    v.Field("rotatedAimFocusWhenFlipped", rotatedAimFocusWhenFlipped);
    v.Field("timeOfNextShot", timeOfNextShot);
    v.Field("timeWhenLastHit", timeWhenLastHit);
    v.Field("robotStunnedUntil", robotStunnedUntil);
    v.Field("_body", _body);
    v.Field("animation", animation);
}

void EnemyScorpion::Operations(engine::OperationVisitor& ops) {
    ops.Op("pressingLeft", [this] { pressingLeft(); });
    ops.Op("pressingRight", [this] { pressingRight(); });
    ops.Op("tryJump", [this] { tryJump(); });
    ops.Op("SelfDestruct", [this] { SelfDestruct(); });
    ops.Op("ScorpionFires", [this] { ScorpionFires(); });
    // Called this way, the enemy goes at once, with no death animation and no kill counted.
    ops.Op("CreateShotObject", [this] { CreateShotObject(); });
}

void EnemyScorpion::BeforeFirstFrame() {
    // The layer, the timers and the components.
    platformLayer = static_cast<int>(engine::Layers::Mask({"Platforms"}));
    timeOfNextShot = Now() + firstShotDelay;
    // A minute ago lies beyond faceAfterHitUntil (60 > 15), so the enemy does not start out turned
    // towards the player robot as if just hit.
    timeWhenLastHit = Now() - 60.0f;
    _body = Find<engine::Body2D>();
    animation = Find<engine::AnimationController>();
    const auto* sprite = Find<engine::SpriteRenderer>();
    if (_body) {
        _body->SetCenterOfMass(com);
        motion_.Attach(*_body, GetWorld().System<engine::Physics2D>());
    }
    CheckSceneData();
    // Stunned() tests for strictly earlier than this, so the enemy starts unstunned.
    robotStunnedUntil = Now();
    // The program and the exception zones; step 0 is loaded but not carried out.
    runner_.Start(!sprite || sprite->Enabled(), Position());
    zones_.ProcessExceptionZones(runner_.Profile().logsDuffExceptionZones);
    // The difficulty, and the cone.
    difficultyLevel_ = HostDifficulty::Of(*this);
    // Replaces the health, firing interval and sensor range that the fields held until now.
    ApplyDifficulty(HostDifficulty::Pick(kDifficulty, difficultyLevel_));
    // The width is measured to either side of the focus. The focus (-1, 0.55) points about 29
    // degrees above level, so an upright enemy facing left covers from about 26 degrees below
    // level to 84 above.
    aimWidth = 55.0f;
    aimFocus = {-1.0f, 0.55f};
    aimFocusWhenFlipped = {1.0f, 0.55f};
}

// What the enemy cannot do without is logged with its place; an enemy type out of range is the kind's.
void EnemyScorpion::CheckSceneData() {
    const std::string where = Owner().Path() + ": " + std::string(TypeName());
    if (!_body) engine::Log::Write("QK", where + " needs a Body2D on its object; it stays put");
    if (!animation)
        engine::Log::Write("QK", where + " has no AnimationController: its program never runs and it "
                                         "is blown up at once when it dies");
    if (!_player) engine::Log::Write("QK", where + " has no _player: it never aims and counts no kill");
    // A valid type ends the checks here; what follows is the fallback to kind_.
    if (thisEnemyType >= 0 && thisEnemyType < static_cast<int>(enemyTypeCount)) return;
    engine::Log::Write("QK", where + ".thisEnemyType " + std::to_string(thisEnemyType) +
                                 " is not an enemy type; it counts as " +
                                 std::to_string(static_cast<int>(kind_)));
    thisEnemyType = static_cast<int>(kind_);
}

void EnemyScorpion::ApplyDifficulty(const DifficultyRow& row) {
    enemyRobotHealth = row.health;
    firingInterval = row.firingInterval;
    gunSensorRange = row.gunSensorRange;
}

void EnemyScorpion::PhysicsStep() {
    // Between CreateShotObject and the actual removal a step may still come; destroyed_ makes it
    // do nothing.
    if (destroyed_ || !_body) return;
    // 1. The program, unless stunned.
    if (!Stunned()) runner_.RunSteps([this] { return RunProgram(); });
    // 2. The position update.
    UpdatePosition();
    // 3. The exception zones.
    if (runner_.EvaluateExceptionZones(zones_, BodyPosition())) runner_.LoadNextProgramStep();
}

// The geometry is refreshed even while a firing clip holds the program, because ScorpionFires and
// Face read the offsets then. While the enemy is stunned this method does not run, and the offsets
// keep their last values.
bool EnemyScorpion::RunProgram() {
    // 1. Where the muzzles are, and where the player robot is from each.
    RefreshGeometry();
    bool ended = false;
    // 2. The gun check and the step in progress, only while resting or walking.
    if (ProgramRuns()) {
        CheckGun();
        ended = runner_.RunCurrentStep();
    }
    // 3. The walking flag.
    ShowWalking();
    // 4. The runner loads the next step when this one ended.
    return ended;
}

// Example: upright at (10, 0) with the player robot at (20, 1.7), the muzzles are at (9.5, 1.7)
// and (10.5, 1.7), giving offsets (10.5, 0) and (9.5, 0). Without a player robot the enemy's own
// position stands in, so the offsets are meaningless for aiming and the callers must test _player.
void EnemyScorpion::RefreshGeometry() {
    const float z = GetTransform().Angles().z;
    const engine::Vec2 own = BodyPosition();
    const engine::Vec2 muzzle = own + Utilities::RotVector(positionOfMuzzel.xy(), z);
    const engine::Vec2 flippedMuzzle = own + Utilities::RotVector(positionOfMuzzelWhenFlipped.xy(), z);
    const engine::Vec2 player = _player ? _player->GetTransform().Position().xy() : own;
    offsetFromPlayer = player - muzzle;
    offsetFromPlayerWhenFlipped = player - flippedMuzzle;
    rotatedAimFocus = Utilities::RotVector(aimFocus, z);
    rotatedAimFocusWhenFlipped = Utilities::RotVector(aimFocusWhenFlipped, z);
}

// During any other clip, such as one for shooting or dying, the current step is neither advanced
// nor ended.
bool EnemyScorpion::ProgramRuns() const {
    return PlaysClip("idle") || PlaysClip("walk");
}

// Raises the flag and fires nothing itself. timeOfNextShot moves on in ScorpionFires, so an
// attempt that comes to nothing costs no waiting time.
void EnemyScorpion::CheckGun() {
    if (!_player || !(Now() > timeOfNextShot) || !(offsetFromPlayer.Length() < gunSensorRange)) return;
    if (!AimedAtPlayer()) return;
    // A platform between the muzzle and the robot hides it.
    const engine::Vec2 offset = FacingOffset();
    // The ray is exactly as long as the distance to the player robot, so a platform behind the
    // robot does not block the shot.
    if (GetWorld().System<engine::Physics2D>().Raycast(FacingMuzzle(), offset.Normalized(), offset.Length(),
                                                       static_cast<uint32_t>(platformLayer)))
        return;
    // Culling must not switch the enemy off between raising the flag and the shot.
    canBeDisabledWhenOutOfRange = false;
    SetFlag("getReadyToFire", true);
}

// In the cone of the side it faces, measured from that side's muzzle.
bool EnemyScorpion::AimedAtPlayer() const {
    if (FacesLeft()) return engine::MathUtil::Angle(offsetFromPlayer, rotatedAimFocus) < aimWidth;
    if (FacingByScale::FacesRight(GetTransform()))
        return engine::MathUtil::Angle(offsetFromPlayerWhenFlipped, rotatedAimFocusWhenFlipped) < aimWidth;
    return false;
}

// Worked out afresh from the body, so the bolt starts where the enemy is now and not where
// RefreshGeometry last saw it.
engine::Vec2 EnemyScorpion::FacingMuzzle() const {
    const engine::Vec3 offset = FacesLeft() ? positionOfMuzzel : positionOfMuzzelWhenFlipped;
    return BodyPosition() + Utilities::RotVector(offset.xy(), BodyRotation());
}

engine::Vec2 EnemyScorpion::FacingOffset() const {
    return FacesLeft() ? offsetFromPlayer : offsetFromPlayerWhenFlipped;
}

// The programmed shot skips the range, cone, sight and interval tests of CheckGun. FireStepLoaded
// has already set programmedFire, which tells ScorpionFires to keep the program's angle.
void EnemyScorpion::FireStep() {
    canBeDisabledWhenOutOfRange = false;
    SetFlag("getReadyToFire", true);
}

// Keeps a move step waiting while a shot is being prepared.
bool EnemyScorpion::HoldMoveStep() const {
    return Flagged("getReadyToFire");
}

void EnemyScorpion::ShowWalking() {
    const bool walking = std::fabs(motion_.directionFromOnScreen) >= kWalkingThreshold;
    // Going on only when the flag changes matters: otherwise each run would clear
    // canBeDisabledWhenOutOfRange again and undo a permission given meanwhile.
    if (walking == Flagged("moving")) return;
    canBeDisabledWhenOutOfRange = false;
    SetFlag("moving", walking);
}

// Comes some time after the flag was raised, so the enemy may have died or the robot may have left
// the cone. In the latter case it returns before the interval is renewed, and CheckGun may try
// again at once.
void EnemyScorpion::ScorpionFires() {
    if (destroyed_ || Dead()) return;
    // 1. An automatic shot needs the robot in the cone still.
    if (!programmedFire && !AimedAtPlayer()) return;
    // 2. The interval.
    timeOfNextShot = Now() + firingInterval;
    // 3. The direction.
    ProgramState& program = runner_.State();
    // The mark is used up by one shot. An automatic shot writes its own angle into the program
    // state, over the one held there.
    if (programmedFire)
        programmedFire = false;
    else
        program.fireAngle = engine::MathUtil::SignedAngle(kUp, FacingOffset());
    // 4. The bolt, from the muzzle of the side it faces.
    engine::SceneObject* bolt =
        engine::CreateInstance(Owner().GetScene(), bulletTemplate, parentForProjectiles.Get());
    // Without a bolt the interval and the programmed mark are still spent.
    if (!bolt) return;
    const engine::Vec2 muzzle = FacingMuzzle();
    // Angles count from straight up, counter-clockwise. Example: 90 gives the direction (-1, 0),
    // so the bolt flies left at 40, and its turn is 90 - 90 = 0; the bolt's unturned pose
    // therefore points left.
    const float a = program.fireAngle * engine::kRadiansPerDegree;
    engine::Transform& t = bolt->GetTransform();
    t.SetPosition({muzzle.x, muzzle.y, GetTransform().Position().z});
    t.RotateAround(program.fireAngle - 90.0f);
    if (auto* projectile = bolt->Find<EnemyProjectile>())
        projectile->playerBody = _player ? _player->Find<engine::Body2D>() : nullptr;
    if (auto* body = bolt->Find<engine::Body2D>()) {
        body->SetPosition(muzzle);
        body->SetVelocity(engine::Vec2{-std::sin(a), std::cos(a)} * projectileSpeed);
    }
}

void EnemyScorpion::pressingLeft() {
    motion_.Steer(false);
}

void EnemyScorpion::pressingRight() {
    motion_.Steer(true);
}

void EnemyScorpion::tryJump() {
    motion_.tryJump(Now());
}

// The settings are read from the fields at every step, so a value changed by a kind or by the
// scene takes effect at the next one. The motion also gets the stun, since it runs on while the
// program pauses.
void EnemyScorpion::UpdatePosition() {
    motion_.UpdatePosition({groundProxity, magneticForce, gotMagneticBoots, Mask()},
                           {Now(), GetTime().fixedDeltaTime, Stunned(), runner_.State().speed},
                           [this] { Face(); });
}

// Example: hit at time 100, the enemy turns to the player robot from 101.5 to 115, whichever way
// it walks. Outside that span it follows its horizontal movement, and with none it keeps its side.
void EnemyScorpion::Face() {
    const float sinceHit = Now() - timeWhenLastHit;
    if (sinceHit > faceAfterHitFrom && sinceHit < faceAfterHitUntil)
        FaceSide(offsetFromPlayer.x > 0.0f);
    else if (motion_.deltaHor < 0.0f && FacingByScale::FacesRight(GetTransform()))
        FaceSide(false);
    else if (motion_.deltaHor > 0.0f && FacesLeft())
        FaceSide(true);
}

// The unflipped scale faces left, so facing right takes the flipped one.
void EnemyScorpion::FaceSide(bool right) {
    FacingByScale::Face(GetTransform(), right ? scaleWhenFlipped : scaleWhenNotFlipped);
}

bool EnemyScorpion::FacesLeft() const {
    return FacingByScale::FacesLeft(GetTransform());
}

void EnemyScorpion::OnContactBegin(const engine::Contact& contact) {
    if (!_body || destroyed_) return;
    const engine::SceneObject& other = *contact.otherObject;
    // A touch costs no health and does not stun; it just starts the time span in which Face turns
    // to the robot.
    if (other.Find<PlayerControl>()) timeWhenLastHit = Now();
    if (other.Layer() != engine::Layers::NameToLayer("Platforms")) return;
    // Bumped into something that is not under its feet: bounce away.
    const engine::Vec2 down = Utilities::RotVector({0.0f, -1.0f}, _body->Rotation());
    // The ray runs from the body along its own down, so a floor, wall or ceiling it is walking on
    // counts as ground. Otherwise the bounce replaces the whole velocity: a normal of (1, 0) gives
    // (10, 0).
    if (!GetWorld().System<engine::Physics2D>().Raycast(_body->Position(), down, groundProxity, Mask()))
        _body->SetVelocity(contact.normal * kPlatformBounce);
}

void EnemyScorpion::ItemShot(engine::Vec2 bulletVelocity) {
    switch (LoseHealthPoint()) {
    case HitResult::hurt:
        timeWhenLastHit = Now();
        canBeDisabledWhenOutOfRange = false;
        Stun(bulletVelocity);
        break;
    case HitResult::killed:
        // The dying enemy has to stay active for its death animation to reach the end. It gets no
        // stun and no push.
        canBeDisabledWhenOutOfRange = false;
        break;
    case HitResult::none:
        break;
    }
}

// Costs no health and leaves timeWhenLastHit alone, so the enemy does not turn to the player robot
// because of it.
void EnemyScorpion::ItemShotByEnemy(engine::Vec2 bulletVelocity) {
    if (Dead() || destroyed_) return;
    canBeDisabledWhenOutOfRange = false;
    Stun(bulletVelocity);
}

// Example: health 2 drops to 1 and returns hurt; the next hit drops it to 0, counts the kill and
// returns killed; one after that returns none. StartDeath comes last because without an animation
// it asks for the enemy's removal at once.
EnemyScorpion::HitResult EnemyScorpion::LoseHealthPoint() {
    // Hits after the fatal one do nothing, so each enemy counts one kill.
    if (Dead() || destroyed_) return HitResult::none;
    enemyRobotHealth -= 1;
    if (!Dead()) return HitResult::hurt;
    if (_player && _player->sceneControl) _player->sceneControl->levelStats.CountKill(thisEnemyType);
    engine::CreateInstance(Owner().GetScene(), explosionTemplate, nullptr, GetTransform().Position(),
                           engine::Quat::Identity());
    StartDeath();
    return HitResult::killed;
}

// A new hit restarts the stun instead of adding to it: with 2 seconds, hits at 10 and 11 end it at
// 13. The shot's direction is normalized, so its speed does not change the push.
void EnemyScorpion::Stun(engine::Vec2 bulletVelocity) {
    SetFlag("respondToHit", true);
    robotStunnedUntil = Now() + stunDuration;
    if (_body) _body->AddForce(bulletVelocity.Normalized() * recoilWhenHit);
}

void EnemyScorpion::SelfDestruct() {
    if (destroyed_) return;
    // Zero health makes Dead() true, so shots during the death animation count no kill and
    // ScorpionFires stays silent.
    enemyRobotHealth = 0;
    StartDeath();
}

void EnemyScorpion::DestructByProgram() {
    SelfDestruct();
}

// The death animation ends in ScorpionDie, which blows the enemy up; without one it goes at once.
void EnemyScorpion::StartDeath() {
    if (animation)
        SetFlag("beenKilled", true);
    else
        CreateShotObject();
}

void EnemyScorpion::CreateShotObject() {
    if (destroyed_) return;
    // Set before anything is created, so a second call, from the hook or the operation, adds no
    // more debris.
    destroyed_ = true;
    const engine::Vec3 position = GetTransform().Position();
    engine::Scene& scene = Owner().GetScene();
    engine::CreateInstance(scene, explosionTemplate, nullptr, position, engine::Quat::Identity());
    ShotObject::Throw(scene, shotEnemyRobotTemplate, ShotObject::ThrowVelocity(GetWorld().Rng(), {}),
                      position);
    // Comes last, as the position and the scene above are taken from the owner.
    GetWorld().Destroy(&Owner());
}

void EnemyScorpion::SetFlag(std::string_view name, bool value) {
    if (animation) animation->SetBool(name, value);
}

bool EnemyScorpion::Flagged(std::string_view name) const {
    return animation && animation->GetBool(name);
}

bool EnemyScorpion::PlaysClip(std::string_view clip) const {
    return animation && animation->CurrentClipName() == clip;
}

// Falls back to the transform, so the runner and the geometry get an answer without a body too.
engine::Vec2 EnemyScorpion::BodyPosition() const {
    return _body ? _body->Position() : Position();
}

float EnemyScorpion::BodyRotation() const {
    return _body ? _body->Rotation() : GetTransform().Angles().z;
}

// The timers hold absolute moments on this clock and are compared with it, not counted down.
float EnemyScorpion::Now() const {
    return GetTime().Now();
}

engine::Vec2 EnemyScorpion::Position() const {
    return GetTransform().Position().xy();
}

} // namespace game
