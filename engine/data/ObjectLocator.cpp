#include "engine/data/ObjectLocator.h"

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

SceneObject* ObjectLocator::Find(const World& world, std::string_view object,
                                 std::string_view componentType) {
    if (object == "*") {
        SceneObject* found = nullptr;
        world.ForEachObject([&](SceneObject& o) {
            if (!found && (componentType.empty() || ComponentOf(o, componentType))) found = &o;
        });
        return found;
    }
    const size_t slash = object.find('/');
    if (slash == std::string_view::npos) return world.Find(object, true);
    const std::string_view head = object.substr(0, slash);
    for (Scene* scene : world.Scenes())
        for (const auto& root : scene->Roots())
            if (root->Name() == head)
                if (SceneObject* found = root->FindChild(object.substr(slash + 1))) return found;
    return nullptr;
}

Component* ObjectLocator::ComponentOf(const SceneObject& object, std::string_view componentType) {
    for (const auto& c : object.Components())
        if (c->TypeName() == componentType) return c.get();
    return nullptr;
}

Component* ObjectLocator::FindComponent(const World& world, std::string_view object,
                                        std::string_view componentType) {
    SceneObject* found = Find(world, object, componentType);
    return found ? ComponentOf(*found, componentType) : nullptr;
}

bool ObjectLocator::Call(Component& component, std::string_view operation,
                         const std::vector<std::string>& args) {
    // Collects the one operation asked for, then runs it outside the listing.
    class Finder final : public OperationVisitor {
    public:
        explicit Finder(std::string_view wanted) : wanted_(wanted) {}
        using OperationVisitor::Op;
        void Op(std::string_view name, std::function<void(const Args&)> fn) override {
            if (!found && name == wanted_) found = std::move(fn);
        }
        std::function<void(const Args&)> found;

    private:
        std::string_view wanted_;
    };
    Finder finder(operation);
    component.Operations(finder);
    if (!finder.found) return false;
    finder.found(args);
    return true;
}

} // namespace engine
