/*
 * Holds the flight, aiming, damage and death that the kinds of flying robot build on. StartFlying
 * must run first, as it fills in the difficulty values, finds the components and starts the
 * program runner. In each physics step BeginPhysicsStep refreshes the destination and player
 * offsets, which the aiming and steering helpers then read. Hits lower the health and set
 * animation flags, and BlowUp finally removes the object.
 */
#include "game/enemies/FlyingRobot.h"

#include "engine/animation/AnimationController.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/data/CreateInstance.h"
#include "engine/data/TextCheckRegistry.h"
#include "engine/physics/Body2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/EnemyTypes.h"
#include "game/common/FacingByScale.h"
#include "game/enemies/ProgramChecker.h"
#include "game/level/PlayerControl.h"
#include "game/level/SceneController.h"
#include "game/level/ShotObject.h"
#include "game/spawning/HostDifficulty.h"

namespace game {

namespace {
// Added to the start time, and PlayerInSights stays false until that moment has passed.
constexpr float kFirstShotDelay = 0.75f;
constexpr float kDebrisSpread = 2.0f;
// Both bounds are negative, so the debris flies toward negative z at a speed between 5 and 15.
constexpr float kDebrisNearest = -15.0f;
constexpr float kDebrisFarthest = -5.0f;

// Only the initialiser matters: it registers a check that reports each problem in a robot's move
// program or zone text under the field it belongs to.
[[maybe_unused]] const bool kProgramsChecked = engine::TextCheckRegistry::Instance().Add<FlyingRobot>(
    [](FlyingRobot& robot, const engine::TextCheckRegistry::Report& report) {
        for (const ProgramProblem& problem : ProgramChecker::Check(
                 robot.ActorKind(), robot.Program().moveProgram, robot.Zones().exceptionZones))
            report(problem.field, problem.Describe());
    });
} // namespace

FlyingRobot::FlyingRobot(ProgramActorKind kind, int enemyType, const KindValues& values)
    : thisEnemyType(enemyType), runner_(kind, *this) {
    // Needs runner_ to be built already, since the speed is written into its program state.
    ApplyKindValues(values);
}

void FlyingRobot::Fields(engine::FieldVisitor& v) {
    ShootableItem::Fields(v);
    runner_.State().Fields(v);
    zones_.Fields(v);
    v.Field("bulletTemplate", bulletTemplate);
    v.Field("shotEnemyRobotTemplate", shotEnemyRobotTemplate);
    v.Field("explosionTemplate", explosionTemplate);
    v.Field("firing", firing);
    v.Field("hit", hit);
    v.Field("_player", _player);
    v.EnumField<EnemyTypes>("thisEnemyType", thisEnemyType);
    v.Field("dragonflyHealth", dragonflyHealth);
    v.Field("firingInterval", firingInterval);
    v.Field("stunDuration", stunDuration);
    v.Field("gunSensorRange", gunSensorRange);
    v.Field("aimWidth", aimWidth);
    v.Field("recoilWhenHit", recoilWhenHit);
    v.Field("moveSmoothTime", moveSmoothTime);
    v.Field("aimFocus", aimFocus);
    v.Field("aimFocusWhenFlipped", aimFocusWhenFlipped);
    v.Field("positionOfMuzzel", positionOfMuzzel);
    v.Field("positionOfMuzzelWhenFlipped", positionOfMuzzelWhenFlipped);
    v.Field("scaleWhenNotFlipped", scaleWhenNotFlipped);
    v.Field("scaleWhenFlipped", scaleWhenFlipped);
    v.Field("platformLayer", platformLayer);
    v.Field("timeOfNextShot", timeOfNextShot);
    v.Field("offsetFromPlayer", offsetFromPlayer);
    v.Field("xVelocityRateOfChange", xVelocityRateOfChange);
    v.Field("yVelocityRateOfChange", yVelocityRateOfChange);
    v.Field("robotStunnedUntil", robotStunnedUntil);
    v.Field("_body", _body);
    v.Field("_renderer", _renderer);
    v.Field("robotAnimation", robotAnimation);
}

void FlyingRobot::Operations(engine::OperationVisitor& ops) {
    ops.Op("SelfDestruct", [this] { SelfDestruct(); });
}

void FlyingRobot::ApplyKindValues(const KindValues& values) {
    aimFocus = values.aimFocus;
    aimFocusWhenFlipped = values.aimFocusWhenFlipped;
    positionOfMuzzel = values.positionOfMuzzel;
    positionOfMuzzelWhenFlipped = values.positionOfMuzzelWhenFlipped;
    // The speed lives in the program state, where EaseVelocityTowardDestination reads it anew on
    // each call.
    runner_.State().speed = values.speed;
    moveSmoothTime = values.moveSmoothTime;
    recoilWhenHit = values.recoilWhenHit;
}

// The level must be known before a row can be picked, and the runner starts last, when zones,
// timers and components are in place.
void FlyingRobot::StartFlying(const DifficultyColumn& column) {
    difficultyLevel_ = HostDifficulty::Of(*this);
    ApplyDifficulty(column);
    zones_.ProcessExceptionZones(runner_.Profile().logsDuffExceptionZones);
    platformLayer = static_cast<int>(engine::Layers::Mask({"Platforms"}));
    timeOfNextShot = Now() + kFirstShotDelay;
    _body = Find<engine::Body2D>();
    _renderer = Find<engine::SpriteRenderer>();
    robotAnimation = Find<engine::AnimationController>();
    // A missing component is logged and start-up goes on, so code that uses these references has
    // to allow for null.
    const auto lacks = [this](const char* what) {
        engine::Log::Write("QK", Owner().Path() + ": " + std::string(TypeName()) + what);
    };
    if (!_body) lacks(" needs a Body2D on its object; it stays put");
    if (!robotAnimation) lacks(" needs an AnimationController on its object; it neither flies nor fires");
    if (!_player) lacks(" has no _player; it never aims and counts no kill");
    robotStunnedUntil = Now();
    // Without a sprite renderer the robot counts as visible at the start.
    runner_.Start(!_renderer || _renderer->Enabled(), Position());
}

void FlyingRobot::ApplyDifficulty(const DifficultyColumn& column) {
    const DifficultyRow& row = HostDifficulty::Pick(column, difficultyLevel_);
    dragonflyHealth = row.health;
    firingInterval = row.firingInterval;
    stunDuration = row.stunDuration;
    gunSensorRange = row.gunSensorRange;
    aimWidth = row.aimWidth;
}

const std::string& FlyingRobot::BeginPhysicsStep() {
    // 1. The exception zones.
    if (runner_.EvaluateExceptionZones(zones_, _body ? _body->Position() : Position()))
        runner_.LoadNextProgramStep();
    // 2. Where the destination and the player robot are.
    toDestination_ = runner_.State().stepDestination - Position();
    // Measured from the muzzle, not the centre: with the robot at (0, 0), the muzzle at (-1, 0)
    // and the player at (-11, 0) the offset is (-10, 0).
    if (_player) offsetFromPlayer = _player->GetTransform().Position().xy() - Position() - Muzzle();
    const std::string& clip = Clip();
    // The hit clip is already playing, so the request is withdrawn before it can start the state a
    // second time.
    if (clip == "hit") SetBool("respondToHit", false);
    return clip;
}

void FlyingRobot::LoadWhenEnded() {
    ProgramState& program = runner_.State();
    if (!program.finishedPreviousStep) return;
    // Cleared before loading, so that a mark set while the next step loads is not wiped out.
    program.finishedPreviousStep = false;
    runner_.LoadNextProgramStep();
}

bool FlyingRobot::PlayerInSights() const {
    // The comparisons are strict: a player exactly at the range, or a moment exactly at
    // timeOfNextShot, does not count.
    if (!_player || !(offsetFromPlayer.Length() < gunSensorRange) || !(Now() > timeOfNextShot)) return false;
    const engine::Vec2 focus = FacesLeft() ? aimFocus : aimFocusWhenFlipped;
    // aimWidth is measured to either side of the focus, so 75 covers a cone of 150 degrees.
    return engine::MathUtil::Angle(offsetFromPlayer, focus) < aimWidth;
}

// Call only with _body set. The wanted velocity points at the destination with the length of the
// program speed: an offset of (30, 40) at speed 10 has length 50 and gives (6, 8). Each axis is
// then eased separately, with its own rate of change kept in a field between steps.
void FlyingRobot::EaseVelocityTowardDestination() {
    const float distance = toDestination_.Length();
    // Already there: the wanted velocity is none, not a division by zero.
    const engine::Vec2 wanted =
        distance > 0.0f ? toDestination_ / distance * runner_.State().speed : engine::Vec2{};
    const engine::Vec2 v = _body->Velocity();
    const float dt = GetTime().fixedDeltaTime;
    _body->SetVelocity(
        {engine::MathUtil::SpringTowards(v.x, wanted.x, xVelocityRateOfChange, moveSmoothTime, dt),
         engine::MathUtil::SpringTowards(v.y, wanted.y, yVelocityRateOfChange, moveSmoothTime, dt)});
}

// Needs _body as well. A horizontal velocity of exactly zero keeps the present facing, so a robot
// at rest or moving straight up does not flip.
void FlyingRobot::TurnByVelocity() {
    const float vx = _body->Velocity().x;
    const bool left = FacesLeft();
    if (vx < 0.0f && !left)
        FaceLeft();
    else if (vx > 0.0f && left)
        FaceRight();
}

bool FlyingRobot::FacesLeft() const {
    return FacingByScale::FacesLeft(GetTransform());
}

void FlyingRobot::FaceLeft() {
    // The unflipped scale is the one that faces left; facing right mirrors x.
    FacingByScale::Face(GetTransform(), scaleWhenNotFlipped);
}

void FlyingRobot::FaceRight() {
    FacingByScale::Face(GetTransform(), scaleWhenFlipped);
}

engine::Vec2 FlyingRobot::Muzzle() const {
    // Each facing has its own stored offset, so the result needs no mirroring by the caller.
    return (FacesLeft() ? positionOfMuzzel : positionOfMuzzelWhenFlipped).xy();
}

float FlyingRobot::PlayerDx() const {
    return _player ? _player->GetTransform().Position().x - GetTransform().Position().x : 0.0f;
}

bool FlyingRobot::IsObstacle(const engine::SceneObject& other) const {
    // Either test is enough: a shootable counts on whatever layer it is, and a platform needs no
    // component.
    return other.Find<ShootableItem>() || other.Layer() == engine::Layers::NameToLayer("Platforms");
}

// Overwrites the destination of the program step in progress. With the robot at (5, 5) and a
// normal of (0, 1) the new one lies around (5, 13), up to one unit off on each axis. On a zero
// normal nothing changes.
bool FlyingRobot::BackOff(engine::Vec2 normal) {
    if (normal.x == 0.0f && normal.y == 0.0f) return false;
    engine::Random& random = GetWorld().Rng();
    const engine::Vec2 scatter{random.Range(-backOffScatter, backOffScatter),
                               random.Range(-backOffScatter, backOffScatter)};
    ProgramState& program = runner_.State();
    program.stepDestination = Position() + normal * backOffDistance + scatter;
    program.stepDestinationAcceptableRadius = backOffRadius;
    return true;
}

void FlyingRobot::ItemShot(engine::Vec2 bulletVelocity) {
    // Hits after the last one do nothing, so two bolts in one step count one kill.
    if (Dead()) return;
    // With 2 health left, the first hit wounds and stuns, and the second counts the kill and
    // starts the death. Health is then 0, which makes Dead() true for later shots.
    dragonflyHealth -= 1;
    if (dragonflyHealth > 0) {
        Wounded();
        Stun(bulletVelocity);
        return;
    }
    CountKill();
    SelfDestruct();
    // This explosion marks the last hit; BlowUp creates a separate one when the death state ends.
    engine::CreateInstance(Owner().GetScene(), KillExplosion(), nullptr, GetTransform().Position(),
                           engine::Quat::Identity());
}

void FlyingRobot::ItemShotByEnemy(engine::Vec2 bulletVelocity) {
    if (Dead()) return;
    // Shots from other enemies stun and push but cost no health, so they never count a kill.
    Stun(bulletVelocity);
}

void FlyingRobot::Stun(engine::Vec2 bulletVelocity) {
    // A new hit restarts the stun instead of adding to it: with 0.6 s, hits at 10.0 and 10.3 end
    // it at 10.9. The time is set before the flag because the hit state's hook copies it on
    // entering.
    robotStunnedUntil = Now() + stunDuration;
    if (_body) _body->AddForce(bulletVelocity.Normalized() * recoilWhenHit);
    canBeDisabledWhenOutOfRange = false;
    SetBool("respondToHit", true);
}

void FlyingRobot::SelfDestruct() {
    // The robot has to stay enabled from here on, since its removal waits for the death animation
    // to end.
    canBeDisabledWhenOutOfRange = false;
    SetBool("beenKilled", true);
}

void FlyingRobot::DestructByProgram() {
    // Zeroed first, so shots that land during the death animation are ignored and count no kill.
    dragonflyHealth = 0;
    SelfDestruct();
}

void FlyingRobot::BlowUp(const engine::AssetRef<engine::Template>& explosion) {
    // A repeated call while the object is being destroyed would create a second explosion and more
    // debris.
    if (Owner().IsDestroying()) return;
    engine::Random& random = GetWorld().Rng();
    const engine::Vec3 velocity{random.Range(-kDebrisSpread, kDebrisSpread),
                                random.Range(-kDebrisSpread, kDebrisSpread),
                                random.Range(kDebrisNearest, kDebrisFarthest)};
    const engine::Vec3 position = GetTransform().Position();
    engine::Scene& scene = Owner().GetScene();
    engine::CreateInstance(scene, explosion, nullptr, position, engine::Quat::Identity());
    ShotObject::Throw(scene, shotEnemyRobotTemplate, velocity, position);
    GetWorld().Destroy(&Owner());
}

void FlyingRobot::CountKill() {
    // Without a player robot or its scene controller the kill goes uncounted, but the robot still
    // dies.
    if (_player && _player->sceneControl) _player->sceneControl->levelStats.CountKill(thisEnemyType);
}

const std::string& FlyingRobot::Clip() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    return robotAnimation ? robotAnimation->CurrentClipName() : none;
}

void FlyingRobot::SetTrigger(const char* name) {
    // Without an animation controller, triggers and flags are dropped silently; StartFlying has
    // already logged the lack.
    if (robotAnimation) robotAnimation->SetTrigger(name);
}

void FlyingRobot::SetBool(const char* name, bool value) {
    if (robotAnimation) robotAnimation->SetBool(name, value);
}

float FlyingRobot::Now() const {
    return GetTime().Now();
}

engine::Vec2 FlyingRobot::Position() const {
    // Drops z, so distances and destinations are worked out in the plane of the level.
    return GetTransform().Position().xy();
}

} // namespace game
