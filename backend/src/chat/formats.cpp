/*
 * Pure validators for the values a tax return asks for (IBAN, tax ID, pension insurance number,
 * BIC, e-mail, postcode, phone), plus a small reader and writer for dates. Every check takes a
 * string_view and answers without shared state; the only data they share are the two constant
 * tables below. The checks compare against ASCII uppercase, so lowercase letters are refused
 * rather than folded. Dates go in two steps: parse_date_pattern turns a request's pattern into a
 * DatePattern once, then read_date splits answer text by it and fills absent parts from defaults;
 * format_date writes the fixed German form.
 */
#include "chat/formats.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <vector>

namespace qv::chat {

namespace {

// Empty text counts as not all digits, so every caller also rejects empty pieces; the cast to
// unsigned char keeps std::isdigit defined for bytes above 127.
bool all_digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}
// ASCII range only, independent of the C locale, unlike std::isupper.
bool is_upper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool is_alnum_upper(char c) {
    return is_upper(c) || (c >= '0' && c <= '9');
}

// IBAN lengths of the registry for the countries of the SEPA area and its neighbours.
struct IbanCountry {
    std::string_view code;
    // Full IBAN length including the country code and the two check digits; compared with the
    // whole input's size.
    std::size_t length;
};
// Searched linearly by country code; a country not listed makes the IBAN invalid even when its
// checksum holds.
constexpr IbanCountry iban_countries[] = {
    {"AD", 24}, {"AT", 20}, {"BE", 16}, {"BG", 22}, {"CH", 21}, {"CY", 28}, {"CZ", 24}, {"DE", 22},
    {"DK", 18}, {"EE", 20}, {"ES", 24}, {"FI", 18}, {"FO", 18}, {"FR", 27}, {"GB", 22}, {"GI", 23},
    {"GL", 18}, {"GR", 27}, {"HR", 21}, {"HU", 28}, {"IE", 22}, {"IS", 26}, {"IT", 27}, {"LI", 21},
    {"LT", 20}, {"LU", 20}, {"LV", 21}, {"MC", 27}, {"MT", 31}, {"NL", 18}, {"NO", 15}, {"PL", 28},
    {"PT", 25}, {"RO", 24}, {"SE", 24}, {"SI", 19}, {"SK", 24}, {"SM", 27}, {"VA", 22}, {"TR", 26},
};

// ISO 3166-1 alpha-2 codes.
constexpr std::string_view country_codes =
    "AD AE AF AG AI AL AM AO AQ AR AS AT AU AW AX AZ BA BB BD BE BF BG BH BI BJ BL BM BN BO BQ BR BS BT BV "
    "BW "
    "BY BZ CA CC CD CF CG CH CI CK CL CM CN CO CR CU CV CW CX CY CZ DE DJ DK DM DO DZ EC EE EG EH ER ES ET "
    "FI "
    "FJ FK FM FO FR GA GB GD GE GF GG GH GI GL GM GN GP GQ GR GS GT GU GW GY HK HM HN HR HT HU ID IE IL IM "
    "IN "
    "IO IQ IR IS IT JE JM JO JP KE KG KH KI KM KN KP KR KW KY KZ LA LB LC LI LK LR LS LT LU LV LY MA MC MD "
    "ME "
    "MF MG MH MK ML MM MN MO MP MQ MR MS MT MU MV MW MX MY MZ NA NC NE NF NG NI NL NO NP NR NU NZ OM PA PE "
    "PF "
    "PG PH PK PL PM PN PR PS PT PW PY QA RE RO RS RU RW SA SB SC SD SE SG SH SI SJ SK SL SM SN SO SR SS ST "
    "SV "
    "SX SY SZ TC TD TF TG TH TJ TK TL TM TN TO TR TT TV TW TZ UA UG UM US UY UZ VA VC VE VG VI VN VU WF WS "
    "YE "
    "YT ZA ZM ZW XK";

}  // namespace

// Checks run cheapest first: shape of the first four characters, registry length, character set,
// the German all-digit rule, then the checksum. Any failure answers invalid before domestic_only
// is looked at.
IbanVerdict check_iban(std::string_view iban, bool domestic_only) {
    if (iban.size() < 5 || !is_upper(iban[0]) || !is_upper(iban[1]) ||
        !std::isdigit((unsigned char)iban[2]) || !std::isdigit((unsigned char)iban[3]))
        return IbanVerdict::invalid;
    auto country = iban.substr(0, 2);
    auto known = std::find_if(std::begin(iban_countries), std::end(iban_countries),
                              [&](const IbanCountry& c) { return c.code == country; });
    // The length must equal the registry length exactly; for "DE" that is 22, so "DE" plus 20
    // further characters.
    if (known == std::end(iban_countries) || known->length != iban.size()) return IbanVerdict::invalid;
    // Lowercase letters fail here, so callers must pass uppercased, space-free text.
    if (!std::all_of(iban.begin() + 4, iban.end(), is_alnum_upper)) return IbanVerdict::invalid;
    if (country == "DE" && !all_digits(iban.substr(4))) return IbanVerdict::invalid;
    // MOD 97-10 over the rearranged text, letters as 10..35, computed piecewise.
    unsigned remainder = 0;
    // A letter stands for two decimal digits (A=10 … Z=35), so the remainder shifts by 100, a
    // digit by 10. The remainder stays below 97, so at most 96*100+35 is ever computed and the
    // input length cannot overflow it.
    auto feed = [&](char c) {
        if (is_upper(c)) {
            int v = c - 'A' + 10;
            remainder = (remainder * 100 + static_cast<unsigned>(v)) % 97;
        } else {
            remainder = (remainder * 10 + static_cast<unsigned>(c - '0')) % 97;
        }
    };
    // Feeding the rest first and the first four characters last is the standard's move of country
    // code and check digits to the end; "DE" is fed as 13 then 14.
    for (char c : iban.substr(4)) feed(c);
    for (char c : iban.substr(0, 4)) feed(c);
    if (remainder != 1) return IbanVerdict::invalid;
    // foreign is only reported for an IBAN whose checksum already holds; a faulty foreign IBAN
    // stays invalid.
    return domestic_only && country != "DE" ? IbanVerdict::foreign : IbanVerdict::valid;
}

// Frequency rules first, then the check digit, all over the first ten digits; the eleventh is only
// compared at the end.
bool is_valid_tax_id(std::string_view d) {
    if (d.size() != 11 || !all_digits(d) || d[0] == '0') return false;
    std::array<int, 10> counts{};
    for (std::size_t i = 0; i < 10; ++i) ++counts[d[i] - '0'];
    int repeated = 0;
    // No digit may appear more than three times, and exactly one digit may appear more than once;
    // ten distinct digits fail, as do two different repeated digits.
    for (int c : counts) {
        if (c > 3) return false;
        if (c >= 2) ++repeated;
    }
    if (repeated != 1) return false;
    // No digit three times in a row among the first ten (windows starting at 0 through 7).
    for (std::size_t i = 0; i + 2 < 10; ++i)
        if (d[i] == d[i + 1] && d[i] == d[i + 2]) return false;
    // Starting at 10, each digit gives sum = (digit + product) mod 10 with 0 read as 10, and
    // product = 2·sum mod 11. Since sum is 1..10, product is always 1..10, so the check is 1..10
    // and only 10 needs folding to 0.
    int product = 10;
    for (std::size_t i = 0; i < 10; ++i) {
        int sum = (d[i] - '0' + product) % 10;
        if (sum == 0) sum = 10;
        product = (sum * 2) % 11;
    }
    int check = 11 - product;
    if (check == 10) check = 0;
    return check == d[10] - '0';
}

// Layout: 8 digits, an uppercase letter, 2 digits, then the check digit in the last place.
bool is_valid_social_number(std::string_view s) {
    if (s.size() != 12 || !all_digits(s.substr(0, 8)) || !is_upper(s[8]) || !all_digits(s.substr(9)))
        return false;
    // The letter's alphabet position becomes two digits: 'M' is 13, giving 1 and 3.
    int letter = s[8] - 'A' + 1;
    std::array<int, 12> digits{};
    for (int i = 0; i < 8; ++i) digits[i] = s[i] - '0';
    digits[8] = letter / 10;
    digits[9] = letter % 10;
    digits[10] = s[9] - '0';
    digits[11] = s[10] - '0';
    // Twelve weights over the eleven derived digits plus two letter digits; the check digit s[11]
    // is not weighted.
    constexpr std::array<int, 12> weights{2, 1, 2, 5, 7, 1, 2, 1, 2, 1, 2, 1};
    int sum = 0;
    for (int i = 0; i < 12; ++i) {
        int product = digits[i] * weights[i];
        // Cross sum of each product: 7·8 = 56 adds 5 + 6 = 11.
        sum += product / 10 + product % 10;
    }
    return sum % 10 == s[11] - '0';
}

// The first six characters must be letters (bank code and country), the rest letters or digits,
// and the country must be in the list.
bool is_valid_bic(std::string_view s) {
    if (s.size() != 8 && s.size() != 11) return false;
    if (!std::all_of(s.begin(), s.begin() + 6, is_upper)) return false;
    if (!std::all_of(s.begin() + 6, s.end(), is_alnum_upper)) return false;
    auto country = s.substr(4, 2);
    // The list is codes joined by single spaces, so codes start every three characters; i + 2 <=
    // size also reaches the last code, which has no space after it.
    for (std::size_t i = 0; i + 2 <= country_codes.size(); i += 3)
        if (country_codes.substr(i, 2) == country) return true;
    return false;
}

// Size limits first, then the local part, then the domain labels, then the top-level domain.
bool is_valid_email(std::string_view text) {
    if (text.empty() || text.size() > 254) return false;
    // The last '@' splits; any earlier '@' stays in the local part and fails its character check
    // there.
    auto at = text.rfind('@');
    if (at == std::string_view::npos || at == 0) return false;
    auto local = text.substr(0, at);
    auto domain = text.substr(at + 1);
    if (local.size() > 64 || domain.empty() || domain.size() > 254) return false;
    // Local part: dot-separated atoms (RFC 5322 atom characters and non-ASCII letters).
    constexpr std::string_view specials = "!#$%&'*+-/=?^_`{|}~";
    // Starting as if after a dot makes a leading dot fail; the check after the loop catches a
    // trailing dot, and two dots in a row fail inside it. Bytes from 0x80 up pass without UTF-8
    // decoding.
    bool previous_dot = true;
    for (unsigned char c : local) {
        if (c == '.') {
            if (previous_dot) return false;
            previous_dot = true;
            continue;
        }
        previous_dot = false;
        if (!(std::isalnum(c) || c >= 0x80 || specials.find(static_cast<char>(c)) != std::string_view::npos))
            return false;
    }
    if (previous_dot) return false;
    // Domain: labels of letters, digits and inner hyphens; a top-level domain of letters.
    std::vector<std::string_view> labels;
    // Splits on every dot, keeping empty labels, so "a..b" or a trailing dot yield an empty label
    // that fails below.
    std::size_t start = 0;
    while (true) {
        auto dot = domain.find('.', start);
        labels.push_back(
            domain.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // At least one dot: "user@localhost" is refused.
    if (labels.size() < 2) return false;
    for (auto label : labels) {
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (unsigned char c : label)
            if (!(std::isalnum(c) || c == '-' || c >= 0x80)) return false;
    }
    auto tld = labels.back();
    return tld.size() >= 2 &&
           std::all_of(tld.begin(), tld.end(), [](unsigned char c) { return std::isalpha(c) || c >= 0x80; });
}

bool is_valid_zip(std::string_view text) {
    return text.size() == 5 && all_digits(text);
}

bool is_valid_phone(std::string_view s) {
    // Only one leading '+' is dropped, and the length limits count digits only: "+491701234567"
    // has 12 digits and passes; spaces or dashes fail.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    return s.size() >= 6 && s.size() <= 16 && all_digits(s);
}

bool DatePattern::has(std::string_view token) const {
    return std::find(std::begin(tokens), std::end(tokens), token) != std::end(tokens);
}

// Reads the pattern as alternating tokens and separators, recording the tokens in order and the
// one separator they share.
std::optional<DatePattern> parse_date_pattern(std::string_view pattern) {
    DatePattern result;
    std::size_t i = 0;
    int slot = 0;
    bool separator_known = false;
    while (i < pattern.size()) {
        std::string_view token;
        // The three tokens start with different letters, so at most one matches; a lone "Y" or
        // "YY" matches none and fails.
        for (std::string_view t : {"YYYY", "DD", "MM"})
            if (pattern.substr(i, t.size()) == t) token = t;
        if (token.empty()) return std::nullopt;
        // At most three tokens, none twice: "DD.DD" is refused.
        if (slot == 3 || result.has(token)) return std::nullopt;
        result.tokens[slot++] = std::string(token);
        i += token.size();
        auto sep_end = i;
        // The separator is everything up to the next D, M or Y, or the end.
        while (sep_end < pattern.size() && pattern[sep_end] != 'D' && pattern[sep_end] != 'M' &&
               pattern[sep_end] != 'Y')
            ++sep_end;
        auto sep = pattern.substr(i, sep_end - i);
        // An empty separator is fine only at the end; "DDMM" is refused.
        if (sep.empty()) {
            if (i < pattern.size()) return std::nullopt;  // two tokens without separator
            break;
        }
        // Every separator must equal the first: "DD.MM/YYYY" is refused.
        if (separator_known && sep != result.separator) return std::nullopt;
        result.separator = std::string(sep);
        separator_known = true;
        i = sep_end;
        // "DD.MM." ends with a separator, giving tokens DD and MM, separator "." and
        // trailing_separator set.
        if (i == pattern.size()) result.trailing_separator = true;
    }
    if (slot == 0) return std::nullopt;
    return result;
}

std::optional<std::chrono::year_month_day> read_date(std::string_view text, const DatePattern& pattern,
                                                     int default_year, unsigned default_month,
                                                     unsigned default_day) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // The <= bound lets text ending in a separator produce a final empty piece: "24.12." splits
    // into "24", "12" and "".
    while (start <= text.size()) {
        auto pos = text.find(pattern.separator, start);
        pieces.push_back(
            text.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start));
        if (pos == std::string_view::npos) break;
        start = pos + pattern.separator.size();
    }
    std::size_t used = 0;
    for (const auto& t : pattern.tokens) used += t.empty() ? 0 : 1;
    // Exactly one empty extra piece is allowed and removed, so "24.12." matches "DD.MM." but
    // "24.12" does not.
    if (pattern.trailing_separator) {
        if (pieces.size() != used + 1 || !pieces.back().empty()) return std::nullopt;
        pieces.pop_back();
    }
    if (pieces.size() != used) return std::nullopt;
    int year = default_year;
    unsigned month = default_month, day = default_day;
    for (std::size_t k = 0; k < used; ++k) {
        const auto& token = pattern.tokens[k];
        auto piece = pieces[k];
        // Each piece must have the token's width, so zero padding is required: "1.3.2024" fails
        // against "DD.MM.YYYY".
        if (piece.size() != token.size() || !all_digits(piece)) return std::nullopt;
        int number = 0;
        // At most four digits, so the number always fits an int.
        std::from_chars(piece.data(), piece.data() + piece.size(), number);
        if (token == "YYYY")
            year = number;
        else if (token == "MM")
            month = static_cast<unsigned>(number);
        else
            day = static_cast<unsigned>(number);
    }
    std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{month},
                                     std::chrono::day{day}};
    // ok() refuses impossible dates such as 31.02.; pattern "MM.YYYY" with "02.2024" and the
    // default day 1 gives 2024-02-01.
    if (!date.ok() || year < 100) return std::nullopt;
    return date;
}

// 2024-03-07 becomes "07.03.2024".
std::string format_date(std::chrono::year_month_day date) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02u.%02u.%04d", static_cast<unsigned>(date.day()),
                  static_cast<unsigned>(date.month()), static_cast<int>(date.year()));
    return buffer;
}

}  // namespace qv::chat
