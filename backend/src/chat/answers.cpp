/*
 * Checks a user's answer to a chat question node against the settings in the node's `request` and
 * turns it either into an AcceptedAnswer or into a bilingual error text. `check_answer` dispatches
 * on the node's request type to one checker per type. Each checker reads its options (format,
 * bounds, choices) from `q.request`, normalizes the input and returns the message of the first
 * rule that fails. An AcceptedAnswer holds the stored value, the facts keyed by the node's fact
 * name, a display text and, for some types, rich content such as a gallery, an address or a form.
 * `simple` builds the common case, `characters` counts UTF-8 code points for length limits, and
 * `german_number` formats numbers for display.
 */
#include "chat/answers.hpp"

#include <algorithm>
#include <boost/json/serialize.hpp>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <set>

#include "chat/formats.hpp"

namespace qv::chat {

namespace json = boost::json;
using std::chrono::sys_days;
using std::chrono::year_month_day;

namespace {

// Longest text answer kept; longer input is refused rather than cut.
constexpr std::size_t max_text_length = 500;

// Messages shared by several checkers; each is returned as the LocalText alternative of a Verdict.
const LocalText wrong_format{"Falsches Format", "Wrong format"};
const LocalText required_field{"Fülle bitte das Feld aus", "Please fill in the field"};
const LocalText unknown_choice{"Bitte wähle eine der angebotenen Antworten.",
                               "Please choose one of the offered answers."};

using Verdict = std::variant<AcceptedAnswer, LocalText>;

// Replaces only the first occurrence of the placeholder in each language, and a pattern without it
// is returned unchanged, e.g. "{max}" with "500" gives "Please do not provide more than 500
// characters".
LocalText with_value(const LocalText& pattern, std::string_view placeholder, const std::string& value) {
    auto fill = [&](std::string text) {
        auto pos = text.find(placeholder);
        if (pos != std::string::npos) text.replace(pos, placeholder.size(), value);
        return text;
    };
    return {fill(pattern.de), fill(pattern.en)};
}

// Counts every JSON numeric kind; booleans and numeric strings are not numbers here.
bool is_number(const json::value& v) {
    return v.is_int64() || v.is_uint64() || v.is_double();
}

// Yields an empty string instead of failing when the localized entry is not a string.
std::string text_of(const json::value& pair, Lang lang) {
    auto local = localize(pair, lang);
    return local.is_string() ? std::string(local.as_string()) : std::string();
}

// Removes all whitespace, not just at the ends, e.g. " de89 3704 " becomes "DE893704".
std::string compact_upper(std::string_view s) {
    std::string out;
    for (unsigned char c : s)
        if (!std::isspace(c)) out.push_back(static_cast<char>(std::toupper(c)));
    return out;
}

// Trims only space, tab, CR and LF; input made only of these becomes empty, which the callers then
// refuse as a required field.
std::string trimmed(std::string_view s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    auto e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(b, e - b + 1));
}

// UTF-8 code points, for length bounds that count characters.
std::size_t characters(std::string_view s) {
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "ä" (two bytes) counts
    // as one character; malformed UTF-8 is counted, never refused.
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; }));
}

// The same value is stored under the node's fact and as the answer value; the fact gets a copy
// before the value is moved.
AcceptedAnswer simple(const Node& q, json::value value, std::string text) {
    AcceptedAnswer a;
    a.facts[q.fact] = value;
    a.value = std::move(value);
    a.text = std::move(text);
    return a;
}

Verdict check_text(const Node& q, const json::value& v) {
    if (!v.is_string()) return wrong_format;
    std::string raw(v.as_string());
    // A code point takes at most four bytes, so input longer than 4 × 500 bytes must exceed 500
    // characters and is refused without counting. The limit applies to the raw input, before
    // trimming.
    if (raw.size() > 4 * max_text_length || characters(raw) > max_text_length)
        return with_value({"Bitte nicht mehr als {max} Zeichen angeben.",
                           "Please do not provide more than {max} characters"},
                          "{max}", std::to_string(max_text_length));
    std::string format;
    if (auto* f = q.request.if_contains("format"); f && f->is_string()) format = f->as_string();
    // The default keeps the trimmed text. The four formats below rebuild the value from the raw
    // input without any whitespace and in upper case.
    std::string value = trimmed(raw);
    if (format == "iban" || format == "bic" || format == "phone" || format == "socialNumber")
        value = compact_upper(raw);
    // Tax numbers keep their case but lose all inner whitespace.
    if (format == "taxIdentificationNumber")
        value.erase(
            std::remove_if(value.begin(), value.end(), [](unsigned char c) { return std::isspace(c); }),
            value.end());
    // Checked after normalization, so input made only of whitespace counts as missing.
    if (value.empty()) return required_field;

    if (format == "iban") {
        bool allow_foreign = false;
        if (auto* af = q.request.if_contains("allowForeign"); af && af->is_bool())
            allow_foreign = af->as_bool();
        // Foreign IBANs are refused unless the request sets `allowForeign` to true.
        switch (check_iban(value, !allow_foreign)) {
            case IbanVerdict::invalid:
                return LocalText{"Keine valide IBAN", "Not a valid IBAN"};
            case IbanVerdict::foreign:
                return LocalText{"Leider unterstützen wir aktuell nur inländische IBAN-Nummern.",
                                 "Unfortunately, we currently only support domestic IBAN numbers"};
            case IbanVerdict::valid:
                break;
        }
    } else if (format == "bic") {
        if (!is_valid_bic(value)) return LocalText{"Keine valide BIC", "No valid BIC"};
    } else if (format == "phone") {
        if (!is_valid_phone(value)) return LocalText{"Keine valide Telefonnummer", "No valid phone number"};
    } else if (format == "socialNumber") {
        if (!is_valid_social_number(value))
            return LocalText{"Ungültige Sozialversicherungsnummer.", "Invalid social security number."};
    } else if (format == "email") {
        // E-mail addresses lose their inner whitespace but keep their case.
        value.erase(
            std::remove_if(value.begin(), value.end(), [](unsigned char c) { return std::isspace(c); }),
            value.end());
        if (!is_valid_email(value))
            return LocalText{"Keine valide E-Mail-Adresse", "Not a valid email address"};
    } else if (format == "zip") {
        if (!is_valid_zip(value)) return LocalText{"Keine valide Postleitzahl", "Not a valid zip code"};
    } else if (format == "taxIdentificationNumber") {
        if (!is_valid_tax_id(value))
            return LocalText{"Keine gültige Steuer-Identifikationsnummer",
                             "Not a valid tax identification number"};
    }
    // Both length bounds apply to the normalized value and count code points; missing, non-integer
    // or non-positive bounds are ignored. For example, an IBAN typed as "DE89 3704" with minLength
    // 8 becomes "DE893704" (8 characters) and passes.
    if (auto* min = q.request.if_contains("minLength");
        min && min->is_int64() && min->as_int64() > 0 &&
        characters(value) < static_cast<std::size_t>(min->as_int64()))
        return with_value(
            {"Bitte mindestens {min} Zeichen angeben", "Please provide at least {min} characters"}, "{min}",
            std::to_string(min->as_int64()));
    if (auto* max = q.request.if_contains("maxLength");
        max && max->is_int64() && max->as_int64() > 0 &&
        characters(value) > static_cast<std::size_t>(max->as_int64()))
        return with_value({"Bitte nicht mehr als {max} Zeichen angeben.",
                           "Please do not provide more than {max} characters"},
                          "{max}", std::to_string(max->as_int64()));
    // The normalized string is both the stored value and the display text.
    return simple(q, json::value(value), value);
}

Verdict check_number(const Node& q, const json::value& v, Lang lang) {
    if (!is_number(v)) return wrong_format;
    double number = v.to_number<double>();
    // Refuses infinities and NaN, which a double value can hold.
    if (!std::isfinite(number)) return LocalText{"Keine valide Nummer", "Not a valid number"};
    int decimals = 0;
    // Without `decimals` only integers pass the check below.
    if (auto* d = q.request.if_contains("decimals"); d && d->is_int64())
        decimals = static_cast<int>(d->as_int64());
    if (auto* min = q.request.if_contains("minimum");
        min && is_number(*min) && number < min->to_number<double>())
        return LocalText{"Zahl zu klein", "Number too small"};
    if (auto* max = q.request.if_contains("maximum");
        max && is_number(*max) && number > max->to_number<double>())
        return LocalText{"Zahl zu groß", "Number too big"};
    // Scales by 10^decimals and requires a near-integer, with a tolerance relative to the size so
    // that binary rounding passes. With decimals 2, 12.345 scales to 1234.5, which is off by 0.5
    // and refused; 0.30000000000000004 scales to about 30.000000000000004 and passes.
    double scaled = number * std::pow(10.0, decimals);
    if (std::fabs(scaled - std::round(scaled)) > 1e-6 * std::max(1.0, std::fabs(scaled)))
        return decimals == 0 ? LocalText{"Nur Ganzzahlen erlaubt.", "Only integers allowed"}
                             : LocalText{"Zu viele Nachkommastellen", "Too many decimal places"};
    // With no decimals the number is stored as a rounded int64, so 3.0 is stored as 3; otherwise
    // the double is stored as given.
    json::value stored =
        decimals == 0 ? json::value(static_cast<std::int64_t>(std::llround(number))) : json::value(number);
    std::string text = german_number(number, decimals);
    // The localized unit follows after a space, e.g. 1234.5 with one decimal and unit "km" gives
    // "1.234,5 km".
    if (auto* unit = q.request.if_contains("unit")) text += " " + text_of(*unit, lang);
    return simple(q, std::move(stored), std::move(text));
}

// A date bound of a request: a day count from today or a date text in the request's format.
std::optional<sys_days> bound(const json::object& r, std::string_view key, const DatePattern& pattern,
                              const AnswerContext& ctx, sys_days fallback) {
    // A missing or unreadable bound falls back to the default. An integer counts days from
    // `ctx.today`, so -1 means yesterday. A string is read in the request's own date pattern.
    auto* v = r.if_contains(key);
    if (v == nullptr) return fallback;
    if (v->is_int64()) return ctx.today + std::chrono::days(v->as_int64());
    if (v->is_string())
        if (auto d = read_date(v->as_string(), pattern, 1960)) return sys_days(*d);
    return fallback;
}

struct DateCheck {
    std::optional<year_month_day> date;
    std::optional<LocalText> error;
};

DateCheck check_date_side(const json::object& r, const json::value& v, const AnswerContext& ctx,
                          const LocalText& invalid) {
    // Uses DD.MM.YYYY when the request has no format or its format does not parse.
    auto* f = r.if_contains("format");
    auto pattern = parse_date_pattern(f && f->is_string() ? std::string_view(f->as_string()) : "DD.MM.YYYY");
    if (!pattern) pattern = parse_date_pattern("DD.MM.YYYY");
    if (!v.is_string()) return {std::nullopt, wrong_format};
    auto date = read_date(v.as_string(), *pattern, ctx.tax_year);
    if (!date) return {std::nullopt, invalid};
    using namespace std::chrono;
    // The defaults cover 1900-01-01 to 2099-12-31. Both bounds are inclusive: a date equal to a
    // bound passes.
    auto lower = bound(r, "minimum", *pattern, ctx, sys_days(1900y / January / 1));
    auto upper = bound(r, "maximum", *pattern, ctx, sys_days(2099y / December / 31));
    // The wording says "after", so it names the day before the lower bound; a minimum of
    // 2020-01-01 names 2019-12-31.
    if (sys_days(*date) < *lower)
        return {std::nullopt,
                with_value({"Das Datum muss nach {date} liegen", "The date must be after {date}"}, "{date}",
                           format_date(year_month_day(*lower - days(1))))};
    // Likewise, the upper message names the day after the maximum.
    if (sys_days(*date) > *upper)
        return {std::nullopt,
                with_value({"Das Datum muss vor {date} liegen", "The date must be before {date}"}, "{date}",
                           format_date(year_month_day(*upper + days(1))))};
    return {date, std::nullopt};
}

Verdict check_date(const Node& q, const json::value& v, const AnswerContext& ctx) {
    auto side = check_date_side(q.request, v, ctx, {"Ungültiges Datum", "Invalid date"});
    if (side.error) return *side.error;
    // Stores the text as sent, not the parsed date, so the stored form follows the request's
    // format.
    return simple(q, v, std::string(v.as_string()));
}

// Each side is checked against its own request object under "from" or "to", with its own format
// and bounds. A missing side falls back to the defaults. Errors in the start date are reported
// first. A span whose start and end are the same day is accepted.
Verdict check_timespan(const Node& q, const json::value& v, const AnswerContext& ctx) {
    const auto* o = v.if_object();
    if (o == nullptr || !o->contains("from") || !o->contains("to")) return wrong_format;
    auto side_request = [&](std::string_view side) {
        auto* s = q.request.if_contains(side);
        return s && s->is_object() ? s->as_object() : json::object{};
    };
    auto from = check_date_side(side_request("from"), o->at("from"), ctx,
                                {"Ungültiges Startdatum", "Invalid start date"});
    if (from.error) return *from.error;
    auto to =
        check_date_side(side_request("to"), o->at("to"), ctx, {"Ungültiges Enddatum", "Invalid end date"});
    if (to.error) return *to.error;
    if (sys_days(*from.date) > sys_days(*to.date))
        return LocalText{"Der Beginn der Zeitspanne liegt nach dem Ende.",
                         "The beginning of the time span is after the end."};
    json::object value{{"from", o->at("from")}, {"to", o->at("to")}};
    // Builds the text from the raw strings, e.g. "vom 01.01.2023 bis 31.12.2023" in German.
    std::string text = (ctx.lang == Lang::en ? "from " : "vom ") + std::string(o->at("from").as_string()) +
                       (ctx.lang == Lang::en ? " till " : " bis ") + std::string(o->at("to").as_string());
    return simple(q, value, std::move(text));
}

// Returns the first option whose "value" equals the answer as JSON. Options that are not objects
// or have no value are skipped. A missing or non-array list matches nothing, so the answer is
// refused as an unknown choice.
const json::object* find_option(const json::value* options, const json::value& value) {
    if (options == nullptr || !options->is_array()) return nullptr;
    for (const auto& option : options->as_array())
        if (const auto* o = option.if_object(); o && o->contains("value") && o->at("value") == value)
            return o;
    return nullptr;
}

Verdict check_choice(const Node& q, const json::value& v, Lang lang) {
    const auto* option = find_option(q.request.if_contains("options"), v);
    if (option == nullptr) return unknown_choice;
    return simple(q, v, text_of(option->at("text"), lang));
}

Verdict check_yes_no(const Node& q, const json::value& v, Lang lang) {
    for (std::string_view side : {"yes", "no"}) {
        const auto& option = q.request.at(side).as_object();
        // "yes" is tried before "no"; the matching side's localized text becomes the display text.
        if (option.at("value") == v) return simple(q, v, text_of(option.at("text"), lang));
    }
    return unknown_choice;
}

Verdict check_multi_select(const Node& q, const json::value& v, Lang lang) {
    if (!v.is_array()) return wrong_format;
    const auto& chosen = v.as_array();
    if (chosen.empty())
        return LocalText{"Bitte wähle mindestens ein Element aus der Liste aus",
                         "Please choose at least one element from the list"};
    // Duplicates are detected by their serialized JSON and refused as a wrong format.
    std::set<std::string> seen;
    std::vector<std::string> texts;
    bool empty_choice = false;
    for (const auto& value : chosen) {
        const auto* option = find_option(q.request.if_contains("options"), value);
        if (option == nullptr) return unknown_choice;
        if (!seen.insert(json::serialize(value)).second) return wrong_format;
        if (auto* e = option->if_contains("emptyChoice"); e && e->is_bool() && e->as_bool())
            empty_choice = true;
        texts.push_back(text_of(option->at("text"), lang));
    }
    // "None of these" cannot be combined with a real choice.
    if (empty_choice && chosen.size() > 1) return unknown_choice;
    // One choice is shown as its plain text. Several are shown as bullet lines, e.g. "- A\n- B".
    std::string text = texts.size() == 1 ? texts[0] : std::string();
    if (texts.size() > 1)
        for (std::size_t i = 0; i < texts.size(); ++i) text += (i ? "\n- " : "- ") + texts[i];
    return simple(q, v, std::move(text));
}

Verdict check_autocomplete(const Node& q, const json::value& v, const AnswerContext& ctx) {
    if (!v.is_string() || v.as_string().empty()) return wrong_format;
    const auto& type = q.request.at("autocompleteType").as_string();
    // The answer must equal a suggestion value in the year's list for this autocomplete type;
    // without a year every answer is refused.
    if (ctx.year != nullptr)
        if (auto it = ctx.year->autocomplete.find(type); it != ctx.year->autocomplete.end())
            for (const auto& item : it->second)
                if (item.value == v.as_string()) return simple(q, v, item.title.in(ctx.lang));
    return LocalText{"Bitte wähle einen der Vorschläge.", "Please choose one of the suggestions."};
}

// {"documentIds": [...]}: uploaded documents of the user, none twice; `single` takes at most one and
// only an `optional` request may be answered without any.
Verdict check_document(const Node& q, const json::value& v, const AnswerContext& ctx) {
    const auto* o = v.if_object();
    const auto* ids = o ? o->if_contains("documentIds") : nullptr;
    // A missing or null `documentIds` counts as unanswered. Each id must be a positive int64 that
    // occurs only once.
    if (ids == nullptr || ids->is_null()) return required_field;
    if (!ids->is_array()) return wrong_format;
    std::vector<std::int64_t> chosen;
    json::array stored;
    for (const auto& id : ids->as_array()) {
        if (!id.is_int64() || id.as_int64() <= 0) return wrong_format;
        if (std::find(chosen.begin(), chosen.end(), id.as_int64()) != chosen.end()) return wrong_format;
        chosen.push_back(id.as_int64());
        stored.push_back(id);
    }
    const auto flag = [&](std::string_view key) {
        const auto* f = q.request.if_contains(key);
        return f && f->is_bool() && f->as_bool();
    };
    if (chosen.empty() && !flag("optional")) return required_field;
    if (chosen.size() > 1 && flag("single"))
        return LocalText{"Bitte wähle nur ein Dokument aus.", "Please choose only one document."};
    // Ownership is checked only when documents were chosen, and a context without an
    // `owns_documents` check refuses any choice.
    if (!chosen.empty() && !(ctx.owns_documents && ctx.owns_documents(chosen)))
        return LocalText{"Dieses Dokument gibt es nicht (mehr). Bitte lade es erneut hoch.",
                         "This document does not exist (any more). Please upload it again."};
    const auto count = std::to_string(chosen.size());
    std::string text =
        chosen.empty() ? (ctx.lang == Lang::en ? "No documents uploaded" : "Keine Dokumente hochgeladen")
        : chosen.size() == 1   ? (ctx.lang == Lang::en ? "1 document uploaded" : "1 Dokument hochgeladen")
        : ctx.lang == Lang::en ? count + " documents uploaded"
                               : count + " Dokumente hochgeladen";
    json::value value = json::object{{"documentIds", stored}};
    auto a = simple(q, std::move(value), std::move(text));
    // The answer value wraps the ids under "documentIds", but the fact holds the bare id array,
    // replacing what `simple` stored.
    a.facts[q.fact] = std::move(stored);
    if (!chosen.empty()) {  // shown as a gallery of the documents
        a.content["type"] = "gallery";
        a.content["documentIds"] = a.facts[q.fact];
    }
    return a;
}

Verdict check_address(const Node& q, const json::value& v) {
    const auto* o = v.if_object();
    if (o == nullptr) return wrong_format;
    bool strict = true;
    // Tolerant mode skips only the strict house-number rules in `address_problem`.
    if (auto* mode = q.request.if_contains("addressValidation"); mode && *mode == "tolerant") strict = false;
    if (auto problem = address_problem(*o, strict)) return *problem;
    // Keeps only non-empty string fields, trimmed, and coordinates given as numbers; any other
    // keys are dropped.
    json::object address;
    for (std::string_view key : {"street", "number", "numberAddition", "supplement", "zip", "city", "state",
                                 "country", "countryLong"})
        if (auto* field = o->if_contains(key); field && field->is_string() && !field->as_string().empty())
            address[key] = trimmed(field->as_string());
    for (std::string_view key : {"latitude", "longitude"})
        if (auto* field = o->if_contains(key); field && is_number(*field)) address[key] = *field;
    auto text = [&](std::string_view key) {
        auto* f = address.if_contains(key);
        return f ? std::string(f->as_string()) : std::string();
    };
    // Street "Hauptstr.", number "12", addition "a", zip "10115" and city "Berlin" give "Hauptstr.
    // 12a, 10115 Berlin"; the addition follows the number without a space.
    std::string line = text("street");
    if (!text("number").empty()) line += " " + text("number");
    line += text("numberAddition");
    if (!text("supplement").empty()) line += " " + text("supplement");
    line += ", " + text("zip") + " " + text("city");
    auto accepted = simple(q, address, line);
    accepted.content["address"] = address;
    return accepted;
}

Verdict check_form(const Node& q, const json::value& v, Lang lang) {
    const auto* o = v.if_object();
    if (o == nullptr) return wrong_format;
    const auto& lines = q.request.at("lines").as_array();
    AcceptedAnswer accepted;
    json::object stored;
    json::array rows;
    // The answer maps line ids to amounts. Only lines without a "type" take amounts; typed lines
    // show fixed texts. Null amounts are skipped. Each amount is also stored as the fact
    // "<fact>.<line id>", e.g. "wage.gross".
    for (const auto& [key, amount] : *o) {
        const json::object* line = nullptr;
        for (const auto& l : lines)
            if (l.as_object().at("id").as_string() == key) line = &l.as_object();
        if (line == nullptr || line->contains("type")) return wrong_format;
        if (amount.is_null()) continue;
        if (!is_number(amount)) return wrong_format;
        double number = amount.to_number<double>();
        if (!std::isfinite(number) || number < 0) return LocalText{"Zahl zu klein", "Number too small"};
        if (number > 10'000'000) return LocalText{"Zahl zu groß", "Number too big"};
        // Allows at most two decimal places, with an absolute tolerance rather than the relative
        // one in `check_number`.
        if (std::fabs(number * 100 - std::round(number * 100)) > 1e-6)
            return LocalText{"Zu viele Nachkommastellen", "Too many decimal places"};
        stored[key] = amount;
        accepted.facts[q.fact + "." + std::string(key)] = amount;
    }
    // An answer whose amounts are all null counts as unanswered.
    if (stored.empty()) return required_field;
    // Rows follow the request's line order and include lines without an amount, which get an empty
    // value.
    for (const auto& l : lines) {
        const auto& line = l.as_object();
        std::string value;
        if (line.contains("type"))
            value = text_of(line.at("value"), lang);
        else if (auto* amount = stored.if_contains(line.at("id").as_string()))
            value = german_number(amount->to_number<double>(), 2) + " €";
        json::object row{{"prefix", line.contains("prefix") ? line.at("prefix") : json::value("")},
                         {"label", text_of(line.at("title"), lang)},
                         {"shortLabel",
                          line.contains("shortTitle") ? text_of(line.at("shortTitle"), lang) : std::string()},
                         {"value", value}};
        rows.push_back(std::move(row));
    }
    accepted.content["form"] = json::object{
        {"header",
         q.request.contains("formHeader") ? text_of(q.request.at("formHeader"), lang) : std::string()},
        {"subTitle",
         q.request.contains("formSubTitle") ? text_of(q.request.at("formSubTitle"), lang) : std::string()},
        {"title", q.request.contains("formTitle") ? text_of(q.request.at("formTitle"), lang) : std::string()},
        {"values", std::move(rows)}};
    accepted.value = std::move(stored);
    accepted.text = "Lohnsteuerbescheinigung";
    // The fixed label is kept only for the "payslip" subtype, in either language; every other form
    // shows its localized form title.
    if (auto* subtype = q.request.if_contains("subtype"); !subtype || *subtype != "payslip")
        accepted.text = text_of(q.request.at("formTitle"), lang);
    return accepted;
}

}  // namespace

// Refuses values that are not strings, numbers or null. An address is domestic when the country is
// empty or "de" in any case, or when countryLong is "Deutschland". The order of the checks decides
// which message the user sees first.
std::optional<LocalText> address_problem(const json::object& address, bool strict) {
    auto field = [&](std::string_view key) {
        auto* f = address.if_contains(key);
        return f && f->is_string() ? trimmed(f->as_string()) : std::string();
    };
    for (const auto& [key, value] : address)
        if (!(value.is_string() || value.is_null() || is_number(value))) return wrong_format;
    std::string country = field("country");
    std::transform(country.begin(), country.end(), country.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    bool domestic = country.empty() || country == "de" || field("countryLong") == "Deutschland";
    std::string street = field("street"), number = field("number"), zip = field("zip"), city = field("city");
    // Each text field may hold at most 100 code points.
    for (const auto& text :
         {street, number, zip, city, field("numberAddition"), field("supplement"), field("state")})
        if (characters(text) > 100) return wrong_format;
    if (characters(street) < 2) return LocalText{"Bitte Straße angeben", "Please specify street"};
    if (number.empty())
        return LocalText{"Bitte gib deine Hausnummer an.", "Please specify your house number."};
    if (city.empty()) return required_field;
    if (domestic) {
        // Domestic zip codes must be exactly five bytes long and valid. In strict mode the house
        // number must be one to four digits, so "12a" is refused there.
        if (zip.size() < 5)
            return LocalText{"Die eingegebene PLZ ist zu kurz", "The entered ZIP code is too short"};
        if (zip.size() > 5)
            return LocalText{"Die eingegebene PLZ ist zu lang", "The entered ZIP code is too long"};
        if (!is_valid_zip(zip)) return LocalText{"Keine valide Postleitzahl", "Not a valid zip code"};
        if (strict) {
            if (number.size() > 4)
                return LocalText{"Die eingegebene Nummer ist zu lang", "The entered number is too long"};
            if (!std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c); }))
                return LocalText{"Keine valide Hausnummer", "No valid house number"};
        }
    } else if (zip.empty() || zip.size() > 12) {
        return LocalText{"Keine valide Postleitzahl", "Not a valid zip code"};
    }
    return std::nullopt;
}

std::variant<AcceptedAnswer, LocalText> check_answer(const Node& q, const json::value& value,
                                                     const AnswerContext& ctx) {
    const auto& type = q.request_type;
    // A null answer counts as unanswered for every type, and an unknown request type is refused as
    // a wrong format.
    if (value.is_null()) return required_field;
    if (type == "text") return check_text(q, value);
    if (type == "number") return check_number(q, value, ctx.lang);
    if (type == "date") return check_date(q, value, ctx);
    if (type == "timespan") return check_timespan(q, value, ctx);
    if (type == "multipleChoice") return check_choice(q, value, ctx.lang);
    if (type == "yesNo") return check_yes_no(q, value, ctx.lang);
    if (type == "multiSelect") return check_multi_select(q, value, ctx.lang);
    if (type == "autocomplete") return check_autocomplete(q, value, ctx);
    if (type == "address") return check_address(q, value);
    if (type == "form") return check_form(q, value, ctx.lang);
    if (type == "document") return check_document(q, value, ctx);
    return wrong_format;
}

// Prints the absolute value with the given number of decimals, groups the whole part with dots
// every three digits and uses a comma as the decimal point. For example, (-1234567.891, 2) gives
// "1234567.89", then "1.234.567,89", then "-1.234.567,89". With decimals 0 there is no comma.
std::string german_number(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::fabs(value));
    std::string digits(buffer);
    auto point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string out;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) out.push_back('.');
        out.push_back(whole[i]);
    }
    if (point != std::string::npos) out += "," + digits.substr(point + 1);
    // The minus sign is added only when the rounded value is not zero, so -0.001 with two decimals
    // gives "0,00" rather than "-0,00".
    if (value < 0 && std::round(value * std::pow(10, decimals)) != 0) out.insert(out.begin(), '-');
    return out;
}

sys_days today_utc() {
    // Truncates the current time to the start of its UTC day.
    return std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
}

}  // namespace qv::chat
