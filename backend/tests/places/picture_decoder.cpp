/*
 * Decodes PNG bytes through libpng's simplified API into packed 0xRRGGBB pixels, row by row, and
 * finds the most frequent colour among them.
 */
#include "picture_decoder.hpp"

#include <png.h>

#include <map>

namespace qv::test {

std::uint32_t DecodedPicture::dominant() const {
    std::map<std::uint32_t, int> counts;
    for (auto p : pixels) ++counts[p];
    // The map iterates in ascending colour order and only a strictly larger count replaces the
    // best, so on a tie the smaller colour value wins.
    auto best = counts.begin();
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it->second > best->second) best = it;
    return best->first;
}

std::optional<DecodedPicture> decode_png(const std::string& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
    // Requesting RGB output makes libpng convert whatever the file holds to three bytes per pixel
    // with no alpha.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows are packed with no padding.
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return std::nullopt;
    DecodedPicture out{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    // Each group of three bytes becomes red<<16 | green<<8 | blue. For example, bytes 0x12 0x34
    // 0x56 give 0x123456.
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
        out.pixels.push_back(static_cast<std::uint32_t>(rgb[i]) << 16 |
                             static_cast<std::uint32_t>(rgb[i + 1]) << 8 | rgb[i + 2]);
    return out;
}

}  // namespace qv::test
