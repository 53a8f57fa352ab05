#pragma once
// The runner's --watch: a comma-separated list of Object.Component.field[.member...]. Object is as in
// ObjectLocator.h ("a/b", a name, or "*" for the first object carrying the component). Members reach
// into records by name and into arrays and vectors by index or x/y/z/w
// ("*.SceneController.levelStats.levelStatus", "Zarbo.Transform.position.x").
//
// Besides every component's Fields(), the engine's own state can be watched:
//   Transform.position  world position [x, y, z]
//   Transform.rotation  world rotation, Euler degrees [x, y, z] in [0, 360)
//   Transform.scale     local scale [x, y, z]
//   SceneObject.active / SceneObject.activeInHierarchy
// A value that is missing (no such object, component, field or member) reads null.

#include "engine/data/AssetDatabase.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

class WatchList {
public:
    // nullopt with `error` set for an entry that is not Object.Component.field.
    static std::optional<WatchList> Parse(std::string_view list, std::string& error);

    bool Empty() const { return watches_.empty(); }
    // Adds "entry": value to `line` for every watch, in the order given.
    void Sample(const World& world, Json& line) const;

private:
    struct Watch {
        std::string key;
        std::string object;
        std::string component;
        std::string field;
        std::vector<std::string> members;
    };
    static Json Read(const World& world, const Watch& watch);

    std::vector<Watch> watches_;
};

} // namespace engine
