// One table per tax year. Sources are the statutes in the version that finally applied to the year;
// retroactive changes (the 2022 and 2024 basic allowances, the 2022 lump sums) are included.
//
// Figures that stay the same in every year and their sources:
//   specialExpensesLumpSum 36 €                  § 10c sentence 1 EStG
//   sickPayHealthReductionPercent 4 %            § 10 (1) no. 3 letter a sentence 4 EStG
//   otherInsuranceCap 1,900 € / 2,800 €          § 10 (4) sentences 1 and 2 EStG
//   donationCapPercentOfIncome 20 %              § 10b (1) sentence 1 no. 1 EStG
//   solidarity 5.5 %, mitigation 11.9 %          § 4 sentences 1 and 2 SolZG 1995
//   church tax 8 % (Baden-Württemberg, Bavaria), 9 % (other states)   the states' church-tax laws
//   household credits 20 %, at most 510 € (mini-job), 4,000 € (services and care),
//   1,200 € (craftsmen)                          § 35a (1) to (3) EStG
#include "tax/tax_parameters.hpp"

#include <array>

namespace qv::tax {
namespace {

constexpr YearParameters year2021{
    .year = 2021,
    // § 32a (1) EStG as amended by the Second Family Relief Act (Zweites Familienentlastungsgesetz)
    // of 1 December 2020.
    .tariff = {.basicAllowance = 9'744,
               .zone2End = 14'753,
               .zone3End = 57'918,
               .zone4End = 274'612,
               .zone2Quadratic = euros(995.21),
               .zone2Linear = euros(1'400),
               .zone3Quadratic = euros(208.85),
               .zone3Linear = euros(2'397),
               .zone3Constant = euros(950.96),
               .zone4Percent = 42,
               .zone4Deduction = euros(9'136.63),
               .zone5Percent = 45,
               .zone5Deduction = euros(17'374.99)},
    .employeeLumpSum = euros(1'000),        // § 9a sentence 1 no. 1 letter a EStG
    .distanceRateFirst20Km = euros(0.30),   // § 9 (2) sentence 2 EStG
    .distanceRateFrom21stKm = euros(0.35),  // § 9 (2) sentence 8 EStG (climate package of 21 December 2019)
    .distanceCapWithoutCar = euros(4'500),  // § 9 (2) sentence 2 EStG
    .homeOfficePerDay = euros(5),  // § 4 (5) sentence 1 no. 6b sentence 4 EStG (Annual Tax Act 2020)
    .homeOfficeYearlyMax = euros(600),
    .specialExpensesLumpSum = euros(36),
    .pensionMaximum = euros(25'787),  // § 10 (3) sentence 1 EStG: miners' top pension contribution
    .pensionDeductiblePercent = 92,   // § 10 (3) sentence 4 EStG (2021: 92 %)
    .sickPayHealthReductionPercent = 4,
    .otherInsuranceCapEmployee = euros(1'900),
    .otherInsuranceCapOthers = euros(2'800),
    .donationCapPercentOfIncome = 20,
    .solidarityExemptionLimit = euros(16'956),  // § 3 (3) SolZG 1995 (act of 10 December 2019)
    .solidarityPerMille = 55,
    .solidarityMitigationPerMille = 119,
    .churchTaxPercentBwBy = 8,
    .churchTaxPercentOthers = 9,
    .householdCreditPercent = 20,
    .householdMinijobCreditMax = euros(510),
    .householdServicesCreditMax = euros(4'000),
    .craftsmenCreditMax = euros(1'200),
};

constexpr YearParameters year2022{
    .year = 2022,
    // § 32a (1) EStG as amended retroactively by the Tax Relief Act 2022 (Steuerentlastungsgesetz 2022)
    // of 23 May 2022: basic allowance 10,347 € instead of 9,984 €.
    .tariff = {.basicAllowance = 10'347,
               .zone2End = 14'926,
               .zone3End = 58'596,
               .zone4End = 277'825,
               .zone2Quadratic = euros(1'088.67),
               .zone2Linear = euros(1'400),
               .zone3Quadratic = euros(206.43),
               .zone3Linear = euros(2'397),
               .zone3Constant = euros(869.32),
               .zone4Percent = 42,
               .zone4Deduction = euros(9'336.45),
               .zone5Percent = 45,
               .zone5Deduction = euros(17'671.20)},
    .employeeLumpSum = euros(1'200),  // § 9a EStG, raised retroactively by the Tax Relief Act 2022
    .distanceRateFirst20Km = euros(0.30),
    .distanceRateFrom21stKm =
        euros(0.38),  // § 9 (2) sentence 8 EStG, raised retroactively by the Tax Relief Act 2022
    .distanceCapWithoutCar = euros(4'500),
    .homeOfficePerDay = euros(5),  // § 4 (5) sentence 1 no. 6b EStG (extended to 2022)
    .homeOfficeYearlyMax = euros(600),
    .specialExpensesLumpSum = euros(36),
    .pensionMaximum = euros(25'639),  // § 10 (3) sentence 1 EStG: miners' top pension contribution
    .pensionDeductiblePercent = 94,   // § 10 (3) sentence 4 EStG (2022: 94 %)
    .sickPayHealthReductionPercent = 4,
    .otherInsuranceCapEmployee = euros(1'900),
    .otherInsuranceCapOthers = euros(2'800),
    .donationCapPercentOfIncome = 20,
    .solidarityExemptionLimit = euros(16'956),  // § 3 (3) SolZG 1995
    .solidarityPerMille = 55,
    .solidarityMitigationPerMille = 119,
    .churchTaxPercentBwBy = 8,
    .churchTaxPercentOthers = 9,
    .householdCreditPercent = 20,
    .householdMinijobCreditMax = euros(510),
    .householdServicesCreditMax = euros(4'000),
    .craftsmenCreditMax = euros(1'200),
};

constexpr YearParameters year2023{
    .year = 2023,
    // § 32a (1) EStG as amended by the Inflation Compensation Act (Inflationsausgleichsgesetz)
    // of 8 December 2022.
    .tariff = {.basicAllowance = 10'908,
               .zone2End = 15'999,
               .zone3End = 62'809,
               .zone4End = 277'825,
               .zone2Quadratic = euros(979.18),
               .zone2Linear = euros(1'400),
               .zone3Quadratic = euros(192.59),
               .zone3Linear = euros(2'397),
               .zone3Constant = euros(966.53),
               .zone4Percent = 42,
               .zone4Deduction = euros(9'972.98),
               .zone5Percent = 45,
               .zone5Deduction = euros(18'307.73)},
    .employeeLumpSum = euros(1'230),  // § 9a EStG as amended by the Annual Tax Act 2022
    .distanceRateFirst20Km = euros(0.30),
    .distanceRateFrom21stKm = euros(0.38),
    .distanceCapWithoutCar = euros(4'500),
    .homeOfficePerDay = euros(6),  // § 4 (5) sentence 1 no. 6c EStG (Annual Tax Act 2022)
    .homeOfficeYearlyMax = euros(1'260),
    .specialExpensesLumpSum = euros(36),
    .pensionMaximum = euros(26'528),  // § 10 (3) sentence 1 EStG: miners' top pension contribution
    .pensionDeductiblePercent = 100,  // § 10 (3) EStG as amended by the Annual Tax Act 2022
    .sickPayHealthReductionPercent = 4,
    .otherInsuranceCapEmployee = euros(1'900),
    .otherInsuranceCapOthers = euros(2'800),
    .donationCapPercentOfIncome = 20,
    .solidarityExemptionLimit = euros(17'543),  // § 3 (3) SolZG 1995 (Inflation Compensation Act)
    .solidarityPerMille = 55,
    .solidarityMitigationPerMille = 119,
    .churchTaxPercentBwBy = 8,
    .churchTaxPercentOthers = 9,
    .householdCreditPercent = 20,
    .householdMinijobCreditMax = euros(510),
    .householdServicesCreditMax = euros(4'000),
    .craftsmenCreditMax = euros(1'200),
};

constexpr YearParameters year2024{
    .year = 2024,
    // § 32a (1) EStG as amended retroactively by the act on the tax exemption of the subsistence
    // minimum 2024 (Gesetz zur steuerlichen Freistellung des Existenzminimums 2024) of 2 December 2024:
    // basic allowance 11,784 € instead of 11,604 €.
    .tariff = {.basicAllowance = 11'784,
               .zone2End = 17'005,
               .zone3End = 66'760,
               .zone4End = 277'825,
               .zone2Quadratic = euros(954.80),
               .zone2Linear = euros(1'400),
               .zone3Quadratic = euros(181.19),
               .zone3Linear = euros(2'397),
               .zone3Constant = euros(991.21),
               .zone4Percent = 42,
               .zone4Deduction = euros(10'636.31),
               .zone5Percent = 45,
               .zone5Deduction = euros(18'971.06)},
    .employeeLumpSum = euros(1'230),
    .distanceRateFirst20Km = euros(0.30),
    .distanceRateFrom21stKm = euros(0.38),
    .distanceCapWithoutCar = euros(4'500),
    .homeOfficePerDay = euros(6),
    .homeOfficeYearlyMax = euros(1'260),
    .specialExpensesLumpSum = euros(36),
    .pensionMaximum = euros(27'566),  // § 10 (3) sentence 1 EStG: miners' top pension contribution
    .pensionDeductiblePercent = 100,
    .sickPayHealthReductionPercent = 4,
    .otherInsuranceCapEmployee = euros(1'900),
    .otherInsuranceCapOthers = euros(2'800),
    .donationCapPercentOfIncome = 20,
    .solidarityExemptionLimit = euros(18'130),  // § 3 (3) SolZG 1995 (Inflation Compensation Act)
    .solidarityPerMille = 55,
    .solidarityMitigationPerMille = 119,
    .churchTaxPercentBwBy = 8,
    .churchTaxPercentOthers = 9,
    .householdCreditPercent = 20,
    .householdMinijobCreditMax = euros(510),
    .householdServicesCreditMax = euros(4'000),
    .craftsmenCreditMax = euros(1'200),
};

constexpr YearParameters year2025{
    .year = 2025,
    // § 32a (1) EStG as amended by the Tax Development Act (Steuerfortentwicklungsgesetz)
    // of 2 December 2024.
    .tariff = {.basicAllowance = 12'096,
               .zone2End = 17'443,
               .zone3End = 68'480,
               .zone4End = 277'825,
               .zone2Quadratic = euros(932.30),
               .zone2Linear = euros(1'400),
               .zone3Quadratic = euros(176.64),
               .zone3Linear = euros(2'397),
               .zone3Constant = euros(1'015.13),
               .zone4Percent = 42,
               .zone4Deduction = euros(10'911.92),
               .zone5Percent = 45,
               .zone5Deduction = euros(19'246.67)},
    .employeeLumpSum = euros(1'230),
    .distanceRateFirst20Km = euros(0.30),
    .distanceRateFrom21stKm = euros(0.38),
    .distanceCapWithoutCar = euros(4'500),
    .homeOfficePerDay = euros(6),
    .homeOfficeYearlyMax = euros(1'260),
    .specialExpensesLumpSum = euros(36),
    .pensionMaximum = euros(29'344),  // § 10 (3) sentence 1 EStG: miners' top pension contribution
    .pensionDeductiblePercent = 100,
    .sickPayHealthReductionPercent = 4,
    .otherInsuranceCapEmployee = euros(1'900),
    .otherInsuranceCapOthers = euros(2'800),
    .donationCapPercentOfIncome = 20,
    .solidarityExemptionLimit = euros(19'950),  // § 3 (3) SolZG 1995 (Tax Development Act)
    .solidarityPerMille = 55,
    .solidarityMitigationPerMille = 119,
    .churchTaxPercentBwBy = 8,
    .churchTaxPercentOthers = 9,
    .householdCreditPercent = 20,
    .householdMinijobCreditMax = euros(510),
    .householdServicesCreditMax = euros(4'000),
    .craftsmenCreditMax = euros(1'200),
};

constexpr std::array<const YearParameters*, 5> years{&year2021, &year2022, &year2023, &year2024, &year2025};

}  // namespace

const YearParameters* parametersFor(int year) noexcept {
    for (const YearParameters* parameters : years)
        if (parameters->year == year) return parameters;
    return nullptr;
}

}  // namespace qv::tax
