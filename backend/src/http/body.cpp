/*
 * Helpers that turn a request's JSON body, form body and query parameters into typed values. Each
 * one throws a bad_request error with German and English text when the input is malformed, of the
 * wrong type or missing where it is required. The JSON field readers treat a null field as absent,
 * and form_body decodes each key and value and checks it is valid UTF-8.
 */
#include "http/body.hpp"

#include <algorithm>
#include <boost/json/parse.hpp>

#include "http/errors.hpp"

namespace qv::http {

bool is_valid_utf8(std::string_view text) {
    std::size_t i = 0;
    const auto n = text.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t len;
        std::uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + len > n) return false;
        for (std::size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            // "é" as C3 A9 gives (0x03 << 6) | 0x29 = 0xE9, which is at least 0x80 and so
            // accepted; C0 80 gives 0, an overlong form, and is refused.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values above U+10FFFF are invalid.
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
            cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

boost::json::object json_object_body(const Request& req) {
    boost::system::error_code ec;
    auto value = boost::json::parse(req.body, ec);  // rejects invalid UTF-8 by default
    if (ec) throw bad_request(req.text("Der Inhalt ist kein gültiges JSON.", "The body is not valid JSON."));
    if (!value.is_object())
        throw bad_request(
            req.text("Der Inhalt muss ein JSON-Objekt sein.", "The body must be a JSON object."));
    // The parsed object is moved out of the local value instead of copied.
    return std::move(value.as_object());
}

namespace {
const boost::json::value* field(const boost::json::object& obj, std::string_view key) {
    auto it = obj.find(key);
    // A JSON null counts as a missing field, so optional readers return nothing and
    // required_string reports it as missing.
    if (it == obj.end() || it->value().is_null()) return nullptr;
    return &it->value();
}

Error wrong_type(const Request& req, std::string_view key, std::string_view de_type,
                 std::string_view en_type) {
    return bad_request(
        req.text("Das Feld \"" + std::string(key) + "\" muss " + std::string(de_type) + " sein.",
                 "The field \"" + std::string(key) + "\" must be " + std::string(en_type) + "."));
}
}  // namespace

std::optional<std::string> optional_string(const Request& req, const boost::json::object& obj,
                                           std::string_view key) {
    const auto* v = field(obj, key);
    if (!v) return std::nullopt;
    if (!v->is_string()) throw wrong_type(req, key, "ein Text", "a string");
    return std::string(v->as_string());
}

std::string required_string(const Request& req, const boost::json::object& obj, std::string_view key) {
    auto s = optional_string(req, obj, key);
    if (!s)
        throw bad_request(req.text("Das Feld \"" + std::string(key) + "\" fehlt.",
                                   "The field \"" + std::string(key) + "\" is missing."));
    return *s;
}

std::optional<bool> optional_bool(const Request& req, const boost::json::object& obj, std::string_view key) {
    const auto* v = field(obj, key);
    if (!v) return std::nullopt;
    if (!v->is_bool()) throw wrong_type(req, key, "true oder false", "true or false");
    return v->as_bool();
}

std::optional<std::int64_t> optional_int(const Request& req, const boost::json::object& obj,
                                         std::string_view key) {
    const auto* v = field(obj, key);
    if (!v) return std::nullopt;
    if (v->is_int64()) return v->as_int64();
    // Large unsigned numbers that still fit in a signed 64-bit integer are accepted; fractions and
    // larger values are refused.
    if (v->is_uint64() && v->as_uint64() <= static_cast<std::uint64_t>(INT64_MAX))
        return static_cast<std::int64_t>(v->as_uint64());
    throw wrong_type(req, key, "eine ganze Zahl", "an integer");
}

namespace {
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One key or value of a form: "+" is a space, "%XX" a byte. Nothing when an escape is malformed.
std::optional<std::string> form_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto special = static_cast<std::size_t>(
            std::find_if(text.begin() + at, text.end(), [](char c) { return c == '+' || c == '%'; }) -
            text.begin());
        out.append(text.substr(at, special - at));
        if (special == text.size()) break;
        if (text[special] == '+') {
            out += ' ';
            at = special + 1;
            continue;
        }
        // An escape needs two characters after "%": "%4" at the end, or "%G1", makes the whole
        // value invalid.
        const int high = special + 2 < text.size() ? hex_digit(text[special + 1]) : -1;
        const int low = high < 0 ? -1 : hex_digit(text[special + 2]);
        if (low < 0) return std::nullopt;
        // "a+b%2F" decodes to "a b/"; bytes are joined first and the UTF-8 check comes afterwards
        // in form_body.
        out += static_cast<char>(high * 16 + low);
        at = special + 3;
    }
    return out;
}
}  // namespace

std::map<std::string, std::string, std::less<>> form_body(const Request& req) {
    auto invalid = [&] {
        return bad_request(req.text("Das Formular ist ungültig.", "The form body is malformed."));
    };
    std::map<std::string, std::string, std::less<>> fields;
    std::string_view rest = req.body;
    while (!rest.empty()) {
        const auto end = rest.find('&');
        const auto pair = rest.substr(0, end);
        // A trailing "&" leaves rest empty and ends the loop.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const auto equals = pair.find('=');
        auto key = form_decode(pair.substr(0, equals));
        // A pair without "=" gets an empty value, so "flag" reads as flag = "".
        auto value =
            form_decode(equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1));
        if (!key || !value || !is_valid_utf8(*key) || !is_valid_utf8(*value)) throw invalid();
        // Empty pairs, as the middle one in "a=1&&b=2", are skipped.
        if (key->empty() && value->empty()) continue;
        if (!fields.emplace(std::move(*key), std::move(*value)).second)
            throw bad_request(req.text("Ein Formularfeld kommt mehrfach vor.", "A form field is repeated."));
    }
    return fields;
}

std::optional<bool> query_bool(const Request& req, std::string_view name) {
    auto v = req.query_param(name);
    if (!v) return std::nullopt;
    // Only the exact texts "true" and "false" are accepted; "1" or "True" throw.
    if (*v == "true") return true;
    if (*v == "false") return false;
    throw bad_request(req.text("Der Parameter \"" + std::string(name) + "\" muss true oder false sein.",
                               "The parameter \"" + std::string(name) + "\" must be true or false."));
}

}  // namespace qv::http
