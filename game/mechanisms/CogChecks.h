#pragma once
// What the scene checker says of cog machinery: a driver that drives one part twice, a part that physics
// would move too, a moving part that things cannot ride, a Cog that nothing can touch.

#include "engine/core/Ref.h"
#include "engine/data/TextCheckRegistry.h"

#include <initializer_list>
#include <string_view>

namespace engine {
class SceneObject;
}

namespace game {

class CogChecks {
public:
    struct Part {
        std::string_view field;
        const engine::Ref<engine::SceneObject>& object;
    };
    // A driver's parts, by field.
    static void Parts(const engine::TextCheckRegistry::Report& report, std::initializer_list<Part> parts);
    // The object that carries a Cog.
    static void Rideable(const engine::SceneObject& object, const engine::TextCheckRegistry::Report& report);
};

} // namespace game
