#pragma once
// The names Input knows for keys and game-pad buttons, as hosts feed them and input files give them:
// keys by the lower-case names of their places on the keyboard ("space", "left shift", "keypad 7",
// the desktop program's names for every key it reads), buttons as "joystick button N" for N from 0 to
// 19. Files may write them in any case.

#include <string>
#include <string_view>

namespace engine {

class InputNames {
public:
    static constexpr int kButtons = 20;

    static std::string Lower(std::string_view name);
    // For names already in lower case.
    static bool IsKey(std::string_view name);
    static bool IsButton(std::string_view name);
};

} // namespace engine
