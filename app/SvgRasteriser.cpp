/*
 * Loads an SVG file afresh on each call, renders it into a Cairo image surface of the wanted size
 * and converts the surface's pixels into the caller's byte buffer. Control runs straight down
 * through size check, load, surface, render, flush and conversion, and each check that fails
 * returns with a message starting with the path. The output buffer is written only after rendering
 * has reported success, so a failed call leaves it as it was.
 */
#include "app/SvgRasteriser.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <memory>

namespace app {

namespace {

// librsvg's messages may end in a line break; ours are one line.
std::string Said(const GError* failure, const char* otherwise) {
    std::string text = failure ? failure->message : otherwise;
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// These deleters let unique_ptr own the C libraries' objects, so each early return below releases
// what was made up to that point.
struct HandleFree {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextFree {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

// Cairo's pixels are premultiplied 32-bit words; SDL's blending wants straight RGBA bytes.
void Unpremultiply(const unsigned char* data, int stride, int width, int height, std::vector<uint8_t>& rgba) {
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    uint8_t* out = rgba.data();
    for (int y = 0; y < height; ++y) {
        // Rows are found by stride, since Cairo may pad them beyond width * 4 bytes.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x, out += 4) {
            const uint32_t p = row[x];
            // Reading whole words puts alpha in the top eight bits whatever the machine's byte
            // order.
            const uint32_t a = p >> 24;
            // A fully transparent pixel has no colour to recover, and dividing by its alpha would
            // be a division by zero.
            if (a == 0) {
                out[0] = out[1] = out[2] = out[3] = 0;
                continue;
            }
            // Adding a / 2 rounds to nearest: c = 64 at a = 128 gives (16320 + 64) / 128 = 128.
            auto straight = [a](uint32_t c) { return static_cast<uint8_t>((c * 255 + a / 2) / a); };
            out[0] = straight((p >> 16) & 0xff);
            out[1] = straight((p >> 8) & 0xff);
            out[2] = straight(p & 0xff);
            out[3] = static_cast<uint8_t>(a);
        }
    }
}

} // namespace

bool SvgRasteriser::Rasterise(const std::string& path, int width, int height, std::vector<uint8_t>& rgba,
                              std::string& error) {
    if (width <= 0 || height <= 0) {
        error = path + ": cannot draw at " + std::to_string(width) + "x" + std::to_string(height) + " pixels";
        return false;
    }
    // GLib wants this null before each call that may set it; a successful load leaves it null for
    // the render below.
    GError* failure = nullptr;
    std::unique_ptr<RsvgHandle, HandleFree> handle(rsvg_handle_new_from_file(path.c_str(), &failure));
    if (!handle) {
        error = path + ": " + Said(failure, "cannot be read as SVG");
        if (failure) g_error_free(failure);
        return false;
    }
    std::unique_ptr<cairo_surface_t, SurfaceFree> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    // Cairo returns a surface in an error state rather than null, so the status has to be asked.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        error = path + ": no memory for " + std::to_string(width) + "x" + std::to_string(height) + " pixels";
        return false;
    }
    std::unique_ptr<cairo_t, ContextFree> cr(cairo_create(surface.get()));
    // The view box fills the picture; the sprite's box was read from the same view box.
    rsvg_handle_set_dpi(handle.get(), 96.0);
    const RsvgRectangle viewport{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &failure)) {
        error = path + ": " + Said(failure, "cannot be drawn");
        if (failure) g_error_free(failure);
        return false;
    }
    // Cairo requires a flush before its pixels are read directly, as drawing may still be pending.
    cairo_surface_flush(surface.get());
    Unpremultiply(cairo_image_surface_get_data(surface.get()), cairo_image_surface_get_stride(surface.get()),
                  width, height, rgba);
    return true;
}

} // namespace app
