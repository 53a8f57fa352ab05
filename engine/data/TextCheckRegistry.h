#pragma once
// Checks of component data that loading alone cannot judge (move programs, platform programs, zone
// JSON, values the runtime rejects, where an object sits in the scene), run by zarbo-lint on every
// component of a checked scene once it is built and its references resolved. A component type
// registers its checks from its own .cpp file:
//
//   static const bool kChecked = engine::TextCheckRegistry::Instance().Add<EnemyScorpion>(
//       [](EnemyScorpion& s, const engine::TextCheckRegistry::Report& report) {
//           if (bad) report("moveProgram", "unknown verb \"jmp\" in \"jmp 3\"");
//       });
//
// A check added for a type also runs for the types derived from it. Each report is one problem,
// printed as `file: object/path: Component.field: message`; the message quotes the offending text.
//
// An empty field prints as `Component: message`.
//
// Checks of a whole scene (its crystal count against its record, where its enemies sit) are added with
// AddSceneCheck and run once per scene file (not for template files), after the component checks. Each
// report names its place, `object/path: Component.field` or empty for the scene as a whole, and is
// printed as `file: place: message`.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Scene;

class TextCheckRegistry {
public:
    using Report = std::function<void(std::string_view field, const std::string& message)>;
    using SceneReport = std::function<void(const std::string& place, const std::string& message)>;
    // `name` is the scene's name as the game knows it: its file name without ".json".
    using SceneCheck = std::function<void(const Scene& scene, const std::string& name, const SceneReport&)>;

    static TextCheckRegistry& Instance();

    template <class T> bool Add(std::function<void(T&, const Report&)> check) {
        checks_.push_back([check = std::move(check)](Component& c, const Report& report) {
            if (auto* t = dynamic_cast<T*>(&c)) check(*t, report);
        });
        return true;
    }
    bool AddSceneCheck(SceneCheck check) {
        sceneChecks_.push_back(std::move(check));
        return true;
    }

    // Runs every check that applies to the component.
    void Check(Component& component, const Report& report) const;
    void CheckScene(const Scene& scene, const std::string& name, const SceneReport& report) const;

private:
    std::vector<std::function<void(Component&, const Report&)>> checks_;
    std::vector<SceneCheck> sceneChecks_;
};

} // namespace engine
