// Wage tax statements with known values, drawn for the tests and the benchmark: as a PDF with a text
// layer, as a phone photo (turned, noisy, low resolution; PNG or JPEG) and as a scan without text.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace qv::test {

struct Statement {
    int year = 2024;
    std::map<std::string, std::int64_t> amounts;  // cents by the statement's line ("3", "22a", ...)
};

// The statement the tests check against: every amount line the interview's form asks for.
Statement sample_statement();

// `pages` copies of the page in one file.
std::string statement_pdf(const Statement& statement, int pages = 1);
std::string statement_scan_pdf(const Statement& statement);
std::string statement_photo_png(const Statement& statement);
std::string statement_photo_jpeg(const Statement& statement);
// A photo of something else: a shopping list with prices.
std::string unrelated_photo_png();

}  // namespace qv::test
