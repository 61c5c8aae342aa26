// Pictures in memory, PNG files and the comparison of two pictures.
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Render.h"

namespace Render {

// A cairo surface holding the picture (premultiplied, as cairo keeps it); null when it cannot be made.
cairo_surface_t* surfaceOf(const Picture& picture) {
    // Turns straight RGBA into cairo's premultiplied ARGB32, each colour times alpha over 255,
    // rounded. For example, red 200 at alpha 128 gives (25600 + 127) / 255 = 100. It returns null
    // for an empty picture or a buffer shorter than width*height*4. The caller owns the surface
    // and destroys it.
    if (picture.empty() || picture.rgba.size() < (size_t)picture.width * picture.height * 4) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < picture.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + (size_t)y * stride);
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = &picture.rgba[((size_t)y * picture.width + x) * 4];
            uint32_t a = p[3];
            auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

// The pixels of any image surface, as straight RGBA.
Picture pictureOf(cairo_surface_t* source) {
    // A failed or empty source gives an empty Picture. Any format other than ARGB32 is painted
    // onto a temporary ARGB32 surface, which is destroyed at the end. The source itself is never
    // destroyed here.
    Picture out;
    if (!source || cairo_surface_status(source) != CAIRO_STATUS_SUCCESS) return out;
    int w = cairo_image_surface_get_width(source), h = cairo_image_surface_get_height(source);
    if (w <= 0 || h <= 0) return out;
    // Bring every format to ARGB32 by painting it onto one.
    cairo_surface_t* s = source;
    bool made = false;
    if (cairo_image_surface_get_format(source) != CAIRO_FORMAT_ARGB32) {
        s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_surface(cr, source, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        made = true;
    }
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    out.width = w;
    out.height = h;
    out.rgba.resize((size_t)w * h * 4);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(data + (size_t)y * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t px = row[x];
            uint32_t a = px >> 24;
            // Undoes premultiplication, rounded and capped at 255; alpha 0 gives black. For
            // example, 100 at alpha 128 gives (25500 + 64) / 128 = 199.
            auto straight = [a](uint32_t c) { return a == 0 ? 0u : std::min(255u, (c * 255 + a / 2) / a); };
            uint8_t* p = &out.rgba[((size_t)y * w + x) * 4];
            p[0] = (uint8_t)straight((px >> 16) & 0xFF);
            p[1] = (uint8_t)straight((px >> 8) & 0xFF);
            p[2] = (uint8_t)straight(px & 0xFF);
            p[3] = (uint8_t)a;
        }
    }
    if (made) cairo_surface_destroy(s);
    return out;
}

// Packs the pixel as red, green, blue, alpha from the top byte down. Outside the picture it gives
// 0.
uint32_t Picture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const uint8_t* p = &rgba[((size_t)y * width + x) * 4];
    return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | p[3];
}

// Returns an empty string when the surface cannot be made or cairo's writer fails. The callback
// appends each chunk cairo hands it.
std::string encodePng(const Picture& picture) {
    cairo_surface_t* s = surfaceOf(picture);
    if (!s) return "";
    std::string out;
    auto write = [](void* closure, const unsigned char* data, unsigned int length) -> cairo_status_t {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    cairo_status_t status = cairo_surface_write_to_png_stream(s, write, &out);
    cairo_surface_destroy(s);
    return status == CAIRO_STATUS_SUCCESS ? out : "";
}

bool writePng(const Picture& picture, const std::string& path, std::string* error) {
    std::string bytes = encodePng(picture);
    if (bytes.empty()) {
        if (error) *error = "the picture is empty";
        return false;
    }
    // Written beside and renamed, so a reader never sees half a file.
    std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), (std::streamsize)bytes.size());
        if (!out) {
            if (error) *error = "cannot write " + path;
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    // The rename replaces any file already at the path.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        if (error) *error = "cannot write " + path + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

// The path must be a regular file. The failed surface cairo returns still has to be destroyed. An
// empty decoded picture also returns false.
bool readPng(const std::string& path, Picture& picture, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (error) *error = "no file " + path;
        return false;
    }
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        if (error) *error = path + " is not a PNG picture";
        cairo_surface_destroy(s);
        return false;
    }
    picture = pictureOf(s);
    cairo_surface_destroy(s);
    return !picture.empty();
}

bool shot(const std::shared_ptr<Window>& window, const std::string& path, std::string* error) {
    auto refuse = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // All checks come before anything is drawn: a non-empty path, a ".png" extension in any case
    // (so "A.PNG" passes), and an existing folder. Only then is the screen rendered and written. A
    // bare file name has no parent path and is written in the current directory.
    if (path.empty()) return refuse("no file name");
    // What is written is a PNG: a name that says otherwise would mislead whoever opens it.
    std::filesystem::path p(path);
    std::string extension = p.extension().string();
    for (auto& c : extension) c = (char)std::tolower((unsigned char)c);
    if (extension != ".png") return refuse("the picture is a PNG: its name must end in .png (" + path + ")");
    // A mistyped folder is told, not made.
    std::error_code ec;
    if (p.has_parent_path() && !std::filesystem::is_directory(p.parent_path(), ec))
        return refuse("no folder " + p.parent_path().string());
    return writePng(screen(window), path, error);
}

std::string stepFileName(const std::string& dir, int step, const std::string& command) {
    // Letters, digits and bytes of 0x80 and up are kept, so UTF-8 characters survive. Every run of
    // other characters becomes one dash, and none leads. For example, step 7 with the command tap
    // "OK" button gives "007-tap-OK-button.png".
    std::string slug;
    for (unsigned char c : command) {
        bool keep = c >= 0x80 || std::isalnum(c);
        if (keep) slug.push_back((char)c);
        else if (!slug.empty() && slug.back() != '-') slug.push_back('-');
    }
    // Short names; a cut never splits a character.
    if (slug.size() > 40) {
        // The cut starts at 40 bytes and steps back while the byte there is a UTF-8 continuation
        // byte, so it lands on the first byte of a character.
        size_t cut = 40;
        while (cut > 0 && ((unsigned char)slug[cut] & 0xC0) == 0x80) --cut;
        slug.resize(cut);
    }
    while (!slug.empty() && slug.back() == '-') slug.pop_back();
    char number[16];
    // %03d pads to three digits, and larger steps simply take more. An empty slug gives "007.png".
    std::snprintf(number, sizeof number, "%03d", step);
    std::string name = std::string(number) + (slug.empty() ? "" : "-" + slug) + ".png";
    return (std::filesystem::path(dir) / name).string();
}

Comparison compare(const Picture& expected, const Picture& actual, int tolerance) {
    Comparison c;
    // Pictures of different sizes count every pixel of the larger as differing, with delta 255,
    // and the diff is the actual picture.
    if (expected.width != actual.width || expected.height != actual.height) {
        c.sameSize = false;
        c.differing = (long)std::max<long>((long)expected.width * expected.height, (long)actual.width * actual.height);
        c.largestDelta = 255;
        c.diff = actual;
        return c;
    }
    c.diff.width = expected.width;
    c.diff.height = expected.height;
    c.diff.rgba.resize(expected.rgba.size());
    for (size_t i = 0; i + 3 < expected.rgba.size(); i += 4) {
        int delta = 0;
        // A pixel's delta is its largest channel difference, alpha included. A tolerance of 0
        // counts any difference.
        for (int k = 0; k < 4; ++k) delta = std::max(delta, std::abs((int)expected.rgba[i + k] - (int)actual.rgba[i + k]));
        c.largestDelta = std::max(c.largestDelta, delta);
        uint8_t* d = &c.diff.rgba[i];
        if (delta > tolerance) {
            ++c.differing;
            d[0] = 255;
            d[1] = 0;
            d[2] = 0;
        } else {
            // The expected picture, faded, so the red stands out where it belongs.
            int grey = (expected.rgba[i] * 299 + expected.rgba[i + 1] * 587 + expected.rgba[i + 2] * 114) / 1000;
            uint8_t v = (uint8_t)(255 - (255 - grey) / 4);
            d[0] = d[1] = d[2] = v;
        }
        d[3] = 255;
    }
    return c;
}

}  // namespace Render
