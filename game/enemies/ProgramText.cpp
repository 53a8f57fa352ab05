/*
 * Cuts program text into pieces and reads numbers from them without ever failing loudly. The Try
 * readers trim the text, check its form by hand and only then convert it, returning nothing on a
 * bad form or range; the list reader turns such a piece into 0.
 */
#include "game/enemies/ProgramText.h"

#include <charconv>

namespace game {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && ProgramText::IsWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && ProgramText::IsWhiteSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Reads a number already checked for its form. from_chars takes a leading "-" but not "+".
template <class T> std::optional<T> FromChars(std::string_view number) {
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    T value{};
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The form is already right here, so this mostly catches range: "1e99" does not fit a float
    // and "3000000000" does not fit a 32-bit int.
    if (error != std::errc{} || end != number.data() + number.size()) return std::nullopt;
    return value;
}

std::size_t SkipDigits(std::string_view text, std::size_t at) {
    while (at < text.size() && IsDigit(text[at])) ++at;
    return at;
}

// True when the whole text is sign, digits, optional point and fraction, optional exponent. Checked here
// because from_chars also takes "inf", "nan" and hexadecimal forms, which are not numbers in a program.
bool IsDecimalForm(std::string_view text) {
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const std::size_t intStart = at;
    at = SkipDigits(text, at);
    std::size_t mantissaDigits = at - intStart;
    if (at < text.size() && text[at] == '.') {
        const std::size_t fracStart = ++at;
        at = SkipDigits(text, at);
        mantissaDigits += at - fracStart;
    }
    // Digits on either side of the point are enough: "5." and ".5" pass, while "-" and "." do not.
    if (mantissaDigits == 0) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        const std::size_t expStart = at;
        at = SkipDigits(text, at);
        // An exponent mark needs a digit after it, so "2e" and "2e+" are rejected.
        if (at == expStart) return false;
    }
    return at == text.size();
}

} // namespace

std::vector<std::string> ProgramText::Cut(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, end - start));
        // After a trailing separator start equals the text's length, which find and substr both
        // accept, so "a," ends with an empty piece.
        start = end + 1;
    }
}

std::string ProgramText::Argument(std::string_view step, std::string_view verb) {
    // An empty verb would be found at start again and again without moving it, and the loop below
    // would never end.
    if (verb.empty()) return std::string(step);
    std::string argument;
    std::size_t start = 0;
    for (std::size_t found = step.find(verb); found != std::string_view::npos;
         found = step.find(verb, start)) {
        // Keeps the text between two occurrences: "jump1:2jump:3" without "jump" adds "", then
        // "1:2", then ":3" after the loop, giving "1:2:3".
        argument.append(step.substr(start, found - start));
        start = found + verb.size();
    }
    argument.append(step.substr(start));
    return argument;
}

std::optional<float> ProgramText::TryReadDecimal(std::string_view text) {
    const std::string_view number = Trimmed(text);
    if (!IsDecimalForm(number)) return std::nullopt;
    return FromChars<float>(number);
}

std::optional<int> ProgramText::TryReadWhole(std::string_view text) {
    const std::string_view number = Trimmed(text);
    std::size_t at = 0;
    if (at < number.size() && (number[at] == '+' || number[at] == '-')) ++at;
    // The first test rejects empty text and a lone sign, the second anything after the digits,
    // such as "3.0".
    if (at == number.size() || SkipDigits(number, at) != number.size()) return std::nullopt;
    return FromChars<int>(number);
}

std::vector<float> ProgramText::ReadDecimals(std::string_view argument) {
    std::vector<float> values;
    // Bad pieces keep their place as 0, so "1:x:3" gives 1, 0, 3 and later values do not shift.
    for (const std::string& piece : Cut(argument, ':')) values.push_back(ReadDecimal(piece));
    return values;
}

} // namespace game
