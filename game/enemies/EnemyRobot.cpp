/*
 * Drives an enemy robot that follows a movement program, fires at the player and can be shot. Each
 * physics step runs the program through runner_, with a gun check ahead of every step run, then
 * moves the body through motion_ and tests the exception zones. The gun check may swap the current
 * action for a shot, which Fire turns into a flame burst. Hits stun the robot, which holds up the
 * program but not the movement update. Once destroyed_ is set, the steps, contacts and further
 * destruction do nothing.
 */
#include "game/enemies/EnemyRobot.h"

#include "engine/animation/AnimationController.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/CreateInstance.h"
#include "engine/data/TextCheckRegistry.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/EnemyTypes.h"
#include "game/common/Utilities.h"
#include "game/enemies/EnemyRobotActions.h"
#include "game/enemies/ProgramChecker.h"
#include "game/level/PlayerControl.h"
#include "game/level/SceneController.h"
#include "game/level/ShotObject.h"
#include "game/spawning/HostDifficulty.h"

#include <array>
#include <optional>
#include <string>

namespace game {

ZARBO_COMPONENT(EnemyRobot);

namespace {
constexpr float kGroundRay = 1.9f;
constexpr float kPlatformBounce = 10.0f;
constexpr float kFlameHeight = 0.5f;
// The "speed" parameter at which the animation changes between resting and rolling.
constexpr float kRollingThreshold = 1.0f;

// The values that depend on difficulty. aimWidth reaches to either side of the aim focus, so 60
// makes a cone 120 wide.
struct DifficultyRow {
    int health;
    float firingInterval;
    float gunSensorRange;
    float aimWidth;
};

// youngChild, easy, medium, hard.
constexpr std::array<DifficultyRow, 4> kDifficulty{
    {{6, 8.0f, 18.0f, 60.0f}, {8, 6.0f, 20.0f, 90.0f}, {10, 6.0f, 22.0f, 180.0f}, {12, 6.0f, 24.0f, 180.0f}}};

// The flag exists so that the check is registered while statics are initialised; nothing reads it,
// hence maybe_unused. The check reports each problem found in a robot's program under the field it
// belongs to.
[[maybe_unused]] const bool kProgramsChecked = engine::TextCheckRegistry::Instance().Add<EnemyRobot>(
    [](EnemyRobot& robot, const engine::TextCheckRegistry::Report& report) {
        for (const ProgramProblem& problem : ProgramChecker::Check(
                 ProgramActorKind::enemyRobot, robot.Program().moveProgram, robot.Zones().exceptionZones))
            report(problem.field, problem.Describe());
    });

// A template cannot name the scene's robot, so only scenes are held to it; the replenisher sets it on
// the robots it rebuilds.
[[maybe_unused]] const bool kPlayerChecked = engine::TextCheckRegistry::Instance().AddSceneCheck(
    [](const engine::Scene& scene, const std::string&, const engine::TextCheckRegistry::SceneReport& report) {
        scene.ForEachObject([&](engine::SceneObject& object) {
            // A robot the scene leaves disabled is on show, never in play.
            if (const auto* robot = object.Find<EnemyRobot>(); robot && robot->Enabled() && !robot->_player)
                report(object.Path() + ": EnemyRobot._player",
                       "not set: the robot never fires and its kill is "
                       "not counted");
        });
    });
} // namespace

EnemyRobot::EnemyRobot() : runner_(ProgramActorKind::enemyRobot, *this) {}

void EnemyRobot::Fields(engine::FieldVisitor& v) {
    // The base class and the three helper objects list their fields through the same visitor, so
    // their names share one set with the robot's own and must not clash with them.
    ShootableItem::Fields(v);
    runner_.State().Fields(v);
    zones_.Fields(v);
    motion_.Fields(v);
    v.Field("hit", hit);
    v.Field("flameThrower", flameThrower);
    v.Field("shotEnemyRobotTemplate", shotEnemyRobotTemplate);
    v.Field("explosionTemplate", explosionTemplate);
    v.Field("_player", _player);
    v.Field("gotMagneticBoots", gotMagneticBoots);
    v.Field("com", com);
    v.Field("platformLayers", platformLayers);
    v.Field("groundProxity", groundProxity);
    v.Field("recoilWhenHit", recoilWhenHit);
    v.EnumField<EnemyTypes>("thisEnemyType", thisEnemyType);
    v.Field("enemyRobotHealth", enemyRobotHealth);
    v.Field("gunSensorRange", gunSensorRange);
    v.Field("aimWidth", aimWidth);
    v.Field("firingInterval", firingInterval);
    v.Field("aimFocus", aimFocus);
    v.Field("aimFocusWhenFlipped", aimFocusWhenFlipped);
    v.Field("rotatedAimFocus", rotatedAimFocus);
    v.Field("rotatedAimFocusWhenFlipped", rotatedAimFocusWhenFlipped);
    v.Field("offsetFromPlayer", offsetFromPlayer);
    v.Field("timeOfNextShot", timeOfNextShot);
    v.Field("timeWhenLastHit", timeWhenLastHit);
    v.Field("robotStunnedUntil", robotStunnedUntil);
    v.Field("flames", flames);
    v.Field("_body", _body);
    v.Field("_renderer", _renderer);
    v.Field("robotAnimation", robotAnimation);
}

void EnemyRobot::Operations(engine::OperationVisitor& ops) {
    ops.Op("pressingLeft", [this] { pressingLeft(); });
    ops.Op("pressingRight", [this] { pressingRight(); });
    ops.Op("tryJump", [this] { tryJump(); });
    ops.Op("SelfDestruct", [this] { SelfDestruct(); });
}

// Sets up the timers and components before the program starts, and the steering last. Values that
// the scene gave to the fields written here are replaced.
void EnemyRobot::BeforeFirstFrame() {
    // 1. Timers, body and sprite.
    timeOfNextShot = Now() + firstShotDelay;
    _body = Find<engine::Body2D>();
    _renderer = Find<engine::SpriteRenderer>();
    robotAnimation = Find<engine::AnimationController>();
    if (_body) {
        _body->SetCenterOfMass(com);
        motion_.Attach(*_body, GetWorld().System<engine::Physics2D>());
    } else {
        engine::Log::Write("QK", Owner().Path() + ": EnemyRobot needs a Body2D on its object; it stays put");
    }
    if (!_player)
        engine::Log::Write("QK",
                           Owner().Path() +
                               ": EnemyRobot._player is not set; it never fires and its kill is not counted");
    robotStunnedUntil = Now();
    // A minute back stands for no recent bump, so that Face does not begin by turning toward the
    // player.
    timeWhenLastHit = Now() - 60.0f;
    // 2 and 4. The program and the exception zones; step 0 is loaded but not carried out.
    const bool spriteShown = !_renderer || _renderer->Enabled();
    runner_.Start(spriteShown, Position());
    zones_.ProcessExceptionZones(runner_.Profile().logsDuffExceptionZones);
    // 3. The difficulty.
    ApplyDifficulty();
    // 5. Facing left.
    pressingLeft();
    // Set after pressingLeft, so it holds whatever steering left in the guard.
    motion_.guard.lastDirectionWasRight = false;
}

// Replaces health, firing interval, sensor range and aim width together. The medium row, for
// example, gives 10 health, at least 6 seconds between shots and a range of 22.
void EnemyRobot::ApplyDifficulty() {
    const DifficultyRow& row = HostDifficulty::Pick(kDifficulty, HostDifficulty::Of(*this));
    enemyRobotHealth = row.health;
    firingInterval = row.firingInterval;
    gunSensorRange = row.gunSensorRange;
    aimWidth = row.aimWidth;
}

void EnemyRobot::PhysicsStep() {
    // A robot that has exploded waits for the end of the frame to disappear, doing nothing.
    if (destroyed_ || !_body) return;
    // 1. The program, unless stunned; every run begins with the gun check.
    if (!Stunned()) runner_.RunSteps([this] { return RunStepAfterGunCheck(); });
    // A program step can blow the robot up through DestructByProgram, so the flag is tested again
    // before anything moves.
    if (destroyed_) return;
    // 2. The position update.
    UpdatePosition();
    // 3. The exception zones.
    if (runner_.EvaluateExceptionZones(zones_, BodyPosition())) runner_.LoadNextProgramStep();
}

// The gun check comes first so that a shot it puts in place of the current action is what
// RunCurrentStep then carries out, in the same run.
bool EnemyRobot::RunStepAfterGunCheck() {
    CheckGun();
    return runner_.RunCurrentStep();
}

void EnemyRobot::CheckGun() {
    // 1. Where the player robot is, and where the gun points.
    if (!_player) return;
    // Refreshed before the range test, because Face also reads this offset, whether or not the gun
    // fires. It keeps its old value while the robot is stunned, as no gun check runs then.
    offsetFromPlayer = (_player->GetTransform().Position() - GetTransform().Position()).xy();
    // Both focus vectors are turned with the robot, so on a wall or a ceiling the cone still lies
    // along its own front.
    rotatedAimFocus = Utilities::RotVector(aimFocus, RotationZ());
    rotatedAimFocusWhenFlipped = Utilities::RotVector(aimFocusWhenFlipped, RotationZ());
    // 2. Near, gun ready, not firing already, and in the cone the robot faces.
    ProgramState& program = runner_.State();
    // All conditions must hold. The test for an action that is already `fire` keeps a shot in
    // progress from stepping the program counter back a second time.
    if (!(offsetFromPlayer.Length() < gunSensorRange) || !(Now() > timeOfNextShot) ||
        program.currentAction == EnemyRobotActions::fire || !Aimed())
        return;
    // 3. Interrupt the step in progress for the shot; a jump's rest is dropped, any other step restarts.
    program.fireAngle = engine::MathUtil::SignedAngle({0.0f, 1.0f}, offsetFromPlayer);
    if (program.currentAction != EnemyRobotActions::jump) runner_.StepCounterBack();
    program.currentAction = EnemyRobotActions::fire;
}

bool EnemyRobot::Aimed() const {
    // The mirrored picture faces left and needs the flipped focus. Without a renderer the robot is
    // taken as unmirrored.
    const bool mirrored = _renderer && _renderer->FlipX();
    const engine::Vec2 focus = mirrored ? rotatedAimFocusWhenFlipped : rotatedAimFocus;
    return engine::MathUtil::Angle(offsetFromPlayer, focus) < aimWidth;
}

void EnemyRobot::Fire() {
    // Tested again here although CheckGun has looked at the timer: after the first burst the time
    // lies in the future, so a repeated call during the same action makes no second one.
    if (!(Now() > timeOfNextShot)) return;
    // The interval is charged before the burst is created, so it also passes when no burst comes
    // of it.
    timeOfNextShot = Now() + firingInterval;
    engine::SceneObject* burst = engine::CreateInstance(Owner().GetScene(), flameThrower);
    if (!burst) return;
    engine::Transform& t = burst->GetTransform();
    // The muzzle lies half a unit along the robot's own up direction: at a rotation of 90 degrees
    // the offset is (-0.5, 0).
    const engine::Vec2 muzzle = Position() + Utilities::RotVector({0.0f, kFlameHeight}, RotationZ());
    t.SetPosition({muzzle.x, muzzle.y, GetTransform().Position().z});
    // fireAngle is measured from straight up to the player when the gun check decides to fire, so
    // the burst keeps that aim even if the player has moved since.
    t.RotateAround(runner_.State().fireAngle);
    // The burst goes where the robot goes.
    burst->SetParent(&Owner(), true);
    flames = burst;
}

void EnemyRobot::pressingLeft() {
    motion_.Steer(false);
}

void EnemyRobot::pressingRight() {
    motion_.Steer(true);
}

void EnemyRobot::tryJump() {
    motion_.tryJump(Now());
}

void EnemyRobot::UpdatePosition() {
    // Passes the surroundings and the state of this step to motion_, which gets Face as a callback
    // and so settles when the picture is turned. An empty result leaves the animation's speed as
    // it was.
    const std::optional<float> driven = motion_.UpdatePosition(
        {kGroundRay, magneticForce, gotMagneticBoots, Mask()},
        {Now(), GetTime().fixedDeltaTime, Stunned(), runner_.State().speed}, [this] { Face(); });
    if (driven) SetSpeedParameter(*driven);
}

// Turns the picture only; the body is not touched. For a while after touching the player, between
// faceBumperFrom and faceBumperUntil seconds, the robot looks toward the player whichever way it
// moves. Otherwise it follows the horizontal movement, and with none it keeps its last facing.
void EnemyRobot::Face() {
    if (!_renderer) return;
    const float sinceBump = Now() - timeWhenLastHit;
    // The unmirrored picture faces right.
    if (sinceBump > faceBumperFrom && sinceBump < faceBumperUntil)
        _renderer->SetFlipX(offsetFromPlayer.x < 0.0f);
    else if (motion_.deltaHor < 0.0f)
        _renderer->SetFlipX(true);
    else if (motion_.deltaHor > 0.0f)
        _renderer->SetFlipX(false);
}

void EnemyRobot::SetSpeedParameter(float value) {
    if (!robotAnimation) return;
    // Read before the new value is written, since the crossing test needs both: going from 0.4 to
    // 1.2 crosses the threshold, from 1.2 to 3 does not.
    const float old = robotAnimation->GetFloat("speed");
    // The animation changes state across the threshold; culling must wait for it to settle.
    if ((old > kRollingThreshold && value <= kRollingThreshold) ||
        (old < kRollingThreshold && value >= kRollingThreshold))
        canBeDisabledWhenOutOfRange = false;
    robotAnimation->SetFloat("speed", value);
}

void EnemyRobot::OnContactBegin(const engine::Contact& contact) {
    if (!_body || destroyed_) return;
    const engine::SceneObject& other = *contact.otherObject;
    // Despite its name this records contact with the player, not a bolt; Face reads it. It comes
    // before the layer test, which would otherwise return first for a player on another layer.
    if (other.Find<PlayerControl>()) timeWhenLastHit = Now();
    if (other.Layer() != engine::Layers::NameToLayer("Platforms")) return;
    // Bumped into something that is not under its wheels: bounce away.
    const engine::Vec2 down = Utilities::RotVector({0.0f, -1.0f}, _body->Rotation());
    // The ray runs along the robot's own down direction, so on a tilted platform it still looks
    // under the wheels. A miss means the platform was met some other way, and the bounce then
    // replaces the whole velocity.
    if (!GetWorld().System<engine::Physics2D>().Raycast(_body->Position(), down, groundProxity, Mask()))
        _body->SetVelocity(contact.normal * kPlatformBounce);
}

void EnemyRobot::ItemShot(engine::Vec2 bulletVelocity) {
    // A hit after the last one does nothing, so two bolts in one step count one kill.
    if (enemyRobotHealth <= 0) return;
    enemyRobotHealth -= 1;
    if (enemyRobotHealth > 0) {
        Recoil(bulletVelocity);
        return;
    }
    Explode(bulletVelocity);
    // The only place that counts a kill: self-destruction and shots from other enemies do not
    // reach it. The robot's members can still be read here after Explode, as the object lasts
    // until the end of the frame.
    if (_player && _player->sceneControl) _player->sceneControl->levelStats.CountKill(thisEnemyType);
}

// A bolt from another enemy pushes and stuns but takes no health, so enemies cannot kill each
// other this way.
void EnemyRobot::ItemShotByEnemy(engine::Vec2 bulletVelocity) {
    if (destroyed_) return;
    Recoil(bulletVelocity);
}

void EnemyRobot::Recoil(engine::Vec2 bulletVelocity) {
    // Keeps the robot from being disabled out of range while the hit plays out.
    canBeDisabledWhenOutOfRange = false;
    if (robotAnimation) robotAnimation->SetTrigger("beenShot");
    // Counted from the latest hit, so a second hit restarts the stun and does not add to it.
    robotStunnedUntil = Now() + stunTime;
    // Only the bolt's direction matters: normalizing makes the push equally strong for slow and
    // fast bolts.
    if (_body) _body->AddForce(bulletVelocity.Normalized() * recoilWhenHit);
}

void EnemyRobot::SelfDestruct() {
    // Without this a second call before the object is gone would throw another explosion and more
    // debris.
    if (destroyed_) return;
    Explode({});
}

void EnemyRobot::DestructByProgram() {
    // Zero health makes ItemShot ignore a bolt that lands before the robot disappears, so no kill
    // is counted for a robot that its program destroyed.
    enemyRobotHealth = 0;
    SelfDestruct();
}

// Debris carried along the bolt that broke it; none for a self-destruction.
void EnemyRobot::Explode(engine::Vec2 bulletVelocity) {
    // Set first, so that a call coming back in during the rest of the method finds the robot
    // already destroyed.
    destroyed_ = true;
    const engine::Vec3 velocity = ShotObject::ThrowVelocity(GetWorld().Rng(), bulletVelocity);
    const engine::Vec3 position = GetTransform().Position();
    engine::Scene& scene = Owner().GetScene();
    engine::CreateInstance(scene, explosionTemplate, nullptr, position, engine::Quat::Identity());
    ShotObject::Throw(scene, shotEnemyRobotTemplate, velocity, position);
    // Comes last, after the position and the scene have been used for the explosion and the
    // debris.
    GetWorld().Destroy(&Owner());
}

// The zone test reads the physics body's position, and falls back to the transform when there is
// no body.
engine::Vec2 EnemyRobot::BodyPosition() const {
    return _body ? _body->Position() : Position();
}

float EnemyRobot::BodyRotation() const {
    return _body ? _body->Rotation() : RotationZ();
}

float EnemyRobot::Now() const {
    return GetTime().Now();
}

engine::Vec2 EnemyRobot::Position() const {
    return GetTransform().Position().xy();
}

float EnemyRobot::RotationZ() const {
    return GetTransform().Angles().z;
}

} // namespace game
