/*
 * Encodes an RGB image as a PNG in memory. It writes the signature, an IHDR chunk with size and
 * format, one IDAT chunk of zlib-compressed rows each prefixed with filter byte 0, and an empty
 * IEND. Every chunk is laid out as length, type, data and CRC.
 */
#include "places/png.hpp"

#include <zlib.h>

#include <stdexcept>

namespace qv::places {

namespace {

void put_u32(std::string& out, std::uint32_t v) {
    // Big-endian, most significant byte first, as PNG requires.
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void put_chunk(std::string& out, const char* type, const std::string& data) {
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    // The CRC covers type and data but not the length, so start is taken after the length is
    // written.
    const auto start = out.size();
    out.append(type, 4);
    out += data;
    const auto* bytes = reinterpret_cast<const Bytef*>(out.data() + start);
    put_u32(out, static_cast<std::uint32_t>(
                     crc32(crc32(0, nullptr, 0), bytes, static_cast<uInt>(out.size() - start))));
}

}  // namespace

std::string encode_png(const RgbImage& image) {
    std::string header;
    put_u32(header, static_cast<std::uint32_t>(image.width));
    put_u32(header, static_cast<std::uint32_t>(image.height));
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, not interlaced

    // Every row starts with its filter type; 0 keeps the bytes as they are.
    const std::size_t row = static_cast<std::size_t>(image.width) * 3;
    std::string raw;
    // Each row is width × 3 bytes plus its filter byte: 640 pixels → 1921 bytes.
    raw.reserve((row + 1) * static_cast<std::size_t>(image.height));
    // pixels must hold at least width × height × 3 bytes; row y is read from offset width × 3 × y.
    for (int y = 0; y < image.height; ++y) {
        raw += '\0';
        raw.append(reinterpret_cast<const char*>(image.pixels.data()) + row * static_cast<std::size_t>(y),
                   row);
    }
    // compressBound is the worst-case size, so compress2 cannot run out of room; it then sets size
    // to the real length. 6 is the compression level.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string compressed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(compressed.data()), &size,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 6) != Z_OK)
        throw std::runtime_error("the picture could not be compressed");
    compressed.resize(size);

    // The fixed eight-byte signature that opens every PNG file.
    std::string png("\x89PNG\r\n\x1a\n", 8);
    put_chunk(png, "IHDR", header);
    put_chunk(png, "IDAT", compressed);
    put_chunk(png, "IEND", {});
    return png;
}

}  // namespace qv::places
