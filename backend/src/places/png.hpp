// A minimal PNG writer for 8-bit RGB pictures (zlib does the compression).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv::places {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // row by row, 3 bytes a pixel
};

std::string encode_png(const RgbImage& image);

}  // namespace qv::places
