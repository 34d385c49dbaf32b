#include "documents/statement_reader.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <regex>
#include <vector>

namespace qv::documents {

namespace {

// The statement's last numbered line; a larger number at the start of a row is something else.
constexpr int last_line = 33;

std::string lower_ascii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Views point into text, so the caller's text must outlive them; runs of separators yield no empty
// parts, and "a\n\nb" gives two parts.
std::vector<std::string_view> split(std::string_view text, auto is_separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || is_separator(text[i])) {
            if (i > start) parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The number a row begins with: "3.", "22." (recognition also reads "3," or "3"), or "3.Brutto..."
// when the gap got lost.
std::optional<int> leading_line_number(const std::vector<std::string_view>& tokens) {
    // A lone token cannot be both a number and the words after it.
    if (tokens.size() < 2) return std::nullopt;
    auto first = tokens[0];
    std::size_t digits = 0;
    while (digits < first.size() && is_digit(first[digits])) ++digits;
    // Three or more digits, as in "2023", are never a line number.
    if (digits == 0 || digits > 2) return std::nullopt;
    auto rest = first.substr(digits);
    // "22." gives rest "" and the next token is read, while "3.Brutto" gives rest "Brutto", which
    // is read instead; "01.01.2023" leaves "01.2023", which starts with a digit and is rejected.
    if (!rest.empty() && (rest[0] == '.' || rest[0] == ',')) rest.remove_prefix(1);
    // What follows the number must be words, not more figures (a date, a tax number).
    auto next = rest.empty() ? tokens[1] : rest;
    if (next.empty() || is_digit(next[0])) return std::nullopt;
    const int number = std::stoi(std::string(first.substr(0, digits)));
    if (number < 1 || number > last_line) return std::nullopt;
    return number;
}

// "a)", "b)", "c)" anywhere in the row: the sub-line of a numbered line.
std::optional<char> sub_line_letter(const std::vector<std::string_view>& tokens) {
    // The first such token in the row wins.
    for (auto t : tokens)
        if (t.size() == 2 && t[1] == ')' && t[0] >= 'a' && t[0] <= 'd') return t[0];
    return std::nullopt;
}

// Lines whose wording is distinct enough to tell them apart whatever number recognition read.
struct Wording {
    std::string_view words;
    std::string_view line;
};
constexpr std::array<Wording, 5> wordings{{{"bruttoarbeitslohn", "3"},
                                           {"lohnsteuer von", "4"},
                                           {"solidarit", "5"},
                                           {"kirchensteuer des arbeitnehmers", "6"},
                                           {"kirchensteuer des ehegatten", "7"}}};

std::optional<std::string> line_by_wording(std::string_view row) {
    const auto lowered = lower_ascii(row);
    // Array order decides when a row holds more than one wording; "solidarit" stops before the
    // umlaut so it matches however that letter was encoded.
    for (const auto& w : wordings)
        if (lowered.find(w.words) != std::string::npos) return std::string(w.line);
    return std::nullopt;
}

std::optional<int> heading_year(std::string_view text) {
    // Applied to lower-cased text; \S{1,3} lets the "ü" in "für" be one to three non-space bytes.
    static const std::regex heading(R"(bescheinigung\s+f\S{1,3}r\s+(20\d\d))");
    const auto lowered = lower_ascii(text);
    std::smatch m;
    if (std::regex_search(lowered, m, heading)) return std::stoi(m[1].str());
    return std::nullopt;
}

void read_period(std::string_view row, StatementValues& values) {
    // The year is optional, so "01.01." and "01.01.2023" both match; the first match is the start
    // and the second the end of the period.
    static const std::regex day(R"((\d\d)\.(\d\d)\.(20\d\d)?)");
    const std::string text(row);
    std::vector<std::smatch> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), day); it != std::sregex_iterator(); ++it)
        found.push_back(*it);
    if (found.size() < 2) return;
    values.period_from = found[0][1].str() + "." + found[0][2].str() + ".";
    values.period_to = found[1][1].str() + "." + found[1][2].str() + ".";
    // A year in the heading takes precedence over one in the dates.
    if (!values.tax_year && found[0][3].matched) values.tax_year = std::stoi(found[0][3].str());
}

}  // namespace

std::optional<std::int64_t> german_amount(std::string_view token) {
    for (std::string_view unit : {"€", "EUR"})
        if (token.ends_with(unit)) token.remove_suffix(unit.size());
    // The shortest amount is "0,56"; minus signs are refused, so negative amounts never parse.
    if (token.starts_with('-') || token.size() < 4) return std::nullopt;
    const auto comma = token.size() - 3;
    if (token[comma] != ',' || !is_digit(token[comma + 1]) || !is_digit(token[comma + 2]))
        return std::nullopt;
    const auto whole = token.substr(0, comma);
    // Either plain digits or groups of three split by dots ("1.234.567").
    std::int64_t euros = 0;
    std::size_t group = 0;
    bool grouped = false;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        const char c = whole[i];
        if (c == '.') {
            // "1.234.567" passes, while "12.34" fails at the end (last group of 2) and "1234.567"
            // fails here (first group above 3).
            if (group == 0 || (grouped && group != 3) || (!grouped && group > 3)) return std::nullopt;
            grouped = true;
            group = 0;
            continue;
        }
        if (!is_digit(c)) return std::nullopt;
        if (++group > 12) return std::nullopt;
        euros = euros * 10 + (c - '0');
    }
    if (group == 0 || (grouped && group != 3)) return std::nullopt;
    // "1.234,56" gives 1234 euros, then 1234 * 100 + 5 * 10 + 6 = 123456.
    return euros * 100 + (token[comma + 1] - '0') * 10 + (token[comma + 2] - '0');
}

std::string decimal_text(std::int64_t cents) {
    const auto part = std::to_string(cents % 100);
    // Pads single-digit cents: 5 becomes "0.05" and 120 becomes "1.20".
    return std::to_string(cents / 100) + "." + (part.size() == 1 ? "0" + part : part);
}

StatementValues read_statement(std::string_view text) {
    StatementValues values;
    const auto lowered = lower_ascii(text);
    values.titled = lowered.find("lohnsteuerbescheinigung") != std::string::npos ||
                    lowered.find("lohnsteuer-bescheinigung") != std::string::npos;
    values.tax_year = heading_year(text);

    std::optional<int> current;  // the numbered line the rows below still belong to ("b)" rows)
    // The current line carries over into following unnumbered rows, so a "b)" row below "22."
    // becomes "22b".
    for (auto row : split(text, [](char c) { return c == '\n' || c == '\r' || c == '\f'; })) {
        const auto tokens = split(row, [](char c) { return c == ' ' || c == '\t'; });
        if (tokens.empty()) continue;
        const auto number = leading_line_number(tokens);
        const auto letter = sub_line_letter(tokens);
        if (number) current = number;
        if (current == 1) read_period(row, values);

        std::optional<std::int64_t> amount;
        // Searches from the right, so in "3. Bruttoarbeitslohn 45.000,00" the last token gives
        // 4500000 cents.
        for (auto t = tokens.rbegin(); t != tokens.rend() && !amount; ++t) amount = german_amount(*t);
        if (!amount) continue;

        // The wording outweighs the number: recognition confuses "6" and "5" more easily than words.
        auto line = line_by_wording(row);
        // A row with neither a known wording, a number nor a letter under a numbered line gets no
        // key and is dropped.
        if (!line && (number || (current && letter)))
            line = std::to_string(*current) + (letter ? std::string(1, *letter) : "");
        // The first amount found for a line is kept; later rows with the same key are ignored.
        if (line && !values.amounts.contains(*line)) values.amounts.emplace(*line, *amount);
    }
    return values;
}

}  // namespace qv::documents
