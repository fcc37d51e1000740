#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gm {

/// A colour of eight bits a channel; alpha is not multiplied in.
struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel&) const = default;
};

/// Pixels in main memory, row by row from the top left.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;

    Bitmap() = default;
    Bitmap(int columns, int rows, Pixel fill = {})
        : width(columns), height(rows), pixels(static_cast<size_t>(columns) * rows, fill) {}

    Pixel& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const Pixel& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    bool operator==(const Bitmap&) const = default;
};

/// Grows the bitmap by a pixel on every side and draws a line of `color` round what it shows.
Bitmap Outlined(const Bitmap& source, Pixel color);
/// Only the line that `Outlined` adds, in white.
Bitmap OutlineOnly(const Bitmap& source);
Bitmap Silhouette(const Bitmap& source);
Bitmap Greyed(const Bitmap& source);
/// Grows the bitmap by repeating its border, so that sampling at the very edge finds no neighbour.
Bitmap Padded(const Bitmap& source);

/// The bytes of a PNG file.
std::string EncodePng(const Bitmap& bitmap);

}  // namespace gm
