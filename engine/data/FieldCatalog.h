#pragma once
// What a component type lists in Fields() and Operations(), for zarbo-sim --fields: every field with
// the path a watch gives it, its type and its value on a freshly made component, and every operation
// with its arguments. Members of records read "levelStats.levelStatus"; the elements of arrays are
// described once, as "pickupIndex.<i>" (a watch gives the index: "pickupIndex.2").
//
// Transform and SceneObject list what watches read of every object (see WatchList.h).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

class FieldCatalog {
public:
    struct Field {
        std::string path;
        std::string type;  // "int", "Vec2", "array of float", "reference to PlayerControl", ...
        std::string value; // as scene data writes it; empty for a record
    };
    struct Operation {
        std::string name;
        std::string arguments; // "(int)", "()", or "(...)" for one that reads its own arguments
    };

    static std::vector<Field> FieldsOf(Component& component);
    static std::vector<Operation> OperationsOf(Component& component);

    // The listing of a type: a heading, then the fields and the operations in aligned columns; nothing
    // when no such type is registered.
    static std::optional<std::string> Describe(std::string_view type);
};

} // namespace engine
