#include "engine/animation/StateHookRegistry.h"

#include <cassert>

namespace engine {

StateHookRegistry& StateHookRegistry::Instance() {
    static StateHookRegistry registry;
    return registry;
}

bool StateHookRegistry::Add(std::string name, Factory factory) {
    assert(!factories_.contains(name) && "state hook registered twice");
    factories_.insert_or_assign(std::move(name), std::move(factory));
    return true;
}

std::unique_ptr<StateHook> StateHookRegistry::Create(std::string_view name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second();
}

} // namespace engine
