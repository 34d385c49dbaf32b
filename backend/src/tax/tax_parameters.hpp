// The legal figures of one tax year. The tables themselves, each figure with its source, are in
// tax_parameters.cpp; the formulas in the engine take every figure from here.
#pragma once

#include <array>
#include <cstdint>

#include "tax/tax_case.hpp"

namespace qv::tax {

// A euro amount written as in the statute (995.21) turned into cents at compile time.
consteval Cents euros(double amount) {
    return static_cast<Cents>(amount * 100.0 + (amount < 0 ? -0.5 : 0.5));
}

// The income-tax tariff: five zones of taxable income x in whole euros.
//   zone 1: x <= basicAllowance                        0
//   zone 2: x <= zone2End   (zone2Quadratic * y + zone2Linear) * y,  y = (x - basicAllowance) / 10000
//   zone 3: x <= zone3End   (zone3Quadratic * z + zone3Linear) * z + zone3Constant,  z = (x - zone2End) /
//   10000 zone 4: x <= zone4End   zone4Percent % * x - zone4Deduction zone 5: above           zone5Percent %
//   * x - zone5Deduction
struct Tariff {
    std::int64_t basicAllowance;  // whole euros
    std::int64_t zone2End;        // whole euros
    std::int64_t zone3End;        // whole euros
    std::int64_t zone4End;        // whole euros
    Cents zone2Quadratic;
    Cents zone2Linear;
    Cents zone3Quadratic;
    Cents zone3Linear;
    Cents zone3Constant;
    std::int64_t zone4Percent;
    Cents zone4Deduction;
    std::int64_t zone5Percent;
    Cents zone5Deduction;
};

// Figures for children that change from year to year.
struct ChildParameters {
    Cents childAllowancePerParent;  // Kinderfreibetrag per parent and child (doubled for both halves)
    Cents careAllowancePerParent;   // allowance for care, education and training per parent and child
    Cents benefitFirstAndSecond;    // child benefit per month for the first and the second child
    Cents benefitThird;
    Cents benefitFourthOn;
    Cents benefitBonus;                   // one-off child bonus of the year, 0 if none
    int benefitBonusMonth;                // the month whose entitlement gives the bonus, 0 if none
    Cents benefitRaise;                   // raise of every monthly amount during the year, 0 if none
    int benefitRaiseMonth;                // the first month with the raise, 0 if none
    std::int64_t childcarePercentTimes3;  // share of childcare costs in percent × 3 (2/3 = 200, 80 % = 240)
    Cents childcareMaxPerChild;
    Cents singleParentRelief;              // § 24b for the first child
    Cents singleParentReliefFurtherChild;  // § 24b for each further child
};

// Figures for children and extraordinary burdens that stay the same in every year the engine knows.
struct BurdenParameters {
    int adultAge;            // a child counts without a reason until this age (§ 32 (3))
    int jobSeekingAge;       // ... while seeking work (§ 32 (4) sentence 1 no. 1)
    int trainingAge;         // ... while in training (§ 32 (4) sentence 1 no. 2)
    int childcareAge;        // childcare costs until this age unless disabled (§ 10 (1) no. 5)
    Cents ownShareBracket1;  // reasonable own share (§ 33 (3)): top of the first bracket
    Cents ownShareBracket2;  // top of the second bracket
    // Percent per bracket, by column: basic tariff without children, splitting without children,
    // one or two children, three or more children.
    std::array<std::array<std::int64_t, 3>, 4> ownSharePercent;
    std::array<Cents, 9> disabilityLumpSums;  // § 33b (3): degree 20, 30, ..., 100
    Cents disabilityLumpSumBlindOrHelpless;   // § 33b (3) sentence 3: marks Bl, TBl, H
    Cents transportLumpSum;                   // § 33 (2a) no. 1: degree >= 80, or >= 70 with mark G
    Cents transportLumpSumSevere;             // § 33 (2a) no. 2: marks aG, Bl, TBl, H
    std::array<Cents, 6> careLumpSums;        // § 33b (6): by care grade 0 to 5
    Cents careLumpSumHelpless;                // § 33b (6): cared-for person with mark H
    std::int64_t progressionRateScale;        // the special rate of § 32b is kept to 1 / this
};

struct YearParameters {
    int year;
    Tariff tariff;

    Cents employeeLumpSum;         // per employee, at most the wages
    Cents distanceRateFirst20Km;   // per km of one-way distance and working day, km 1 to 20
    Cents distanceRateFrom21stKm;  // per km from the 21st km
    Cents distanceCapWithoutCar;   // yearly cap unless an own or provided car was used
    Cents homeOfficePerDay;
    Cents homeOfficeYearlyMax;
    Cents specialExpensesLumpSum;  // per person (doubled for joint assessment)

    Cents pensionMaximum;  // per person: cap on basic pension contributions
    std::int64_t pensionDeductiblePercent;
    std::int64_t sickPayHealthReductionPercent;  // health contributions with sick-pay entitlement
    Cents otherInsuranceCapEmployee;             // per person with tax-free employer health share
    Cents otherInsuranceCapOthers;               // per person paying their health insurance alone
    std::int64_t donationCapPercentOfIncome;

    Cents solidarityExemptionLimit;             // per person (doubled for joint assessment)
    std::int64_t solidarityPerMille;            // 55 = 5.5 %
    std::int64_t solidarityMitigationPerMille;  // 119 = 11.9 % of the tax above the limit

    std::int64_t churchTaxPercentBwBy;
    std::int64_t churchTaxPercentOthers;

    std::int64_t householdCreditPercent;
    Cents householdMinijobCreditMax;
    Cents householdServicesCreditMax;
    Cents craftsmenCreditMax;

    ChildParameters children;
    BurdenParameters burdens;
    bool homeOfficeOnCommutingDay;  // § 4 (5) no. 6c sentence 2 (from 2023): with no other workplace
};

// The parameters of `year`, or nullptr when the engine has none for it.
const YearParameters* parametersFor(int year) noexcept;

}  // namespace qv::tax
