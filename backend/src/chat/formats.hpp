// The syntax and check-digit rules of the values a German tax return asks for. Shared by the answer
// validation of the interview and by the check endpoint.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace qv::chat {

// ISO 13616 with the ISO 7064 MOD 97-10 check; `domestic_only` refuses every country but Germany.
enum class IbanVerdict { valid, invalid, foreign };
IbanVerdict check_iban(std::string_view compact_upper, bool domestic_only);

// German tax identification number: 11 digits, no leading zero, the digit-frequency rule of the
// first ten digits and the ISO 7064 MOD 11,10 check digit.
bool is_valid_tax_id(std::string_view digits);

// German pension insurance number (12 characters, check digit over weighted digit sums).
bool is_valid_social_number(std::string_view compact_upper);

// 8 or 11 characters; letters 5-6 an ISO 3166-1 country code (or XK).
bool is_valid_bic(std::string_view compact_upper);

// Common syntax of an e-mail address (no display name, fully qualified domain, no IP literals).
bool is_valid_email(std::string_view text);

// A German postcode: five digits.
bool is_valid_zip(std::string_view text);

// A phone number as sent: optional "+", then 6 to 16 digits.
bool is_valid_phone(std::string_view compact);

// Date patterns of requests: tokens "DD", "MM", "YYYY" joined by one separator ("DD.MM.YYYY",
// "DD.MM.", "MM.YYYY").
struct DatePattern {
    std::string separator = ".";
    std::string tokens[3];  // in pattern order; unused slots empty
    bool trailing_separator = false;
    bool has(std::string_view token) const;
};
std::optional<DatePattern> parse_date_pattern(std::string_view pattern);

// Reads `text` written in `pattern` as a calendar date; components the pattern lacks take the
// defaults. Answers none for a malformed or impossible date (31.02., a year below 100).
std::optional<std::chrono::year_month_day> read_date(std::string_view text, const DatePattern& pattern,
                                                     int default_year, unsigned default_month = 1,
                                                     unsigned default_day = 1);

std::string format_date(std::chrono::year_month_day date);  // "DD.MM.YYYY"

}  // namespace qv::chat
