/*
 * Converts the client's address object to and from JSON and rejects bad text fields with a 400 in
 * German or English. The same helpers fold search text into a lower-case, accent-free form and
 * check typed search text. Both checks walk the text by code point with for_each_code_point. fold
 * maps each code point through `folded`, which uses the multi-letter cases first and then the two
 * letter tables.
 */
#include "places/address.hpp"

#include <array>
#include <cctype>

#include "http/body.hpp"
#include "http/errors.hpp"

namespace qv::places {

namespace {

// Byte limit for each address field and each search text, checked after trimming.
constexpr std::size_t max_text = 200;

// Code points of valid UTF-8, in order.
template <class F>
void for_each_code_point(std::string_view text, F f) {
    // The lead byte gives the sequence length. The mask 0x3F >> (length-1) keeps its payload bits:
    // 0x1F for two bytes, 0x0F for three. For C3 A4: (0x03 << 6) | 0x24 = 0xE4. The inner loop
    // never reads past the end of the text.
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? c : c & (0x3F >> (length - 1));
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        f(cp);
        i += length;
    }
}

// Printable ASCII, Latin-1 Supplement through Latin Extended-B, Latin Extended Additional, and the
// dashes and quotation marks of U+2010…U+201F.
bool latin(char32_t cp) {
    return (cp >= 0x20 && cp < 0x7F) || (cp >= 0xA0 && cp <= 0x24F) || (cp >= 0x1E00 && cp <= 0x1EFF) ||
           (cp >= 0x2010 && cp <= 0x201F);
}

// Base letters of U+00C0…U+00FF and U+0100…U+017F (the German special letters are handled before).
constexpr std::string_view latin1_letters =
    "aaaaaaaceeeeiiiidnooooo ouuuuytsaaaaaaaceeeeiiiidnooooo ouuuuyty";
// Indexed by code point minus 0x100; the static_assert keeps exactly one entry per code point of
// each range.
constexpr std::string_view extended_a_letters =
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiiijjjjkkklllllll"
    "lllnnnnnnnnnoooooooorrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";
static_assert(latin1_letters.size() == 64 && extended_a_letters.size() == 128);

// The multi-letter cases come first, so they win over the tables. Any other non-ASCII code point
// becomes a blank, which fold then merges with its neighbours.
std::string_view folded(char32_t cp) {
    switch (cp) {
        case U'ä':
        case U'Ä':
        case U'æ':
        case U'Æ':
            return "ae";
        case U'ö':
        case U'Ö':
        case U'œ':
        case U'Œ':
            return "oe";
        case U'ü':
        case U'Ü':
            return "ue";
        case U'ß':
        case U'ẞ':
            return "ss";
        default:
            break;
    }
    if (cp >= 0xC0 && cp <= 0xFF) return latin1_letters.substr(cp - 0xC0, 1);
    if (cp >= 0x100 && cp <= 0x17F) return extended_a_letters.substr(cp - 0x100, 1);
    return " ";
}

// A missing key gives "". All trailing whitespace is cut, but only leading blanks and tabs. The
// 400 covers texts over 200 bytes after trimming and any code point below 0x20 or equal to 0x7F.
std::string text_field(const http::Request& req, const boost::json::object& json, std::string_view key) {
    auto value = http::optional_string(req, json, key);
    if (!value) return {};
    std::string text = *value;
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    auto first = text.find_first_not_of(" \t");
    text.erase(0, first == std::string::npos ? text.size() : first);
    bool control = false;
    for_each_code_point(text, [&](char32_t cp) { control |= cp < 0x20 || cp == 0x7F; });
    if (text.size() > max_text || control)
        throw http::bad_request(req.text("Das Adressfeld \"" + std::string(key) + "\" ist ungültig.",
                                         "The address field \"" + std::string(key) + "\" is invalid."));
    return text;
}

// A missing key or null gives nullopt. A non-number or a value beyond ±limit gives a 400; callers
// pass 90 for latitude and 180 for longitude.
std::optional<double> coordinate(const http::Request& req, const boost::json::object& json,
                                 std::string_view key, double limit) {
    auto it = json.find(key);
    if (it == json.end() || it->value().is_null()) return std::nullopt;
    if (!it->value().is_number() || std::abs(it->value().to_number<double>()) > limit)
        throw http::bad_request(req.text("Das Adressfeld \"" + std::string(key) + "\" ist ungültig.",
                                         "The address field \"" + std::string(key) + "\" is invalid."));
    return it->value().to_number<double>();
}

}  // namespace

// An ISO code decides when present. Otherwise the long name decides, and an address with neither
// is taken as German.
bool Address::german() const {
    if (!country.empty()) return country == "DE" || country == "de";
    return country_long.empty() || country_long == germany_long || country_long == "Germany";
}

boost::json::object address_json(const Address& a) {
    boost::json::object json;
    const std::pair<const char*, const std::string*> texts[] = {
        {"street", &a.street},         {"number", &a.number},   {"numberAddition", &a.number_addition},
        {"supplement", &a.supplement}, {"zip", &a.zip},         {"city", &a.city},
        {"state", &a.state},           {"country", &a.country}, {"countryLong", &a.country_long},
    };
    // Each text goes out only when non-empty, and coordinates only as a pair.
    for (const auto& [key, value] : texts)
        if (!value->empty()) json[key] = *value;
    if (a.latitude && a.longitude) {
        json["latitude"] = *a.latitude;
        json["longitude"] = *a.longitude;
    }
    return json;
}

// The first invalid field throws, so no partly read Address reaches the caller.
Address address_from_json(const http::Request& req, const boost::json::object& json) {
    Address a;
    a.street = text_field(req, json, "street");
    a.number = text_field(req, json, "number");
    a.number_addition = text_field(req, json, "numberAddition");
    a.supplement = text_field(req, json, "supplement");
    a.zip = text_field(req, json, "zip");
    a.city = text_field(req, json, "city");
    a.state = text_field(req, json, "state");
    a.country = text_field(req, json, "country");
    a.country_long = text_field(req, json, "countryLong");
    a.latitude = coordinate(req, json, "latitude", 90);
    a.longitude = coordinate(req, json, "longitude", 180);
    return a;
}

// "12 b" gives {"12", "b"}; "7-9" gives {"7", "-9"}; "b12" gives an empty pair.
std::pair<std::string, std::string> split_house_number(std::string_view text) {
    std::size_t digits = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
    if (digits == 0) return {};
    auto rest = text.substr(digits);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    return {std::string(text.substr(0, digits)), std::string(rest)};
}

std::string fold(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    auto put = [&](std::string_view part) {
        for (char c : part) {
            // A blank is dropped when the output is empty or already ends in one, so runs collapse
            // and no blank leads. For example, "St. Ingbert" gives "st ingbert".
            if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
            out += c;
        }
    };
    for_each_code_point(text, [&](char32_t cp) {
        if (cp < 0x80) {
            const char lower = static_cast<char>(std::tolower(static_cast<int>(cp)));
            put(std::isalnum(static_cast<unsigned char>(lower)) ? std::string_view(&lower, 1) : " ");
            return;
        }
        put(folded(cp));
    });
    // Only one trailing blank can remain after put, so one pop_back removes it.
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string checked_query(const http::Request& req, std::string_view text, std::string_view field) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    const auto name = std::string(field);
    if (text.empty())
        throw http::bad_request(
            req.text("Der Parameter \"" + name + "\" ist leer.", "The parameter \"" + name + "\" is empty."));
    if (text.size() > max_text)
        throw http::bad_request(req.text("Der Parameter \"" + name + "\" ist zu lang.",
                                         "The parameter \"" + name + "\" is too long."));
    // UTF-8 is validated before the code-point walk, since for_each_code_point decodes without
    // checking.
    bool ok = http::is_valid_utf8(text);
    if (ok) for_each_code_point(text, [&](char32_t cp) { ok &= latin(cp); });
    if (!ok)
        throw http::bad_request(req.text("Die Suche versteht nur Text in lateinischer Schrift.",
                                         "The search understands text in Latin script only."));
    return std::string(text);
}

}  // namespace qv::places
