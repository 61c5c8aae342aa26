#pragma once
// JPEG encoding of pictures, as the platform's image class offers it
// (ImageJPEGRepresentation), over libjpeg.
//
// A picture can be encoded when its pixels can be read: a data image holding a
// JPEG, or a binary PPM (P6, 8-bit), which is how hosts and tests hand over
// plain pixels. Anything else (a named or drawn picture, a format we cannot
// read, damaged bytes) gives no bytes (an empty text); damaged input never
// ends the program.
//
// quality runs from 0 (smallest file) to 1 (best picture), as on the platform;
// it maps onto libjpeg's 1 to 100.
#include <string>
#include <vector>

#include "Graphics.h"

// The JPEG bytes of the picture, or "" when it cannot be encoded.
std::string ImageJPEGRepresentation(const ImagePtr& image, double quality);

namespace Jpeg {
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // width * height * 3, row by row
};
// JPEG bytes of RGB pixels at a quality from 0 to 1; "" for empty pixels.
std::string encode(const Pixels& pixels, double quality);
// The pixels of JPEG bytes; false (pixels untouched) when they are not a JPEG we can read.
bool decode(const std::string& bytes, Pixels& pixels);
// The pixels of a binary PPM ("P6", maxval 255); false otherwise.
bool decodePpm(const std::string& bytes, Pixels& pixels);
// A JPEG's size without decoding it; false when the bytes are not a readable JPEG.
bool size(const std::string& bytes, int& width, int& height);
}  // namespace Jpeg
