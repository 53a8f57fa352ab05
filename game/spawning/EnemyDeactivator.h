#pragma once
// Switches its child enemies off while they are outside a box around the camera's view, and on again
// once they are inside it. The box is the screen widened on every side by a share of its size that
// doubles from a half until the box is at least 130 units wide. An enemy busy with a hit, a shot or its
// dying clears its ShootableItem's canBeDisabledWhenOutOfRange and so stays on, said in the log every frame.
//
// With the setting "Culling" at 0 nothing is switched (for measuring what culling saves).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <optional>
#include <vector>

namespace engine {
class Camera;
class World;
} // namespace engine

namespace game {

class ShootableItem;

class EnemyDeactivator final : public engine::Component {
public:
    static constexpr float minimumBoxWidth = 130.0f;
    // Far more doublings than any camera needs; a view that never gets wide enough (a window of no
    // size) changes nothing.
    static constexpr int maximumDoublings = 30;

    // Whether the run culls: the setting "Culling", 1 when absent.
    static bool CullingOn(const engine::World& world);

    void BeforeFirstFrame() override;
    void FrameStep() override;
    void Fields(engine::FieldVisitor& v) override;

    // Left, bottom, right and top edges in world units.
    struct Box {
        float left, bottom, right, top;
    };
    // The box this frame, or nothing when the camera's view gives none.
    std::optional<Box> ActivityBox() const;

    // Scene data.
    engine::Ref<engine::Camera> mainCam;
    // Rebuilt each frame from the children, in child order.
    std::vector<engine::Ref<engine::SceneObject>> enemyObjects;
    std::vector<engine::Ref<ShootableItem>> enemyShootableItem;

private:
    void ListChildren();
    void Cull(engine::SceneObject& enemy, const ShootableItem* shootable, const Box& box);

    bool culling_ = true;
};

} // namespace game
