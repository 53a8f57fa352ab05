/*
 * Creates a set of pieces and lays them out along an arc. Create makes the list once, and Place
 * can be called on it again with another centre or first angle to move or turn the whole arc.
 */
#include "game/mechanisms/ArcPieces.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/SceneObject.h"
#include "engine/data/CreateInstance.h"

#include <cmath>
#include <string>

namespace game {

ArcPieces::Pieces ArcPieces::Create(const engine::Component& creator,
                                    const engine::AssetRef<engine::Template>& piece, int count) {
    Pieces pieces;
    if (!piece) {
        engine::Log::Write("QK", creator.Owner().Path() + ": " + std::string(creator.TypeName()) +
                                     " has no piece template; it has no pieces");
        return pieces;
    }
    // A failed creation adds no entry, so the list may be shorter than count.
    for (int i = 0; i < count; ++i)
        if (engine::SceneObject* made = engine::CreateInstance(creator.Owner().GetScene(), piece))
            pieces.emplace_back(made);
    return pieces;
}

void ArcPieces::Place(const Pieces& pieces, engine::Vec2 centre, float radius, float first, float spacing,
                      float depth) {
    for (size_t i = 0; i < pieces.size(); ++i) {
        engine::SceneObject* piece = pieces[i].Get();
        // A piece that is gone keeps its index, so its gap stays and the others hold their places.
        if (!piece) continue;
        const float theta = first + static_cast<float>(i) * spacing;
        const engine::Vec2 at = At(centre, radius, theta);
        engine::Transform& t = piece->GetTransform();
        t.SetPosition({at.x, at.y, depth});
        t.SetAngles({0.0f, 0.0f, -theta});
    }
}

engine::Vec2 ArcPieces::At(engine::Vec2 centre, float radius, float theta) {
    const float a = theta * engine::kRadiansPerDegree;
    // Sine goes with x because 0 is straight up: with radius 10, 90 degrees lies 10 to the right
    // of the centre.
    return {centre.x + radius * std::sin(a), centre.y + radius * std::cos(a)};
}

} // namespace game
