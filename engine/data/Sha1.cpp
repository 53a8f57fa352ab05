/*
 * Turns text into a printable SHA-1: HashText reduces UTF-8 to one byte per character, hashes
 * those bytes through OpenSSL and formats the digest as hex. No step keeps state, so each can also
 * be called alone.
 */
#include "engine/data/Sha1.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace engine {

Sha1::Bytes Sha1::Digest(std::string_view bytes) {
    Bytes out{};
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), out.data(), &size, EVP_sha1(), nullptr) != 1 ||
        size != out.size())
        throw std::runtime_error("SHA-1: OpenSSL EVP_Digest failed");
    return out;
}

std::string Sha1::AsciiBytes(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i++]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        out.push_back('?');
        // Stays 0 for a byte that cannot lead a sequence, so the next byte is judged afresh. C3 A9
        // gives one '?'; E2 82 41 gives '?' and then 'A', because 41 ends the sequence early.
        size_t continuation = 0;
        if (c >= 0xC2 && c <= 0xDF)
            continuation = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            continuation = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            continuation = 3;
        // A truncated sequence ends at the first byte that is not a continuation byte.
        while (continuation > 0 && i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) {
            ++i;
            --continuation;
        }
    }
    return out;
}

std::string Sha1::Format(const Bytes& digest) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Two digits per byte plus a dash between bytes: 20 * 3 - 1 = 59.
    out.reserve(digest.size() * 3 - 1);
    for (size_t i = 0; i < digest.size(); ++i) {
        if (i) out.push_back('-');
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 0x0F]);
    }
    return out;
}

std::string Sha1::HashText(std::string_view text) {
    return Format(Digest(AsciiBytes(text)));
}

} // namespace engine
