#pragma once
// SHA-1 (FIPS 180-4) through OpenSSL's libcrypto, and the text form the game's records use.
//
// - Digest(bytes) is the 20-byte SHA-1 of the bytes as they are.
// - HashText(text) hashes the text "as ASCII, one byte per character": ASCII characters are their own byte;
//   each non-ASCII character becomes ONE '?' byte. The text is UTF-8, so a lead byte 0xC2..0xF4 and the
//   continuation bytes (0x80..0xBF) that its sequence calls for make one character; any other byte at or
//   above 0x80 (a stray continuation byte, an invalid lead byte, an overlong lead C0/C1, F5..FF) is one '?'
//   on its own. The result is upper-case hex pairs joined by '-': 59 characters, e.g. "A9-99-3E-36-...-9D".

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Sha1 {
public:
    using Bytes = std::array<uint8_t, 20>;

    static Bytes Digest(std::string_view bytes);
    static std::string HashText(std::string_view text);

    // The text one byte per character, as HashText hashes it.
    static std::string AsciiBytes(std::string_view utf8);
    // "A9-99-3E-...": upper-case hex pairs joined by '-'.
    static std::string Format(const Bytes& digest);
};

} // namespace engine
