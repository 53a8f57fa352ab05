#pragma once
// The pieces of a ring or a bridge on an arc about a centre. Piece i stands at θ = first + i × spacing
// (degrees; 0 straight above the centre, growing clockwise on screen), at (x0 + r sin θ, y0 + r cos θ),
// turned by −θ so that its up points away from the centre.

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/data/Template.h"

#include <vector>

namespace engine {
class Component;
class SceneObject;
} // namespace engine

namespace game {

class ArcPieces {
public:
    using Pieces = std::vector<engine::Ref<engine::SceneObject>>;

    // `count` instances of the template, each a scene object of its own (not the creator's child), so
    // that they keep to the arc whatever the creator's own object does; none (logged) without a template.
    static Pieces Create(const engine::Component& creator, const engine::AssetRef<engine::Template>& piece,
                         int count);
    // Places every piece that still exists; `depth` is their z.
    static void Place(const Pieces& pieces, engine::Vec2 centre, float radius, float first, float spacing,
                      float depth);
    static engine::Vec2 At(engine::Vec2 centre, float radius, float theta);
};

} // namespace game
