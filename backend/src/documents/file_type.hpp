// What an uploaded file is, told by its first bytes: clients name and label files as they like.
#pragma once

#include <optional>
#include <string_view>

namespace qv::documents {

struct FileType {
    std::string_view media_type;  // "image/jpeg", "image/png", "image/heic", "application/pdf"
    std::string_view extension;   // "jpg", "png", "heic", "pdf"
};

// The type of `bytes` when it is one of the accepted ones.
std::optional<FileType> detect_file_type(std::string_view bytes);

}  // namespace qv::documents
