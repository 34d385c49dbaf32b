// German income-tax engine: computes the assessment of one tax case and the refund against what was
// withheld, with an itemised explanation. Pure computation: no I/O, no global state, thread-safe.
#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tax/tax_case.hpp"

namespace qv::tax {

// How a row enters the sum row below it.
enum class Operation { addition, subtraction };

// A label in both languages of the client. Labels point at static text and never dangle.
struct Label {
    std::string_view de;
    std::string_view en;
};

// The fields of the case a row is computed from, named as in the case's JSON form; a person's or a
// child's field has "persons." or "children." in front ("persons.commutes", "children.childcareCosts").
// `index` picks the one person or child a row is about; -1 takes the field of all of them. Lets a
// caller trace a row back to where its inputs came from.
struct ItemInputs {
    std::span<const std::string_view> fields;  // static names, most telling first
    int index = -1;
};

// One row of the itemised calculation; rows nest to any depth.
struct TaxItem {
    Label label;
    std::optional<Cents> value;  // absent: the row shows no amount
    std::string descriptionDe;   // optional detail under the row ("30 km × 220 Tage")
    std::string descriptionEn;
    std::optional<Operation> operation;
    bool isSum = false;        // subtotal of the rows above it
    bool isImportant = false;  // shown emphasised
    bool isStatic = false;     // children always shown
    ItemInputs inputs;         // leaves only; none for rows from lump sums and parameters alone
    std::vector<TaxItem> items;
};

struct TaxSection {
    Label label;
    std::vector<TaxItem> items;
};

struct TaxResult {
    int year = 0;
    Cents totalIncome = 0;      // sum of the incomes after income-related expenses (may be negative)
    Cents specialExpenses = 0;  // pension, insurance, church tax, childcare, donations (or lump sum)
    Cents taxableIncome = 0;    // whole euros, never negative
    Cents tariffTax = 0;        // tax by the year's tariff (basic table or splitting), whole euros
    Cents credits = 0;          // household-service and craftsmen credits actually used
    Cents incomeTax = 0;        // tariff tax less credits, whole euros
    Cents solidaritySurcharge = 0;
    Cents churchTax = 0;
    Cents withheld = 0;                // wage tax, surcharge and church tax on all wage statements
    Cents refund = 0;                  // withheld minus assessed: positive refund, negative back payment
    Cents singleParentRelief = 0;      // § 24b, taken off the total income
    Cents extraordinaryBurdens = 0;    // §§ 33, 33b: costs above the reasonable share and lump sums
    Cents childAllowances = 0;         // § 32 (6) allowances deducted (where better than child benefit)
    Cents childBenefitAdded = 0;       // child benefit added to the income tax for those (§ 31, § 2 (6))
    Cents progressionBenefits = 0;     // § 32b: benefits, less the lump sum left, that raise the rate
    std::int64_t specialRate = 0;      // § 32b special rate in millionths (231234 = 23.1234 %), 0 if none
    std::vector<TaxSection> sections;  // the itemised calculation
};

// Bad input: `field` names the offending field as a path ("persons[0].commutes[1].days").
class TaxInputError : public std::invalid_argument {
public:
    TaxInputError(std::string field, const std::string& message)
        : std::invalid_argument(field + ": " + message), field_(std::move(field)) {}
    const std::string& field() const noexcept { return field_; }

private:
    std::string field_;
};

// First and last tax year the engine has parameters for.
inline constexpr int firstYear = 2019;
inline constexpr int lastYear = 2025;

// Computes the assessment of `taxCase`. Throws TaxInputError for an unsupported year, a wrong number
// of persons for the filing status, negative amounts, day counts beyond the days of the year, a church
// member without a state of residence, or a case in which no person has a wage statement.
TaxResult compute(const TaxCase& taxCase);

// Income tax by the tariff of `year` for a taxable income in whole euros (splitting when `joint`).
// Returns whole euros. Throws TaxInputError for an unsupported year or a negative income.
std::int64_t tariffTax(int year, std::int64_t taxableIncomeEuros, bool joint);

}  // namespace qv::tax
