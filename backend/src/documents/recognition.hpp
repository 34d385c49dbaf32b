// The text of a one-page document: a PDF's text layer, or character recognition (German) of a
// photo, a scan or a PDF without text. Bounded in size, pixels and time; nothing is written to disk.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <variant>

#include "documents/file_type.hpp"

namespace qv::documents {

enum class TextProblem {
    unsupported_type,  // not a PDF, JPEG, PNG or HEIC (or no decoder for it on this machine)
    unreadable,        // broken file, no text found, absurd page or image size
    several_pages,
    timed_out,
    busy,  // every recogniser is in use for longer than a request should wait
};

struct RecognitionLimits {
    std::chrono::milliseconds time_per_document{20000};
    std::size_t max_pixels = 40'000'000;  // a 40-megapixel photo decodes to 160 MB of RGBA
};

std::variant<std::string, TextProblem> document_text(std::string_view bytes, const FileType& type,
                                                     const RecognitionLimits& limits);

}  // namespace qv::documents
