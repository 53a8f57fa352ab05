#pragma once
// Finds objects and components by the names that tools, replays and button bindings use:
//   "a/b"   a path of names from a scene's top level (scenes in load order)
//   "name"  the first object of that name, depth first in scene order
//   "*"     the first object, in the same order, that carries the component asked for (any object
//           when none is asked for)
// Inactive objects count: a watch or a call still reaches a deactivated object. Component types are
// their registered names, matched exactly.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class SceneObject;
class World;

class ObjectLocator {
public:
    // `componentType` matters for "*" only.
    static SceneObject* Find(const World& world, std::string_view object,
                             std::string_view componentType = {});
    static Component* ComponentOf(const SceneObject& object, std::string_view componentType);
    static Component* FindComponent(const World& world, std::string_view object,
                                    std::string_view componentType);

    // Calls an operation the component lists in Operations(), its arguments first checked against the
    // kinds it takes (OperationVisitor::CheckArguments). False with `error` set, and nothing run, when
    // it lists none of that name or the arguments do not fit.
    static bool Call(Component& component, std::string_view operation, const std::vector<std::string>& args,
                     std::string& error);
    // How many arguments an operation takes; nullopt when the component lists no such operation or the
    // operation reads its arguments itself.
    static std::optional<size_t> ArgumentCount(Component& component, std::string_view operation);
};

} // namespace engine
