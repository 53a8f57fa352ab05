#pragma once
// A node of a scene: name, tag, layer, activity, parent and ordered children, a Transform and its
// components in order. Objects are owned by their parent, or by their scene at the top level.
//
// Activity: an object is active in the hierarchy when it and all its ancestors are active. An inactive
// object gets no callbacks and takes no part in the simulation, but keeps its state and can still be
// moved and called.

#include "engine/core/Object.h"
#include "engine/core/ObjectWatcher.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;
class Scene;
class World;
template <class T> constexpr uint16_t StepsOf(); // Component.h

class SceneObject final : public Object {
public:
    SceneObject(std::string name, Scene& scene);
    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    Scene& GetScene() const { return *scene_; }
    World& GetWorld() const;
    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    // Activity.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Set once Destroy has been requested and is due; the object stays readable until the frame ends.
    bool IsDestroying() const;

    // Hierarchy.
    SceneObject* Parent() const { return parent_; }
    SceneObject* Root();
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
    size_t ChildCount() const { return children_.size(); }
    SceneObject* Child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    // Re-parents; keeps the world pose unless told otherwise. nullptr makes the object top-level in
    // its scene. Setting the same parent again changes nothing.
    void SetParent(SceneObject* parent, bool keepWorldPose = true);
    void DetachChildren();
    bool IsDescendantOf(const SceneObject* ancestor) const;
    // Depth-first search of the descendants by name (inactive ones included); "a/b" walks a path of
    // direct children.
    SceneObject* FindChild(std::string_view nameOrPath) const;
    // Path from the scene's top level, "a/b/c".
    std::string Path() const;

    // Components.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    template <class T> T* AddComponent();
    // `steps`: what the type overrides (StepsOf); by default the type registry's word, or every step.
    Component* AddComponent(std::unique_ptr<Component> component, int steps = -1);
    template <class T> T* Find() const;
    template <class T> std::vector<T*> FindEach() const;
    // This object and its descendants, depth first; inactive objects only on request.
    template <class T> T* FindBelow(bool includeInactive = false) const;
    // This object and its ancestors.
    template <class T> T* FindAbove() const;

    // Watchers hear of changes to this object from now on (see ObjectWatcher).
    void Watch(ObjectWatcher& watcher);
    void Unwatch(ObjectWatcher& watcher);

    // Visits this object and its descendants depth first, each before its children.
    template <class F> void ForEachInTree(F&& f);

private:
    friend class Scene;
    friend class Transform;
    friend class World;

    // After a change of the own flag or of the parent: the tree's kept flags, then the callbacks.
    void RefreshActivity();
    void SetActivityInTree(bool active);
    void MoveToScene(Scene& scene);
    void Tell(void (ObjectWatcher::*news)()) {
        for (size_t i = 0; i < watchers_.size(); ++i) (watchers_[i]->*news)();
    }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true; // activeSelf_ here and on every ancestor
    bool destroyRequested_ = false;
    Scene* scene_;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<ObjectWatcher*> watchers_;
    Transform transform_;
};

template <class T> T* SceneObject::AddComponent() {
    return static_cast<T*>(AddComponent(std::make_unique<T>(), StepsOf<T>()));
}

namespace detail {
// The component as T when it is one. A final type is told by the exact type kept when the component was
// added, which is a pointer comparison, where a cast walks the bases comparing their names.
template <class T> T* AsComponent(Component* c) {
    if constexpr (std::is_final_v<T>) {
        using Complete = std::conditional_t<true, Component, T>; // Component, complete where this is used
        return static_cast<Complete*>(c)->ExactType() == &typeid(T) ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}
} // namespace detail

template <class T> T* SceneObject::Find() const {
    for (const auto& c : components_)
        if (auto* t = detail::AsComponent<T>(c.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::FindEach() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = detail::AsComponent<T>(c.get())) out.push_back(t);
    return out;
}

template <class T> T* SceneObject::FindBelow(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = Find<T>()) return t;
    for (const auto& child : children_) {
        if (!includeInactive && !child->ActiveSelf()) continue;
        if (T* t = child->FindBelow<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T> T* SceneObject::FindAbove() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (T* t = o->Find<T>()) return t;
    return nullptr;
}

template <class F> void SceneObject::ForEachInTree(F&& f) {
    f(*this);
    // Index loop: the visitor may add children.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->ForEachInTree(f);
}

} // namespace engine
