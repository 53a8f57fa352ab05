#pragma once
// One loaded scene: its name, the path it came from and its top-level objects in order. Every loaded
// scene shares the world's clock, physics and look-ups.

#include "engine/core/SceneObject.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

class Scene {
public:
    Scene(World& world, std::string name, std::string path);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& Path() const { return path_; }
    World& GetWorld() const { return world_; }
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }

    // A bare object, top-level or under `parent`; no callbacks run (see World::CreateObject).
    SceneObject* NewObject(std::string name, SceneObject* parent = nullptr);

    // Every object, depth first, each before its children.
    template <class F> void ForEachObject(F&& f) const {
        for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->ForEachInTree(f);
    }

private:
    friend class SceneObject;
    friend class World;

    std::unique_ptr<SceneObject> TakeRoot(SceneObject* object);

    World& world_;
    std::string name_;
    std::string path_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

} // namespace engine
