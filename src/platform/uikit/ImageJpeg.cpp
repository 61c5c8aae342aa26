/*
 * Turns picture bytes into RGB pixels and back into JPEG bytes over libjpeg, and reads a binary
 * PPM by hand. readJpeg serves both decode and size: given no pixel buffer, it stops after the
 * header. Every libjpeg call runs under an ErrorManager whose error_exit longjmps back to a setjmp
 * point in the same function, which destroys the libjpeg object and returns failure; its message
 * hooks print nothing. ImageJPEGRepresentation chains these steps: it reads a data image as JPEG,
 * then as PPM, and re-encodes the pixels at the asked quality.
 */
#include "ImageJpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace {

// libjpeg reports fatal errors through error_exit, which must not return: jump
// back to the caller instead of letting the library end the program.
struct ErrorManager {
    // Must stay first, because libjpeg is handed a pointer to base and onError casts that pointer
    // back to the whole ErrorManager.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void onError(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    std::longjmp(manager->jump, 1);
}

// Warnings and trace messages are dropped instead of being written out.
void quiet(j_common_ptr, int) {}
void quietOutput(j_common_ptr) {}

void install(ErrorManager& manager, j_common_ptr info) {
    info->err = jpeg_std_error(&manager.base);
    manager.base.error_exit = onError;
    manager.base.emit_message = quiet;
    manager.base.output_message = quietOutput;
}

bool isJpeg(const std::string& bytes) {
    // Checks only the two-byte start marker that every JPEG file begins with; libjpeg catches any
    // later damage through onError.
    return bytes.size() > 3 && (unsigned char)bytes[0] == 0xFF && (unsigned char)bytes[1] == 0xD8;
}

// Reads the header (and the pixels when `pixels` is given).
bool readJpeg(const std::string& bytes, Jpeg::Pixels* pixels, int& width, int& height) {
    if (!isJpeg(bytes)) return false;
    jpeg_decompress_struct info;
    ErrorManager errors;
    install(errors, reinterpret_cast<j_common_ptr>(&info));
    // Everything that must survive a longjmp lives outside this frame's registers.
    Jpeg::Pixels decoded;
    // A failure anywhere below jumps back here with setjmp returning 1. The struct is then
    // destroyed, and the caller's pixels stay untouched because they are only written at the very
    // end.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    width = static_cast<int>(info.image_width);
    height = static_cast<int>(info.image_height);
    // This is the size() path: the header alone gives the dimensions, so no pixels are decoded.
    if (!pixels) {
        jpeg_destroy_decompress(&info);
        return true;
    }
    // Pictures of any size a phone takes, but not a hostile header's claim of gigapixels.
    if (width <= 0 || height <= 0 || (long long)width * height > 64LL * 1024 * 1024) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Output is asked for as RGB, so each row holds output_width * 3 bytes, matching the layout of
    // Pixels.rgb.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    decoded.width = static_cast<int>(info.output_width);
    decoded.height = static_cast<int>(info.output_height);
    decoded.rgb.assign(static_cast<size_t>(decoded.width) * decoded.height * 3, 0);
    while (info.output_scanline < info.output_height) {
        // Each scanline is written straight into its place in the buffer; output_scanline advances
        // by the number of rows read.
        unsigned char* row = decoded.rgb.data() + static_cast<size_t>(info.output_scanline) * decoded.width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    *pixels = std::move(decoded);
    return true;
}

}  // namespace

namespace Jpeg {

std::string encode(const Pixels& pixels, double quality) {
    // Rejects empty sizes and any buffer shorter than width * height * 3, so every row pointer
    // below stays inside rgb.
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.rgb.size() < static_cast<size_t>(pixels.width) * pixels.height * 3)
        return {};
    jpeg_compress_struct info;
    ErrorManager errors;
    install(errors, reinterpret_cast<j_common_ptr>(&info));
    // jpeg_mem_dest allocates this buffer and updates length as it writes; it is freed here on
    // both the success path and the error path.
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &length);
    info.image_width = static_cast<JDIMENSION>(pixels.width);
    info.image_height = static_cast<JDIMENSION>(pixels.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    const double q = std::clamp(quality, 0.0, 1.0);
    // Maps 0..1 onto libjpeg's 1..100 with rounding: 0.5 gives 50.5 → 50, 1 gives 100, and 0 gives
    // 0.5 → 0, which is raised to 1.
    jpeg_set_quality(&info, std::max(1, static_cast<int>(q * 100 + 0.5)), TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // The row is only read; the cast exists because libjpeg's write call takes non-const rows.
        auto* row = const_cast<unsigned char*>(pixels.rgb.data() + static_cast<size_t>(info.next_scanline) * pixels.width * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // The bytes are copied out before the libjpeg object and the buffer are released.
    std::string out(reinterpret_cast<const char*>(buffer), length);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

bool decode(const std::string& bytes, Pixels& pixels) {
    int width = 0, height = 0;
    return readJpeg(bytes, &pixels, width, height);
}

bool size(const std::string& bytes, int& width, int& height) { return readJpeg(bytes, nullptr, width, height); }

bool decodePpm(const std::string& bytes, Pixels& pixels) {
    // "P6" <blanks> width <blanks> height <blanks> 255 <one blank> bytes; "#" comments allowed.
    size_t pos = 0;
    auto skip = [&] {
        while (pos < bytes.size()) {
            char c = bytes[pos];
            if (c == '#') {
                while (pos < bytes.size() && bytes[pos] != '\n') ++pos;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                ++pos;
            } else {
                break;
            }
        }
    };
    auto number = [&](long& out) {
        skip();
        size_t start = pos;
        out = 0;
        while (pos < bytes.size() && bytes[pos] >= '0' && bytes[pos] <= '9' && pos - start < 9) out = out * 10 + (bytes[pos++] - '0');
        // True only when at least one digit was read.
        return pos > start;
    };
    if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '6') return false;
    pos = 2;
    long width = 0, height = 0, maxval = 0;
    if (!number(width) || !number(height) || !number(maxval) || maxval != 255 || width <= 0 || height <= 0) return false;
    // The header must be followed by at least the single blank separator.
    if (pos >= bytes.size()) return false;
    ++pos;  // the single blank before the pixels
    const size_t needed = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    // pos is at most bytes.size() here, so the subtraction cannot wrap. Example: a 2 × 1 picture
    // needs 2 × 1 × 3 = 6 bytes after the blank.
    if (width > 16384 || height > 16384 || bytes.size() - pos < needed) return false;
    pixels.width = static_cast<int>(width);
    pixels.height = static_cast<int>(height);
    pixels.rgb.assign(bytes.begin() + static_cast<long>(pos), bytes.begin() + static_cast<long>(pos + needed));
    return true;
}

}  // namespace Jpeg

std::string ImageJPEGRepresentation(const ImagePtr& image, double quality) {
    // Named and drawn images carry no bytes to read, so they give "".
    if (!image || image->source() != Image::Source::Data) return {};
    Jpeg::Pixels pixels;
    // A JPEG is tried first, then a PPM; bytes in any other format give an empty result.
    if (!Jpeg::decode(image->data(), pixels) && !Jpeg::decodePpm(image->data(), pixels)) return {};
    return Jpeg::encode(pixels, quality);
}
