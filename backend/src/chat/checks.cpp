/*
 * Runs a named server-side check on a request body. run_check reads the type, the value and any
 * options, then dispatches on the type name to a format check, the shared address rules or the
 * wage tax statement plausibility check. Each outcome is wrapped by verdict. A wrong shape or an
 * unknown name throws UnknownCheck instead of producing a verdict. Messages come from two-language
 * texts in the caller's language, and a passing verdict carries empty messages.
 */
#include "chat/checks.hpp"

#include <algorithm>
#include <cctype>

#include "chat/answers.hpp"
#include "chat/formats.hpp"

namespace qv::chat {

namespace json = boost::json;

namespace {

// On success both messages are emptied, so result true never comes with a refusal reason. The user
// message is taken from the two-language text, while the internal message stays untranslated.
json::object verdict(bool ok, const LocalText& message, Lang lang, std::string_view internal) {
    json::object out{{"result", ok}};
    out["userMessage"] = ok ? std::string() : message.in(lang);
    out["internalMessage"] = ok ? std::string() : std::string(internal);
    return out;
}

// Drops every whitespace character and upper-cases the rest, so "de89 3704" becomes "DE893704" and
// IBANs typed in groups or in lower case compare as one string.
std::string compact_upper(std::string_view s) {
    std::string out;
    for (unsigned char c : s)
        if (!std::isspace(c)) out.push_back(static_cast<char>(std::toupper(c)));
    return out;
}

// A non-text value raises UnknownCheck rather than giving a failed verdict, so a wrong shape is
// reported as a bad request.
const json::string& text_value(const json::value& v) {
    if (!v.is_string()) throw UnknownCheck("the value must be a text");
    return v.as_string();
}

// Missing options, a missing key and any non-boolean value all count as false.
bool flag(const json::object* options, std::string_view key) {
    if (options == nullptr) return false;
    auto* v = options->if_contains(key);
    return v && v->is_bool() && v->as_bool();
}

// An absent, null or non-numeric line counts as 0, so every comparison below treats an empty line
// as zero.
double amount(const json::object& form, std::string_view line) {
    auto* v = form.if_contains(line);
    return v && (v->is_int64() || v->is_uint64() || v->is_double()) ? v->to_number<double>() : 0.0;
}

// Plausibility of a wage tax statement: impossible combinations are errors, unusual ones warnings.
json::object check_payslip(const json::object& form, Lang lang) {
    // Only numbers and null are allowed; any other value aborts the whole check with UnknownCheck.
    for (const auto& [line, value] : form)
        if (!(value.is_null() || value.is_int64() || value.is_uint64() || value.is_double()))
            throw UnknownCheck("form values must be numbers");
    json::object errors, warnings;
    auto add = [&](json::object& to, std::string_view line, const LocalText& text) {
        to[line] = text.in(lang);
    };
    double gross = amount(form, "line3"), wage_tax = amount(form, "line4");
    if (gross <= 0)
        add(errors, "line3",
            {"Ohne Bruttoarbeitslohn lässt sich nichts berechnen.",
             "Nothing can be computed without a gross wage."});
    if (wage_tax > gross)
        add(errors, "line4",
            {"Die Lohnsteuer kann nicht höher sein als der Bruttoarbeitslohn.",
             "The wage tax cannot exceed the gross wage."});
    // The +1 allows one unit of slack: with a wage tax of 1000, the surcharge may reach 56 before
    // a warning.
    if (amount(form, "line5") > wage_tax * 0.055 + 1)
        add(warnings, "line5",
            {"Der Solidaritätszuschlag beträgt höchstens 5,5 % der Lohnsteuer.",
             "The solidarity surcharge is at most 5.5 % of the wage tax."});
    // Both church tax lines are summed against 9 %, and the single warning is filed under line6
    // even when line7 causes it.
    if (amount(form, "line6") + amount(form, "line7") > wage_tax * 0.09 + 1)
        add(warnings, "line6",
            {"Die Kirchensteuer beträgt höchstens 9 % der Lohnsteuer.",
             "Church tax is at most 9 % of the wage tax."});
    // The gross > 0 guard matters because with a gross of 0 the limit gross * 0.1 is 0 and any
    // positive amount would warn; a missing gross wage therefore yields only the line3 error. Each
    // line over a tenth of gross gets its own warning.
    for (std::string_view line : {"line22a", "line23a"})
        if (gross > 0 && amount(form, line) > gross * 0.1)
            add(warnings, line,
                {"Der Rentenversicherungsbeitrag ist ungewöhnlich hoch.",
                 "The pension contribution is unusually high."});
    for (std::string_view line : {"line25", "line26", "line27"})
        if (gross > 0 && amount(form, line) > gross * 0.1)
            add(warnings, line,
                {"Dieser Beitrag ist ungewöhnlich hoch. Bitte prüfe die Zeile.",
                 "This contribution is unusually high. Please check the line."});
    // Only errors make the result fail. Warnings never do, and both maps are returned either way.
    bool ok = errors.empty();
    auto out = verdict(ok, {"Bitte korrigiere deine Eingaben.", "Please correct your input."}, lang,
                       "implausible statement");
    out["form"] = json::object{{"errors", std::move(errors)}, {"warnings", std::move(warnings)}};
    return out;
}

}  // namespace

json::object run_check(const json::object& body, Lang lang) {
    auto* type = body.if_contains("type");
    auto* value = body.if_contains("value");
    if (type == nullptr || !type->is_string() || value == nullptr)
        throw UnknownCheck("type and value are required");
    // Options are optional; anything that is not an object is treated as absent.
    const auto* options = body.contains("options") && body.at("options").is_object()
                              ? &body.at("options").as_object()
                              : nullptr;
    const auto& name = type->as_string();

    if (name == "email") {
        // All whitespace is removed before validation, so spaces around or inside the address do
        // not count against it.
        std::string email(text_value(*value));
        email.erase(
            std::remove_if(email.begin(), email.end(), [](unsigned char c) { return std::isspace(c); }),
            email.end());
        return verdict(is_valid_email(email), {"Keine valide E-Mail-Adresse", "Not a valid email address"},
                       lang, "email syntax");
    }
    if (name == "idnr") {
        // Only whitespace is stripped here; any other character is kept and left for
        // is_valid_tax_id to judge.
        std::string digits;
        for (unsigned char c : text_value(*value))
            if (!std::isspace(c)) digits.push_back(static_cast<char>(c));
        return verdict(is_valid_tax_id(digits),
                       {"Diese Steuer-Identifikationsnummer gibt es nicht. Bitte prüfe sie.",
                        "This tax identification number does not exist. Please check it."},
                       lang, "tax id check digit or digit rule");
    }
    if (name == "iban") {
        // Only domestic IBANs are accepted unless the options set allowForeign to true.
        auto result = check_iban(compact_upper(text_value(*value)), !flag(options, "allowForeign"));
        // A foreign IBAN gets its own message, separate from the check digit failure.
        if (result == IbanVerdict::foreign)
            return verdict(false,
                           {"Leider unterstützen wir aktuell nur inländische IBAN-Nummern.",
                            "Unfortunately, we currently only support domestic IBAN numbers"},
                           lang, "foreign iban");
        return verdict(result == IbanVerdict::valid, {"Keine valide IBAN", "Not a valid IBAN"}, lang,
                       "iban check digits");
    }
    if (name == "address") {
        if (!value->is_object()) throw UnknownCheck("the value must be an address");
        const auto& o = value->as_object();
        // The client sends the address itself or a picked suggestion carrying it.
        const json::object& address =
            o.contains("address") && o.at("address").is_object() ? o.at("address").as_object() : o;
        // Strict is the default, and only the exact string "tolerant" relaxes it.
        bool strict = true;
        if (options)
            if (auto* mode = options->if_contains("addressValidation"); mode && *mode == "tolerant")
                strict = false;
        auto problem = address_problem(address, strict);
        // No problem means success. value_or only supplies an empty text, which verdict ignores
        // when ok is true.
        return verdict(!problem, problem.value_or(LocalText{}), lang, "address rules");
    }
    if (name == "form") {
        if (!value->is_object()) throw UnknownCheck("the value must be a form");
        return check_payslip(value->as_object(), lang);
    }
    throw UnknownCheck("unknown check " + std::string(name));
}

}  // namespace qv::chat
