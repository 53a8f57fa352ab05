/*
 * Builds a whole PNG in memory and then writes it out in one go. Encode puts a filter byte before
 * each row, wraps the rows in a zlib stream and places that between the header and end chunks. Two
 * checksums are involved: Adler-32 over the raw rows inside the stream, CRC-32 over each chunk.
 */
#include "app/core/PngWriter.h"

#include <array>
#include <cassert>
#include <fstream>

namespace app {

namespace {

// Highest byte first, as PNG numbers and the closing Adler-32 need.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

void PutChunk(std::vector<uint8_t>& out, const char (&type)[5], std::span<const uint8_t> data) {
    PutU32(out, static_cast<uint32_t>(data.size()));
    // The length counts the data alone, but the CRC covers the type too. An index is kept because
    // the inserts may move the buffer.
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutU32(out, PngWriter::Crc32(std::span(out).subspan(typeAt)));
}

// A zlib stream of stored blocks: header, blocks of at most 65535 bytes, Adler-32 of the raw data.
std::vector<uint8_t> StoredZlib(std::span<const uint8_t> raw) {
    constexpr size_t kMaxBlock = 65535;
    std::vector<uint8_t> out{0x78, 0x01};
    size_t at = 0;
    // The body runs at least once, so empty input still gets its final block. 70000 bytes make
    // blocks of 65535 and 4465, the second marked last.
    do {
        const size_t n = std::min(kMaxBlock, raw.size() - at);
        const bool last = at + n == raw.size();
        out.push_back(last ? 1 : 0);
        // Length and its complement go low byte first, unlike PutU32: 4465 gives 71 11 8E EE in
        // hex.
        out.push_back(static_cast<uint8_t>(n));
        out.push_back(static_cast<uint8_t>(n >> 8));
        out.push_back(static_cast<uint8_t>(~n));
        out.push_back(static_cast<uint8_t>(~n >> 8));
        out.insert(out.end(), raw.begin() + static_cast<ptrdiff_t>(at),
                   raw.begin() + static_cast<ptrdiff_t>(at + n));
        at += n;
    } while (at < raw.size());
    PutU32(out, PngWriter::Adler32(raw));
    return out;
}

} // namespace

uint32_t PngWriter::Crc32(std::span<const uint8_t> bytes) {
    // Built once, on the first call: entry n is the CRC step for byte n, worked out bit by bit
    // from the low end.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t PngWriter::Adler32(std::span<const uint8_t> bytes) {
    constexpr uint32_t kMod = 65521;
    uint32_t a = 1, b = 0;
    for (uint8_t v : bytes) {
        // Reducing at each byte keeps both sums under 65521, so each fits its 16-bit half. Bytes
        // 1, 2 give a = 4, b = 6, so 0x00060004.
        a = (a + v) % kMod;
        b = (b + a) % kMod;
    }
    return (b << 16) | a;
}

std::vector<uint8_t> PngWriter::Encode(int width, int height, std::span<const uint8_t> rgba) {
    assert(width > 0 && height > 0 &&
           rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    const size_t stride = static_cast<size_t>(width) * 4;

    // Each scan line starts with its filter type; 0 leaves the bytes as they are.
    std::vector<uint8_t> raw;
    // One extra byte per row for the filter type: a 2 by 3 image takes (8 + 1) * 3 = 27 bytes.
    raw.reserve((stride + 1) * static_cast<size_t>(height));
    for (size_t row = 0; row < static_cast<size_t>(height); ++row) {
        raw.push_back(0);
        raw.insert(raw.end(), rgba.begin() + static_cast<ptrdiff_t>(row * stride),
                   rgba.begin() + static_cast<ptrdiff_t>((row + 1) * stride));
    }

    std::vector<uint8_t> header;
    PutU32(header, static_cast<uint32_t>(width));
    PutU32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter set, no interlace

    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", StoredZlib(raw));
    PutChunk(png, "IEND", {});
    return png;
}

bool PngWriter::Write(const std::filesystem::path& path, int width, int height, std::span<const uint8_t> rgba,
                      std::string& error) {
    const std::vector<uint8_t> png = Encode(width, height, rgba);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes what is still buffered, so the one test below catches a failed open, write
    // or flush.
    file.close();
    if (!file) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

} // namespace app
