// Tariff, solidarity surcharge and church tax against values worked out independently of this code.
//
// Source of the expected tariff values: the formula of § 32a (1) EStG in the version that finally
// applied to each year (2019 and 2020: Family Relief Act of 29 November 2018; 2021: Second Family Relief Act;
// 2022: Tax Relief Act 2022, retroactive; 2023: Inflation Compensation Act; 2024: act on the subsistence
// minimum 2024 of 2 December 2024, retroactive; 2025: Tax Development Act), evaluated in exact rational
// arithmetic and rounded down to whole euros; splitting per § 32a (5) EStG as twice the tax on half the
// income (rounded down to a whole euro). Solidarity surcharge per §§ 3, 4 SolZG 1995: 5.5 %, none up to the
// exemption limit, at most 11.9 % of the tax above it (20 % until 2020), fractions of a cent dropped.
#include "tax/tariff.hpp"

#include <gtest/gtest.h>

#include "tax/tax_engine.hpp"

namespace qv::tax {
namespace {

struct TariffCase {
    int year;
    std::int64_t taxableIncome;
    std::int64_t single;
    std::int64_t joint;
};

// Zone borders (last euro of a zone and the first of the next), the typical incomes, and the
// borders that splitting moves (twice the basic allowance and twice the end of zone 3).
constexpr TariffCase tariffCases[] = {
    {2019, 9168, 0, 0},
    {2019, 9169, 0, 0},
    {2019, 12000, 475, 0},
    {2019, 14254, 965, 0},
    {2019, 14255, 965, 0},
    {2019, 20000, 2414, 246},
    {2019, 50000, 12295, 7582},
    {2019, 55960, 14722, 9324},
    {2019, 55961, 14722, 9324},
    {2019, 100000, 33219, 24590},
    {2019, 265326, 102656, 93874},
    {2019, 265327, 102656, 93874},
    {2019, 300000, 118259, 108438},
    {2020, 9408, 0, 0},
    {2020, 9409, 0, 0},
    {2020, 12000, 428, 0},
    {2020, 14532, 972, 0},
    {2020, 14533, 973, 0},
    {2020, 20000, 2346, 172},
    {2020, 50000, 12141, 7428},
    {2020, 57051, 14997, 9484},
    {2020, 57052, 14998, 9484},
    {2020, 100000, 33036, 24282},
    {2020, 270500, 104646, 95682},
    {2020, 270501, 104646, 95682},
    {2020, 300000, 117921, 108072},
    {2021, 9744, 0, 0},
    {2021, 9745, 0, 0},
    {2021, 12000, 366, 0},
    {2021, 14753, 950, 0},
    {2021, 14754, 951, 0},
    {2021, 15000, 1010, 0},
    {2021, 20000, 2266, 72},
    {2021, 50000, 11994, 7252},
    {2021, 57918, 15188, 9554},
    {2021, 57919, 15189, 9554},
    {2021, 100000, 32863, 23988},
    {2021, 274612, 106200, 97062},
    {2021, 274613, 106200, 97062},
    {2021, 300000, 117625, 107726},
    {2022, 10347, 0, 0},
    {2022, 10348, 0, 0},
    {2022, 12000, 261, 0},
    {2022, 14926, 869, 0},
    {2022, 14927, 869, 0},
    {2022, 15000, 887, 0},
    {2022, 20000, 2138, 0},
    {2022, 50000, 11816, 6986},
    {2022, 58596, 15273, 9480},
    {2022, 58597, 15274, 9480},
    {2022, 100000, 32663, 23632},
    {2022, 277825, 107350, 98012},
    {2022, 277826, 107350, 98014},
    {2022, 300000, 117328, 107326},
    {2023, 10908, 0, 0},
    {2023, 10909, 0, 0},
    {2023, 12000, 164, 0},
    {2023, 15000, 736, 0},
    {2023, 15999, 966, 0},
    {2023, 16000, 966, 0},
    {2023, 20000, 1956, 0},
    {2023, 50000, 11343, 6560},
    {2023, 62809, 16406, 10232},
    {2023, 62810, 16407, 10232},
    {2023, 100000, 32027, 22686},
    {2023, 277825, 106713, 96740},
    {2023, 277826, 106713, 96740},
    {2023, 300000, 116692, 106054},
    {2024, 11784, 0, 0},
    {2024, 11785, 0, 0},
    {2024, 12000, 30, 0},
    {2024, 15000, 548, 0},
    {2024, 17005, 991, 0},
    {2024, 17006, 991, 0},
    {2024, 20000, 1725, 0},
    {2024, 50000, 10872, 6046},
    {2024, 66760, 17402, 10804},
    {2024, 66761, 17403, 10804},
    {2024, 100000, 31363, 21744},
    {2024, 277825, 106050, 95412},
    {2024, 277826, 106050, 95414},
    {2024, 300000, 116028, 104726},
    {2025, 12000, 0, 0},
    {2025, 12096, 0, 0},
    {2025, 12097, 0, 0},
    {2025, 15000, 485, 0},
    {2025, 17443, 1015, 0},
    {2025, 17444, 1015, 0},
    {2025, 20000, 1639, 0},
    {2025, 50000, 10691, 5854},
    {2025, 68480, 17849, 11078},
    {2025, 68481, 17850, 11078},
    {2025, 100000, 31088, 21382},
    {2025, 277825, 105774, 94862},
    {2025, 277826, 105775, 94862},
    {2025, 300000, 115753, 104176},
    {2021, 19488, 2132, 0},
    {2021, 19490, 2133, 0},
    {2021, 115836, 39514, 30376},
    {2021, 115838, 39515, 30378},
    {2022, 20694, 2320, 0},
    {2022, 20696, 2321, 0},
    {2022, 117192, 39884, 30546},
    {2022, 117194, 39885, 30548},
    {2023, 21816, 2426, 0},
    {2023, 21818, 2426, 0},
    {2023, 125618, 42786, 32812},
    {2023, 125620, 42787, 32814},
    {2024, 23568, 2642, 0},
    {2024, 23570, 2642, 0},
    {2024, 133520, 45442, 34804},
    {2024, 133522, 45442, 34806},
    {2025, 24192, 2713, 0},
    {2025, 24194, 2713, 0},
    {2025, 136960, 46611, 35698},
    {2025, 136962, 46612, 35700},
};

TEST(TariffTest, MatchesTheStatutoryFormulaAtZoneBordersAndTypicalIncomes) {
    for (const TariffCase& c : tariffCases) {
        SCOPED_TRACE(testing::Message() << c.year << " taxable income " << c.taxableIncome);
        EXPECT_EQ(tariffTax(c.year, c.taxableIncome, false), c.single);
        EXPECT_EQ(tariffTax(c.year, c.taxableIncome, true), c.joint);
    }
}

TEST(TariffTest, UsesTheRetroactivelyRaisedBasicAllowances) {
    // 2022: 10,347 € instead of 9,984 €; 2024: 11,784 € instead of 11,604 €. The old allowances
    // would tax these incomes.
    EXPECT_EQ(tariffTax(2022, 10'347, false), 0);
    EXPECT_EQ(tariffTax(2024, 11'784, false), 0);
}

TEST(TariffTest, NeverFallsWhenTheIncomeRises) {
    for (int year = firstYear; year <= lastYear; ++year) {
        std::int64_t previousSingle = 0, previousJoint = 0;
        for (std::int64_t income = 0; income <= 600'000; income += 7) {
            const std::int64_t single = tariffTax(year, income, false);
            const std::int64_t joint = tariffTax(year, income, true);
            ASSERT_GE(single, previousSingle) << year << " " << income;
            ASSERT_GE(joint, previousJoint) << year << " " << income;
            ASSERT_LE(joint, single) << year << " " << income;
            previousSingle = single;
            previousJoint = joint;
        }
    }
}

TEST(TariffTest, RejectsUnknownYearsAndNegativeIncome) {
    EXPECT_THROW(tariffTax(2018, 50'000, false), TaxInputError);
    EXPECT_THROW(tariffTax(2026, 50'000, false), TaxInputError);
    EXPECT_THROW(tariffTax(2024, -1, false), TaxInputError);
}

struct SolidarityCase {
    int year;
    bool joint;
    std::int64_t incomeTaxEuros;
    Cents expected;
};

// Per year and filing status: at the exemption limit, one euro above it, inside the mitigation
// zone, just below and at its end (limit × 119 / 64; until 2020 limit × 200 / 145), and above it.
constexpr SolidarityCase solidarityCases[] = {
    {2019, false, 972, 0},        {2019, false, 973, 20},       {2019, false, 1000, 560},
    {2019, false, 1340, 7360},    {2019, false, 1341, 7375},    {2019, false, 5000, 27500},
    {2019, true, 1944, 0},        {2019, true, 1945, 20},       {2019, true, 2000, 1120},
    {2019, true, 2681, 14740},    {2019, true, 2682, 14751},    {2019, true, 10000, 55000},
    {2021, false, 16956, 0},      {2021, false, 16957, 11},     {2021, false, 17956, 11900},
    {2021, false, 31527, 173394}, {2021, false, 31528, 173404}, {2021, false, 36528, 200904},
    {2021, true, 33912, 0},       {2021, true, 33913, 11},      {2021, true, 34912, 11900},
    {2021, true, 63055, 346801},  {2021, true, 63056, 346808},  {2021, true, 68056, 374308},
    {2022, false, 16956, 0},      {2022, false, 16957, 11},     {2022, false, 17956, 11900},
    {2022, false, 31527, 173394}, {2022, false, 31528, 173404}, {2022, false, 36528, 200904},
    {2022, true, 33912, 0},       {2022, true, 33913, 11},      {2022, true, 34912, 11900},
    {2022, true, 63055, 346801},  {2022, true, 63056, 346808},  {2022, true, 68056, 374308},
    {2023, false, 17543, 0},      {2023, false, 17544, 11},     {2023, false, 18543, 11900},
    {2023, false, 32619, 179404}, {2023, false, 32620, 179410}, {2023, false, 37620, 206910},
    {2023, true, 35086, 0},       {2023, true, 35087, 11},      {2023, true, 36086, 11900},
    {2023, true, 65238, 358808},  {2023, true, 65239, 358814},  {2023, true, 70239, 386314},
    {2024, false, 18130, 0},      {2024, false, 18131, 11},     {2024, false, 19130, 11900},
    {2024, false, 33710, 185402}, {2024, false, 33711, 185410}, {2024, false, 38711, 212910},
    {2024, true, 36260, 0},       {2024, true, 36261, 11},      {2024, true, 37260, 11900},
    {2024, true, 67420, 370804},  {2024, true, 67421, 370815},  {2024, true, 72421, 398315},
    {2025, false, 19950, 0},      {2025, false, 19951, 11},     {2025, false, 20950, 11900},
    {2025, false, 37094, 204013}, {2025, false, 37095, 204022}, {2025, false, 42095, 231522},
    {2025, true, 39900, 0},       {2025, true, 39901, 11},      {2025, true, 40900, 11900},
    {2025, true, 74189, 408039},  {2025, true, 74190, 408045},  {2025, true, 79190, 435545},
};

TEST(SolidaritySurchargeTest, HasExemptionLimitMitigationZoneAndFullRate) {
    for (const SolidarityCase& c : solidarityCases) {
        SCOPED_TRACE(testing::Message() << c.year << (c.joint ? " joint " : " single ") << c.incomeTaxEuros);
        EXPECT_EQ(solidaritySurcharge(*parametersFor(c.year), c.incomeTaxEuros * 100, c.joint), c.expected);
    }
}

TEST(ChurchTaxTest, TakesEightPercentInBadenWuerttembergAndBavariaAndNineElsewhere) {
    const YearParameters& y = *parametersFor(2024);
    struct Case {
        State state;
        Cents base;
        Cents expected;
    };
    const Case cases[] = {
        {State::BY, 641'500, 51'320},
        {State::BW, 641'500, 51'320},
        {State::NW, 641'500, 57'735},
        {State::BE, 641'500, 57'735},
        {State::HH, 12'345, 1'111},  // 9 % of 123.45 € is 11.1105 €
        {State::BY, 12'345, 987},    // 8 % of 123.45 € is 9.876 €
        {State::SN, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(churchTax(y, c.base, c.state), c.expected) << c.base;
}

}  // namespace
}  // namespace qv::tax
