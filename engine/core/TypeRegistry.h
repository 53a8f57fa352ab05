#pragma once
// Component types by name, for scene data, the runner and the checker. Types register themselves from
// their .cpp file:
//   ZARBO_COMPONENT(PlayerControl);            // inside the type's namespace
//   ZARBO_COMPONENT_ORDER(PopulateLevels, -10); // BeforeFirstFrame runs before types of a higher order
// BeforeFirstFrame calls that are due together run in ascending order, then in creation order.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
template <class T> constexpr uint16_t StepsOf(); // Component.h

class TypeRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    static TypeRegistry& Instance();

    template <class T> bool Register(std::string name, int startOrder = 0) {
        return Add(std::type_index(typeid(T)), std::move(name), startOrder, engine::StepsOf<T>(),
                   [] { return std::unique_ptr<Component>(new T()); });
    }

    std::unique_ptr<Component> Create(std::string_view name) const;
    bool Has(std::string_view name) const;
    std::string_view NameOf(const std::type_info& type) const;
    int StartOrder(const std::type_info& type) const;
    // The steps the type overrides (StepsOf); every step for a type that is not registered.
    uint16_t StepsOfType(const std::type_info& type) const;
    std::vector<std::string> Names() const;

private:
    struct Entry {
        std::string name;
        int startOrder = 0;
        uint16_t steps = 0;
        Factory factory;
    };
    bool Add(std::type_index type, std::string name, int startOrder, uint16_t steps, Factory factory);

    std::unordered_map<std::string, std::type_index> byName_;
    std::unordered_map<std::type_index, Entry> byType_;
};

} // namespace engine

#define ZARBO_COMPONENT_ORDER(Type, order)                                                                   \
    [[maybe_unused]] static const bool zarboRegistered##Type =                                               \
        ::engine::TypeRegistry::Instance().Register<Type>(#Type, order)
#define ZARBO_COMPONENT(Type) ZARBO_COMPONENT_ORDER(Type, 0)
