/*
 * Splits the text at the first "=", keeps the rest as a string, then replaces it with an int or
 * else a float if it reads as one.
 */
#include "engine/data/SettingValue.h"

#include "engine/data/ParseNumber.h"

namespace engine {

std::optional<SettingValue> SettingValue::Parse(std::string_view text) {
    const size_t eq = text.find('=');
    if (eq == std::string_view::npos || eq == 0) return std::nullopt;
    SettingValue setting{std::string(text.substr(0, eq)), std::string(text.substr(eq + 1))};
    const std::string_view v = text.substr(eq + 1);
    int i = 0;
    float f = 0.0f;
    // 3000000000 does not fit an int, so it becomes a float.
    if (ParseNumber(v, i))
        setting.value = i;
    else if (ParseNumber(v, f))
        setting.value = f;
    return setting;
}

} // namespace engine
