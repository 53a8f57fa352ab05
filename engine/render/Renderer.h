#pragma once
// Base of everything the cameras draw in the world: sprites, particle effects and meshes. The scene
// renderer paints them back to front by distance from the camera, then by sorting order (higher on top),
// then in the order they came into the world, leaving out those whose world box is off screen. Shown
// while the component is enabled.

#include "engine/core/AxisBox.h"
#include "engine/core/Component.h"
#include "engine/render/CameraProjection.h"
#include "engine/render/DrawList.h"

namespace engine {

class Renderer : public Component {
public:
    // A triangle's corner in the world, with its colour.
    struct Corner {
        Vec3 position;
        Color color;
    };

    void Fields(FieldVisitor& v) override;

    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // World-space box around what is drawn, valid at once after a move or scale and while hidden.
    virtual AxisBox Bounds() const = 0;
    virtual void Draw(const CameraProjection& camera, DrawList& out) const = 0;
    // False for what draws in world coordinates whatever its object does, such as emitted particles:
    // drawing between physics steps leaves those where they are.
    virtual bool DrawnInItsObjectFrame() const { return true; }

protected:
    // Draws a triangle unless a corner lies outside the clip planes.
    static void DrawWorldTriangle(const CameraProjection& camera, Vec3 a, Vec3 b, Vec3 c, Color color,
                                  DrawList& out) {
        DrawWorldTriangle(camera, {a, color}, {b, color}, {c, color}, Blending::Normal, out);
    }
    static void DrawWorldTriangle(const CameraProjection& camera, Corner a, Corner b, Corner c,
                                  Blending blending, DrawList& out);
    // Draws a drawing's picture over a world quad, corners from its top-left clockwise, unless a corner
    // lies outside the clip planes.
    static void DrawWorldPicture(const CameraProjection& camera, const Sprite& art, const Vec3 (&corners)[4],
                                 Color color, DrawList& out);
    // The box around a set of world points; a point box at `fallback` when there are none.
    static AxisBox BoxAround(const Vec3* points, size_t count, Vec3 fallback);

private:
    int sortingOrder_ = 0;
};

} // namespace engine
