/*
 * Runs the registered checks in the order they were added, passing each the caller's report
 * callback.
 */
#include "engine/data/TextCheckRegistry.h"

namespace engine {

TextCheckRegistry& TextCheckRegistry::Instance() {
    // Built on the first call, so static initializers in other .cpp files can register checks.
    static TextCheckRegistry registry;
    return registry;
}

void TextCheckRegistry::Check(Component& component, const Report& report) const {
    for (const auto& check : checks_) check(component, report);
}

void TextCheckRegistry::CheckScene(const Scene& scene, const std::string& name,
                                   const SceneReport& report) const {
    for (const auto& check : sceneChecks_) check(scene, name, report);
}

} // namespace engine
