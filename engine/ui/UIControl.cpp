#include "engine/ui/UIControl.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/ObjectLocator.h"

#include <optional>
#include <sstream>

namespace engine {

namespace {
SceneObject* FindPath(World& world, const std::string& path) {
    const size_t slash = path.find('/');
    const std::string head = path.substr(0, slash);
    SceneObject* o = world.Find(head);
    if (!o) o = world.Find(head, true);
    if (o && slash != std::string::npos) o = o->FindChild(path.substr(slash + 1));
    return o;
}

// Runs one binding; the reason when it cannot.
std::optional<std::string> Run(World& world, const std::string& binding,
                               const std::vector<std::string>& arguments) {
    std::istringstream words(binding);
    // Object names may hold spaces ("Level Selection Canvas/Scroll View/..."): the target runs to the
    // first word that puts a dot after the path's last slash, the one that ends in /Type.Operation.
    std::string target;
    for (std::string word; words >> word;) {
        target += (target.empty() ? "" : " ") + word;
        const size_t last = target.rfind('/');
        if (last != std::string::npos && target.find('.', last) != std::string::npos) break;
    }
    std::vector<std::string> args;
    for (std::string a; words >> a;) args.push_back(a);

    const size_t slash = target.rfind('/');
    const size_t dot = slash == std::string::npos ? std::string::npos : target.find('.', slash);
    if (dot == std::string::npos || dot == slash + 1 || dot + 1 == target.size())
        return "expected \"objectPath/Type.Operation\"";
    const std::string path = target.substr(0, slash);
    const std::string type = target.substr(slash + 1, dot - slash - 1);
    const std::string operation = target.substr(dot + 1);

    SceneObject* object = FindPath(world, path);
    if (!object) return "no object \"" + path + "\"";
    Component* component = ObjectLocator::ComponentOf(*object, type);
    if (!component) return "\"" + path + "\" has no " + type;
    // A binding that names no arguments gets the control's (a slider's value), as many as it takes.
    if (args.empty()) {
        args = arguments;
        if (auto wanted = ObjectLocator::ArgumentCount(*component, operation);
            wanted && args.size() > *wanted)
            args.resize(*wanted);
    }
    std::string error;
    if (!ObjectLocator::Call(*component, operation, args, error)) return error;
    return std::nullopt;
}
} // namespace

void UIControl::Fields(FieldVisitor& v) {
    v.Field("interactable", interactable_);
}

void UIControl::RunBindings(std::string_view field, const std::vector<std::string>& bindings,
                            const std::vector<std::string>& arguments) const {
    // A copy: an operation may change this control's bindings.
    const std::vector<std::string> due = bindings;
    for (size_t i = 0; i < due.size(); ++i) {
        if (auto error = Run(GetWorld(), due[i], arguments))
            Log::Error("UI", Owner().Path() + ": " + std::string(TypeName()) + "." + std::string(field) +
                                 "[" + std::to_string(i) + "] \"" + due[i] + "\": " + *error);
    }
}

} // namespace engine
