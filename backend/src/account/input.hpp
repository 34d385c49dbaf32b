// Checks of what users type: e-mail addresses, passwords, names, phone numbers. Each answers 400
// with a text in the request's language.
#pragma once

#include <string>
#include <string_view>

#include "http/message.hpp"

namespace qv::account {

// A plausible single address ("local@domain.tld"), returned in its stored form (trimmed, lower case).
std::string checked_email(const http::Request& req, std::string_view email);

// At least 8 characters, at most 256 bytes (hashing cost), no control characters.
void check_new_password(const http::Request& req, std::string_view password);

// Forename or surname: at most 100 characters, no control characters.
std::string checked_name(const http::Request& req, std::string_view name);

// A phone number in the international form "+4917012345678": blanks and separators removed, a
// national leading 0 or the zeros the client keeps after "+49" dropped. 406 when no SMS can reach it
// (not a number, or a German number outside the mobile ranges).
std::string mobile_number(const http::Request& req, std::string_view number);

// Text of a Basic credential: clients encode one byte per character (ISO 8859-1), so bytes that are
// not UTF-8 are read as Latin-1.
std::string credential_text(std::string_view bytes);

}  // namespace qv::account
