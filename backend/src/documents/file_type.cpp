#include "documents/file_type.hpp"

#include <array>

namespace qv::documents {

namespace {

constexpr FileType jpeg{"image/jpeg", "jpg"};
constexpr FileType png{"image/png", "png"};
constexpr FileType heic{"image/heic", "heic"};
constexpr FileType pdf{"application/pdf", "pdf"};

// Brands of HEIF files coded with HEVC. "mif1"/"msf1" alone say only "some HEIF image" (AVIF uses
// them too), so they count only when a HEVC brand is listed beside them.
constexpr std::array<std::string_view, 6> hevc_brands{"heic", "heix", "heim", "heis", "hevc", "hevx"};

bool is_hevc_brand(std::string_view brand) {
    for (auto b : hevc_brands)
        if (b == brand) return true;
    return false;
}

// An ISO media file begins with its "ftyp" box: size (4 bytes), "ftyp", major brand, minor version,
// then compatible brands up to the box's end.
bool is_heic(std::string_view bytes) {
    if (bytes.size() < 16 || bytes.substr(4, 4) != "ftyp") return false;
    const auto size = static_cast<std::size_t>(static_cast<unsigned char>(bytes[0])) << 24 |
                      static_cast<std::size_t>(static_cast<unsigned char>(bytes[1])) << 16 |
                      static_cast<std::size_t>(static_cast<unsigned char>(bytes[2])) << 8 |
                      static_cast<std::size_t>(static_cast<unsigned char>(bytes[3]));
    if (size < 16 || size > bytes.size()) return false;
    if (is_hevc_brand(bytes.substr(8, 4))) return true;
    for (std::size_t at = 16; at + 4 <= size; at += 4)
        if (is_hevc_brand(bytes.substr(at, 4))) return true;
    return false;
}

}  // namespace

std::optional<FileType> detect_file_type(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xD8\xFF")) return jpeg;
    if (bytes.starts_with("\x89PNG\r\n\x1A\n")) return png;
    if (bytes.starts_with("%PDF-")) return pdf;
    if (is_heic(bytes)) return heic;
    return std::nullopt;
}

}  // namespace qv::documents
