#pragma once
// A settings-store value given as text, typed as the runner's --pref reads it: an int when the value
// reads as one, else a float when it reads as a number, else a string ("difficulty=3" is an int).

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

struct SettingValue {
    std::string key;
    std::variant<int, float, std::string> value;

    // "KEY=VALUE" (the value may be empty or hold "="); nullopt without "=" or with an empty key.
    static std::optional<SettingValue> Parse(std::string_view text);

    // Sets the value in a store with SetInt, SetFloat and SetString.
    template <class Store> void WriteTo(Store& store) const {
        if (auto* i = std::get_if<int>(&value))
            store.SetInt(key, *i);
        else if (auto* f = std::get_if<float>(&value))
            store.SetFloat(key, *f);
        else
            store.SetString(key, std::get<std::string>(value));
    }
};

} // namespace engine
