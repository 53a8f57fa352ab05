#pragma once
// A rectangle of `size` centred on the offset, in the object's own coordinates.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size);

    void Fields(FieldVisitor& v) override;

protected:
    void Pieces(std::vector<Piece>& out, std::string& problem) override;

private:
    Vec2 size_{1, 1};
};

} // namespace engine
