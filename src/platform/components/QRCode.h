#pragma once
// QRCode: a text as a QR code picture, through libqrencode.
//
// The text is encoded as libqrencode's string entry point does with an
// automatic symbol version, error-correction level L, the 8-bit mode as hint
// and case-sensitive reading (so runs of digits may still go in numeric mode).
// The picture is a square of the side asked for: a transparent ground with a
// quiet zone of three modules on every side and each dark module drawn black,
// each module side / (modules per side + 6) points square. Its module grid
// (Image::modules) holds the quiet zone too.
//
// An empty text, or a text the encoder refuses (too long for any version, say),
// gives no picture and no grid.
#include <string>
#include <vector>

#include "uikit/Graphics.h"

namespace QRCode {
constexpr int kQuietZone = 3;  // modules of margin on each side

// The symbol's modules, row by row, without the quiet zone (true = dark).
std::vector<std::vector<bool>> encode(const std::string& text);
// The picture of the code on a square of `side` points, or null.
ImagePtr imageForString(const std::string& text, double side);
}  // namespace QRCode
