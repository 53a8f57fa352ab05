#include "game/spawning/Breeder.h"

#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/CreateInstance.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Contact.h"
#include "game/level/PlayerControl.h"
#include "game/level/SceneController.h"
#include "game/level/ShotObject.h"
#include "game/spawning/HostDifficulty.h"

namespace game {

ZARBO_COMPONENT(Breeder);

namespace {
void ScaleBy(engine::SceneObject* o, float factor) {
    if (o) o->GetTransform().SetLocalScale(o->GetTransform().LocalScale() * factor);
}
} // namespace

void Breeder::Fields(engine::FieldVisitor& v) {
    KindFields(v);
    v.Field("breederTemplate", breederTemplate);
}

void Breeder::KindFields(engine::FieldVisitor& v) {
    ShootableItem::Fields(v);
    v.EnumField<EnemyTypes>("thisEnemyType", thisEnemyType);
    v.Field("breederSizeScale", breederSizeScale);
    v.Field("breederGeneration", breederGeneration);
    v.Field("noOfGenerations", noOfGenerations);
    v.Field("_breederBody", _breederBody);
    v.Field("playerBody", playerBody);
    v.Field("nextVelocityUpdate", nextVelocityUpdate);
    v.Field("shotBreederTemplate", shotBreederTemplate);
    v.Field("explosionTemplate", explosionTemplate);
}

void Breeder::BeforeFirstFrame() {
    // 1. The body and the chase timer.
    _breederBody = Find<engine::Body2D>();
    nextVelocityUpdate = Now();
    // 2. The generation limit.
    noOfGenerations = HostDifficulty::Pick(kind_.generations, HostDifficulty::Of(*this));
}

void Breeder::FrameStep() {
    GrowBack(GetTime().deltaTime);
    if (Now() > nextVelocityUpdate) ChangeCourse();
}

// A shrunken breeder grows back, stopping at the first step that reaches full size.
void Breeder::GrowBack(float dt) {
    if (!(breederSizeScale < 1.0f)) return;
    breederSizeScale += dt * growthPerSecond;
    GetTransform().SetLocalScale({breederSizeScale, breederSizeScale, breederSizeScale});
}

// Toward a robot within reach, with jitter; a random wander otherwise.
void Breeder::ChangeCourse() {
    nextVelocityUpdate = Now() + chaseUpdateInterval;
    if (!_breederBody) return;
    engine::Random& random = GetWorld().Rng();
    const engine::Vec2 d = playerBody ? playerBody->Position() - _breederBody->Position() : engine::Vec2{};
    const engine::Vec2 j{random.Range(-kind_.jitter, kind_.jitter),
                         random.Range(-kind_.jitter, kind_.jitter)};
    // A robot at the very centre gives no direction to chase in.
    const bool chases = playerBody && d.Length() < kind_.chaseDistance;
    _breederBody->SetVelocity(chases ? d.Normalized() * kind_.chaseSpeed + j : j);
}

void Breeder::ItemShot(engine::Vec2 bulletVelocity) {
    if (dead_) return;
    breederGeneration += 1;
    if (breederGeneration < noOfGenerations)
        Split(bulletVelocity);
    else
        Die(bulletVelocity);
}

void Breeder::Split(engine::Vec2 bulletVelocity) {
    // 1. Shrunk, and knocked along the bolt's path for a second.
    breederSizeScale *= sizeFactorPerSplit;
    nextVelocityUpdate = Now() + chaseUpdateInterval;
    if (_breederBody) _breederBody->SetVelocity(bulletVelocity / 10.0f);
    // 2. The offspring, at this breeder's size and generation; its frame step applies the size.
    engine::SceneObject* child =
        engine::CreateInstance(Owner().GetScene(), OffspringTemplate(), Owner().Parent());
    if (!child) return;
    if (auto* offspring = child->Find<Breeder>()) {
        offspring->OffspringTemplate() = OffspringTemplate();
        offspring->playerBody = playerBody;
        offspring->breederSizeScale = breederSizeScale;
        offspring->breederGeneration = breederGeneration;
    }
    const engine::Vec2 at = _breederBody ? _breederBody->Position() : GetTransform().Position().xy();
    child->GetTransform().SetPosition({at.x, at.y, 0.0f});
    if (auto* body = child->Find<engine::Body2D>()) body->SetPosition(at);
}

void Breeder::Die(engine::Vec2 bulletVelocity) {
    dead_ = true;
    engine::Scene& scene = Owner().GetScene();
    const engine::Vec3 position = GetTransform().Position();
    // 1. to 3. The explosion and the debris, at its size.
    const engine::Vec3 velocity = ShotObject::ThrowVelocity(GetWorld().Rng(), bulletVelocity);
    ScaleBy(engine::CreateInstance(scene, explosionTemplate, nullptr, position, engine::Quat::Identity()),
            breederSizeScale);
    ScaleBy(ShotObject::Throw(scene, shotBreederTemplate, velocity, position), breederSizeScale);
    // 4. The kill.
    const PlayerControl* robot = playerBody ? playerBody->Find<PlayerControl>() : nullptr;
    if (robot && robot->sceneControl) robot->sceneControl->levelStats.CountKill(thisEnemyType);
    // 5. Gone.
    GetWorld().Destroy(&Owner());
}

void Breeder::ItemShotByEnemy(engine::Vec2 bulletVelocity) {
    if (dead_) return;
    nextVelocityUpdate = Now() + chaseUpdateInterval;
    if (_breederBody) _breederBody->SetVelocity(bulletVelocity / 10.0f);
}

void Breeder::OnDisabled() {
    // Its contacts may end while it hears nothing.
    touches_.Clear();
}

void Breeder::OnContactBegin(const engine::Contact& contact) {
    if (!touches_.Begin(contact)) return;
    engine::SceneObject& other = *contact.otherObject;
    if (auto* robot = other.Find<PlayerControl>()) {
        TouchRobot(*robot);
        return;
    }
    // Touching shootable things knock each other apart; without a normal there is no way to knock.
    if (contact.normal == engine::Vec2{}) return;
    if (auto* shootable = other.Find<ShootableItem>())
        shootable->ItemShotByEnemy(-contact.normal * knockFromShootable);
}

void Breeder::OnContactEnd(const engine::Contact& contact) {
    touches_.End(contact);
}

void Breeder::TouchRobot(PlayerControl& robot) {
    const engine::Vec2 d = (robot.GetTransform().Position() - GetTransform().Position()).xy();
    engine::Body2D* thrown = playerBody ? playerBody.Get() : robot.Find<engine::Body2D>();
    // Touching at the very centre gives no direction to throw in.
    if (thrown) thrown->AddForce(d.Normalized() * robotPush);
    if (!robot.sceneControl) return;
    robot.sceneControl->ReduceZarboHealth(kind_.robotDamage);
    if (kind_.freezesRobot) robot.sceneControl->FreezeZarbo();
}

float Breeder::Now() const {
    return GetTime().Now();
}

} // namespace game
