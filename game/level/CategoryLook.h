#pragma once
// Dresses a level in the look of its category (assets/looks/, named after the category: "Tunnel
// complex" wears tunnel-complex.json): every piece of level geometry (a MeshShape on the "Platforms"
// layer that takes the scene's look) gets the surface for its tag, and, when the look has backdrop
// layers, they replace the level's own backgrounds and join the camera framing's list, so that it
// scales them to cover every view as it does any background. Level scenes need nothing of their own
// for it: the level controller dresses the level before its first frame.

#include "engine/render/SceneLook.h"

#include <memory>
#include <string>

namespace engine {
class Scene;
}

namespace game {

class InputControl;

class CategoryLook {
public:
    // The look file of a category ("tunnel-complex"); empty for a number that names no category.
    static std::string LookName(int category);

    // Dresses the level scene; `framing` may be null (no backdrop then). Returns the look, or null when
    // the category names none (reported).
    static std::shared_ptr<const engine::SceneLook> Dress(engine::Scene& level, int category,
                                                          InputControl* framing);

private:
    static void DressPieces(engine::Scene& level, const std::shared_ptr<const engine::SceneLook>& look);
    static void RaiseBackdrop(engine::Scene& level, const std::string& name, const engine::SceneLook& look,
                              InputControl& framing);
};

} // namespace game
