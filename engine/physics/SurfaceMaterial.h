#pragma once
// Surface properties shared by colliders: friction and bounciness, from assets/materials/NAME.json
// ({"friction": 0.4, "bounciness": 0}). A collider without a material takes its body's, and one with
// neither uses the defaults below. Two touching surfaces mix as Box2D does: friction sqrt(a * b),
// bounciness max(a, b).

#include <memory>
#include <string>

namespace engine {

class AssetDatabase;

class SurfaceMaterial {
public:
    static constexpr const char* kAssetKind = "material";
    static constexpr float kDefaultFriction = 0.4f;

    float friction = kDefaultFriction;
    float bounciness = 0.0f;

    // Built once per name; nullptr (logged) when the file is missing or not JSON. A member of the wrong
    // kind or below 0 is logged with the file and the member, and its default kept.
    static std::shared_ptr<const SurfaceMaterial> Load(AssetDatabase& assets, const std::string& name);
};

} // namespace engine
