// Decodes the map picture with libpng, an independent reader of the format.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qv::test {

struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    // The colour most pixels have.
    std::uint32_t dominant() const;
};

// Empty when `bytes` is not a PNG libpng reads.
std::optional<DecodedPicture> decode_png(const std::string& bytes);

}  // namespace qv::test
