// Intermediate figures of one assessment and the itemised calculation built from them. Internal to
// the engine; the public surface is tax_engine.hpp.
#pragma once

#include <optional>
#include <vector>

#include "tax/tax_engine.hpp"
#include "tax/tax_parameters.hpp"

namespace qv::tax {

struct WorkExpenses {
    Cents commuting = 0;
    int commuteDays = 0;
    std::optional<int> singleCommuteKm;  // the distance when there was one way to work all year
    Cents homeOffice = 0;
    int homeOfficeDays = 0;
    Cents equipment = 0;
    Cents other = 0;
    Cents itemised = 0;  // sum of the four above
    Cents lumpSum = 0;   // employee lump sum, at most the wages
    Cents deducted = 0;  // the higher of itemised and lump sum
};

struct PersonAssessment {
    Cents wages = 0;
    WorkExpenses expenses;
    Cents income = 0;
};

struct Assessment {
    const YearParameters* parameters = nullptr;
    bool joint = false;
    std::vector<PersonAssessment> persons;
    Cents totalIncome = 0;

    Cents pensionPaid = 0;
    Cents pensionDeductible = 0;
    Cents basicHealthDeductible = 0;
    Cents otherInsurancePaid = 0;
    Cents otherInsuranceDeductible = 0;
    Cents provision = 0;

    Cents churchTaxPaid = 0;
    Cents donationsDeductible = 0;
    Cents otherSpecialExpensesLumpSum = 0;
    Cents otherSpecialExpenses = 0;
    Cents specialExpenses = 0;

    Cents taxableIncome = 0;
    Cents tariffTax = 0;
    Cents minijobCredit = 0;
    Cents servicesCredit = 0;
    Cents craftsmenCredit = 0;
    Cents credits = 0;
    Cents incomeTax = 0;
    Cents solidarity = 0;
    bool churchMember = false;  // anyone in the case owes church tax
    Cents churchTaxBase = 0;
    Cents churchTax = 0;

    Cents withheldWageTax = 0;
    Cents withheldSolidarity = 0;
    Cents withheldChurchTax = 0;
    Cents withheld = 0;
    Cents assessed = 0;
    Cents refund = 0;
};

// Validates the case and computes every figure; throws TaxInputError.
Assessment assess(const TaxCase& taxCase);

// The sections of the itemised calculation.
std::vector<TaxSection> itemise(const Assessment& assessment);

}  // namespace qv::tax
