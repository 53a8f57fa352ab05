#pragma once
// Text to JSON and JSON to text for messages: the one place where a file or a stored record that the
// game reads is parsed. Whatever the text holds, parsing ends in a value or in one line that says what
// is wrong and where; nothing is thrown:
//   parse error at line 3, column 14: syntax error while parsing object key - ...
//   parse error at line 1, column 9: number overflow parsing '1e400'
//   parse error at line 1, column 257: nested too deeply (more than 256 levels)
// Nesting is limited because code that walks a value (copies, comparisons, messages) recurses: a
// value nested 80,000 deep would overflow the stack there.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using Json = nlohmann::ordered_json;

class JsonText {
public:
    static constexpr std::size_t kMaxDepth = 256;

    // The value of the whole text; nullopt with `error` set to one line.
    static std::optional<Json> Parse(std::string_view text, std::string& error);

    // A value as compact JSON text for a message, at most `most` characters ("..." marks a cut). Only
    // what is shown is written, so a huge or deep value costs no more than a small one.
    static std::string Quote(const Json& value, std::size_t most = 60);
};

} // namespace engine
