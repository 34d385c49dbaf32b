// One table per tax year. Sources are the statutes in the version that finally applied to the year;
// retroactive changes (the 2022 and 2024 basic allowances, the 2022 lump sums) are included.
//
// Figures that stay the same in every year and their sources:
//   specialExpensesLumpSum 36 €                  § 10c sentence 1 EStG
//   sickPayHealthReductionPercent 4 %            § 10 (1) no. 3 letter a sentence 4 EStG
//   otherInsuranceCap 1,900 € / 2,800 €          § 10 (4) sentences 1 and 2 EStG
//   donationCapPercentOfIncome 20 %              § 10b (1) sentence 1 no. 1 EStG
//   solidarity 5.5 %                             § 4 sentence 1 SolZG 1995
//   church tax 8 % (Baden-Württemberg, Bavaria), 9 % (other states)   the states' church-tax laws
//   household credits 20 %, at most 510 € (mini-job), 4,000 € (services and care),
//   1,200 € (craftsmen)                          § 35a (1) to (3) EStG
//   children's ages, own share, disability and care lump sums   burdensFrom2021 below
#include "tax/tax_parameters.hpp"

#include <array>

namespace qv::tax {
namespace {

// Children and extraordinary burdens of 2019 and 2020, before the Act on Raising the Disability Lump
// Sums (Behinderten-Pauschbetragsgesetz) of 9 December 2020 took effect.
constexpr BurdenParameters burdensUntil2020{
    .adultAge = 18,
    .jobSeekingAge = 21,
    .trainingAge = 25,
    .childcareAge = 14,
    .ownShareBracket1 = euros(15'340),  // § 33 (3) EStG, unchanged since 1996
    .ownShareBracket2 = euros(51'130),
    .ownSharePercent = {{{5, 6, 7}, {4, 5, 6}, {2, 3, 4}, {1, 1, 2}}},
    // § 33b (3) EStG in the version before that act: from a degree of 25 (none for 20), 310 € up to
    // 1,420 € for 95 to 100; 3,700 € for the blind and the helpless.
    .disabilityLumpSums = {0, euros(310), euros(430), euros(570), euros(720), euros(890), euros(1'060),
                           euros(1'230), euros(1'420)},
    .disabilityLumpSumBlindOrHelpless = euros(3'700),
    // Before § 33 (2a) EStG, the tax offices accepted disability-related travel of 3,000 km (degree
    // >= 80, or >= 70 with mark G) and up to 15,000 km (marks aG, Bl, H) at 0.30 € (H 33.1-33.4 EStH
    // "Fahrtkosten behinderter Menschen"): the same 900 € and 4,500 €.
    .transportLumpSum = euros(900),
    .transportLumpSumSevere = euros(4'500),
    // § 33b (6) EStG in the old version: 924 € for caring for a helpless person only (care grades
    // 4 and 5 count as helpless); nothing for grades 2 and 3.
    .careLumpSums = {0, 0, 0, 0, euros(924), euros(924)},
    .careLumpSumHelpless = euros(924),
    .progressionRateScale = 1'000'000,
};

constexpr ChildParameters children2019{
    // § 32 (6) sentence 1 EStG as amended by the Family Relief Act (Familienentlastungsgesetz) of
    // 29 November 2018: 2,490 € and 1,320 € per parent.
    .childAllowancePerParent = euros(2'490),
    .careAllowancePerParent = euros(1'320),
    // § 66 (1) EStG, same act: 194 € for the first and second child, 200 € for the third, 225 € from
    // the fourth, each 10 € more from July 2019.
    .benefitFirstAndSecond = euros(194),
    .benefitThird = euros(200),
    .benefitFourthOn = euros(225),
    .benefitBonus = 0,
    .benefitBonusMonth = 0,
    .benefitRaise = euros(10),
    .benefitRaiseMonth = 7,
    .childcarePercentTimes3 = 200,  // § 10 (1) no. 5 EStG: two thirds, at most 4,000 €
    .childcareMaxPerChild = euros(4'000),
    .singleParentRelief = euros(1'908),  // § 24b (2) EStG in the version of 2015: 1,908 €, 240 € more
    .singleParentReliefFurtherChild = euros(240),
};

constexpr YearParameters year2019{
    .year = 2019,
    // § 32a (1) EStG as amended by the Family Relief Act of 29 November 2018.
    .tariff = {.basicAllowance = 9'168,
               .zone2End = 14'254,
               .zone3End = 55'960,
               .zone4End = 265'326,
               .zone2Quadratic = euros(980.14),
               .zone2Linear = euros(1'400),
               .zone3Quadratic = euros(216.16),
               .zone3Linear = euros(2'397),
               .zone3Constant = euros(965.58),
               .zone4Percent = 42,
               .zone4Deduction = euros(8'780.90),
               .zone5Percent = 45,
               .zone5Deduction = euros(16'740.68)},
    .employeeLumpSum = euros(1'000),       // § 9a sentence 1 no. 1 letter a EStG
    .distanceRateFirst20Km = euros(0.30),  // § 9 (2) sentence 2 EStG: 0.30 € for every kilometre
    .distanceRateFrom21stKm = euros(0.30),
    .distanceCapWithoutCar = euros(4'500),
    .homeOfficePerDay = 0,  // the home-office lump sum exists from 2020 (Annual Tax Act 2020)
    .homeOfficeYearlyMax = 0,
    .specialExpensesLumpSum = euros(36),
    .pensionMaximum = euros(24'305),  // § 10 (3) sentence 1 EStG: miners' top pension contribution
    .pensionDeductiblePercent = 88,   // § 10 (3) sentence 4 EStG (2019: 88 %)
    .sickPayHealthReductionPercent = 4,
    .otherInsuranceCapEmployee = euros(1'900),
    .otherInsuranceCapOthers = euros(2'800),
    .donationCapPercentOfIncome = 20,
    // § 3 (3) SolZG 1995 before the act of 10 December 2019: 972 € (1,944 € joint); § 4 sentence 2:
    // at most 20 % of the tax above the limit.
    .solidarityExemptionLimit = euros(972),
    .solidarityPerMille = 55,
    .solidarityMitigationPerMille = 200,
    .churchTaxPercentBwBy = 8,
    .churchTaxPercentOthers = 9,
    .householdCreditPercent = 20,
    .householdMinijobCreditMax = euros(510),
    .householdServicesCreditMax = euros(4'000),
    .craftsmenCreditMax = euros(1'200),
    .children = children2019,
    .burdens = burdensUntil2020,
    .homeOfficeOnCommutingDay = false,
};

constexpr ChildParameters children2020{
    // § 32 (6) sentence 1 EStG as amended by the Family Relief Act of 29 November 2018: 2,586 € and
    // 1,320 € per parent.
    .childAllowancePerParent = euros(2'586),
    .careAllowancePerParent = euros(1'320),
    // § 66 (1) EStG: 204 €, 210 €, 235 €; sentence 2 (Second Corona Tax Relief Act of 29 June 2020):
    // a one-off 300 € (200 € for September, 100 € for October) for each child with entitlement in
    // September 2020.
    .benefitFirstAndSecond = euros(204),
    .benefitThird = euros(210),
    .benefitFourthOn = euros(235),
    .benefitBonus = euros(300),
    .benefitBonusMonth = 9,
    .benefitRaise = 0,
    .benefitRaiseMonth = 0,
    .childcarePercentTimes3 = 200,
    .childcareMaxPerChild = euros(4'000),
    // § 24b (2) EStG as amended by the Second Corona Tax Relief Act: 4,008 € for 2020 and 2021.
    .singleParentRelief = euros(4'008),
    .singleParentReliefFurtherChild = euros(240),
};

constexpr YearParameters year2020{
    .year = 2020,
    // § 32a (1) EStG as amended by the Family Relief Act of 29 November 2018.
    .tariff = {.basicAllowance = 9'408,
               .zone2End = 14'532,
               .zone3End = 57'051,
               .zone4End = 270'500,
               .zone2Quadratic = euros(972.87),
               .zone2Linear = euros(1'400),
               .zone3Quadratic = euros(212.02),
               .zone3Linear = euros(2'397),
               .zone3Constant = euros(972.79),
               .zone4Percent = 42,
               .zone4Deduction = euros(8'963.74),
               .zone5Percent = 45,
               .zone5Deduction = euros(17'078.74)},
    .employeeLumpSum = euros(1'000),
    .distanceRateFirst20Km = euros(0.30),  // the 0.35 € from the 21st km start in 2021
    .distanceRateFrom21stKm = euros(0.30),
    .distanceCapWithoutCar = euros(4'500),
    .homeOfficePerDay = euros(5),  // § 4 (5) sentence 1 no. 6b sentence 4 EStG (Annual Tax Act 2020)
    .homeOfficeYearlyMax = euros(600),
    .specialExpensesLumpSum = euros(36),
    .pensionMaximum = euros(25'046),  // § 10 (3) sentence 1 EStG: miners' top pension contribution
    .pensionDeductiblePercent = 90,   // § 10 (3) sentence 4 EStG (2020: 90 %)
    .sickPayHealthReductionPercent = 4,
    .otherInsuranceCapEmployee = euros(1'900),
    .otherInsuranceCapOthers = euros(2'800),
    .donationCapPercentOfIncome = 20,
    .solidarityExemptionLimit = euros(972),  // § 3 (3), § 4 SolZG 1995 as in 2019
    .solidarityPerMille = 55,
    .solidarityMitigationPerMille = 200,
    .churchTaxPercentBwBy = 8,
    .churchTaxPercentOthers = 9,
    .householdCreditPercent = 20,
    .householdMinijobCreditMax = euros(510),
    .householdServicesCreditMax = euros(4'000),
    .craftsmenCreditMax = euros(1'200),
    .children = children2020,
    .burdens = burdensUntil2020,
    .homeOfficeOnCommutingDay = false,
};

// Children and extraordinary burdens: the same in 2021 to 2025.
constexpr BurdenParameters burdensFrom2021{
    .adultAge = 18,       // § 32 (3) EStG
    .jobSeekingAge = 21,  // § 32 (4) sentence 1 no. 1 EStG
    .trainingAge = 25,    // § 32 (4) sentence 1 no. 2 EStG
    .childcareAge = 14,   // § 10 (1) no. 5 sentence 1 EStG
    // § 33 (3) sentence 1 EStG: up to 15,340 €, up to 51,130 €, above; computed stepwise, each
    // percentage only on the part of the total income within its bracket (BFH, 19 January 2017,
    // VI R 75/14).
    .ownShareBracket1 = euros(15'340),
    .ownShareBracket2 = euros(51'130),
    .ownSharePercent = {{{5, 6, 7},    // no children, basic tariff (§ 32a (1))
                         {4, 5, 6},    // no children, splitting (§ 32a (5), (6))
                         {2, 3, 4},    // one or two children
                         {1, 1, 2}}},  // three or more children
    // § 33b (3) EStG as amended by the Act on Raising the Disability Lump Sums
    // (Behinderten-Pauschbetragsgesetz) of 9 December 2020, from 2021.
    .disabilityLumpSums = {euros(384), euros(620), euros(860), euros(1'140), euros(1'440), euros(1'780),
                           euros(2'120), euros(2'460), euros(2'840)},
    .disabilityLumpSumBlindOrHelpless = euros(7'400),
    // § 33 (2a) EStG, same act: disability-related travel lump sums.
    .transportLumpSum = euros(900),
    .transportLumpSumSevere = euros(4'500),
    // § 33b (6) EStG, same act: care grade 2: 600 €, 3: 1,100 €, 4 and 5: 1,800 €; mark H: 1,800 €.
    .careLumpSums = {0, 0, euros(600), euros(1'100), euros(1'800), euros(1'800)},
    .careLumpSumHelpless = euros(1'800),
    // § 32b (2) EStG gives no rounding for the special rate; the engine keeps it to four decimal
    // places of a percent, dropping the rest, as the tax offices' assessments show it.
    .progressionRateScale = 1'000'000,
};

constexpr ChildParameters children2021{
    // § 32 (6) sentence 1 EStG as amended by the Second Family Relief Act of 1 December 2020:
    // 2,730 € and 1,464 € per parent.
    .childAllowancePerParent = euros(2'730),
    .careAllowancePerParent = euros(1'464),
    // § 66 (1) sentence 1 EStG (same act): 219 € for the first and second child, 225 € for the third,
    // 250 € from the fourth; sentence 2 (Third Corona Tax Relief Act of 10 March 2021): a one-off
    // 150 € for each child with entitlement in May 2021.
    .benefitFirstAndSecond = euros(219),
    .benefitThird = euros(225),
    .benefitFourthOn = euros(250),
    .benefitBonus = euros(150),
    .benefitBonusMonth = 5,
    .benefitRaise = 0,
    .benefitRaiseMonth = 0,
    // § 10 (1) no. 5 EStG: two thirds of the costs, at most 4,000 € per child.
    .childcarePercentTimes3 = 200,
    .childcareMaxPerChild = euros(4'000),
    // § 24b (2) EStG as amended by the Annual Tax Act 2020 of 21 December 2020: 4,008 €, 240 € for
    // each further child.
    .singleParentRelief = euros(4'008),
    .singleParentReliefFurtherChild = euros(240),
};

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
    .children = children2021,
    .burdens = burdensFrom2021,
    .homeOfficeOnCommutingDay = false,
};

constexpr ChildParameters children2022{
    // § 32 (6) sentence 1 EStG: child allowance raised retroactively to 2,810 € per parent by the
    // Inflation Compensation Act of 8 December 2022; care allowance 1,464 €.
    .childAllowancePerParent = euros(2'810),
    .careAllowancePerParent = euros(1'464),
    // § 66 (1) sentence 1 EStG: 219 / 219 / 225 / 250 €; sentence 3 (Tax Relief Act 2022 of 23 May
    // 2022): a one-off 100 € for each child with entitlement in July 2022.
    .benefitFirstAndSecond = euros(219),
    .benefitThird = euros(225),
    .benefitFourthOn = euros(250),
    .benefitBonus = euros(100),
    .benefitBonusMonth = 7,
    .benefitRaise = 0,
    .benefitRaiseMonth = 0,
    .childcarePercentTimes3 = 200,  // § 10 (1) no. 5 EStG: two thirds, at most 4,000 €
    .childcareMaxPerChild = euros(4'000),
    .singleParentRelief = euros(4'008),  // § 24b (2) EStG
    .singleParentReliefFurtherChild = euros(240),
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
    .children = children2022,
    .burdens = burdensFrom2021,
    .homeOfficeOnCommutingDay = false,
};

constexpr ChildParameters children2023{
    // § 32 (6) sentence 1 EStG as amended by the Inflation Compensation Act of 8 December 2022.
    .childAllowancePerParent = euros(3'012),
    .careAllowancePerParent = euros(1'464),
    // § 66 (1) EStG (same act): 250 € for every child.
    .benefitFirstAndSecond = euros(250),
    .benefitThird = euros(250),
    .benefitFourthOn = euros(250),
    .benefitBonus = 0,
    .benefitBonusMonth = 0,
    .benefitRaise = 0,
    .benefitRaiseMonth = 0,
    .childcarePercentTimes3 = 200,  // § 10 (1) no. 5 EStG: two thirds, at most 4,000 €
    .childcareMaxPerChild = euros(4'000),
    // § 24b (2) EStG as amended by the Annual Tax Act 2022 of 16 December 2022: 4,260 €.
    .singleParentRelief = euros(4'260),
    .singleParentReliefFurtherChild = euros(240),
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
    .children = children2023,
    .burdens = burdensFrom2021,
    // § 4 (5) sentence 1 no. 6c sentence 2 EStG (Annual Tax Act 2022).
    .homeOfficeOnCommutingDay = true,
};

constexpr ChildParameters children2024{
    // § 32 (6) sentence 1 EStG: child allowance raised retroactively from 3,192 € to 3,306 € per
    // parent by the act on the tax exemption of the subsistence minimum 2024 of 2 December 2024.
    .childAllowancePerParent = euros(3'306),
    .careAllowancePerParent = euros(1'464),
    .benefitFirstAndSecond = euros(250),  // § 66 (1) EStG: 250 € for every child
    .benefitThird = euros(250),
    .benefitFourthOn = euros(250),
    .benefitBonus = 0,
    .benefitBonusMonth = 0,
    .benefitRaise = 0,
    .benefitRaiseMonth = 0,
    .childcarePercentTimes3 = 200,  // § 10 (1) no. 5 EStG: two thirds, at most 4,000 €
    .childcareMaxPerChild = euros(4'000),
    .singleParentRelief = euros(4'260),  // § 24b (2) EStG
    .singleParentReliefFurtherChild = euros(240),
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
    .children = children2024,
    .burdens = burdensFrom2021,
    .homeOfficeOnCommutingDay = true,
};

constexpr ChildParameters children2025{
    // § 32 (6) sentence 1 EStG as amended by the Tax Development Act (Steuerfortentwicklungsgesetz)
    // of 23 December 2024.
    .childAllowancePerParent = euros(3'336),
    .careAllowancePerParent = euros(1'464),
    // § 66 (1) EStG (same act): 255 € for every child.
    .benefitFirstAndSecond = euros(255),
    .benefitThird = euros(255),
    .benefitFourthOn = euros(255),
    .benefitBonus = 0,
    .benefitBonusMonth = 0,
    .benefitRaise = 0,
    .benefitRaiseMonth = 0,
    // § 10 (1) no. 5 EStG as amended by the Annual Tax Act 2024 of 2 December 2024: 80 % of the
    // costs, at most 4,800 € per child.
    .childcarePercentTimes3 = 240,
    .childcareMaxPerChild = euros(4'800),
    .singleParentRelief = euros(4'260),  // § 24b (2) EStG
    .singleParentReliefFurtherChild = euros(240),
};

constexpr YearParameters year2025{
    .year = 2025,
    // § 32a (1) EStG as amended by the Tax Development Act (Steuerfortentwicklungsgesetz)
    // of 23 December 2024.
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
    .children = children2025,
    .burdens = burdensFrom2021,
    .homeOfficeOnCommutingDay = true,
};

constexpr std::array<const YearParameters*, 7> years{&year2019, &year2020, &year2021, &year2022,
                                                     &year2023, &year2024, &year2025};

}  // namespace

const YearParameters* parametersFor(int year) noexcept {
    for (const YearParameters* parameters : years)
        if (parameters->year == year) return parameters;
    return nullptr;
}

}  // namespace qv::tax
