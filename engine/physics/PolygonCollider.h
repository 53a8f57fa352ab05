#pragma once
// One or more closed outlines ("paths"), each a simple polygon that may be concave and wound either way.
// Each path is split into convex pieces for Box2D; paths are separate solids (one inside another is not a
// hole). A new collider has no paths.

#include "engine/physics/Collider.h"

namespace engine {

class PolygonCollider final : public Collider {
public:
    int PathCount() const { return static_cast<int>(paths_.size()); }
    const std::vector<Vec2>& Path(int index) const;
    void AddPath(std::vector<Vec2> points);
    // Replaces the path at `index` (0 <= index < PathCount()).
    void SetPath(int index, std::vector<Vec2> points);

    void Fields(FieldVisitor& v) override;

protected:
    void Pieces(std::vector<Piece>& out, std::string& problem) override;

private:
    std::vector<std::vector<Vec2>> paths_;
    // Convex pieces of the paths as they were when last split.
    std::vector<std::vector<Vec2>> splitFrom_;
    std::vector<std::vector<Vec2>> convex_;
    std::string splitProblem_;
};

} // namespace engine
