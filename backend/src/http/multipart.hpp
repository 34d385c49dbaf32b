// Reading multipart/form-data bodies, as browsers send a FormData: parts separated by the boundary of
// the Content-Type header, each with a Content-Disposition naming its field.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "http/message.hpp"

namespace qv::http {

struct FormPart {
    std::string name;
    std::optional<std::string> filename;  // set for file fields
    std::string content_type;             // as the client declared it; empty when it sent none
    std::string_view data;                // into the request's body
};

// The parts of the request's multipart/form-data body, in order. 415 when the body is of another type;
// 400 when the boundary is missing or the body does not follow it.
std::vector<FormPart> multipart_form(const Request& req);

}  // namespace qv::http
