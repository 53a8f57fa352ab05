/*
 * Checks SHA-1 hashing of text and its printed form against known digests. Text passes through
 * AsciiBytes, which puts one question mark in place of a non-ASCII character, then Digest yields
 * the raw bytes and Format prints them. The tests take these stages singly and together, so a
 * failure points at the conversion, the hash or the formatting.
 */
#include "engine/data/Sha1.h"

#include <gtest/gtest.h>

#include <string>

using engine::Sha1;

namespace {

// FIPS 180-4 examples (NIST "SHA1.pdf" example values), plus the empty message.
struct Vector {
    const char* name;
    // A std::string, unlike its neighbours, because one row builds its million characters at run
    // time.
    std::string message;
    const char* hash;
};

const Vector kVectors[] = {
    {"abc", "abc", "A9-99-3E-36-47-06-81-6A-BA-3E-25-71-78-50-C2-6C-9C-D0-D8-9D"},
    {"448 bits", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "84-98-3E-44-1C-3B-D2-6E-BA-AE-4A-A1-F9-51-29-E5-E5-46-70-F1"},
    {"one million a", std::string(1000000, 'a'),
     "34-AA-97-3C-D4-C4-DA-A4-F6-1E-EB-2B-DB-AD-27-31-65-34-01-6F"},
    {"empty", "", "DA-39-A3-EE-5E-6B-4B-0D-32-55-BF-EF-95-60-18-90-AF-D8-07-09"},
};

bool IsFormatted(const std::string& s) {
    // 20 bytes give 40 hex digits and 19 dashes, 59 characters; dashes sit at indexes 2, 5 and so
    // on up to 56.
    if (s.size() != 59) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (i % 3 == 2) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

} // namespace

TEST(Sha1, FipsExamples) {
    for (const auto& v : kVectors) {
        EXPECT_EQ(Sha1::HashText(v.message), v.hash) << v.name;
        EXPECT_EQ(Sha1::Format(Sha1::Digest(v.message)), v.hash) << v.name;
    }
}

TEST(Sha1, DigestIsTheRawBytes) {
    const Sha1::Bytes expected = {0xA9, 0x99, 0x3E, 0x36, 0x47, 0x06, 0x81, 0x6A, 0xBA, 0x3E,
                                  0x25, 0x71, 0x78, 0x50, 0xC2, 0x6C, 0x9C, 0xD0, 0xD8, 0x9D};
    EXPECT_EQ(Sha1::Digest("abc"), expected);
}

TEST(Sha1, FormatIsUpperCaseHexPairsJoinedByDashes) {
    for (const char* text : {"", "abc", "{\"a\":1}", "Level-7", "\xff\xfe"}) {
        const std::string h = Sha1::HashText(text);
        EXPECT_TRUE(IsFormatted(h)) << h;
    }
    Sha1::Bytes all{};
    // The first byte, 0x0A, needs its leading zero printed. The last is 19 * 13 + 10 = 257, which
    // the cast wraps to 0x01.
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<uint8_t>(i * 13 + 0x0A);
    EXPECT_EQ(Sha1::Format(all), "0A-17-24-31-3E-4B-58-65-72-7F-8C-99-A6-B3-C0-CD-DA-E7-F4-01");
}

TEST(Sha1, EachNonAsciiCharacterIsOneQuestionMark) {
    struct Case {
        const char* name;
        const char* utf8;
        const char* ascii;
    };
    const Case cases[] = {
        {"ascii unchanged", "Zarbo 0-9 ~", "Zarbo 0-9 ~"},
        {"two-byte e acute", "caf\xC3\xA9", "caf?"},
        {"three-byte CJK", "\xE6\x97\xA5\xE6\x9C\xAC", "??"},
        {"four-byte emoji", "a\xF0\x9F\x98\x80z", "a?z"},
        {"mixed", "\xC3\xBC-\xE2\x82\xAC-\xF0\x9F\x98\x80", "?-?-?"},
        {"stray continuation bytes", "a\x80\xBFz", "a??z"},
        {"truncated sequence", "\xE6\x97z", "?z"},
        {"invalid lead bytes", "\xC0\xF8\xFF", "???"},
        {"DEL stays", "\x7F", "\x7F"},
    };
    for (const auto& c : cases) {
        // A lead byte and the continuation bytes after it collapse into one mark even when the
        // sequence is cut short, so E6 97 z gives "?z", while stray bytes count singly.
        EXPECT_EQ(Sha1::AsciiBytes(c.utf8), c.ascii) << c.name;
        EXPECT_EQ(Sha1::HashText(c.utf8), Sha1::HashText(c.ascii)) << c.name;
    }
    // One '?' for the character, not one per UTF-8 byte.
    EXPECT_NE(Sha1::HashText("caf\xC3\xA9"), Sha1::HashText("caf??"));
    // Digest hashes the UTF-8 bytes as they are, so it agrees with HashText only while the text is
    // ASCII.
    EXPECT_NE(Sha1::HashText("caf\xC3\xA9"), Sha1::Format(Sha1::Digest("caf\xC3\xA9")));
}
