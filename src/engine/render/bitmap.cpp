/*
 * Makes altered copies of bitmaps and encodes them as PNG; no source is changed. Both outline
 * functions build on `LineAround`, whose result is a pixel larger on each side, so source pixel
 * (x, y) lands at (x + 1, y + 1). A pixel counts as shown at any alpha above 0, however faint.
 */
#include "engine/render/bitmap.h"

#include <algorithm>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace gm {
namespace {

// Outside the bitmap nothing shows. The bounds test must come before `At`, since `LineAround` asks
// as far out as x = -2.
bool Shows(const Bitmap& bitmap, int x, int y) {
    return bitmap.Contains(x, y) && bitmap.At(x, y).a > 0;
}

Bitmap LineAround(const Bitmap& source, Pixel color) {
    Bitmap line(source.width + 2, source.height + 2);
    for (int y = -1; y <= source.height; ++y) {
        for (int x = -1; x <= source.width; ++x) {
            // Diagonal neighbours do not count: a single shown pixel gets four line pixels, and
            // the corners of its 3 by 3 result stay empty.
            const bool touches = Shows(source, x - 1, y) || Shows(source, x + 1, y) ||
                                 Shows(source, x, y - 1) || Shows(source, x, y + 1);
            if (touches && !Shows(source, x, y)) line.At(x + 1, y + 1) = color;
        }
    }
    return line;
}

}  // namespace

Bitmap Outlined(const Bitmap& source, Pixel color) {
    Bitmap result = LineAround(source, color);
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < source.width; ++x) {
            if (Shows(source, x, y)) result.At(x + 1, y + 1) = source.At(x, y);
        }
    }
    return result;
}

Bitmap OutlineOnly(const Bitmap& source) {
    return LineAround(source, {255, 255, 255, 255});
}

Bitmap Silhouette(const Bitmap& source) {
    Bitmap result = source;
    for (Pixel& pixel : result.pixels) pixel = {255, 255, 255, pixel.a};
    return result;
}

Bitmap Greyed(const Bitmap& source) {
    Bitmap result = source;
    for (Pixel& pixel : result.pixels) {
        // The weights add up to 256, so white stays 255, while pure red becomes 77 * 255 / 256 =
        // 76.
        const auto brightness = static_cast<uint8_t>((77 * pixel.r + 150 * pixel.g + 29 * pixel.b) / 256);
        pixel = {brightness, brightness, brightness, pixel.a};
    }
    return result;
}

// Needs a source of at least one pixel, or the upper bounds given to `clamp` would fall below 0.
Bitmap Padded(const Bitmap& source) {
    Bitmap result(source.width + 2, source.height + 2);
    for (int y = 0; y < result.height; ++y) {
        for (int x = 0; x < result.width; ++x) {
            result.At(x, y) =
                source.At(std::clamp(x - 1, 0, source.width - 1), std::clamp(y - 1, 0, source.height - 1));
        }
    }
    return result;
}

std::string EncodePng(const Bitmap& bitmap) {
    std::string bytes;
    // Captures nothing, so that it converts to the plain function pointer the library takes; the
    // string travels as the context pointer.
    const auto append = [](void* out, void* data, int size) {
        static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
    };
    constexpr int kChannels = sizeof(Pixel);
    stbi_write_png_to_func(append, &bytes, bitmap.width, bitmap.height, kChannels, bitmap.pixels.data(),
                           bitmap.width * kChannels);
    return bytes;
}

}  // namespace gm
