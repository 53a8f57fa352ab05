/*
 * Creates the objects of one scene and gives up its top-level ones. Each object is owned by its
 * parent's child list or by a root list, and TakeRoot hands that ownership to the caller.
 */
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

Scene::Scene(World& world, std::string name, std::string path)
    : world_(world), name_(std::move(name)), path_(std::move(path)) {}

Scene::~Scene() = default;

SceneObject* Scene::NewObject(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(std::move(name), *this);
    SceneObject* raw = object.get();
    if (parent) {
        raw->parent_ = parent;
        // The parent may sit in another scene than this one; the object follows its parent.
        raw->scene_ = &parent->GetScene();
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(object));
    } else {
        roots_.push_back(std::move(object));
    }
    return raw;
}

std::unique_ptr<SceneObject> Scene::TakeRoot(SceneObject* object) {
    // From the back: unloading takes the last root each time.
    auto it =
        std::find_if(roots_.rbegin(), roots_.rend(), [object](const auto& p) { return p.get() == object; });
    if (it == roots_.rend()) return nullptr;
    std::unique_ptr<SceneObject> taken = std::move(*it);
    // Turns the reverse iterator into a forward one to the same element: for the last of three
    // roots, index 2.
    roots_.erase(std::next(it).base());
    return taken;
}

} // namespace engine
