#pragma once
// A circle of `radius` about the offset. Under a non-uniform scale it stays round, with the radius scaled
// by the larger of the two axes.

#include "engine/physics/Collider.h"

namespace engine {

class CircleCollider final : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);

    void Fields(FieldVisitor& v) override;

protected:
    void Pieces(std::vector<Piece>& out, std::string& problem) override;

private:
    float radius_ = 0.5f;
};

} // namespace engine
