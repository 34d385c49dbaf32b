/*
 * Turns a snapshot's interview answers into the printable return: a main form and annexes, each
 * made of titled sections of German label/value lines, plus the flattened German calculation and
 * the expected result. return_document is the entry point and calls one builder per form in a
 * fixed order. Each builder reads facts through small accessors that treat a missing or null fact
 * as not answered. Lines collects one section's rows and drops any row whose value came out empty,
 * add_section drops sections with no rows, and most annex builders return nothing when every
 * section was dropped, so only forms with answers appear. euro_text formats every amount in German
 * style and is also used by the plausibility rules.
 */
#include "submission/return_form.hpp"

#include <cmath>
#include <cstdlib>
#include <string_view>

namespace qv::submission {

namespace json = boost::json;

namespace {

using chat::Facts;

// A fact that is absent and one stored as JSON null both come back as nullptr, so every accessor
// below treats them alike as not answered.
const json::value* fact(const Facts& facts, std::string_view name) {
    auto* v = facts.if_contains(name);
    return v == nullptr || v->is_null() ? nullptr : v;
}

// Only string facts count; a number or bool stored under the name yields an empty string, which
// Lines::add then drops.
std::string text(const Facts& facts, std::string_view name) {
    auto* v = fact(facts, name);
    return v != nullptr && v->is_string() ? std::string(v->as_string()) : std::string();
}

// Returns the value rather than a double so callers can choose euro or whole-number formatting;
// zero is still a number and is therefore printed.
const json::value* amount(const Facts& facts, std::string_view name) {
    auto* v = fact(facts, name);
    return v != nullptr && v->is_number() ? v : nullptr;
}

// Only a JSON true counts; false, null, a missing fact or a non-bool such as the string "true" all
// read as no.
bool flag(const Facts& facts, std::string_view name) {
    auto* v = fact(facts, name);
    return v != nullptr && v->is_bool() && v->as_bool();
}

// Matches whole string items exactly; non-string items are skipped, and a fact that is not an
// array gives false.
bool list_contains(const Facts& facts, std::string_view name, std::string_view value) {
    auto* v = fact(facts, name);
    if (v == nullptr || !v->is_array()) return false;
    for (const auto& item : v->as_array())
        if (item.is_string() && item.as_string() == value) return true;
    return false;
}

// Rounds to the nearest integer with halves away from zero, e.g. 12.5 → "13" and 7.4 → "7".
std::string whole_text(const json::value& v) {
    return std::to_string(std::llround(v.to_number<double>()));
}

// Digits in groups from the left: ("86095742719", {2, 3, 3, 3}) → "86 095 742 719".
std::string grouped(std::string_view raw, std::initializer_list<std::size_t> groups) {
    // Spaces are removed first, so the grouping does not depend on how the number was typed.
    std::string digits;
    for (char c : raw)
        if (c != ' ') digits += c;
    std::string out;
    std::size_t at = 0;
    for (std::size_t g : groups) {
        // Short input stops early: "123" with {2, 3, 3, 3} gives "12 3". Empty input gives an
        // empty string, so the row is left out.
        if (at >= digits.size()) break;
        if (!out.empty()) out += ' ';
        out += digits.substr(at, g);
        at += g;
    }
    // Digits beyond the sum of the groups are kept as one last group rather than cut off, so a
    // twelfth digit becomes a fifth group.
    if (at < digits.size()) out += (out.empty() ? "" : " ") + digits.substr(at);
    return out;
}

// Regroups into blocks of four after removing spaces; a 22-character IBAN becomes five blocks of
// four and one of two. Letter case is left unchanged.
std::string iban_text(std::string_view raw) {
    std::string compact;
    for (char c : raw)
        if (c != ' ') compact += c;
    std::string out;
    for (std::size_t i = 0; i < compact.size(); i += 4) out += (i ? " " : "") + compact.substr(i, 4);
    return out;
}

// Collects the lines of one section, leaving out what was not answered.
class Lines {
public:
    // Holds a reference to the facts, so a Lines must not outlive the snapshot it reads. Every use
    // here is a temporary or a local inside one builder.
    explicit Lines(const Facts& facts) : facts_(facts) {}

    // An empty value means not answered: the row is skipped, which is how unanswered questions
    // vanish from the PDF. Returns *this so that calls can be chained.
    Lines& add(std::string label, std::string value) {
        if (!value.empty()) lines_.push_back({std::move(label), std::move(value)});
        return *this;
    }
    Lines& text_of(std::string label, std::string_view name) {
        return add(std::move(label), text(facts_, name));
    }
    // A missing or non-numeric amount adds nothing; a number is formatted by euro_text, e.g.
    // 1234.5 → "1.234,50 €".
    Lines& euros(std::string label, std::string_view name) {
        if (auto* v = amount(facts_, name)) add(std::move(label), euro_text(v->to_number<double>()));
        return *this;
    }
    // The unit is appended verbatim, so callers pass its leading space; " km" turns 12 into "12
    // km".
    Lines& whole(std::string label, std::string_view name, std::string_view unit = {}) {
        if (auto* v = amount(facts_, name)) add(std::move(label), whole_text(*v) + std::string(unit));
        return *this;
    }
    // Moves the rows out, so it is called once, as the last step of a chain.
    std::vector<FormLine> take() { return std::move(lines_); }

private:
    const Facts& facts_;
    std::vector<FormLine> lines_;
};

// A section without rows is never added. A form whose questions were all skipped therefore ends up
// with no sections, which the annex builders check.
void add_section(Form& form, std::string title, std::vector<FormLine> lines) {
    if (!lines.empty()) form.sections.push_back({std::move(title), std::move(lines)});
}

// Maps a stored option key to its German wording; an unknown key is printed as stored rather than
// dropped.
std::string choice(std::string_view value,
                   std::initializer_list<std::pair<std::string_view, std::string_view>> names) {
    for (const auto& [key, name] : names)
        if (key == value) return std::string(name);
    return std::string(value);
}

// Resolves the stored tax-office value to its German title from the year's autocomplete list. With
// no content, no list or no match, the raw value is shown, and an unanswered value drops the row.
std::string tax_office(const Facts& facts, const chat::YearContent* content) {
    const std::string id = text(facts, "person.taxOffice");
    if (content != nullptr)
        if (auto it = content->autocomplete.find("tax-office"); it != content->autocomplete.end())
            for (const auto& item : it->second)
                if (item.value == id) return item.title.de;
    return id;
}

// `street` selects between the "street number" line and the "zip city" line; an address that is
// not an object gives an empty line, which is dropped.
std::string address_line(const Facts& facts, bool street) {
    auto* v = fact(facts, "person.address");
    if (v == nullptr || !v->is_object()) return {};
    const auto& a = v->as_object();
    auto part = [&](std::string_view key) {
        auto* p = a.if_contains(key);
        return p != nullptr && p->is_string() ? std::string(p->as_string()) : std::string();
    };
    if (street) {
        std::string out = part("street");
        if (!part("number").empty()) out += " " + part("number");
        return out;
    }
    std::string out = part("zip");
    // A space goes between zip and city only when a zip is present, so a city alone has no leading
    // space.
    if (!part("city").empty()) out += (out.empty() ? "" : " ") + part("city");
    return out;
}

// Always returns a form. The general section always has the assessment row, and the person section
// always has the church-tax row, which prints "nein" even when not answered.
Form main_form(const Snapshot& s, const chat::YearContent* content) {
    const Facts& f = s.facts;
    const bool joint = flag(f, "filing.joint");
    Form form{"ESt 1 A", "Einkommensteuererklärung " + std::to_string(s.tax_year), "Hauptvordruck", {}};
    add_section(form, "Allgemeine Angaben",
                Lines(f)
                    .add("An das Finanzamt", tax_office(f, content))
                    .add("Veranlagung", joint ? "Zusammenveranlagung" : "Einzelveranlagung")
                    .take());
    const std::string status = text(f, "filing.maritalStatus");
    add_section(
        form, joint ? "Steuerpflichtige Person / Ehegatte A" : "Steuerpflichtige Person",
        Lines(f)
            .add("Identifikationsnummer", grouped(text(f, "person.taxId"), {2, 3, 3, 3}))
            .text_of("Name", "person.lastName")
            .text_of("Vorname", "person.firstName")
            .text_of("Geburtsdatum", "person.birthday")
            .add("Kirchensteuerpflichtig", flag(f, "person.church") ? "ja" : "nein")
            .text_of("Ausgeübter Beruf", "person.occupation")
            .add("Straße und Hausnummer", address_line(f, true))
            .add("Postleitzahl, Wohnort", address_line(f, false))
            .text_of("Telefon", "person.phone")
            .add("Familienstand", status.empty() ? std::string()
                                                 : choice(status, {{"single", "ledig"},
                                                                   {"married", "verheiratet"},
                                                                   {"separated", "dauernd getrennt lebend"},
                                                                   {"divorced", "geschieden"},
                                                                   {"widowed", "verwitwet"}}))
            .text_of("Verheiratet seit", "filing.marriedSince")
            .take());
    // Spouse B's section exists only for a joint assessment; partner facts are ignored otherwise,
    // even when present.
    if (joint)
        add_section(form, "Ehegatte B",
                    Lines(f)
                        .add("Identifikationsnummer", grouped(text(f, "partner.taxId"), {2, 3, 3, 3}))
                        .text_of("Name", "partner.lastName")
                        .text_of("Vorname", "partner.firstName")
                        .text_of("Geburtsdatum", "partner.birthday")
                        .add("Kirchensteuerpflichtig", flag(f, "partner.church") ? "ja" : "nein")
                        .take());
    // The account holder is built as "first last" from the taxpayer's names, with the space
    // skipped when the first name is missing.
    std::string holder = text(f, "person.firstName");
    if (!text(f, "person.lastName").empty())
        holder += (holder.empty() ? "" : " ") + text(f, "person.lastName");
    // The holder row is tied to the IBAN: without an IBAN neither row prints, and the section
    // disappears unless a BIC was given.
    add_section(form, "Bankverbindung für die Erstattung",
                Lines(f)
                    .add("IBAN", iban_text(text(f, "person.iban")))
                    .text_of("BIC", "person.bic")
                    .add("Kontoinhaber", text(f, "person.iban").empty() ? std::string() : holder)
                    .take());
    return form;
}

// The lines of one wage statement ("work.payslip1") and its period.
std::vector<FormLine> statement_lines(const Facts& f, const std::string& prefix, std::string_view period) {
    Lines lines(f);
    // The period row needs both ends as strings; if one end is missing, the row is dropped rather
    // than printing half a span.
    if (auto* p = fact(f, period); p != nullptr && p->is_object()) {
        const auto& o = p->as_object();
        if (o.contains("from") && o.contains("to") && o.at("from").is_string() && o.at("to").is_string())
            lines.add("Beschäftigungszeitraum",
                      std::string(o.at("from").as_string()) + " – " + std::string(o.at("to").as_string()));
    }
    // Labels carry the line numbers of the wage tax statement, and amounts are looked up as prefix
    // + ".lineN", e.g. work.payslip1.line4 holds the withheld wage tax.
    return lines.euros("Bruttoarbeitslohn (Zeile 3)", prefix + ".line3")
        .euros("Einbehaltene Lohnsteuer (Zeile 4)", prefix + ".line4")
        .euros("Einbehaltener Solidaritätszuschlag (Zeile 5)", prefix + ".line5")
        .euros("Einbehaltene Kirchensteuer (Zeile 6)", prefix + ".line6")
        .euros("Kirchensteuer des Ehegatten (Zeile 7)", prefix + ".line7")
        .euros("Kurzarbeitergeld, Zuschuss zum Mutterschaftsgeld u. a. (Zeile 15)", prefix + ".line15")
        .take();
}

// The prefix must include its trailing dot ("benefits."), because names are built by plain
// concatenation.
std::vector<FormLine> benefit_lines(const Facts& f, std::string_view prefix) {
    return Lines(f)
        .euros("Elterngeld", std::string(prefix) + "parental")
        .euros("Arbeitslosengeld", std::string(prefix) + "unemployment")
        .euros("Krankengeld", std::string(prefix) + "sickness")
        .euros("Mutterschaftsgeld", std::string(prefix) + "maternity")
        .take();
}

// Sections follow the order of the annex. Each is dropped when empty, and the whole annex is
// dropped when nothing in it was answered.
std::optional<Form> employee_annex(const Snapshot& s) {
    const Facts& f = s.facts;
    Form form{
        "Anlage N", "Einkünfte aus nichtselbständiger Arbeit", "Steuerpflichtige Person / Ehegatte A", {}};
    add_section(form, "Angaben zum Arbeitslohn – erstes Dienstverhältnis",
                statement_lines(f, "work.payslip1", "work.period1"));
    add_section(form, "Angaben zum Arbeitslohn – zweites Dienstverhältnis",
                statement_lines(f, "work.payslip2", "work.period2"));
    add_section(form, "Lohn- und Entgeltersatzleistungen", benefit_lines(f, "benefits."));
    // The commute section is written only when travel was confirmed, the same flag the
    // plausibility check requires before counting commute days.
    if (flag(f, "commute.travelled")) {
        const std::string means = text(f, "commute.means");
        add_section(form, "Wege zwischen Wohnung und erster Tätigkeitsstätte",
                    Lines(f)
                        .text_of("Postleitzahl der ersten Tätigkeitsstätte", "commute.workplaceZip")
                        .whole("Arbeitstage mit Fahrten dorthin", "commute.days")
                        .whole("Einfache Entfernung", "commute.distanceKm", " km")
                        .add("Verkehrsmittel", means.empty()
                                                   ? std::string()
                                                   : choice(means, {{"car", "eigenes oder überlassenes Auto"},
                                                                    {"public", "öffentliche Verkehrsmittel"},
                                                                    {"bike", "Fahrrad oder zu Fuß"},
                                                                    {"carpool", "Fahrgemeinschaft"}}))
                        .take());
    }
    Lines home(f);
    home.whole("Tage mit Tätigkeit überwiegend in der häuslichen Wohnung", "homeoffice.days");
    // This row exists only from 2023. Any answered value prints, not only a bool, and anything
    // other than true prints "nein".
    if (s.tax_year >= 2023 && fact(f, "homeoffice.noOtherWorkplace") != nullptr)
        home.add("Kein anderer Arbeitsplatz zur Verfügung",
                 flag(f, "homeoffice.noOtherWorkplace") ? "ja" : "nein");
    add_section(form, "Tagespauschale für Tätigkeit in der häuslichen Wohnung", home.take());
    add_section(form, "Arbeitsmittel",
                Lines(f)
                    .euros("Computer, Laptop, Tablet", "expenses.computer")
                    .euros("Schreibtisch, Bürostuhl", "expenses.furniture")
                    .euros("Fachliteratur", "expenses.books")
                    .euros("Typische Berufskleidung", "expenses.clothing")
                    .euros("Telefon und Internet (beruflicher Anteil)", "expenses.phone")
                    .take());
    // The account fee is a flat 16 €, printed whenever the flag is set, without reading any
    // amount.
    add_section(form, "Weitere Werbungskosten",
                Lines(f)
                    .euros("Fortbildungskosten", "expenses.training")
                    .euros("Beiträge zu Berufsverbänden (Gewerkschaft)", "expenses.union")
                    .euros("Bewerbungskosten", "expenses.application")
                    .add("Kontoführungsgebühren (pauschal)",
                         flag(f, "expenses.accountFee") ? euro_text(16) : std::string())
                    .take());
    if (form.sections.empty()) return std::nullopt;
    return form;
}

std::optional<Form> partner_employee_annex(const Snapshot& s) {
    const Facts& f = s.facts;
    // The partner's annex belongs only to a joint assessment; without one, the partner's statement
    // and benefits are never printed.
    if (!flag(f, "filing.joint")) return std::nullopt;
    Form form{"Anlage N", "Einkünfte aus nichtselbständiger Arbeit", "Ehegatte B", {}};
    add_section(form, "Angaben zum Arbeitslohn", statement_lines(f, "partner.payslip", ""));
    add_section(form, "Lohn- und Entgeltersatzleistungen", benefit_lines(f, "partnerBenefits."));
    if (form.sections.empty()) return std::nullopt;
    return form;
}

// The same lookup scheme as statement_lines, applied to the statement's social-insurance lines;
// each label keeps its statement line number even where the listing order differs.
std::vector<FormLine> social_insurance_lines(const Facts& f, const std::string& prefix) {
    return Lines(f)
        .euros("Arbeitnehmeranteil zur Rentenversicherung (Zeile 23a)", prefix + ".line23a")
        .euros("Arbeitgeberanteil zur Rentenversicherung (Zeile 22a)", prefix + ".line22a")
        .euros("Arbeitnehmerbeiträge zur Krankenversicherung (Zeile 25)", prefix + ".line25")
        .euros("Arbeitnehmerbeiträge zur Pflegeversicherung (Zeile 26)", prefix + ".line26")
        .euros("Arbeitnehmerbeiträge zur Arbeitslosenversicherung (Zeile 27)", prefix + ".line27")
        .euros("Steuerfreie Arbeitgeberzuschüsse zur Kranken- und Pflegeversicherung (Zeile 24b)",
               prefix + ".line24b")
        .take();
}

std::optional<Form> insurance_annex(const Snapshot& s) {
    const Facts& f = s.facts;
    Form form{"Anlage Vorsorgeaufwand", "Angaben zu Vorsorgeaufwendungen", "", {}};
    add_section(form, "Beiträge laut Lohnsteuerbescheinigung – erstes Dienstverhältnis",
                social_insurance_lines(f, "work.payslip1"));
    add_section(form, "Beiträge laut Lohnsteuerbescheinigung – zweites Dienstverhältnis",
                social_insurance_lines(f, "work.payslip2"));
    // Spouse B's contributions are listed only for a joint assessment.
    if (flag(f, "filing.joint"))
        add_section(form, "Beiträge laut Lohnsteuerbescheinigung – Ehegatte B",
                    social_insurance_lines(f, "partner.payslip"));
    add_section(
        form, "Weitere Altersvorsorge und Krankenversicherung",
        Lines(f)
            .euros("Zusätzliche Beiträge zur gesetzlichen Rentenversicherung", "pension.additionalAmount")
            .euros("Private Kranken- und Pflegeversicherung (Basisabsicherung)", "insurance.privateHealth")
            .take());
    add_section(
        form, "Weitere sonstige Vorsorgeaufwendungen",
        Lines(f)
            .euros("Haftpflichtversicherungen", "insurance.other.liability")
            .euros("Unfallversicherungen", "insurance.other.accident")
            .euros("Berufsunfähigkeitsversicherungen", "insurance.other.disability")
            .euros("Risikolebensversicherungen", "insurance.other.termLife")
            .euros("Zusatz- und Wahlleistungen der Krankenversicherung", "insurance.other.healthExtras")
            .take());
    if (form.sections.empty()) return std::nullopt;
    return form;
}

std::vector<Form> child_annexes(const Snapshot& s) {
    const Facts& f = s.facts;
    std::vector<Form> out;
    if (!flag(f, "children.has")) return out;
    // Up to five children are read, from child1. to child5.; a slot counts only when its birthday
    // is answered. Gaps leave no form, but later children keep their slot number, so child1 and
    // child3 give "1. Kind" and "3. Kind".
    for (int i = 1; i <= 5; ++i) {
        const std::string c = "child" + std::to_string(i) + ".";
        if (fact(f, c + "birthday") == nullptr) continue;
        Lines lines(f);
        lines.text_of("Vorname", c + "firstName")
            .add("Identifikationsnummer", grouped(text(f, c + "taxId"), {2, 3, 3, 3}))
            .text_of("Geburtsdatum", c + "birthday");
        // The months row needs both the first and the last month; 3 and 12 give "Monat 3 bis 12".
        if (amount(f, c + "fromMonth") && amount(f, c + "toMonth"))
            lines.add("Berücksichtigung im Jahr", "Monat " + whole_text(*amount(f, c + "fromMonth")) +
                                                      " bis " + whole_text(*amount(f, c + "toMonth")));
        // Unlike flag(), an answered false prints "nein", while a missing or non-bool value leaves
        // the row out.
        if (auto* home = fact(f, c + "atHome"); home != nullptr && home->is_bool())
            lines.add("Im eigenen Haushalt", home->as_bool() ? "ja" : "nein");
        // Amounts behind a yes/no question print only when the answer is yes, so an amount left
        // over after switching to no stays out.
        if (flag(f, c + "childcarePaid")) lines.euros("Kinderbetreuungskosten", c + "childcare");
        if (flag(f, c + "disabled")) lines.whole("Grad der Behinderung", c + "disability.degree");
        Form form{"Anlage Kind", "Angaben zu Kindern", std::to_string(i) + ". Kind", {}};
        add_section(form, "Angaben zum Kind", lines.take());
        // The single-parent relief appears once, on the first child's form, and never for a joint
        // assessment.
        if (i == 1 && flag(f, "children.singleParent") && !flag(f, "filing.joint"))
            add_section(form, "Entlastungsbetrag für Alleinerziehende",
                        {{"Alleinerziehend mit dem Kind im Haushalt", "ja"}});
        // Unlike the other annexes, a child's form is added without checking whether it kept any
        // section.
        out.push_back(std::move(form));
    }
    return out;
}

std::optional<Form> special_expenses_annex(const Snapshot& s) {
    Form form{"Anlage Sonderausgaben", "Sonderausgaben", "", {}};
    add_section(form, "Zuwendungen (Spenden und Mitgliedsbeiträge)",
                Lines(s.facts).euros("Spenden an steuerbegünstigte Empfänger", "donations.amount").take());
    if (form.sections.empty()) return std::nullopt;
    return form;
}

// Produces text such as "Grad 50, Merkzeichen G, H". Marks are checked in a fixed order, so they
// print in that order however they were stored. A missing degree gives empty text, which drops the
// row even when marks were set.
std::string disability_text(const Facts& f, const std::string& prefix) {
    auto* degree = amount(f, prefix + ".degree");
    if (degree == nullptr) return {};
    std::string out = "Grad " + whole_text(*degree);
    std::string marks;
    for (std::string_view m : {"G", "aG", "Bl", "TBl", "H"})
        if (list_contains(f, prefix + ".marks", m)) marks += (marks.empty() ? "" : ", ") + std::string(m);
    if (!marks.empty()) out += ", Merkzeichen " + marks;
    return out;
}

std::optional<Form> burdens_annex(const Snapshot& s) {
    const Facts& f = s.facts;
    Form form{"Anlage Außergewöhnliche Belastungen", "Außergewöhnliche Belastungen", "", {}};
    // The section opens when either person has a disability, but each row depends on that person's
    // own flag and degree; if neither yields text, the section is dropped.
    if (flag(f, "disability.has") || flag(f, "partnerDisability.has"))
        add_section(
            form, "Behinderten-Pauschbetrag",
            Lines(f)
                .add("Steuerpflichtige Person",
                     flag(f, "disability.has") ? disability_text(f, "disability") : std::string())
                .add("Ehegatte B", flag(f, "partnerDisability.has") ? disability_text(f, "partnerDisability")
                                                                    : std::string())
                .take());
    if (flag(f, "care.gave")) {
        const json::value* grade = fact(f, "care.grade");
        std::string grade_text;
        // The care grade is either the string "H" or a number, e.g. 4 gives "Pflegegrad 4". Any
        // other value leaves the row out.
        if (grade != nullptr && grade->is_string() && grade->as_string() == "H")
            grade_text = "Merkzeichen H";
        else if (grade != nullptr && grade->is_number())
            grade_text = "Pflegegrad " + whole_text(*grade);
        add_section(form, "Pflege-Pauschbetrag",
                    Lines(f)
                        .add("Gepflegte Person", grade_text)
                        .whole("Weitere Pflegepersonen", "care.otherCarers")
                        .take());
    }
    if (flag(f, "burdens.hasMedical"))
        add_section(form, "Andere außergewöhnliche Belastungen",
                    Lines(f).euros("Krankheitskosten (nicht erstattet)", "burdens.medical").take());
    if (form.sections.empty()) return std::nullopt;
    return form;
}

std::optional<Form> household_annex(const Snapshot& s) {
    Form form{"Anlage Haushaltsnahe Aufwendungen", "Steuerermäßigung für haushaltsnahe Aufwendungen", "", {}};
    add_section(form, "Aufwendungen (Arbeitskosten)",
                Lines(s.facts)
                    .euros("Geringfügige Beschäftigung im Privathaushalt (Minijob)", "household.minijob")
                    .euros("Haushaltsnahe Dienstleistungen", "household.services")
                    .euros("Handwerkerleistungen", "household.craftsmen")
                    .take());
    if (form.sections.empty()) return std::nullopt;
    return form;
}

// Walks the tree depth first: each item's row is written before its children's rows, which get one
// more level of depth. The rows therefore keep the tree's order, and depth gives the indent.
void flatten(const json::array& items, int depth, std::vector<CalculationRow>& out) {
    for (const auto& item : items) {
        // Every item must be an object with a string label; as_object and at throw otherwise, and
        // nothing here or in return_document catches the exception.
        const auto& o = item.as_object();
        CalculationRow row;
        row.depth = depth;
        row.label = std::string(o.at("label").as_string());
        if (auto* v = o.if_contains("value")) {
            const double value = v->to_number<double>();
            auto* op = o.if_contains("operation");
            // A subtraction gets a leading minus sign (U+2212) and a space; the formatted amount
            // itself keeps its own sign.
            const bool minus = op != nullptr && op->is_string() && op->as_string() == "subtraction";
            row.value = (minus ? "− " : "") + euro_text(value);
        }
        // Optional keys of the wrong type are ignored, so the row keeps its defaults.
        if (auto* d = o.if_contains("description"); d && d->is_string()) row.description = d->as_string();
        if (auto* b = o.if_contains("isSum"); b && b->is_bool()) row.is_sum = b->as_bool();
        if (auto* b = o.if_contains("isImportant"); b && b->is_bool()) row.is_important = b->as_bool();
        out.push_back(std::move(row));
        if (auto* children = o.if_contains("items"); children && children->is_array())
            flatten(children->as_array(), depth + 1, out);
    }
}

}  // namespace

// Formats euros in German style, rounded to whole cents, with dots between thousands and a comma
// before the cents.
std::string euro_text(double euros) {
    // Rounding once to whole cents keeps euros and cents consistent: 19.999 → 2000 cents → "20,00
    // €".
    const long long cents = std::llround(euros * 100.0);
    // Digits come from the magnitude and the sign is added separately. The minus appears only when
    // the rounded amount is below zero, so -0.001 prints "0,00 €".
    const unsigned long long magnitude = static_cast<unsigned long long>(std::llabs(cents));
    std::string whole = std::to_string(magnitude / 100);
    // Dots are inserted from the right every three digits: "1234567" → "1.234.567". With three
    // digits or fewer the loop does not run.
    for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3)
        whole.insert(static_cast<std::size_t>(i), ".");
    const unsigned long long rest = magnitude % 100;
    // Cents are padded to two digits, so 5 cents becomes "05".
    return (cents < 0 ? "-" : "") + whole + "," + (rest < 10 ? "0" : "") + std::to_string(rest) + " €";
}

// Using ASCII "ae" keeps the filename free of umlauts.
std::string preview_filename(int year) {
    return "Steuererklaerung-" + std::to_string(year) + "-Vorschau.pdf";
}

// Forms are appended in a fixed order: main form, Anlage N, spouse's Anlage N, insurance, one
// Anlage Kind per child, special expenses, burdens, household. `content` may be null; it is used
// only to name the tax office.
ReturnDocument return_document(const Snapshot& s, const chat::YearContent* content) {
    ReturnDocument doc;
    doc.year = s.tax_year;
    doc.taxpayer = text(s.facts, "person.firstName");
    if (!text(s.facts, "person.lastName").empty())
        doc.taxpayer += (doc.taxpayer.empty() ? "" : " ") + text(s.facts, "person.lastName");
    doc.tax_id = grouped(text(s.facts, "person.taxId"), {2, 3, 3, 3});
    doc.forms.push_back(main_form(s, content));
    // The initializer_list elements are const, so each optional is copied into `form` and moved
    // from that copy.
    for (auto form : {employee_annex(s), partner_employee_annex(s), insurance_annex(s)})
        if (form) doc.forms.push_back(std::move(*form));
    for (auto& form : child_annexes(s)) doc.forms.push_back(std::move(form));
    for (auto form : {special_expenses_annex(s), burdens_annex(s), household_annex(s)})
        if (form) doc.forms.push_back(std::move(*form));
    // The calculation comes from the German calculation only; without a sections array the
    // document has no calculation rows. Each section needs a label and an items array, or at()
    // throws.
    if (auto* sections = s.calculation_de.as_object().if_contains("sections");
        sections && sections->is_array())
        for (const auto& section : sections->as_array()) {
            CalculationSection out{std::string(section.at("label").as_string()), {}};
            flatten(section.at("items").as_array(), 0, out.rows);
            doc.calculation.push_back(std::move(out));
        }
    // The result must hold a numeric refund. Zero or more is labelled as a refund and less than
    // zero as an additional payment; the amount shown is always the absolute value, e.g. -120.5 →
    // "120,50 €" as Nachzahlung.
    const double refund = s.result.at("refund").to_number<double>();
    doc.result_label = refund >= 0 ? "Voraussichtliche Erstattung" : "Voraussichtliche Nachzahlung";
    doc.result_value = euro_text(std::abs(refund));
    return doc;
}

}  // namespace qv::submission
