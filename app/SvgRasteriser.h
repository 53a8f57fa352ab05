#pragma once
// Turns a drawing (assets/art/*.svg) into pixels with librsvg: the whole view box fitted to the size
// asked for, anti-aliased. The only place that links a drawing library, so the game, the headless
// runner and the tests that do not draw stay free of it. Safe to call from several threads at once:
// each call reads and parses the file on its own.

#include <cstdint>
#include <string>
#include <vector>

namespace app {

class SvgRasteriser {
public:
    // `rgba` gets width x height pixels, rows from the top, straight (not premultiplied) alpha. False,
    // with `error` naming the file, when it cannot be read or drawn.
    static bool Rasterise(const std::string& path, int width, int height, std::vector<uint8_t>& rgba,
                          std::string& error);
};

} // namespace app
