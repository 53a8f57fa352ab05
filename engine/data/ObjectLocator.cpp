/*
 * Finds objects and components from text and runs a component's operation by name. Find takes "*",
 * a plain name or a path with slashes, and FindComponent looks for the component on the object it
 * returns. Call and ArgumentCount both let an OperationFinder go through the component's listing,
 * and act on what it kept once the listing is over.
 */
#include "engine/data/ObjectLocator.h"

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

// The component type narrows the search for "*" alone; a name or a path is looked up without
// regard to it.
SceneObject* ObjectLocator::Find(const World& world, std::string_view object,
                                 std::string_view componentType) {
    if (object == "*") {
        SceneObject* found = nullptr;
        world.ForEachObject([&](SceneObject& o) {
            // The walk goes on after a hit, so the test of found is what keeps the first match.
            if (!found && (componentType.empty() || ComponentOf(o, componentType))) found = &o;
        });
        return found;
    }
    const size_t slash = object.find('/');
    if (slash == std::string_view::npos) return world.Find(object, true);
    const std::string_view head = object.substr(0, slash);
    // "Room/Door/Handle" looks for a root "Room" and asks it for "Door/Handle". Roots may share a
    // name, so the search goes on until one of them has the child.
    for (Scene* scene : world.Scenes())
        for (const auto& root : scene->Roots())
            if (root->Name() == head)
                if (SceneObject* found = root->FindChild(object.substr(slash + 1))) return found;
    return nullptr;
}

// With several components of one type, the first in the object's order is returned.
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

namespace {
// The one operation asked for and the arguments it declares, collected from the listing so that it runs
// outside it.
class OperationFinder final : public OperationVisitor {
public:
    // The listing runs inside the constructor, so the result is ready at once. The name is kept as
    // a view and must outlive the finder.
    OperationFinder(Component& component, std::string_view wanted) : wanted_(wanted) {
        component.Operations(*this);
    }
    using OperationVisitor::Op;
    void Arguments(std::string_view name, std::string_view kinds) override {
        // Arguments count only if they are declared before their operation, as nothing is taken
        // once it is found.
        if (!found && name == wanted_) declared = std::string(kinds);
    }
    void Op(std::string_view name, std::function<void(const Args&)> fn) override {
        if (!found && name == wanted_) found = std::move(fn);
    }
    std::function<void(const Args&)> found;
    // Unset means nothing was declared and Call skips the check; an empty text declares that there
    // are no arguments.
    std::optional<std::string> declared; // the kinds of its arguments

private:
    std::string_view wanted_;
};
} // namespace

bool ObjectLocator::Call(Component& component, std::string_view operation,
                         const std::vector<std::string>& args, std::string& error) {
    OperationFinder finder(component, operation);
    if (!finder.found) {
        error = std::string(component.TypeName()) + " has no operation \"" + std::string(operation) + "\"";
        return false;
    }
    if (finder.declared && !OperationVisitor::CheckArguments(*finder.declared, args, error)) {
        // The check leaves the rest of the sentence in error, and the component and operation are
        // put in front.
        error = std::string(component.TypeName()) + "." + std::string(operation) + " " + error;
        return false;
    }
    finder.found(args);
    return true;
}

// Kinds are separated by single spaces, so "a b c" has two spaces and counts as 3. An unknown
// operation and one without declared arguments both give nullopt.
std::optional<size_t> ObjectLocator::ArgumentCount(Component& component, std::string_view operation) {
    OperationFinder finder(component, operation);
    if (!finder.found || !finder.declared) return std::nullopt;
    const std::string& kinds = *finder.declared;
    return kinds.empty() ? 0 : static_cast<size_t>(std::count(kinds.begin(), kinds.end(), ' ')) + 1;
}

} // namespace engine
