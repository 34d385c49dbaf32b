/*
 * Builds a tax::TaxCase from an interview's facts and can note, for each case field, which fact
 * gave it a value. answer_origins then turns those notes into the task and question where each
 * fact was answered. Reading carries the facts and the field currently being filled. Every reader
 * goes through fact, which notes a use only while a field is set, so each builder calls fill
 * before reading value facts and fill({}) before reading facts that only decide whether something
 * is asked. refund_cents runs the tax engine on the built case. changes_tax_case compares the
 * names from facts_read_by_tax_case to tell whether new facts can change the case.
 */
#include "chat/tax_facts.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "tax/tax_engine.hpp"

namespace qv::chat {

namespace json = boost::json;

namespace {

// Wage statement lines asked by the payslip forms and the case field each one fills.
struct StatementLine {
    std::string_view line;
    // A pointer to member lets statement() add any line into its WageStatement field through one
    // loop.
    tax::Cents tax::WageStatement::*field;
    std::string_view field_name;
};
// line6 and line7 both point at churchTax; because statement() adds with +=, both lines sum into
// the one field.
constexpr StatementLine statement_lines[] = {
    {"line3", &tax::WageStatement::grossWage, "persons.wageStatements.grossWage"},
    {"line4", &tax::WageStatement::wageTax, "persons.wageStatements.wageTax"},
    {"line5", &tax::WageStatement::solidaritySurcharge, "persons.wageStatements.solidaritySurcharge"},
    {"line6", &tax::WageStatement::churchTax, "persons.wageStatements.churchTax"},
    // spouse's church tax of a mixed-denomination couple
    {"line7", &tax::WageStatement::churchTax, "persons.wageStatements.churchTax"},
    // short-time work allowance and the like (§ 32b)
    {"line15", &tax::WageStatement::wageReplacement, "persons.wageStatements.wageReplacement"},
    {"line22a", &tax::WageStatement::pensionEmployer, "persons.wageStatements.pensionEmployer"},
    {"line23a", &tax::WageStatement::pensionEmployee, "persons.wageStatements.pensionEmployee"},
    {"line24b", &tax::WageStatement::healthSubsidyEmployer, "persons.wageStatements.healthSubsidyEmployer"},
    {"line25", &tax::WageStatement::healthEmployee, "persons.wageStatements.healthEmployee"},
    {"line26", &tax::WageStatement::careEmployee, "persons.wageStatements.careEmployee"},
    {"line27", &tax::WageStatement::unemploymentEmployee, "persons.wageStatements.unemploymentEmployee"},
};

// Each own payslip present becomes its own wage statement of person 0; the partner's single
// payslip belongs to person 1.
constexpr std::string_view own_statements[] = {"work.payslip1", "work.payslip2"};
constexpr std::string_view partner_statement = "partner.payslip";

// The amounts of each list are summed into one field: equipment into workEquipment, the others
// into otherWorkExpenses.
constexpr std::string_view equipment_facts[] = {"expenses.computer", "expenses.furniture", "expenses.books",
                                                "expenses.clothing", "expenses.phone"};
constexpr std::string_view other_expense_facts[] = {"expenses.training", "expenses.union",
                                                    "expenses.application"};
// The last line is supplementary health insurance and what a private insurance covers beyond the basic
// cover: further insurance under § 10 (1) no. 3a EStG, like the others.
constexpr std::string_view insurance_lines[] = {"insurance.other.liability", "insurance.other.accident",
                                                "insurance.other.disability", "insurance.other.termLife",
                                                "insurance.other.healthExtras"};

// Wage-replacement benefits (§ 32b EStG): the option asked for and the person's field it fills.
struct BenefitKind {
    std::string_view kind;
    tax::Cents tax::Person::*field;
    std::string_view field_name;
};
// kind is an option of the benefits list fact, and the amount is read from the fact prefix+kind,
// e.g. "benefits.parental" or "partnerBenefits.parental".
constexpr BenefitKind benefit_kinds[] = {
    {"parental", &tax::Person::parentalAllowance, "persons.parentalAllowance"},
    {"unemployment", &tax::Person::unemploymentBenefit, "persons.unemploymentBenefit"},
    {"sickness", &tax::Person::sicknessBenefit, "persons.sicknessBenefit"},
    {"maternity", &tax::Person::maternityBenefit, "persons.maternityBenefit"},
};

// The children task asks for up to this many children, each under the facts "child<n>.…".
constexpr int max_children = 5;
constexpr std::string_view child_facts[] = {
    "birthday",          "fromMonth",       "toMonth",       "adult",     "reason",
    "allowances",        "atHome",          "childcarePaid", "childcare", "disabled",
    "disability.degree", "disability.marks"};
// The flat amount tax offices accept for account fees without receipts.
constexpr tax::Cents account_fee_flat = 1600;

// A residence code not in this table leaves c.residence at its default.
constexpr std::pair<std::string_view, tax::State> states[] = {
    {"BW", tax::State::BW}, {"BY", tax::State::BY}, {"BE", tax::State::BE}, {"BB", tax::State::BB},
    {"HB", tax::State::HB}, {"HH", tax::State::HH}, {"HE", tax::State::HE}, {"MV", tax::State::MV},
    {"NI", tax::State::NI}, {"NW", tax::State::NW}, {"RP", tax::State::RP}, {"SL", tax::State::SL},
    {"SN", tax::State::SN}, {"ST", tax::State::ST}, {"SH", tax::State::SH}, {"TH", tax::State::TH},
};

// The facts with the field of the case they are read for now, noting each fact that gives the field a
// value when the caller wants to know.
struct Reading {
    const Facts& facts;
    // Null: nothing is noted.
    std::vector<FactUse>* uses = nullptr;
    std::string_view field;  // empty while a fact only decides whether a field is asked at all
    // Which element of a repeated field the value goes to: person 0 or 1, or the child's place in
    // the case.
    int index = 0;

    // fill({}) stops noting; the index defaults to 0, the first person.
    void fill(std::string_view name, int at = 0) {
        field = name;
        index = at;
    }
};

const json::value* fact(Reading& r, std::string_view name) {
    auto* v = r.facts.if_contains(name);
    // A JSON null counts as unanswered. A use is noted as soon as the fact is present, even when
    // the caller then rejects its kind.
    if (v == nullptr || v->is_null()) return nullptr;
    if (r.uses && !r.field.empty()) r.uses->push_back({r.field, r.index, std::string(name)});
    return v;
}

tax::Cents cents(Reading& facts, std::string_view name) {
    auto* v = fact(facts, name);
    if (v == nullptr || !(v->is_int64() || v->is_uint64() || v->is_double())) return 0;
    // Rounds to the nearest cent instead of truncating: 19.99 * 100 is 1998.9999999999998 in
    // double, which llround makes 1999 where a cast would give 1998. Anything but a number gives
    // 0.
    return static_cast<tax::Cents>(std::llround(v->to_number<double>() * 100.0));
}

int whole(Reading& facts, std::string_view name) {
    // Division truncates toward zero: 2.75 becomes 275 cents and then 2.
    return static_cast<int>(cents(facts, name) / 100);
}

bool flag(Reading& facts, std::string_view name) {
    auto* v = fact(facts, name);
    // Only JSON true counts; the string "true" or the number 1 read as false.
    return v != nullptr && v->is_bool() && v->as_bool();
}

bool text_is(Reading& facts, std::string_view name, std::string_view value) {
    auto* v = fact(facts, name);
    return v != nullptr && v->is_string() && v->as_string() == value;
}

bool list_contains(Reading& facts, std::string_view name, std::string_view value) {
    auto* v = fact(facts, name);
    if (v == nullptr || !v->is_array()) return false;
    // Items that are not strings are skipped.
    for (const auto& item : v->as_array())
        if (item.is_string() && item.as_string() == value) return true;
    return false;
}

std::string child_fact(int child, std::string_view name) {
    // child_fact(2, "birthday") gives "child2.birthday"; children are counted from 1.
    return "child" + std::to_string(child) + "." + std::string(name);
}

// A disability asked as "<prefix>.has" (or given for a child) with "<prefix>.degree" and "<prefix>.marks".
tax::Disability disability(Reading& facts, const std::string& prefix) {
    tax::Disability d;
    d.degree = whole(facts, prefix + ".degree");
    const std::string marks = prefix + ".marks";
    // Each mark is its own list option; "Bl" and "TBl" both set blind.
    d.walkingImpaired = list_contains(facts, marks, "G");
    d.severelyWalkingImpaired = list_contains(facts, marks, "aG");
    d.blind = list_contains(facts, marks, "Bl") || list_contains(facts, marks, "TBl");
    d.helpless = list_contains(facts, marks, "H");
    return d;
}

void add_benefits(Reading& facts, tax::Person& person, int index, std::string_view kinds,
                  std::string_view prefix) {
    for (const auto& [kind, field, field_name] : benefit_kinds) {
        // The field is cleared while the kinds list is read, so choosing an option is not noted,
        // only its amount.
        facts.fill({});
        // A kind not chosen leaves its field unchanged, even when an amount fact for it is
        // present.
        if (!list_contains(facts, kinds, kind)) continue;
        facts.fill(field_name, index);
        person.*field = cents(facts, std::string(prefix) + std::string(kind));
    }
}

// "DD.MM.YYYY" as the date question stores it.
bool parse_date(Reading& facts, const std::string& name, tax::Child& child) {
    auto* v = fact(facts, name);
    if (v == nullptr || !v->is_string()) return false;
    const std::string_view d = v->as_string();
    // Only the two dots and the length are checked here, the digits below, before number is ever
    // called.
    if (d.size() != 10 || d[2] != '.' || d[5] != '.') return false;
    const auto number = [&](std::size_t from, std::size_t count) {
        int out = 0;
        for (std::size_t i = from; i < from + count; ++i) out = out * 10 + (d[i] - '0');
        return out;
    };
    for (std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (d[i] < '0' || d[i] > '9') return false;
    // Example: "07.03.2015" gives day 7, month 3 and year 2015.
    child.birthDay = number(0, 2);
    child.birthMonth = number(3, 2);
    child.birthYear = number(6, 4);
    return true;
}

// The children the facts describe; a child enters the case once its birthday and months are answered.
std::vector<tax::Child> children(Reading& facts) {
    std::vector<tax::Child> out;
    facts.fill({});
    if (!flag(facts, "children.has")) return out;
    // A missing or negative count gives 0, and no child is read.
    const int count = std::min(whole(facts, "children.count"), max_children);
    for (int i = 1; i <= count; ++i) {
        tax::Child k;
        facts.fill({});
        // A child without a valid birthday or either month is skipped, and nothing of it is noted.
        if (!parse_date(facts, child_fact(i, "birthday"), k) || !fact(facts, child_fact(i, "fromMonth")) ||
            !fact(facts, child_fact(i, "toMonth")))
            continue;
        // Notes use the child's place among the children kept, not i: if child1 is incomplete and
        // child2 complete, child2's facts are noted at index 0.
        const int index = static_cast<int>(out.size());
        facts.fill("children.birthDate", index);
        fact(facts, child_fact(i, "birthday"));  // noted now that the child counts
        facts.fill("children.fromMonth", index);
        k.fromMonth = whole(facts, child_fact(i, "fromMonth"));
        facts.fill("children.toMonth", index);
        k.toMonth = whole(facts, child_fact(i, "toMonth"));
        facts.fill({});
        if (flag(facts, child_fact(i, "adult"))) {
            facts.fill("children.reason", index);
            const std::string reason = child_fact(i, "reason");
            // At most one of the values matches; with none, or with no adult flag, k.reason stays
            // at its default.
            if (text_is(facts, reason, "training")) k.reason = tax::AdultReason::training;
            if (text_is(facts, reason, "jobSeeking")) k.reason = tax::AdultReason::jobSeeking;
            if (text_is(facts, reason, "disability")) k.reason = tax::AdultReason::disability;
        }
        // "common" (a couple's child) keeps the standard share; the others are asked per filing status.
        facts.fill("children.childAllowance", index);
        const std::string share = child_fact(i, "allowances");
        // The allowances fact is noted whenever it is present, even when its value, such as
        // "common", sets nothing.
        if (text_is(facts, share, "shared")) k.childAllowance = k.careAllowance = tax::AllowanceShare::half;
        if (text_is(facts, share, "careTransferred")) {
            k.childAllowance = tax::AllowanceShare::half;
            k.careAllowance = tax::AllowanceShare::full;
        }
        if (text_is(facts, share, "full")) k.childAllowance = k.careAllowance = tax::AllowanceShare::full;
        facts.fill({});
        const auto* home = fact(facts, child_fact(i, "atHome"));
        // Only an explicit false moves the child out; no answer counts as living at home.
        k.livesElsewhere = home != nullptr && home->is_bool() && !home->as_bool();
        // Childcare costs count only for a child at home whose paid flag is true.
        if (!k.livesElsewhere && flag(facts, child_fact(i, "childcarePaid"))) {
            facts.fill("children.childcareCosts", index);
            k.childcareCosts = cents(facts, child_fact(i, "childcare"));
            facts.fill({});
        }
        if (flag(facts, child_fact(i, "disabled"))) {
            facts.fill("children.disability", index);
            k.disability = disability(facts, child_fact(i, "disability"));
        }
        out.push_back(k);
    }
    return out;
}

std::optional<tax::WageStatement> statement(Reading& facts, std::string_view prefix, int person) {
    tax::WageStatement s;
    bool any = false;
    for (const auto& [line, field, field_name] : statement_lines) {
        std::string name = std::string(prefix) + "." + std::string(line);
        facts.fill(field_name, person);
        // A line that is present but not a number still counts as answered and adds 0.
        if (fact(facts, name) == nullptr) continue;
        any = true;
        s.*field += cents(facts, name);
    }
    // A payslip with none of its lines answered adds no wage statement at all.
    if (!any) return std::nullopt;
    return s;
}

}  // namespace

tax::TaxCase tax_case_from_facts(int year, const Facts& known, std::vector<FactUse>* uses) {
    // No field is set yet, so filing.joint, residence.state and person.church are never noted.
    Reading facts{known, uses, {}, 0};
    tax::TaxCase c;
    c.year = year;
    bool joint = flag(facts, "filing.joint");
    c.filingStatus = joint ? tax::FilingStatus::joint : tax::FilingStatus::single;
    if (auto* state = fact(facts, "residence.state"); state && state->is_string())
        for (const auto& [code, value] : states)
            if (state->as_string() == code) c.residence = value;

    tax::Person self;
    self.churchMember = flag(facts, "person.church");
    for (auto prefix : own_statements)
        if (auto s = statement(facts, prefix, 0)) self.wageStatements.push_back(*s);
    // The field of the last payslip line is still set here and would otherwise note the commute
    // flag.
    facts.fill({});
    if (flag(facts, "commute.travelled")) {
        facts.fill("persons.commutes");
        self.commutes.push_back({whole(facts, "commute.days"), whole(facts, "commute.distanceKm"),
                                 text_is(facts, "commute.means", "car")});
    }
    facts.fill("persons.homeOfficeDays");
    self.homeOfficeDays = whole(facts, "homeoffice.days");
    facts.fill("persons.noOtherWorkplace");
    // Short-circuit: before 2023 the fact is not read, so it is neither used nor noted.
    self.noOtherWorkplace = year >= 2023 && flag(facts, "homeoffice.noOtherWorkplace");
    facts.fill("persons.workEquipment");
    for (auto name : equipment_facts) self.workEquipment += cents(facts, name);
    facts.fill("persons.otherWorkExpenses");
    for (auto name : other_expense_facts) self.otherWorkExpenses += cents(facts, name);
    // Read while otherWorkExpenses is the field, so the flag is noted as a source of that amount.
    if (flag(facts, "expenses.accountFee")) self.otherWorkExpenses += account_fee_flat;
    facts.fill("persons.additionalPensionContributions");
    self.additionalPensionContributions = cents(facts, "pension.additionalAmount");
    facts.fill("persons.privateHealthAndCare");
    self.privateHealthAndCare = cents(facts, "insurance.privateHealth");
    facts.fill("persons.otherInsurance");
    for (auto name : insurance_lines) self.otherInsurance += cents(facts, name);
    add_benefits(facts, self, 0, "benefits.kinds", "benefits.");
    facts.fill({});
    if (flag(facts, "disability.has")) {
        facts.fill("persons.disability");
        self.disability = disability(facts, "disability");
        facts.fill({});
    }
    if (flag(facts, "care.gave")) {
        facts.fill("persons.caredPersons");
        tax::CaredPerson cared;
        // Grade "H" marks the cared person as helpless; any other answer is read as a number.
        if (text_is(facts, "care.grade", "H"))
            cared.helpless = true;
        else
            cared.careGrade = whole(facts, "care.grade");
        cared.otherCarers = whole(facts, "care.otherCarers");
        // A grade of 0 without "H" adds no cared person, although its facts have already been
        // noted.
        if (cared.helpless || cared.careGrade > 0) self.caredPersons.push_back(cared);
        facts.fill({});
    }
    // The filer is always person 0; the partner, only for a joint filing, is person 1, the index
    // its notes use.
    c.persons.push_back(std::move(self));

    if (joint) {
        tax::Person partner;
        partner.churchMember = flag(facts, "partner.church");
        if (auto s = statement(facts, partner_statement, 1)) partner.wageStatements.push_back(*s);
        add_benefits(facts, partner, 1, "benefits.partnerKinds", "partnerBenefits.");
        facts.fill({});
        if (flag(facts, "partnerDisability.has")) {
            facts.fill("persons.disability", 1);
            partner.disability = disability(facts, "partnerDisability");
            facts.fill({});
        }
        c.persons.push_back(std::move(partner));
    }
    c.children = children(facts);
    // Asked only with a child at home; a later answer moving every child out leaves the relief behind.
    const bool any_at_home = std::any_of(c.children.begin(), c.children.end(),
                                         [](const tax::Child& k) { return !k.livesElsewhere; });
    facts.fill("singleParent");
    // Requires a single filing and a child at home in the built case; the answer alone is not
    // enough.
    c.singleParent = !joint && any_at_home && flag(facts, "children.singleParent");
    facts.fill({});
    if (flag(facts, "burdens.hasMedical")) {
        facts.fill("medicalCosts");
        c.medicalCosts = cents(facts, "burdens.medical");
    }
    // These amounts have no gate question: whatever the facts hold is used.
    facts.fill("donations");
    c.donations = cents(facts, "donations.amount");
    facts.fill("householdMinijob");
    c.householdMinijob = cents(facts, "household.minijob");
    facts.fill("householdServices");
    c.householdServices = cents(facts, "household.services");
    facts.fill("craftsmenLabour");
    c.craftsmenLabour = cents(facts, "household.craftsmen");
    return c;
}

tax::InputOrigins answer_origins(const std::vector<FactUse>& uses, const FactAnswers& answers) {
    tax::InputOrigins origins;
    for (const FactUse& use : uses) {
        // Uses whose fact has no answer place are dropped, so such fields get no origin.
        const auto answer = answers.find(use.fact);
        // Facts of the year's context were never asked.
        if (answer == answers.end()) continue;
        origins.add(use.field, use.index,
                    {{"taskId", answer->second.task_id}, {"questionId", answer->second.node_id}});
    }
    return origins;
}

tax::Cents refund_cents(int year, const Facts& facts) {
    // An input error from the tax engine reads as no refund; other exceptions reach the caller.
    try {
        return tax::compute(tax_case_from_facts(year, facts)).refund;
    } catch (const tax::TaxInputError&) {
        return 0;
    }
}

const std::vector<std::string>& facts_read_by_tax_case() {
    // Built once, on first call. The table-driven names follow the tables the builder reads, but
    // the literal names must be kept in step with the builder by hand.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out{"filing.joint",
                                     "residence.state",
                                     "person.church",
                                     "partner.church",
                                     "commute.travelled",
                                     "commute.days",
                                     "commute.distanceKm",
                                     "commute.means",
                                     "homeoffice.days",
                                     "expenses.accountFee",
                                     "pension.additionalAmount",
                                     "insurance.privateHealth",
                                     "donations.amount",
                                     "household.minijob",
                                     "household.services",
                                     "household.craftsmen",
                                     "homeoffice.noOtherWorkplace",
                                     "children.has",
                                     "children.count",
                                     "children.singleParent",
                                     "benefits.kinds",
                                     "benefits.partnerKinds",
                                     "burdens.hasMedical",
                                     "burdens.medical",
                                     "disability.has",
                                     "disability.degree",
                                     "disability.marks",
                                     "partnerDisability.has",
                                     "partnerDisability.degree",
                                     "partnerDisability.marks",
                                     "care.gave",
                                     "care.grade",
                                     "care.otherCarers"};
        for (const auto& [kind, field, field_name] : benefit_kinds) {
            out.push_back("benefits." + std::string(kind));
            out.push_back("partnerBenefits." + std::string(kind));
        }
        for (int i = 1; i <= max_children; ++i)
            for (auto name : child_facts) out.push_back(child_fact(i, name));
        for (auto prefix : own_statements)
            for (const auto& [line, field, field_name] : statement_lines)
                out.push_back(std::string(prefix) + "." + std::string(line));
        for (const auto& [line, field, field_name] : statement_lines)
            out.push_back(std::string(partner_statement) + "." + std::string(line));
        for (auto name : equipment_facts) out.emplace_back(name);
        for (auto name : other_expense_facts) out.emplace_back(name);
        for (auto name : insurance_lines) out.emplace_back(name);
        return out;
    }();
    return names;
}

bool tax_fact_asked_in(int year, std::string_view name) {
    // The home-office flat rate exists from 2020 (§ 4 (5) no. 6b sentence 4 EStG, Annual Tax Act 2020),
    // its sentence on commuting days (no. 6c sentence 2) from 2023 only.
    if (name == "homeoffice.noOtherWorkplace") return year >= 2023;
    // Every other fact is asked in every year; e.g. "homeoffice.days" in 2019 gives false.
    return name != "homeoffice.days" || year >= 2020;
}

bool changes_tax_case(const Facts& before, const Facts& after) {
    // Only the listed names are compared; a change to any other fact never counts.
    for (const auto& name : facts_read_by_tax_case()) {
        const auto* was = before.if_contains(name);
        const auto* is = after.if_contains(name);
        // A fact that appears or disappears counts as a change, as does a different value.
        if ((was == nullptr) != (is == nullptr) || (was && *was != *is)) return true;
    }
    return false;
}

}  // namespace qv::chat
