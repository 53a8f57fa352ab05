/*
 * Lists the object's children afresh each frame, works out a world-space box around the camera's
 * view and switches each child by its position against that box. The two lists are filled together
 * and share one index. The setting is read once, before the first frame, so changing it later has
 * no effect on a running level. A frame that yields no box leaves the children as they were.
 */
#include "game/spawning/EnemyDeactivator.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/SettingsStore.h"
#include "engine/render/Camera.h"
#include "game/level/ShootableItem.h"

#include <cmath>

namespace game {

ZARBO_COMPONENT(EnemyDeactivator);

namespace {
constexpr float kFirstShare = 0.25f; // doubled before its first use
} // namespace

bool EnemyDeactivator::CullingOn(const engine::World& world) {
    return world.Settings().GetInt("Culling", 1) != 0;
}

void EnemyDeactivator::Fields(engine::FieldVisitor& v) {
    v.Field("mainCam", mainCam);
    v.Field("enemyObjects", enemyObjects);
    v.Field("enemyShootableItem", enemyShootableItem);
}

void EnemyDeactivator::BeforeFirstFrame() {
    culling_ = CullingOn(GetWorld());
    if (!mainCam)
        engine::Log::Write("QK", Owner().Path() + ": EnemyDeactivator.mainCam is not set; nothing is culled");
}

void EnemyDeactivator::FrameStep() {
    if (!culling_) return;
    // 1. The children as they are now.
    ListChildren();
    // 2. The box around the view.
    const std::optional<Box> box = ActivityBox();
    if (!box) return;
    // 3. Each child on or off by where it is.
    for (std::size_t i = 0; i < enemyObjects.size(); ++i)
        if (engine::SceneObject* enemy = enemyObjects[i].Get())
            Cull(*enemy, enemyShootableItem[i].Get(), *box);
}

void EnemyDeactivator::ListChildren() {
    enemyObjects.clear();
    enemyShootableItem.clear();
    for (const auto& child : Owner().Children()) {
        enemyObjects.emplace_back(child.get());
        // A child without a ShootableItem still gets an entry, which keeps both lists in step.
        enemyShootableItem.emplace_back(child->Find<ShootableItem>());
    }
}

std::optional<EnemyDeactivator::Box> EnemyDeactivator::ActivityBox() const {
    if (!mainCam) return std::nullopt;
    const auto w = static_cast<float>(mainCam->PixelWidth());
    const auto h = static_cast<float>(mainCam->PixelHeight());
    // The camera's distance from the plane z = 0, used as the depth of both corners.
    const float z = std::fabs(mainCam->GetTransform().Position().z);
    float a = kFirstShare;
    for (int doublings = 0; doublings < maximumDoublings; ++doublings) {
        a *= 2.0f;
        // At a = 0.5 a screen 1000 pixels wide is taken from -500 to 1500, so the box is twice the
        // screen's width; at a = 1 it is three times.
        const engine::Vec3 lo = mainCam->ScreenToWorld({-a * w, -a * h, z});
        const engine::Vec3 hi = mainCam->ScreenToWorld({(a + 1.0f) * w, (a + 1.0f) * h, z});
        const float width = hi.x - lo.x;
        // An infinite width would pass the test below, and one that is not a number would fail it
        // at every doubling.
        if (!std::isfinite(width)) return std::nullopt;
        if (width >= minimumBoxWidth) return Box{lo.x, lo.y, hi.x, hi.y};
    }
    return std::nullopt;
}

// Strictly inside switches on and strictly outside off, so an enemy on an edge keeps its state.
void EnemyDeactivator::Cull(engine::SceneObject& enemy, const ShootableItem* shootable, const Box& box) {
    const engine::Vec3 p = enemy.GetTransform().Position();
    if (!enemy.ActiveSelf()) {
        if (box.left < p.x && p.x < box.right && box.bottom < p.y && p.y < box.top) enemy.SetActive(true);
        return;
    }
    // Tested before the position, so the line is logged even for an enemy inside the box.
    if (shootable && !shootable->canBeDisabledWhenOutOfRange) {
        engine::Log::Write("QK", enemy.Name() + " cannot be safely disabled");
        return;
    }
    if (p.x < box.left || p.y < box.bottom || p.x > box.right || p.y > box.top) enemy.SetActive(false);
}

} // namespace game
