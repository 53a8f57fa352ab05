#pragma once
// The wording of what the scene checker says about program texts, shared by the enemies' and the
// platforms' checks so that the same fault reads the same way wherever it is.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace game {

class ProgramMessages {
public:
    static std::string Quoted(std::string_view text);
    static std::string Number(float value);
    // "two", "three": how many numbers a verb needs.
    static std::string Count(std::size_t numbers);
    // `what` names the number among several ("y", "field 3"); empty for a step's only number.
    static std::string NotA(std::string_view kind, std::string_view what, std::string_view text,
                            std::string_view outcome);
    static std::string NotADecimal(std::string_view what, std::string_view text) {
        return NotA("number", what, text, "it counts as 0");
    }
    // Why a step is none of the verbs (`words`, in test order) of `who` ("actor", "platform"): it is
    // empty, it is indented, or it begins with another word. The caller adds what the step does instead.
    static std::string Unrecognised(std::string_view text, std::span<const std::string_view> words,
                                    std::string_view who);
};

} // namespace game
