/*
 * Keeps pictures as unpadded RGBA rows from the top, flips GL read-backs into that order, and
 * encodes and decodes PNG through the stb libraries, whose implementations are compiled here.
 */
#include "platform/render/image.hpp"

#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "platform/core/output_file.hpp"

namespace hm {

Color Image::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::black();
    // In a picture 4 wide, (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const std::uint8_t* p = &rgba[static_cast<std::size_t>((y * width + x) * 4)];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Image Image::FromBottomUpRows(int width, int height, std::vector<std::uint8_t> rows) {
    Image image;
    // Too few bytes for the size gives an empty image, which keeps the row copies below inside
    // `rows`.
    if (width <= 0 || height <= 0 || rows.size() < static_cast<std::size_t>(width * height * 4)) return image;
    image.width = width;
    image.height = height;
    image.rgba.resize(rows.size());
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    // In a picture 3 high, row 0 comes from source row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(&image.rgba[static_cast<std::size_t>(y) * stride],
                    &rows[static_cast<std::size_t>(height - 1 - y) * stride], stride);
    return image;
}

std::string WritePng(const std::string& path, const Image& image) {
    if (image.empty()) return "no picture to write";
    int length = 0;
    unsigned char* png = stbi_write_png_to_mem(image.rgba.data(), image.width * 4, image.width, image.height, 4, &length);
    if (png == nullptr) return "cannot encode the picture";
    const std::string error =
        WriteOutputFile(path, std::string_view(reinterpret_cast<const char*>(png), static_cast<std::size_t>(length)));
    // Freed only after the write, which reads straight from this buffer.
    STBIW_FREE(png);
    return error;
}

Image ReadImageFile(const std::string& path) {
    Image image;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
    if (!data) return {};
    // Four channels were requested, so there are 4 bytes a pixel whatever `channels` says.
    image.rgba.assign(data, data + static_cast<std::size_t>(image.width * image.height * 4));
    stbi_image_free(data);
    return image;
}

}  // namespace hm
