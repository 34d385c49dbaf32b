#include "chat/tax_facts.hpp"

#include <cmath>
#include <utility>

#include "tax/tax_engine.hpp"

namespace qv::chat {

namespace json = boost::json;

namespace {

// Wage statement lines asked by the payslip forms and the case field each one fills.
constexpr std::pair<std::string_view, tax::Cents tax::WageStatement::*> statement_lines[] = {
    {"line3", &tax::WageStatement::grossWage},
    {"line4", &tax::WageStatement::wageTax},
    {"line5", &tax::WageStatement::solidaritySurcharge},
    {"line6", &tax::WageStatement::churchTax},
    {"line7", &tax::WageStatement::churchTax},  // spouse's church tax of a mixed-denomination couple
    {"line22a", &tax::WageStatement::pensionEmployer},
    {"line23a", &tax::WageStatement::pensionEmployee},
    {"line24b", &tax::WageStatement::healthSubsidyEmployer},
    {"line25", &tax::WageStatement::healthEmployee},
    {"line26", &tax::WageStatement::careEmployee},
    {"line27", &tax::WageStatement::unemploymentEmployee},
};

constexpr std::string_view own_statements[] = {"work.payslip1", "work.payslip2"};
constexpr std::string_view partner_statement = "partner.payslip";

constexpr std::string_view equipment_facts[] = {"expenses.computer", "expenses.furniture", "expenses.books",
                                                "expenses.clothing", "expenses.phone"};
constexpr std::string_view other_expense_facts[] = {"expenses.training", "expenses.union",
                                                    "expenses.application"};
constexpr std::string_view insurance_lines[] = {"insurance.other.liability", "insurance.other.accident",
                                                "insurance.other.disability", "insurance.other.termLife"};
// The flat amount tax offices accept for account fees without receipts.
constexpr tax::Cents account_fee_flat = 1600;

constexpr std::pair<std::string_view, tax::State> states[] = {
    {"BW", tax::State::BW}, {"BY", tax::State::BY}, {"BE", tax::State::BE}, {"BB", tax::State::BB},
    {"HB", tax::State::HB}, {"HH", tax::State::HH}, {"HE", tax::State::HE}, {"MV", tax::State::MV},
    {"NI", tax::State::NI}, {"NW", tax::State::NW}, {"RP", tax::State::RP}, {"SL", tax::State::SL},
    {"SN", tax::State::SN}, {"ST", tax::State::ST}, {"SH", tax::State::SH}, {"TH", tax::State::TH},
};

const json::value* fact(const Facts& facts, std::string_view name) {
    auto* v = facts.if_contains(name);
    return v == nullptr || v->is_null() ? nullptr : v;
}

tax::Cents cents(const Facts& facts, std::string_view name) {
    auto* v = fact(facts, name);
    if (v == nullptr || !(v->is_int64() || v->is_uint64() || v->is_double())) return 0;
    return static_cast<tax::Cents>(std::llround(v->to_number<double>() * 100.0));
}

int whole(const Facts& facts, std::string_view name) {
    return static_cast<int>(cents(facts, name) / 100);
}

bool flag(const Facts& facts, std::string_view name) {
    auto* v = fact(facts, name);
    return v != nullptr && v->is_bool() && v->as_bool();
}

bool text_is(const Facts& facts, std::string_view name, std::string_view value) {
    auto* v = fact(facts, name);
    return v != nullptr && v->is_string() && v->as_string() == value;
}

std::optional<tax::WageStatement> statement(const Facts& facts, std::string_view prefix) {
    tax::WageStatement s;
    bool any = false;
    for (const auto& [line, field] : statement_lines) {
        std::string name = std::string(prefix) + "." + std::string(line);
        if (fact(facts, name) == nullptr) continue;
        any = true;
        s.*field += cents(facts, name);
    }
    if (!any) return std::nullopt;
    return s;
}

}  // namespace

tax::TaxCase tax_case_from_facts(int year, const Facts& facts) {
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
        if (auto s = statement(facts, prefix)) self.wageStatements.push_back(*s);
    if (flag(facts, "commute.travelled")) {
        self.commutes.push_back({whole(facts, "commute.days"), whole(facts, "commute.distanceKm"),
                                 text_is(facts, "commute.means", "car")});
    }
    self.homeOfficeDays = whole(facts, "homeoffice.days");
    for (auto name : equipment_facts) self.workEquipment += cents(facts, name);
    for (auto name : other_expense_facts) self.otherWorkExpenses += cents(facts, name);
    if (flag(facts, "expenses.accountFee")) self.otherWorkExpenses += account_fee_flat;
    self.additionalPensionContributions = cents(facts, "pension.additionalAmount");
    self.privateHealthAndCare = cents(facts, "insurance.privateHealth");
    for (auto name : insurance_lines) self.otherInsurance += cents(facts, name);
    c.persons.push_back(std::move(self));

    if (joint) {
        tax::Person partner;
        partner.churchMember = flag(facts, "partner.church");
        if (auto s = statement(facts, partner_statement)) partner.wageStatements.push_back(*s);
        c.persons.push_back(std::move(partner));
    }
    c.donations = cents(facts, "donations.amount");
    c.householdMinijob = cents(facts, "household.minijob");
    c.householdServices = cents(facts, "household.services");
    c.craftsmenLabour = cents(facts, "household.craftsmen");
    return c;
}

tax::Cents refund_cents(int year, const Facts& facts) {
    try {
        return tax::compute(tax_case_from_facts(year, facts)).refund;
    } catch (const tax::TaxInputError&) {
        return 0;
    }
}

const std::vector<std::string>& facts_read_by_tax_case() {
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
                                     "household.craftsmen"};
        for (auto prefix : own_statements)
            for (const auto& [line, field] : statement_lines)
                out.push_back(std::string(prefix) + "." + std::string(line));
        for (const auto& [line, field] : statement_lines)
            out.push_back(std::string(partner_statement) + "." + std::string(line));
        for (auto name : equipment_facts) out.emplace_back(name);
        for (auto name : other_expense_facts) out.emplace_back(name);
        for (auto name : insurance_lines) out.emplace_back(name);
        return out;
    }();
    return names;
}

bool changes_tax_case(const Facts& before, const Facts& after) {
    for (const auto& name : facts_read_by_tax_case()) {
        const auto* was = before.if_contains(name);
        const auto* is = after.if_contains(name);
        if ((was == nullptr) != (is == nullptr) || (was && *was != *is)) return true;
    }
    return false;
}

}  // namespace qv::chat
