#pragma once
// Writes 8-bit RGBA images as PNG files. The pixel data goes into stored (uncompressed) deflate blocks:
// screenshots are written rarely and read by tests, so size does not matter and no zlib is needed.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace app {

class PngWriter {
public:
    // `rgba` holds width * height pixels, rows from the top, four bytes each.
    static std::vector<uint8_t> Encode(int width, int height, std::span<const uint8_t> rgba);
    // False with `error` set when the file cannot be written.
    static bool Write(const std::filesystem::path& path, int width, int height, std::span<const uint8_t> rgba,
                      std::string& error);

    static uint32_t Crc32(std::span<const uint8_t> bytes);
    static uint32_t Adler32(std::span<const uint8_t> bytes);
};

} // namespace app
