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
    Cents benefits = 0;           // wage-replacement benefits received (§ 32b (1) no. 1)
    Cents benefitsLumpSum = 0;    // the employee lump sum left for them (§ 32b (2) no. 1 letter a)
    Cents disabilityLumpSum = 0;  // § 33b (3)
    Cents transportLumpSum = 0;   // § 33 (2a)
    Cents careLumpSum = 0;        // § 33b (6)
};

struct ChildAssessment {
    std::size_t index = 0;  // position in the case's list
    int months = 0;
    int benefitOrdinal = 0;
    Cents childAllowance = 0;  // Kinderfreibetrag for the months and share
    Cents careAllowance = 0;   // allowance for care, education and training
    Cents benefit = 0;         // child benefit entitlement counted against the allowances (§ 31 sentence 4)
    Cents taxSaving = 0;       // tariff tax the child's allowances save
    bool allowancesBetter = false;
    Cents childcare = 0;          // deductible childcare costs
    Cents disabilityLumpSum = 0;  // the part of the child's disability lump sum this return takes
};

struct Assessment {
    const YearParameters* parameters = nullptr;
    bool joint = false;
    std::vector<PersonAssessment> persons;
    Cents totalIncome = 0;
    Cents singleParentRelief = 0;  // § 24b
    int singleParentMonths = 0;
    Cents totalAmountOfIncome = 0;  // Gesamtbetrag der Einkünfte: total income less § 24b

    Cents pensionPaid = 0;
    Cents pensionDeductible = 0;
    Cents basicHealthDeductible = 0;
    Cents otherInsurancePaid = 0;
    Cents otherInsuranceDeductible = 0;
    Cents provision = 0;

    Cents churchTaxPaid = 0;
    Cents donationsDeductible = 0;
    Cents childcareDeductible = 0;
    Cents otherSpecialExpensesLumpSum = 0;
    Cents otherSpecialExpenses = 0;
    Cents specialExpenses = 0;

    Cents illnessCosts = 0;     // medical and care costs plus the travel lump sums of § 33 (2a)
    Cents reasonableShare = 0;  // zumutbare Belastung, stepwise
    Cents illnessDeductible = 0;
    Cents disabilityLumpSums = 0;  // persons and children together
    Cents careLumpSums = 0;
    Cents extraordinaryBurdens = 0;
    Cents income = 0;  // Einkommen: before the allowances for children

    std::vector<ChildAssessment> children;  // in the case's order
    Cents childAllowancesAll = 0;           // all allowances, as § 51a (2) counts them
    Cents childAllowancesGranted = 0;       // the allowances deducted after the comparison of § 31
    Cents childBenefitAdded = 0;            // child benefit added to the tax for those (§ 2 (6))

    Cents progressionBenefits = 0;  // benefits less the lump sum left, for the special rate
    std::int64_t specialRate = 0;   // § 32b: scaled by burdens.progressionRateScale, 0 if not used

    Cents taxableIncome = 0;
    Cents tariffTax = 0;
    Cents minijobCredit = 0;
    Cents servicesCredit = 0;
    Cents craftsmenCredit = 0;
    Cents credits = 0;
    Cents incomeTax = 0;
    Cents surchargeBase = 0;  // § 51a (2): income tax with every allowance for children, no benefit added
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
