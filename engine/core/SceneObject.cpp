/*
 * Keeps the object tree consistent while objects are re-parented, switched on and off, given
 * components and destroyed. Ownership sits in a parent's child list or a scene's root list, and a
 * move passes the one unique_ptr between them. Activity is kept in each object, so a change of
 * flag or parent goes through RefreshActivity, which updates the subtree before the world is told.
 * While the world is building, that notice and an added component's first callbacks are skipped
 * here.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {
// Every step of the path is a direct child; siblings of one name are each tried for the rest.
SceneObject* WalkPath(const SceneObject& from, std::string_view path) {
    const size_t slash = path.find('/');
    // Without a slash this takes the whole path, so the last step needs no case of its own.
    const std::string_view head = path.substr(0, slash);
    for (const auto& c : from.Children()) {
        if (c->Name() != head) continue;
        if (slash == std::string_view::npos) return c.get();
        if (SceneObject* found = WalkPath(*c, path.substr(slash + 1))) return found;
    }
    return nullptr;
}
} // namespace

SceneObject::SceneObject(std::string name, Scene& scene)
    : name_(std::move(name)), scene_(&scene), transform_(*this) {}

SceneObject::~SceneObject() {
    // Children first, then our components, so nothing outlives what it points at.
    children_.clear();
    // Needs scene_ to be still alive, since the world is reached through it.
    for (auto& c : components_) scene_->GetWorld().Unregister(*c);
    components_.clear();
}

World& SceneObject::GetWorld() const {
    return scene_->GetWorld();
}

void SceneObject::SetLayer(int layer) {
    assert(layer >= 0 && layer < 32);
    // With asserts compiled out, a layer outside 0 to 31 is ignored and the old one stays.
    if (layer < 0 || layer >= 32 || layer == layer_) return;
    layer_ = layer;
    Tell(&ObjectWatcher::LayerChanged);
}

void SceneObject::Watch(ObjectWatcher& watcher) {
    if (std::find(watchers_.begin(), watchers_.end(), &watcher) == watchers_.end())
        watchers_.push_back(&watcher);
    // From a known pose on, so that the next change is heard.
    transform_.Refresh();
}

void SceneObject::Unwatch(ObjectWatcher& watcher) {
    std::erase(watchers_, &watcher);
}

bool SceneObject::IsDestroying() const {
    // A request on an ancestor counts too, because a parent owns its children and takes them with
    // it.
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o->destroyRequested_) return true;
    return false;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActivity();
}

void SceneObject::RefreshActivity() {
    // One level up is enough: the parent's kept flag already accounts for its own ancestors.
    const bool isActive = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (isActive == activeInHierarchy_) return;
    // The whole subtree gets its new flags before the world acts, so code run from there reads the
    // final state.
    SetActivityInTree(isActive);
    if (GetWorld().Building()) return;
    if (isActive)
        GetWorld().ActivateTree(*this);
    else
        GetWorld().DeactivateTree(*this);
}

void SceneObject::SetActivityInTree(bool active) {
    activeInHierarchy_ = active;
    // A child that is off itself stays inactive either way.
    for (const auto& child : children_)
        if (child->activeSelf_) child->SetActivityInTree(active);
}

SceneObject* SceneObject::Root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

bool SceneObject::IsDescendantOf(const SceneObject* ancestor) const {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    assert(parent != this && !(parent && parent->IsDescendantOf(this)) && "parenting cycle");
    if (parent == this || (parent && parent->IsDescendantOf(this))) return;

    // Read before the parent changes; afterwards the same local values would give a different
    // world pose.
    const Vec3 worldPos = transform_.Position();
    const Quat worldRot = transform_.Rotation();
    const Vec3 worldScale = transform_.LossyScale();

    // Take ownership away from the old owner.
    std::unique_ptr<SceneObject> self;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it =
            std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
        assert(it != siblings.end());
        self = std::move(*it);
        siblings.erase(it);
    } else {
        self = scene_->TakeRoot(this);
    }
    // Not found in the root list: parent_ is still untouched here, so the object stays as it was.
    if (!self) return;

    parent_ = parent;
    transform_.Touch();
    if (parent) {
        // The whole subtree changes scene along with the object; detaching to null keeps the
        // current scene.
        if (&parent->GetScene() != scene_) MoveToScene(parent->GetScene());
        parent->children_.push_back(std::move(self));
    } else {
        scene_->roots_.push_back(std::move(self));
    }

    if (keepWorldPose) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
        const Vec3 parentScale = parent ? parent->transform_.LossyScale() : Vec3{1, 1, 1};
        // A zero parent scale cannot be divided out, so the world value is used as it is.
        // Otherwise world 6 under parent 2 gives local 3.
        auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
        transform_.SetLocalScale({div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                                  div(worldScale.z, parentScale.z)});
    }
    // Comes last, so activation starts with parent, scene and pose already in place.
    RefreshActivity();
}

void SceneObject::MoveToScene(Scene& scene) {
    ForEachInTree([&scene](SceneObject& o) { o.scene_ = &scene; });
}

// Each SetParent call shrinks children_, which ends the loop. Taken from the back, children a, b,
// c join the roots as c, b, a.
void SceneObject::DetachChildren() {
    while (!children_.empty()) children_.back()->SetParent(nullptr);
}

SceneObject* SceneObject::FindChild(std::string_view nameOrPath) const {
    const size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        for (const auto& c : children_) {
            if (c->name_ == nameOrPath) return c.get();
            // Searches this child's whole subtree before the next sibling, so a deeper match under
            // the first child wins over a direct second child.
            if (SceneObject* found = c->FindChild(nameOrPath)) return found;
        }
        return nullptr;
    }
    return WalkPath(*this, nameOrPath);
}

std::string SceneObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component, int steps) {
    assert(component);
    if (!component) return nullptr;
    Component* c = component.get();
    c->owner_ = this;
    c->type_ = &typeid(*c);
    c->steps_ = steps >= 0 ? static_cast<uint16_t>(steps) : TypeRegistry::Instance().StepsOfType(typeid(*c));
    components_.push_back(std::move(component));
    World& world = GetWorld();
    world.Register(*c);
    if (!world.Building() && ActiveInHierarchy()) {
        // Set before the call, so whatever OnCreate sets off already finds the component marked.
        c->awoken_ = true;
        c->OnCreate();
        // Tested again because OnCreate may have disabled the component or deactivated its owner.
        if (c->enabled_ && c->owner_->ActiveInHierarchy()) {
            c->enabledCalled_ = true;
            c->OnEnabled();
        }
        world.QueueBeforeFirstFrame(*c);
    }
    return c;
}

} // namespace engine
