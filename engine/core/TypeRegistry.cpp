/*
 * Finds component types by name or by C++ type through two tables that Add fills together: byName_
 * leads to a type_index, and byType_ from there to the entry with its factory. Lookups by
 * type_info use the second table alone and give a default for unregistered types.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/Component.h"

#include <algorithm>
#include <cassert>

namespace engine {

// Built on first use, so static initialisers in other files can register whatever order they run
// in.
TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

bool TypeRegistry::Add(std::type_index type, std::string name, int startOrder, uint16_t steps,
                       Factory factory) {
    assert(!byName_.contains(name) && "component type registered twice");
    // The name is copied here and moved from on the next line, so the order matters.
    byName_.insert_or_assign(name, type);
    byType_.insert_or_assign(type, Entry{std::move(name), startOrder, steps, std::move(factory)});
    return true;
}

std::unique_ptr<Component> TypeRegistry::Create(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    if (it == byName_.end()) return nullptr;
    return byType_.at(it->second).factory();
}

bool TypeRegistry::Has(std::string_view name) const {
    return byName_.contains(std::string(name));
}

// The view points into the stored entry and stays valid until that entry is replaced.
std::string_view TypeRegistry::NameOf(const std::type_info& type) const {
    auto it = byType_.find(std::type_index(type));
    return it == byType_.end() ? std::string_view{} : std::string_view(it->second.name);
}

int TypeRegistry::StartOrder(const std::type_info& type) const {
    auto it = byType_.find(std::type_index(type));
    return it == byType_.end() ? 0 : it->second.startOrder;
}

uint16_t TypeRegistry::StepsOfType(const std::type_info& type) const {
    auto it = byType_.find(std::type_index(type));
    return it == byType_.end() ? static_cast<uint16_t>(kAllStepBits) : it->second.steps;
}

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, type] : byName_) names.push_back(name);
    // The hash map's order is unspecified; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace engine
