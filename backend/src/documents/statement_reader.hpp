// Reads the values of a German wage tax statement (Lohnsteuerbescheinigung) from its text, whether
// that came from a PDF's text layer or from character recognition of a photo or scan.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace qv::documents {

struct StatementValues {
    // Amounts in cents by the statement's line: "3", "4", "22a", "24b", ...
    std::map<std::string, std::int64_t> amounts;
    // Line 1 as "DD.MM." days of the tax year, when it could be read.
    std::optional<std::string> period_from;
    std::optional<std::string> period_to;
    // The year the statement names in its heading or its dates.
    std::optional<int> tax_year;
    // Whether the text calls itself a wage tax statement.
    bool titled = false;
};

StatementValues read_statement(std::string_view text);

// "1.234,56" or "1234,56" (also with a trailing "€" or "EUR") in cents; anything else is no amount.
std::optional<std::int64_t> german_amount(std::string_view token);

// 123456 cents as "1234.56", how the form's fields take them.
std::string decimal_text(std::int64_t cents);

}  // namespace qv::documents
