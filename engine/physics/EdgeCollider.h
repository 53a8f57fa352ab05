#pragma once
// An open line through `points`, solid from both sides: one Box2D edge per segment. Segments shorter
// than Box2D's linear slop are left out.

#include "engine/physics/Collider.h"

namespace engine {

class EdgeCollider final : public Collider {
public:
    const std::vector<Vec2>& Points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);

    void Fields(FieldVisitor& v) override;

protected:
    void Pieces(std::vector<Piece>& out, std::string& problem) override;

private:
    std::vector<Vec2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};

} // namespace engine
