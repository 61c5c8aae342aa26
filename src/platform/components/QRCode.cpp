/*
 * Turns text into a QR module grid with libqrencode, then into a picture with a quiet-zone border.
 * encode owns the encoder's result through a unique_ptr whose deleter is QRcode_free, copying its
 * dark bits into rows. imageForString pads that grid on every side before handing it to
 * Image::fromModules.
 */
#include "QRCode.h"

#include <qrencode.h>

#include <memory>

namespace QRCode {

std::vector<std::vector<bool>> encode(const std::string& text) {
    std::vector<std::vector<bool>> rows;
    if (text.empty()) return rows;
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 1), &QRcode_free);
    if (!code || code->width <= 0 || !code->data) return rows;  // refused (too long, out of memory)
    const int n = code->width;
    rows.assign((size_t)n, std::vector<bool>((size_t)n, false));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) rows[(size_t)y][(size_t)x] = (code->data[y * n + x] & 1) != 0;  // bit 0: dark
    return rows;
}

ImagePtr imageForString(const std::string& text, double side) {
    auto symbol = encode(text);
    if (symbol.empty()) return nullptr;
    const size_t n = symbol.size();
    // A 21-module symbol becomes a 27-module grid with kQuietZone 3.
    const size_t total = n + 2 * kQuietZone;
    std::vector<std::vector<bool>> grid(total, std::vector<bool>(total, false));
    for (size_t y = 0; y < n; ++y)
        for (size_t x = 0; x < n; ++x) grid[y + kQuietZone][x + kQuietZone] = symbol[y][x];
    return Image::fromModules(grid, Size{side, side}, "qrcode " + std::to_string(n) + "x" + std::to_string(n));
}

}  // namespace QRCode
