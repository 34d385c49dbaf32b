// Single-use codes with an expiry, stored hashed.
//
// Short codes (typed by the user) belong to one user and purpose; issuing a new one replaces the old. Link
// codes (long random tokens in mailed links) are found by the code alone. Pair checks of short codes with
// auth::Throttle.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "store/database.hpp"

namespace qv::auth {

struct CodeCheck {
    enum Status { valid, unknown, expired } status = unknown;
    std::string user_id;
    std::string payload;  // what was stored with the code (e.g. a new e-mail address)
};

// SMS codes are six digits for the six code cells; sign-in codes eight letters written
// "abcd-efgh", the form the sign-in field formats what is typed into.
enum class ShortCodeForm { six_digits, eight_letters };

std::string issue_short_code(store::Transaction& tx, std::string_view purpose, const std::string& user_id,
                             ShortCodeForm form, std::chrono::seconds ttl, std::string_view payload = {});
std::string issue_link_code(store::Transaction& tx, std::string_view purpose, const std::string& user_id,
                            std::chrono::seconds ttl, std::string_view payload = {});

// Withdraws every unused code of the user for `purpose` (e.g. links to an address no longer wanted).
void withdraw_codes(store::Transaction& tx, std::string_view purpose, const std::string& user_id);

// A valid code is used up by the check. Short codes are compared without blanks and hyphens and
// ignoring case, so "ABCD-EFGH" and "abcdefgh" are the same code.
CodeCheck consume_short_code(store::Transaction& tx, std::string_view purpose, const std::string& user_id,
                             std::string_view code);
CodeCheck consume_link_code(store::Transaction& tx, std::string_view purpose, std::string_view code);

}  // namespace qv::auth
