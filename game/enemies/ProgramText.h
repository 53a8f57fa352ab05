#pragma once
// The shape that every program text shares, enemy or platform: steps cut at ",", a verb matched at the
// very start of a step, the argument with the verb taken out, and numbers separated by ":" that count as
// 0 when they do not read.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class ProgramText {
public:
    // Cuts at every separator. Empty pieces are kept and nothing is trimmed, so "" gives one empty piece.
    static std::vector<std::string> Cut(std::string_view text, char separator);

    // The first entry, in table order, whose `word` the step begins with (case-sensitive), or nullptr.
    // Order matters where one verb begins another ("jumpright" before "jump").
    template <class Entry>
    static const Entry* MatchVerb(std::string_view step, std::span<const Entry> verbs) {
        for (const Entry& entry : verbs)
            if (step.starts_with(entry.word)) return &entry;
        return nullptr;
    }

    // The step with every occurrence of the verb removed, not only the leading one.
    static std::string Argument(std::string_view step, std::string_view verb);

    // Invariant decimal: optional white space, sign, digits with an optional "." and fraction, optional
    // exponent, optional white space. Nothing when the text is not such a number or leaves float range.
    static std::optional<float> TryReadDecimal(std::string_view text);
    // Whole number: optional white space, sign, digits, optional white space, within int range.
    static std::optional<int> TryReadWhole(std::string_view text);

    static float ReadDecimal(std::string_view text) { return TryReadDecimal(text).value_or(0.0f); }
    static int ReadWhole(std::string_view text) { return TryReadWhole(text).value_or(0); }
    // White space around numbers: space, tab, line feed, vertical tab, form feed, carriage return.
    static bool IsWhiteSpace(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }
    // A ":"-separated list of decimals, one value per piece.
    static std::vector<float> ReadDecimals(std::string_view argument);
};

} // namespace game
