/*
 * Builds the message texts from the pieces the checks hand in; nothing is stored, and the
 * functions share Quoted so that program text appears in quotes throughout.
 */
#include "game/enemies/ProgramMessages.h"

#include "engine/core/Log.h"
#include "game/enemies/ProgramText.h"

#include <array>

namespace game {

std::string ProgramMessages::Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string ProgramMessages::Number(float value) {
    return engine::Log::Num(value);
}

std::string ProgramMessages::Count(std::size_t numbers) {
    // From 4 on the number is written in digits.
    static constexpr std::array<const char*, 4> words = {"no", "one", "two", "three"};
    return numbers < words.size() ? words[numbers] : std::to_string(numbers);
}

std::string ProgramMessages::NotA(std::string_view kind, std::string_view what, std::string_view text,
                                  std::string_view outcome) {
    // For y, abc and the outcome of NotADecimal this gives: y "abc" does not read as a number; it
    // counts as 0.
    return (what.empty() ? "" : std::string(what) + " ") + Quoted(text) + " does not read as a " +
           std::string(kind) + "; " + std::string(outcome);
}

std::string ProgramMessages::Unrecognised(std::string_view text, std::span<const std::string_view> words,
                                          std::string_view who) {
    if (text.empty()) return "empty step";
    std::string_view unindented = text;
    while (!unindented.empty() && ProgramText::IsWhiteSpace(unindented.front())) unindented.remove_prefix(1);
    // White space is blamed only if a verb follows it. An indented unknown word gets the verb list
    // instead, since removing the indent would not help.
    if (unindented.size() < text.size())
        for (std::string_view word : words)
            if (unindented.starts_with(word)) return "begins with white space, which is not trimmed";
    std::string list;
    for (std::string_view word : words) list += (list.empty() ? "" : ", ") + std::string(word);
    return "not a verb of this " + std::string(who) + " (" + list + ")";
}

} // namespace game
