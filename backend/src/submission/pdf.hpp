// The return as a PDF (A4, German, text selectable, fonts embedded), drawn with cairo. Every page
// carries the "Vorschau – nicht zur Abgabe" stamp: the file is for checking, not for the tax office.
#pragma once

#include <cstdint>
#include <string>

#include "submission/return_form.hpp"

namespace qv::submission {

// `created_ms`: when the snapshot was taken, printed on the first page.
std::string render_pdf(const ReturnDocument& document, std::int64_t created_ms);

}  // namespace qv::submission
