#pragma once
// The project's settings, from assets/project.json:
//   { "scenes": ["assets/scenes/Preload.json", ...],  the scene list in order (position 0 preloads)
//     "tags": ["Untagged", "Player", ...],
//     "layers": ["Default", "", ..., "Platforms", ...], layer names by number (at most 32)
//     "ignoreCollisions": [["PlayerShots", "Player"], ...], layer pairs that never touch
//     "fixedStep": 0.02, "gravity": [0, -9.81],
//     "storePage": "https://..." }                  the game's store page; none when left out
// The store page must be an https:// address without spaces or control characters; another is logged
// and dropped.
// Members left out keep the defaults below; a bad one is logged with the file and the member.

#include "engine/core/Vec2.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetDatabase;
class FieldVisitor;
class World;

class ProjectSettings {
public:
    std::vector<std::string> scenes;
    std::vector<std::string> tags;
    std::vector<std::string> layers;
    std::vector<std::vector<std::string>> ignoreCollisions;
    float fixedStep = 0.02f;
    Vec2 gravity{0.0f, -9.81f};
    std::string storePage;

    void Fields(FieldVisitor& v);

    // project.json under the assets' root; the defaults when it is missing (logged).
    static ProjectSettings Load(AssetDatabase& assets);

    // The number of a named layer, or -1.
    int LayerOf(std::string_view name) const;
    // Hands the scene list, the fixed step and the gravity to the world, then installs the names.
    void ApplyTo(World& world) const;
    // The layer names and the collision matrix into the layer table, and the layer and tag names into
    // the scene builder, which reports layers and tags the project does not define.
    void InstallNames() const;
};

} // namespace engine
