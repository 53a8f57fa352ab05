#pragma once
// State hook classes by name, for controller data. Hooks register themselves from their .cpp file:
//   ZARBO_STATE_HOOK(syncLand);   // inside the hook's namespace

#include "engine/animation/StateHook.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class StateHookRegistry {
public:
    using Factory = std::function<std::unique_ptr<StateHook>()>;

    static StateHookRegistry& Instance();

    template <class T> bool Register(std::string name) {
        return Add(std::move(name), [] { return std::unique_ptr<StateHook>(new T()); });
    }

    // A fresh hook of the named class, or nullptr when none is registered under that name.
    std::unique_ptr<StateHook> Create(std::string_view name) const;

private:
    bool Add(std::string name, Factory factory);

    std::map<std::string, Factory, std::less<>> factories_;
};

} // namespace engine

#define ZARBO_STATE_HOOK(Type)                                                                               \
    [[maybe_unused]] static const bool zarboStateHookRegistered##Type =                                      \
        ::engine::StateHookRegistry::Instance().Register<Type>(#Type)
