/*
 * Validates and normalizes what users type for the account routes. Each checker either returns the
 * cleaned value or throws an HTTP error whose text req.text picks in German or English. Limits
 * count UTF-8 code points where a visible length matters and bytes where storage or hashing cost
 * matters. Phone numbers are reduced to digits and rewritten into the international form, with
 * extra range rules for German numbers.
 */
#include "account/input.hpp"

#include <algorithm>
#include <cctype>

#include "auth/users.hpp"
#include "http/body.hpp"
#include "http/errors.hpp"

namespace qv::account {

namespace {

// Counts code points by counting bytes that are not continuation bytes (10xxxxxx): "ü" is 0xC3
// 0xBC but counts once. The callers check for valid UTF-8 before they count.
std::size_t code_points(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Catches only ASCII controls and DEL, so bytes of 0x80 and above, which make up multibyte
// characters, pass.
bool has_control(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

}  // namespace

std::string checked_email(const http::Request& req, std::string_view email) {
    auto normalized = auth::normalize_email(email);
    const auto at = normalized.find('@');
    const bool ok = !normalized.empty() && normalized.size() <= 254 && http::is_valid_utf8(normalized) &&
                    !has_control(normalized) && at != std::string::npos && at > 0 && at <= 64 &&
                    normalized.find('@', at + 1) == std::string::npos &&
                    normalized.find_first_of(" \t,;<>()[]\\\"") == std::string::npos &&
                    normalized.find('.', at + 2) != std::string::npos && normalized.back() != '.';
    if (!ok)
        throw http::bad_request(
            req.text("Die E-Mail-Adresse ist ungültig.", "The e-mail address is invalid."));
    return normalized;
}

void check_new_password(const http::Request& req, std::string_view password) {
    // The 256-byte limit is checked before the 8-code-point minimum, so an overlong multibyte
    // password is refused before it can reach the hash.
    if (!http::is_valid_utf8(password) || has_control(password) || password.size() > 256)
        throw http::bad_request(req.text("Das Passwort enthält ungültige Zeichen oder ist zu lang.",
                                         "The password contains invalid characters or is too long."));
    if (code_points(password) < 8)
        throw http::bad_request(req.text("Das Passwort muss mindestens 8 Zeichen lang sein.",
                                         "The password must be at least 8 characters long."));
}

std::string checked_name(const http::Request& req, std::string_view name) {
    // The 100-character limit applies before trimming, so surrounding blanks count toward it. Only
    // plain spaces are trimmed, because tabs are already refused as control characters.
    if (!http::is_valid_utf8(name) || has_control(name) || code_points(name) > 100)
        throw http::bad_request(
            req.text("Der Name ist ungültig oder zu lang.", "The name is invalid or too long."));
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    return std::string(name);
}

std::string mobile_number(const http::Request& req, std::string_view number) {
    // Every rejection throws this same 406 error.
    auto invalid = [&] {
        return http::not_acceptable(req.text("An diese Nummer kann keine SMS versendet werden.",
                                             "No SMS can be sent to this number."));
    };
    std::string digits;
    bool plus = false;
    // Keeps digits, accepts one '+' only before the first digit and skips common separators. Any
    // other character rejects the number.
    for (char c : number) {
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c == '+' && digits.empty() && !plus)
            plus = true;
        else if (c != ' ' && c != '-' && c != '/' && c != '(' && c != ')' && c != '.')
            throw invalid();
    }
    // Without '+', a leading "00" is an international prefix and is dropped, and a single leading
    // 0 is a German national prefix and becomes 49. Anything else has no country and is refused.
    // For example, "0170 1234567" becomes 491701234567.
    if (!plus) {
        if (digits.starts_with("00"))
            digits.erase(0, 2);
        else if (digits.starts_with("0"))
            digits = "49" + digits.substr(1);
        else
            throw invalid();
    }
    if (digits.starts_with("49")) {
        auto rest = digits.substr(2);
        // Drops zeros kept after the country code, so "+49 (0)170 1234567" and "0170 1234567" give
        // the same rest, "1701234567": 10 digits, within 9 to 12.
        rest.erase(0, rest.find_first_not_of('0'));
        // German mobile ranges: 015x, 016x, 017x.
        if (rest.size() < 9 || rest.size() > 12 ||
            !(rest.starts_with("15") || rest.starts_with("16") || rest.starts_with("17")))
            throw invalid();
        digits = "49" + rest;
    }
    // The whole number must have 8 to 15 digits and must not start with zero.
    if (digits.size() < 8 || digits.size() > 15 || digits.front() == '0') throw invalid();
    return "+" + digits;
}

std::string credential_text(std::string_view bytes) {
    // Valid UTF-8 is kept as it is. Otherwise each byte is read as a Latin-1 code point.
    if (http::is_valid_utf8(bytes)) return std::string(bytes);
    std::string out;
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // Turns a byte of 0x80 or above into two UTF-8 bytes: 0xE9 has c>>6 = 3 and c&0x3F =
            // 0x29, giving 0xC3 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace qv::account
