/*
 * Converts between JSON and the tax engine's types in both directions. Reading starts at
 * taxCaseFromJson, which walks the case object and hands each nested object to a per-type reader
 * built on ObjectReader. Each of those readers rejects unknown keys first, then converts the
 * fields, and every error names the full path, such as persons[0].commutes[1].days. Writing goes
 * the other way: toJson emits the headline figures plus the sections in both languages.
 * taxCalculationResponse emits only the sections in one language, optionally with each row's
 * sources from InputOrigins. JSON carries amounts in euros, while the engine works in integer
 * cents.
 */
#include "tax/tax_json.hpp"

#include <algorithm>
#include <boost/json.hpp>
#include <cmath>
#include <initializer_list>
#include <string>

namespace qv::tax {
namespace json = boost::json;
namespace {

// Reads the fields of one JSON object and rejects keys it does not know, so a misspelt field is an
// error rather than a silently missing deduction.
class ObjectReader {
public:
    // path_ is the dotted path of this object and is empty for the case root, which is why a
    // non-object at the root is reported as "case".
    ObjectReader(const json::value& value, std::string path) : path_(std::move(path)) {
        object_ = value.if_object();
        if (!object_) throw TaxInputError(path_.empty() ? "case" : path_, "must be an object");
    }

    // Checks every key against the list and throws on the first unknown one in the object's order,
    // naming its full path.
    void allowOnly(std::initializer_list<std::string_view> keys) const {
        for (const auto& entry : *object_) {
            bool known = false;
            for (std::string_view key : keys) known = known || entry.key() == key;
            if (!known) throw TaxInputError(at(entry.key()), "is not a known field");
        }
    }

    // A null value is treated like a missing key, so every getter returns its default for "key":
    // null.
    const json::value* find(std::string_view key) const {
        const json::value* value = object_->if_contains(key);
        return value && !value->is_null() ? value : nullptr;
    }

    // Accepts JSON integers or floating numbers in euros and returns 0 when the key is absent; a
    // quoted number such as "12.50" is rejected.
    Cents amount(std::string_view key) const {
        const json::value* value = find(key);
        if (!value) return 0;
        double euros = 0;
        if (value->is_int64())
            euros = static_cast<double>(value->get_int64());
        else if (value->is_uint64())
            euros = static_cast<double>(value->get_uint64());
        else if (value->is_double())
            euros = value->get_double();
        else
            throw TaxInputError(at(key), "must be an amount in euros");
        // Beyond this the cents do not fit; the engine rejects far smaller amounts anyway.
        if (!std::isfinite(euros) || std::fabs(euros) > 1e15)
            throw TaxInputError(at(key), "must be a finite amount");
        // A product such as 19.99 × 100 may land slightly off 1999 in binary floating point;
        // rounding to nearest still gives 1999 cents, where truncation could give 1998.
        return static_cast<Cents>(std::llround(euros * 100.0));
    }

    // Returns 0 when absent. Both 7 and 7.0 give 7, while 7.5, "7", true, and numbers outside the
    // int range throw; only int64 and double storage are accepted.
    int whole(std::string_view key) const {
        const json::value* value = find(key);
        if (!value) return 0;
        if (value->is_int64() && value->get_int64() >= INT32_MIN && value->get_int64() <= INT32_MAX)
            return static_cast<int>(value->get_int64());
        if (value->is_double() && std::trunc(value->get_double()) == value->get_double() &&
            std::fabs(value->get_double()) <= INT32_MAX)
            return static_cast<int>(value->get_double());
        throw TaxInputError(at(key), "must be a whole number");
    }

    // Only JSON booleans are accepted; 0, 1 or "true" throw.
    bool flag(std::string_view key) const {
        const json::value* value = find(key);
        if (!value) return false;
        if (!value->is_bool()) throw TaxInputError(at(key), "must be true or false");
        return value->get_bool();
    }

    // The returned view points into the JSON value and is valid only as long as that value lives;
    // an absent key gives an empty view, which callers read as "not given".
    std::string_view text(std::string_view key) const {
        const json::value* value = find(key);
        if (!value) return {};
        if (!value->is_string()) throw TaxInputError(at(key), "must be a text");
        return value->get_string();
    }

    // Returns null when absent, so callers wrap their loops in an if and skip missing lists
    // without an error.
    const json::array* list(std::string_view key) const {
        const json::value* value = find(key);
        if (!value) return nullptr;
        if (!value->is_array()) throw TaxInputError(at(key), "must be a list");
        return &value->get_array();
    }

    // Example: path "persons[0]" with key "commutes" gives "persons[0].commutes"; at the root, the
    // key stands alone.
    std::string at(std::string_view key) const {
        return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    }

private:
    const json::object* object_ = nullptr;
    std::string path_;
};

// Maps the two-letter state codes to State; the residence lookup scans this list.
constexpr std::pair<std::string_view, State> stateCodes[] = {
    {"BW", State::BW}, {"BY", State::BY}, {"BE", State::BE}, {"BB", State::BB},
    {"HB", State::HB}, {"HH", State::HH}, {"HE", State::HE}, {"MV", State::MV},
    {"NI", State::NI}, {"NW", State::NW}, {"RP", State::RP}, {"SL", State::SL},
    {"SN", State::SN}, {"ST", State::ST}, {"SH", State::SH}, {"TH", State::TH}};

// Every wage-statement field is an amount in euros, and a missing field counts as 0.
WageStatement wageStatementFrom(const json::value& value, const std::string& path) {
    const ObjectReader r(value, path);
    r.allowOnly({"grossWage", "wageTax", "solidaritySurcharge", "churchTax", "pensionEmployer",
                 "pensionEmployee", "healthEmployee", "careEmployee", "unemploymentEmployee",
                 "healthSubsidyEmployer", "wageReplacement"});
    return {.grossWage = r.amount("grossWage"),
            .wageTax = r.amount("wageTax"),
            .solidaritySurcharge = r.amount("solidaritySurcharge"),
            .churchTax = r.amount("churchTax"),
            .pensionEmployer = r.amount("pensionEmployer"),
            .pensionEmployee = r.amount("pensionEmployee"),
            .healthEmployee = r.amount("healthEmployee"),
            .careEmployee = r.amount("careEmployee"),
            .unemploymentEmployee = r.amount("unemploymentEmployee"),
            .healthSubsidyEmployer = r.amount("healthSubsidyEmployer"),
            .wageReplacement = r.amount("wageReplacement")};
}

// The days and distance must be whole numbers, and ownCar must be a boolean; missing values become
// 0 or false.
Commute commuteFrom(const json::value& value, const std::string& path) {
    const ObjectReader r(value, path);
    r.allowOnly({"days", "distanceKm", "ownCar"});
    return {.days = r.whole("days"), .distanceKm = r.whole("distanceKm"), .ownCar = r.flag("ownCar")};
}

// Takes the parent reader because the field is optional: when it is absent or null, the default
// Disability is returned without building a reader.
Disability disabilityFrom(const ObjectReader& parent, std::string_view key) {
    Disability d;
    const json::value* value = parent.find(key);
    if (!value) return d;
    const ObjectReader r(*value, parent.at(key));
    r.allowOnly({"degree", "marks"});
    d.degree = r.whole("degree");
    if (const json::array* marks = r.list("marks")) {
        // Each mark must be one of the listed strings. "Bl" and "TBl" both set blind, and a
        // repeated mark just sets the same flag again. Any other entry throws with its indexed
        // path, such as persons[0].disability.marks[2].
        for (std::size_t i = 0; i < marks->size(); ++i) {
            const json::value& mark = (*marks)[i];
            const std::string field = r.at("marks") + "[" + std::to_string(i) + "]";
            if (!mark.is_string())
                throw TaxInputError(field, "must be one of \"G\", \"aG\", \"Bl\", \"TBl\", \"H\"");
            const std::string_view m = mark.get_string();
            if (m == "G")
                d.walkingImpaired = true;
            else if (m == "aG")
                d.severelyWalkingImpaired = true;
            else if (m == "Bl" || m == "TBl")
                d.blind = true;
            else if (m == "H")
                d.helpless = true;
            else
                throw TaxInputError(field, "must be one of \"G\", \"aG\", \"Bl\", \"TBl\", \"H\"");
        }
    }
    return d;
}

// A care grade and other carers default to 0, and helpless defaults to false when missing.
CaredPerson caredPersonFrom(const json::value& value, const std::string& path) {
    const ObjectReader r(value, path);
    r.allowOnly({"careGrade", "helpless", "otherCarers"});
    return {.careGrade = r.whole("careGrade"),
            .helpless = r.flag("helpless"),
            .otherCarers = r.whole("otherCarers")};
}

// An absent or empty text gives the standard share; only "half" and "full" are accepted otherwise.
AllowanceShare shareFrom(const ObjectReader& r, std::string_view key) {
    const std::string_view text = r.text(key);
    if (text.empty()) return AllowanceShare::standard;
    if (text == "half") return AllowanceShare::half;
    if (text == "full") return AllowanceShare::full;
    throw TaxInputError(r.at(key), "must be \"half\" or \"full\"");
}

// "YYYY-MM-DD"; the engine checks that the date exists.
void birthDateFrom(const ObjectReader& r, Child& child) {
    // An absent date yields empty text, which fails the length check, so every child needs a birth
    // date. "2015-06-30" gives 2015, 6 and 30, while "2015-6-30" is rejected by its length.
    const std::string_view text = r.text("birthDate");
    // Parses count digits starting at from into out and returns false on the first non-digit; at
    // most four digits are read, so out cannot overflow.
    const auto digits = [&](std::size_t from, std::size_t count, int& out) {
        out = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !digits(0, 4, child.birthYear) ||
        !digits(5, 2, child.birthMonth) || !digits(8, 2, child.birthDay))
        throw TaxInputError(r.at("birthDate"), "must be a date such as \"2015-06-30\"");
}

Child childFrom(const json::value& value, const std::string& path) {
    const ObjectReader r(value, path);
    r.allowOnly({"birthDate", "fromMonth", "toMonth", "reason", "childAllowance", "careAllowance",
                 "livesElsewhere", "childcareCosts", "disability", "benefitOrdinal"});
    Child k;
    birthDateFrom(r, k);
    // The months are assigned only when present, so the defaults of Child stay in place for an
    // absent key.
    if (r.find("fromMonth")) k.fromMonth = r.whole("fromMonth");
    if (r.find("toMonth")) k.toMonth = r.whole("toMonth");
    // An empty or absent reason leaves k.reason as Child initialises it; any text outside the
    // three names throws.
    const std::string_view reason = r.text("reason");
    if (reason == "training")
        k.reason = AdultReason::training;
    else if (reason == "jobSeeking")
        k.reason = AdultReason::jobSeeking;
    else if (reason == "disability")
        k.reason = AdultReason::disability;
    else if (!reason.empty())
        throw TaxInputError(r.at("reason"), "must be \"training\", \"jobSeeking\" or \"disability\"");
    k.childAllowance = shareFrom(r, "childAllowance");
    k.careAllowance = shareFrom(r, "careAllowance");
    k.livesElsewhere = r.flag("livesElsewhere");
    k.childcareCosts = r.amount("childcareCosts");
    k.disability = disabilityFrom(r, "disability");
    k.benefitOrdinal = r.whole("benefitOrdinal");
    return k;
}

// Each list is parsed element by element with an indexed path for errors; absent amounts and
// counts become 0 and absent flags become false.
Person personFrom(const json::value& value, const std::string& path) {
    const ObjectReader r(value, path);
    r.allowOnly({"churchMember", "wageStatements", "commutes", "homeOfficeDays", "workEquipment",
                 "otherWorkExpenses", "additionalPensionContributions", "privateHealthAndCare",
                 "otherInsurance", "noOtherWorkplace", "parentalAllowance", "unemploymentBenefit",
                 "sicknessBenefit", "maternityBenefit", "disability", "caredPersons"});
    Person p;
    p.churchMember = r.flag("churchMember");
    if (const json::array* statements = r.list("wageStatements"))
        for (std::size_t i = 0; i < statements->size(); ++i)
            p.wageStatements.push_back(
                wageStatementFrom((*statements)[i], r.at("wageStatements") + "[" + std::to_string(i) + "]"));
    if (const json::array* commutes = r.list("commutes"))
        for (std::size_t i = 0; i < commutes->size(); ++i)
            p.commutes.push_back(
                commuteFrom((*commutes)[i], r.at("commutes") + "[" + std::to_string(i) + "]"));
    p.homeOfficeDays = r.whole("homeOfficeDays");
    p.workEquipment = r.amount("workEquipment");
    p.otherWorkExpenses = r.amount("otherWorkExpenses");
    p.additionalPensionContributions = r.amount("additionalPensionContributions");
    p.privateHealthAndCare = r.amount("privateHealthAndCare");
    p.otherInsurance = r.amount("otherInsurance");
    p.noOtherWorkplace = r.flag("noOtherWorkplace");
    p.parentalAllowance = r.amount("parentalAllowance");
    p.unemploymentBenefit = r.amount("unemploymentBenefit");
    p.sicknessBenefit = r.amount("sicknessBenefit");
    p.maternityBenefit = r.amount("maternityBenefit");
    p.disability = disabilityFrom(r, "disability");
    if (const json::array* cared = r.list("caredPersons"))
        for (std::size_t i = 0; i < cared->size(); ++i)
            p.caredPersons.push_back(
                caredPersonFrom((*cared)[i], r.at("caredPersons") + "[" + std::to_string(i) + "]"));
    return p;
}

// Whole euros are written as a JSON integer and anything else as a double, so 123400 cents gives
// 1234 and 123450 gives 1234.5.
json::value euroValue(Cents cents) {
    if (cents % 100 == 0) return json::value(cents / 100);
    return json::value(static_cast<double>(cents) / 100.0);
}

std::string_view operationName(Operation operation) {
    return operation == Operation::addition ? "addition" : "subtraction";
}

// Recurses through the child rows; a null language writes label and description as objects with
// "de" and "en" keys.
json::object itemJson(const TaxItem& item, const Language* language, const InputOrigins* origins) {
    json::object out;
    if (language) {
        out["label"] = *language == Language::de ? item.label.de : item.label.en;
        const std::string& description = *language == Language::de ? item.descriptionDe : item.descriptionEn;
        if (!description.empty()) out["description"] = description;
    } else {
        out["label"] = {{"de", item.label.de}, {"en", item.label.en}};
        // In the two-language form, the German text alone decides whether a description object is
        // written.
        if (!item.descriptionDe.empty())
            out["description"] = {{"de", item.descriptionDe}, {"en", item.descriptionEn}};
    }
    // A row without an amount, such as a child where child benefit was better, gets no "value"
    // key.
    if (item.value) out["value"] = euroValue(*item.value);
    if (item.operation) out["operation"] = operationName(*item.operation);
    if (item.isSum) out["isSum"] = true;
    if (item.isImportant) out["isImportant"] = true;
    if (item.isStatic) out["isStatic"] = true;
    if (!item.items.empty()) {
        json::array children;
        for (const TaxItem& child : item.items) children.push_back(itemJson(child, language, origins));
        out["items"] = std::move(children);
    }
    // Sources are written only when origins are given, the row names input fields, and at least
    // one recorded origin matches.
    if (origins && !item.inputs.fields.empty())
        if (json::array sources = origins->of(item.inputs); !sources.empty())
            out["sources"] = std::move(sources);
    return out;
}

// Both languages when `language` is null, else only the chosen one.
json::array sectionsJson(const std::vector<TaxSection>& sections, const Language* language,
                         const InputOrigins* origins) {
    // Each section is written with its label and its item array, in the order itemise produced
    // them.
    json::array out;
    for (const TaxSection& section : sections) {
        json::object s;
        if (language)
            s["label"] = *language == Language::de ? section.label.de : section.label.en;
        else
            s["label"] = {{"de", section.label.de}, {"en", section.label.en}};
        json::array items;
        for (const TaxItem& item : section.items) items.push_back(itemJson(item, language, origins));
        s["items"] = std::move(items);
        out.push_back(std::move(s));
    }
    return out;
}

}  // namespace

// Only year and persons are required; other fields take defaults or stay empty, and any error
// names the JSON path.
TaxCase taxCaseFromJson(const json::value& value) {
    const ObjectReader r(value, "");
    r.allowOnly({"year", "filingStatus", "residence", "persons", "donations", "churchTaxPaid",
                 "householdMinijob", "householdServices", "craftsmenLabour", "children", "singleParent",
                 "medicalCosts"});
    TaxCase c;
    // A null year counts as missing because find treats null like absence.
    if (!r.find("year")) throw TaxInputError("year", "is missing");
    c.year = r.whole("year");
    const std::string_view status = r.text("filingStatus");
    // A missing or empty filing status means single.
    if (status.empty() || status == "single")
        c.filingStatus = FilingStatus::single;
    else if (status == "joint")
        c.filingStatus = FilingStatus::joint;
    else
        throw TaxInputError("filingStatus", "must be \"single\" or \"joint\"");
    // The residence is optional; a non-empty code that matches no entry leaves c.residence unset
    // and throws.
    if (const std::string_view residence = r.text("residence"); !residence.empty()) {
        for (const auto& [code, state] : stateCodes)
            if (code == residence) c.residence = state;
        if (!c.residence) throw TaxInputError("residence", "must be a state code such as \"BY\" or \"NW\"");
    }
    // An explicit empty list is accepted here; only an absent or null persons field throws.
    const json::array* persons = r.list("persons");
    if (!persons) throw TaxInputError("persons", "is missing");
    for (std::size_t i = 0; i < persons->size(); ++i)
        c.persons.push_back(personFrom((*persons)[i], "persons[" + std::to_string(i) + "]"));
    c.donations = r.amount("donations");
    c.churchTaxPaid = r.amount("churchTaxPaid");
    c.householdMinijob = r.amount("householdMinijob");
    c.householdServices = r.amount("householdServices");
    c.craftsmenLabour = r.amount("craftsmenLabour");
    if (const json::array* children = r.list("children"))
        for (std::size_t i = 0; i < children->size(); ++i)
            c.children.push_back(childFrom((*children)[i], "children[" + std::to_string(i) + "]"));
    c.singleParent = r.flag("singleParent");
    c.medicalCosts = r.amount("medicalCosts");
    return c;
}

// Writes the sections in both languages without sources. The special rate comes in millionths and
// leaves as a percent, so 231234 becomes 23.1234.
json::value toJson(const TaxResult& r) {
    return json::object{{"year", r.year},
                        {"totalIncome", euroValue(r.totalIncome)},
                        {"specialExpenses", euroValue(r.specialExpenses)},
                        {"taxableIncome", euroValue(r.taxableIncome)},
                        {"tariffTax", euroValue(r.tariffTax)},
                        {"credits", euroValue(r.credits)},
                        {"incomeTax", euroValue(r.incomeTax)},
                        {"solidaritySurcharge", euroValue(r.solidaritySurcharge)},
                        {"churchTax", euroValue(r.churchTax)},
                        {"withheld", euroValue(r.withheld)},
                        {"refund", euroValue(r.refund)},
                        {"singleParentRelief", euroValue(r.singleParentRelief)},
                        {"extraordinaryBurdens", euroValue(r.extraordinaryBurdens)},
                        {"childAllowances", euroValue(r.childAllowances)},
                        {"childBenefitAdded", euroValue(r.childBenefitAdded)},
                        {"progressionBenefits", euroValue(r.progressionBenefits)},
                        {"specialRatePercent", static_cast<double>(r.specialRate) / 10'000.0},
                        {"sections", sectionsJson(r.sections, nullptr, nullptr)}};
}

// Writes only the sections, in the requested language; origins may be null, and then no sources
// are written.
json::value taxCalculationResponse(const TaxResult& result, Language language, const InputOrigins* origins) {
    return json::object{{"sections", sectionsJson(result.sections, &language, origins)}};
}

// Appends every record as given; duplicates are removed later, when of() builds a row's list.
void InputOrigins::add(std::string_view field, int index, json::object source) {
    origins_.push_back({std::string(field), index, std::move(source)});
}

// Walks the row's fields in order and, for each, every origin recorded for that field.
json::array InputOrigins::of(const ItemInputs& inputs) const {
    json::array out;
    for (std::string_view field : inputs.fields)
        for (const Origin& origin : origins_) {
            // An index of −1 on the row accepts origins of every person or child; otherwise only
            // origins with the same index match.
            if (origin.field != field || (inputs.index >= 0 && origin.index != inputs.index)) continue;
            const auto same = [&](const json::value& v) { return v.as_object() == origin.source; };
            // Duplicates are found by comparing whole source objects, so the same source listed
            // under two fields appears once, in first-seen order.
            if (std::none_of(out.begin(), out.end(), same)) out.push_back(origin.source);
        }
    return out;
}

}  // namespace qv::tax
