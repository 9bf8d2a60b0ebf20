// RGBA images in memory and as PNG files: the screenshots of the window, and reading them
// back in tests and tools.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.hpp"

namespace hm {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top, 4 bytes a pixel

    bool empty() const { return width <= 0 || height <= 0; }
    // (x, y) from the top-left; black outside the image.
    Color PixelAt(int x, int y) const;
    // From GL's read-back order (rows from the bottom).
    static Image FromBottomUpRows(int width, int height, std::vector<std::uint8_t> rows);
};

// Writes a PNG to a regular file (opened without blocking); empty on success, else why not.
std::string WritePng(const std::string& path, const Image& image);
// Reads a PNG or other common image file into RGBA; an empty image when it cannot.
Image ReadImageFile(const std::string& path);

}  // namespace hm
