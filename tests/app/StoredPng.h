/*
 * Decodes in two stages: Decode walks the chunks and joins the IDAT bytes into one zlib stream,
 * then unpacks that stream's blocks and drops the filter byte in front of each row. Read loads a
 * whole file and hands its bytes to Decode, so both fail the same way, with an empty optional and
 * no partial picture. CountWhere and CountNear then count the pixels of a decoded picture through
 * Image::At.
 */
#pragma once
// Reads back the PNG files the program writes (8-bit RGBA, stored deflate blocks, no filtering),
// checking every chunk's CRC and the zlib checksum. Anything else reads as nothing.

#include "app/core/PngWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace testpng {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // rows from the top

    // No bounds check: x must be in [0, width) and y in [0, height). In a picture 3 pixels wide,
    // (1, 2) starts at byte (2 * 3 + 1) * 4 = 28.
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Reads big-endian, as PNG stores its numbers; the caller makes sure that four bytes remain at
// `at`.
inline uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

inline std::optional<Image> Decode(const std::vector<uint8_t>& png) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 8 || !std::equal(kSignature, kSignature + 8, png.begin())) return std::nullopt;
    Image img;
    std::vector<uint8_t> zlib;
    bool ended = false;
    for (size_t at = 8; at + 12 <= png.size() && !ended;) {
        const uint32_t length = U32(png, at);
        if (at + 12 + length > png.size()) return std::nullopt;
        const std::string type(png.begin() + at + 4, png.begin() + at + 8);
        // The CRC covers the type and the data but not the length field, hence the start at at + 4
        // and the 4 extra bytes.
        const std::span<const uint8_t> typed(png.data() + at + 4, length + 4);
        if (app::PngWriter::Crc32(typed) != U32(png, at + 8 + length)) return std::nullopt;
        const size_t data = at + 8;
        if (type == "IHDR") {
            // The length is tested first, so the bit depth at offset 8 and the colour type at 9
            // lie inside the chunk.
            if (length != 13 || png[data + 8] != 8 || png[data + 9] != 6) return std::nullopt;
            img.width = static_cast<int>(U32(png, data));
            img.height = static_cast<int>(U32(png, data + 4));
        } else if (type == "IDAT") {
            zlib.insert(zlib.end(), png.begin() + data, png.begin() + data + length);
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    if (!ended || img.width <= 0 || img.height <= 0 || zlib.size() < 6) return std::nullopt;

    std::vector<uint8_t> raw;
    size_t at = 2;
    for (bool last = false; !last;) {
        if (at + 5 > zlib.size() || (zlib[at] & 0x06) != 0) return std::nullopt; // stored blocks only
        last = zlib[at] & 1;
        const size_t n = zlib[at + 1] | zlib[at + 2] << 8;
        // A block's length is followed by its ones' complement: a length of 5 must come with
        // 0xFFFA. Both are little-endian, unlike the checksum after the last block.
        if ((n ^ 0xFFFF) != static_cast<size_t>(zlib[at + 3] | zlib[at + 4] << 8) || at + 5 + n > zlib.size())
            return std::nullopt;
        raw.insert(raw.end(), zlib.begin() + at + 5, zlib.begin() + at + 5 + n);
        at += 5 + n;
    }
    if (at + 4 != zlib.size() || app::PngWriter::Adler32(raw) != U32(zlib, at)) return std::nullopt;

    const size_t stride = static_cast<size_t>(img.width) * 4;
    // Each row has one filter byte more than its pixels: 3x5 needs (12 + 1) * 5 = 65 bytes.
    if (raw.size() != (stride + 1) * img.height) return std::nullopt;
    for (size_t row = 0; row < static_cast<size_t>(img.height); ++row) {
        const auto line = raw.begin() + row * (stride + 1);
        if (*line != 0) return std::nullopt;
        img.rgba.insert(img.rgba.end(), line + 1, line + 1 + stride);
    }
    return img;
}

// Pixels in the box [x0, x1) x [y0, y1) that `is` holds for (r, g, b).
template <class Test> int CountWhere(const Image& img, int x0, int y0, int x1, int y1, Test is) {
    int n = 0;
    // The box is clipped to the picture, so corners outside it are allowed and an inverted box
    // counts 0.
    for (int y = std::max(y0, 0); y < std::min(y1, img.height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, img.width); ++x) {
            const uint8_t* p = img.At(x, y);
            n += is(p[0], p[1], p[2]);
        }
    return n;
}

// Pixels within `tolerance` of a colour (on each channel) in a box of the picture.
inline int CountNear(const Image& img, int x0, int y0, int x1, int y1, int r, int g, int b,
                     int tolerance = 40) {
    return CountWhere(img, x0, y0, x1, y1, [&](int pr, int pg, int pb) {
        return std::abs(pr - r) < tolerance && std::abs(pg - g) < tolerance && std::abs(pb - b) < tolerance;
    });
}

inline std::optional<Image> Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return Decode({std::istreambuf_iterator<char>(file), {}});
}

} // namespace testpng
