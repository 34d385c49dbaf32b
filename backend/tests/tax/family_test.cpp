// Children, single parents, wage-replacement benefits, extraordinary burdens and the 2023 home-office
// rule, each case checked against a hand calculation written beside it. Tariff values are the statute's
// formula (§ 32a (1) EStG of the year), shown with the zone and the income they were taken at.
#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "tax/tax_engine.hpp"

namespace qv::tax {
namespace {

constexpr Cents eur(double amount) {
    return static_cast<Cents>(amount * 100.0 + (amount < 0 ? -0.5 : 0.5));
}

WageStatement wages(double gross, double wageTax, double church = 0) {
    WageStatement w;
    w.grossWage = eur(gross);
    w.wageTax = eur(wageTax);
    w.churchTax = eur(church);
    return w;
}

Person earner(double gross, double wageTax, double church = 0) {
    Person p;
    p.churchMember = church > 0;
    p.wageStatements = {wages(gross, wageTax, church)};
    return p;
}

TaxCase single(int year, Person p) {
    TaxCase c;
    c.year = year;
    c.persons = {std::move(p)};
    return c;
}

TaxCase couple(int year, Person a, Person b) {
    TaxCase c;
    c.year = year;
    c.filingStatus = FilingStatus::joint;
    c.persons = {std::move(a), std::move(b)};
    return c;
}

Child bornOn(int year, int month, int day) {
    Child k;
    k.birthYear = year;
    k.birthMonth = month;
    k.birthDay = day;
    return k;
}

const TaxItem* findItem(const std::vector<TaxItem>& items, std::string_view labelDe) {
    for (const TaxItem& item : items) {
        if (item.label.de == labelDe) return &item;
        if (const TaxItem* inner = findItem(item.items, labelDe)) return inner;
    }
    return nullptr;
}

const TaxItem* findItem(const TaxResult& r, std::string_view labelDe) {
    for (const TaxSection& s : r.sections)
        if (const TaxItem* item = findItem(s.items, labelDe)) return item;
    return nullptr;
}

// ----- Children: § 31 comparison, § 32 (6) allowances, § 51a bases -----

TEST(ChildrenTest, KeepsChildBenefitWhenItIsWorthMoreThanTheAllowances) {
    // 2024, joint, North Rhine-Westphalia, both church members, one child all year.
    //   incomes (40,000 − 1,230) + (20,000 − 1,230) = 57,540; church tax paid 495 > lump sum 72
    //   income 57,540 − 495 = 57,045
    //   allowances 2 × 3,306 + 2 × 1,464 = 9,540; child benefit 12 × 250 = 3,000
    //   splitting: 2 × basic(28,522) = 2 × 3,992 = 7,984; with allowances 2 × basic(23,752) = 2 × 2,690
    //   = 5,380; saving 2,604 < 3,000 → child benefit stays, taxable income 57,045, tax 7,984
    //   § 51a: church tax on the tax with the allowances: 9 % × 5,380 = 484.20
    //   refund 4,000 + 1,500 + 495 − 7,984 − 484.20 = −2,473.20
    TaxCase c = couple(2024, earner(40'000, 4'000, 360), earner(20'000, 1'500, 135));
    c.residence = State::NW;
    c.children = {bornOn(2015, 6, 15)};
    const TaxResult r = compute(c);
    EXPECT_EQ(r.taxableIncome, eur(57'045));
    EXPECT_EQ(r.childAllowances, 0);
    EXPECT_EQ(r.childBenefitAdded, 0);
    EXPECT_EQ(r.incomeTax, eur(7'984));
    EXPECT_EQ(r.churchTax, eur(484.20));
    EXPECT_EQ(r.refund, eur(-2'473.20));
    const TaxItem* child = findItem(r, "Kind 1");
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->value) << "an allowance not deducted shows no amount";
    EXPECT_EQ(child->descriptionDe,
              "12 Monate; Kindergeld 3.000 € günstiger als Freibeträge 9.540 € (Steuerersparnis 2.604 €)");
    EXPECT_EQ(findItem(r, "Kirchensteuer")->descriptionDe,
              "Bemessungsgrundlage 5.380 € (mit Freibeträgen für Kinder)");
}

TEST(ChildrenTest, DeductsTheAllowancesAndAddsTheChildBenefitWhenTheyAreWorthMore) {
    // 2024, joint, no church: incomes 118,770 + 58,770 = 177,540, lump sum 72 → income 177,468
    //   splitting 2 × basic(88,734) = 2 × 26,631 = 53,262; with 9,540 allowances 2 × basic(83,964) =
    //   2 × 24,628 = 49,256; saving 4,006 > 3,000 → allowances deducted, taxable 167,928
    //   income tax 49,256 + child benefit 3,000 = 52,256
    //   surcharge on 49,256 (§ 51a, no benefit added): min(5.5 % = 2,709.08, 11.9 % × (49,256 −
    //   36,260) = 1,546.52) = 1,546.52
    //   refund 30,000 + 10,000 − 52,256 − 1,546.52 = −13,802.52
    TaxCase c = couple(2024, earner(120'000, 30'000), earner(60'000, 10'000));
    c.children = {bornOn(2012, 1, 20)};
    const TaxResult r = compute(c);
    EXPECT_EQ(r.taxableIncome, eur(167'928));
    EXPECT_EQ(r.childAllowances, eur(9'540));
    EXPECT_EQ(r.childBenefitAdded, eur(3'000));
    EXPECT_EQ(r.tariffTax, eur(49'256));
    EXPECT_EQ(r.incomeTax, eur(52'256));
    EXPECT_EQ(r.solidaritySurcharge, eur(1'546.52));
    EXPECT_EQ(r.refund, eur(-13'802.52));
    EXPECT_EQ(findItem(r, "Hinzurechnung Kindergeld")->value, eur(3'000));
    EXPECT_EQ(findItem(r, "Freibeträge für Kinder")->value, eur(9'540));
}

TEST(ChildrenTest, ASingleParentTakesHalfTheAllowancesAndHalfTheChildBenefit) {
    // 2023, single father, the child lives with its mother: half of each allowance.
    //   income 100,000 − 1,230 − 36 = 98,734; allowances 3,012 + 1,464 = 4,476; benefit 3,000 / 2 = 1,500
    //   zone 4: 0.42 × 98,734 − 9,972.98 = 31,495; 0.42 × 94,258 − 9,972.98 = 29,615; saving 1,880 > 1,500
    //   → taxable 94,258, income tax 29,615 + 1,500 = 31,115
    //   surcharge on 29,615: min(1,628.82, 11.9 % × (29,615 − 17,543) = 1,436.56) = 1,436.56
    TaxCase c = single(2023, earner(100'000, 30'000));
    Child k = bornOn(2016, 2, 2);
    k.livesElsewhere = true;
    c.children = {k};
    const TaxResult r = compute(c);
    EXPECT_EQ(r.childAllowances, eur(4'476));
    EXPECT_EQ(r.taxableIncome, eur(94'258));
    EXPECT_EQ(r.childBenefitAdded, eur(1'500));
    EXPECT_EQ(r.incomeTax, eur(31'115));
    EXPECT_EQ(r.solidaritySurcharge, eur(1'436.56));
}

TEST(ChildrenTest, ATransferredAllowanceCountsWholeWithTheWholeChildBenefit) {
    // 2023, single mother, child at home; the father paid no maintenance, so his half of the child
    // allowance and (child under 18 registered only with her) of the care allowance pass to her
    // (§ 32 (6) sentences 6 and 8).
    //   income 70,000 − 1,230 = 68,770; § 24b 4,260 → total amount of income 64,510; lump sum 36
    //   → 64,474; allowances 2 × (3,012 + 1,464) = 8,952; benefit 3,000 counted whole
    //   zone 4: 0.42 × 64,474 − 9,972.98 = 17,106; zone 3 at 55,522: z = 3.9523,
    //   (192.59 z + 2,397) z + 966.53 = 13,448; saving 3,658 > 3,000
    //   → taxable 55,522, income tax 13,448 + 3,000 = 16,448
    TaxCase c = single(2023, earner(70'000, 15'000));
    Child k = bornOn(2014, 10, 1);
    k.childAllowance = k.careAllowance = AllowanceShare::full;
    c.children = {k};
    c.singleParent = true;
    const TaxResult r = compute(c);
    EXPECT_EQ(r.singleParentRelief, eur(4'260));
    EXPECT_EQ(r.childAllowances, eur(8'952));
    EXPECT_EQ(r.taxableIncome, eur(55'522));
    EXPECT_EQ(r.incomeTax, eur(16'448));
    // Shared instead: 4,476 deducted (saving 17,106 − 15,241 = 1,865 > 1,500), 1,500 added.
    c.children[0].childAllowance = c.children[0].careAllowance = AllowanceShare::half;
    const TaxResult shared = compute(c);
    EXPECT_EQ(shared.childAllowances, eur(4'476));
    EXPECT_EQ(shared.incomeTax, eur(15'241 + 1'500));
}

TEST(ChildrenTest, CountsOnlyTheMonthsOfEntitlement) {
    // 2024, joint, child born 2 May 2024: months 5 to 12 → allowances 9,540 × 8 / 12 = 6,360;
    // benefit 8 × 250 = 2,000. Income 177,468 as above: saving 2 × (basic(88,734) − basic(85,554))
    // = 2 × (26,631 − 25,296) = 2,670 > 2,000 → taxable 171,108.
    TaxCase c = couple(2024, earner(120'000, 30'000), earner(60'000, 10'000));
    Child k = bornOn(2024, 5, 2);
    k.fromMonth = 5;
    c.children = {k};
    const TaxResult r = compute(c);
    EXPECT_EQ(r.childAllowances, eur(6'360));
    EXPECT_EQ(r.childBenefitAdded, eur(2'000));
    EXPECT_EQ(r.taxableIncome, eur(171'108));
}

TEST(ChildrenTest, AddsTheChildBonusOfItsYearOnlyWithEntitlementInItsMonth) {
    // 2019: 194 € a month, 204 € from July; 2020: 204 € a month and 300 € for September; 2021: 219 € a
    // month and 150 € for May; 2022: 219 € a month and 100 € for July (§ 66 (1) EStG).
    // A high income makes the allowances better, so the counted benefit shows as added.
    struct Case {
        int year;
        int from;
        int to;
        Cents benefit;
    };
    const Case cases[] = {
        {2021, 1, 12, eur(12 * 219 + 150)},    {2021, 6, 12, eur(7 * 219)},
        {2022, 1, 12, eur(12 * 219 + 100)},    {2022, 1, 6, eur(6 * 219)},
        {2023, 1, 12, eur(12 * 250)},          {2025, 1, 12, eur(12 * 255)},
        {2019, 1, 12, eur(6 * 194 + 6 * 204)}, {2019, 1, 6, eur(6 * 194)},
        {2019, 9, 12, eur(4 * 204)},           {2020, 1, 12, eur(12 * 204 + 300)},
        {2020, 10, 12, eur(3 * 204)},
    };
    for (const Case& k : cases) {
        TaxCase c = couple(k.year, earner(150'000, 40'000), earner(100'000, 25'000));
        Child child = bornOn(2010, 3, 3);
        child.fromMonth = k.from;
        child.toMonth = k.to;
        c.children = {child};
        EXPECT_EQ(compute(c).childBenefitAdded, k.benefit) << k.year << " " << k.from << "-" << k.to;
    }
}

TEST(ChildrenTest, RatesChildBenefitByTheChildsPlaceIn2022) {
    // Oldest first: 219, 219, 225, 250 € a month, plus the 100 € bonus each.
    TaxCase c = couple(2022, earner(200'000, 60'000), earner(150'000, 40'000));
    c.children = {bornOn(2012, 1, 1), bornOn(2008, 1, 1), bornOn(2014, 1, 1), bornOn(2010, 1, 1)};
    EXPECT_EQ(compute(c).childBenefitAdded, eur(12 * (219 + 219 + 225 + 250) + 4 * 100));
    // Twins as third and fourth child: 225 and 250 €.
    c.children = {bornOn(2008, 1, 1), bornOn(2010, 1, 1), bornOn(2014, 5, 5), bornOn(2014, 5, 5)};
    EXPECT_EQ(compute(c).childBenefitAdded, eur(12 * (219 + 219 + 225 + 250) + 4 * 100));
    // A given place overrides the order: the youngest named as the fourth child gets 250 €.
    c.children = {bornOn(2012, 1, 1)};
    c.children[0].benefitOrdinal = 4;
    EXPECT_EQ(compute(c).childBenefitAdded, eur(12 * 250 + 100));
}

TEST(ChildrenTest, GivesEachYearsAllowances) {
    // Full allowances per child (both parents): 2021 2 × (2,730 + 1,464) = 8,388; 2022 2 × (2,810 +
    // 1,464) = 8,548; 2023 8,952; 2024 9,540; 2025 2 × (3,336 + 1,464) = 9,600.
    const std::pair<int, Cents> years[] = {
        {2021, eur(8'388)}, {2022, eur(8'548)}, {2023, eur(8'952)}, {2024, eur(9'540)}, {2025, eur(9'600)}};
    for (const auto& [year, allowances] : years) {
        TaxCase c = couple(year, earner(200'000, 60'000), earner(150'000, 40'000));
        c.children = {bornOn(2010, 3, 3)};
        EXPECT_EQ(compute(c).childAllowances, allowances) << year;
    }
}

TEST(ChildrenTest, CapsChildcareCostsPerChildWithEachYearsShare) {
    struct Case {
        int year;
        double costs;
        Cents deductible;
    };
    const Case cases[] = {
        {2024, 3'000, eur(2'000)},  // two thirds
        {2024, 7'000, eur(4'000)},  // 4,666.67, capped at 4,000
        {2025, 3'000, eur(2'400)},  // 80 %
        {2025, 7'000, eur(4'800)},  // 5,600, capped at 4,800
    };
    for (const Case& k : cases) {
        // Single, 40,000 wages; special expenses = childcare, or the 36 € lump sum when it is smaller.
        TaxCase c = single(k.year, earner(40'000, 6'000));
        Child child = bornOn(k.year - 3, 1, 15);
        child.childcareCosts = eur(k.costs);
        c.children = {child};
        const TaxResult r = compute(c);
        EXPECT_EQ(r.specialExpenses, k.deductible) << k.year << " " << k.costs;
        EXPECT_EQ(findItem(r, "Kinderbetreuungskosten")->value, k.deductible);
    }
    // A disabled child of 15 still counts: 2024, 3,000 × 2/3 = 2,000.
    TaxCase disabled = single(2024, earner(40'000, 6'000));
    Child teenager = bornOn(2009, 3, 3);
    teenager.childcareCosts = eur(3'000);
    teenager.disability.degree = 50;
    disabled.children = {teenager};
    EXPECT_EQ(compute(disabled).specialExpenses, eur(2'000));
    // Two children each have their own cap: 2 × 4,000.
    TaxCase c = single(2024, earner(40'000, 6'000));
    c.children = {bornOn(2020, 1, 1), bornOn(2021, 1, 1)};
    c.children[0].childcareCosts = c.children[1].childcareCosts = eur(9'000);
    EXPECT_EQ(compute(c).specialExpenses, eur(8'000));
}

TEST(ChildrenTest, ReliesASingleParentOfTwoChildrenMonthByMonth) {
    // 2025, single mother, both children at home all year: § 24b 4,260 + 240 = 4,500.
    //   total amount of income 45,000 − 1,230 − 4,500 = 39,270; lump sum 36 → income 39,234
    //   each child half: allowances 3,336 + 1,464 = 4,800, benefit 12 × 255 / 2 = 1,530
    //   zone 3: basic(39,234) = 7,077, basic(34,434) = 5,597: saving 1,480 < 1,530 for the first, and
    //   the same for the second (nothing deducted for the first) → child benefit for both
    //   taxable 39,234, income tax 7,077; refund 6,000 − 7,077 = −1,077
    TaxCase c = single(2025, earner(45'000, 6'000));
    c.children = {bornOn(2010, 4, 3), bornOn(2013, 9, 9)};
    c.singleParent = true;
    const TaxResult r = compute(c);
    EXPECT_EQ(r.singleParentRelief, eur(4'500));
    EXPECT_EQ(r.taxableIncome, eur(39'234));
    EXPECT_EQ(r.childAllowances, 0);
    EXPECT_EQ(r.incomeTax, eur(7'077));
    EXPECT_EQ(r.refund, eur(-1'077));
    EXPECT_EQ(findItem(r, "Gesamtbetrag der Einkünfte")->value, eur(39'270));
    EXPECT_EQ(findItem(r, "Entlastungsbetrag für Alleinerziehende")->descriptionDe, "12 Monate");

    // The second child born in September: 8 × 4,260 / 12 + 4 × 4,500 / 12 = 2,840 + 1,500 = 4,340.
    c.children[1] = bornOn(2025, 9, 9);
    c.children[1].fromMonth = 9;
    EXPECT_EQ(compute(c).singleParentRelief, eur(4'340));
    // A child living elsewhere does not raise it: 4,260.
    c.children[1].livesElsewhere = true;
    EXPECT_EQ(compute(c).singleParentRelief, eur(4'260));
    // 2021 and 2022: 4,008 + 240.
    c.year = 2021;
    c.children[1] = bornOn(2013, 9, 9);
    EXPECT_EQ(compute(c).singleParentRelief, eur(4'248));
}

TEST(ChildrenTest, CountsAnAdultChildOnlyWithAReasonAndUntilItsAge) {
    // Born 2 July 2006: 18 is completed at the end of 1 July 2024, so July still began under 18.
    TaxCase c = couple(2024, earner(100'000, 20'000), earner(50'000, 8'000));
    c.children = {bornOn(2006, 7, 2)};
    c.children[0].toMonth = 7;
    EXPECT_NO_THROW(compute(c));
    // Born on 1 July: 18 completed at the end of 30 June, so only January to June count.
    c.children[0].birthDay = 1;
    EXPECT_THROW(compute(c), TaxInputError);
    c.children[0].toMonth = 6;
    EXPECT_EQ(compute(c).childAllowances, eur(9'540 / 2));
    // In training the child counts all year: 9,540.
    c.children[0].toMonth = 12;
    c.children[0].reason = AdultReason::training;
    EXPECT_EQ(compute(c).childAllowances, eur(9'540));
}

// ----- Progression clause § 32b -----

TEST(ProgressionTest, RaisesTheRateInEveryTariffZone) {
    // 2024, single, 10,000 € parental allowance; the wages use up the employee lump sum, so the whole
    // allowance counts. taxable = wages − 1,230 − 36; rate = tariff(taxable + 10,000) / (taxable +
    // 10,000), kept to four decimals of a percent; tax = taxable × rate, rounded down.
    struct Case {
        double wages;
        Cents taxable;
        std::int64_t rate;  // millionths
        Cents tax;
    };
    const Case cases[] = {
        // zone 1: 10,734 alone is tax-free; tariff(20,734) = 1,910 → 9.2119 % → 988
        {12'000, eur(10'734), 92'119, eur(988)},
        // zone 2: tariff(13,734) = 309 alone; tariff(23,734) = 2,686 → 11.3170 % → 1,554
        {15'000, eur(13'734), 113'170, eur(1'554)},
        // zone 3: 7,055 alone; tariff(48,734) = 10,420 → 21.3813 % → 8,281
        {40'000, eur(38'734), 213'813, eur(8'281)},
        // zone 4: 30,831 alone; tariff(108,734) = 35,031 → 32.2171 % → 31,809
        {100'000, eur(98'734), 322'171, eur(31'809)},
        // zone 5: 115,459 alone; tariff(308,734) = 119,959 → 38.8551 % → 116,073
        {300'000, eur(298'734), 388'551, eur(116'073)},
    };
    for (const Case& k : cases) {
        Person p = earner(k.wages, 0);
        p.parentalAllowance = eur(10'000);
        const TaxResult r = compute(single(2024, p));
        EXPECT_EQ(r.taxableIncome, k.taxable) << k.wages;
        EXPECT_EQ(r.progressionBenefits, eur(10'000)) << k.wages;
        EXPECT_EQ(r.specialRate, k.rate) << k.wages;
        EXPECT_EQ(r.tariffTax, k.tax) << k.wages;
    }
}

TEST(ProgressionTest, TakesTheLumpSumTheWagesLeftAndSplitsForACouple) {
    // 2024, joint: she earns 50,000; he had a year of parental allowance (10,000) and no wages, so
    // his whole lump sum 1,230 comes off it: 8,770 (§ 32b (2) sentence 1 no. 1 letter a).
    //   taxable 50,000 − 1,230 − 72 = 48,698; splitting on 57,468 = 8,102 → 14.0982 %
    //   → 48,698 × 14.0982 % = 6,865 (instead of 5,698 without the clause)
    Person him;
    him.parentalAllowance = eur(10'000);
    const TaxResult r = compute(couple(2024, earner(50'000, 6'000), him));
    EXPECT_EQ(r.progressionBenefits, eur(8'770));
    EXPECT_EQ(r.specialRate, 140'982);
    EXPECT_EQ(r.tariffTax, eur(6'865));
    const TaxItem* tariff = findItem(r, "Einkommensteuer laut Tarif");
    EXPECT_EQ(tariff->descriptionDe, "Splittingtarif, besonderer Steuersatz 14,0982 %");
    EXPECT_EQ(findItem(r, "Lohnersatzleistungen (Progressionsvorbehalt)")->value, eur(8'770));
}

TEST(ProgressionTest, LeavesNoLumpSumForTheBenefitsWhenItemisedCostsWereDeducted) {
    // 2022: wages 20,000 with 2,000 € itemised costs (above the 1,200 lump sum): unemployment benefit
    // 6,000 and short-time work allowance 1,000 (line 15) count whole (BFH III R 61/12).
    Person p = earner(20'000, 1'000);
    p.otherWorkExpenses = eur(2'000);
    p.unemploymentBenefit = eur(6'000);
    p.wageStatements[0].wageReplacement = eur(1'000);
    EXPECT_EQ(compute(single(2022, p)).progressionBenefits, eur(7'000));
    // With the lump sum used on the wages nothing is left either: 7,000.
    p.otherWorkExpenses = 0;
    EXPECT_EQ(compute(single(2022, p)).progressionBenefits, eur(7'000));
    // Wages of 500 use 500 of the lump sum; 700 comes off the benefits: 6,300.
    p.wageStatements[0] = wages(500, 0);
    p.wageStatements[0].wageReplacement = eur(1'000);
    EXPECT_EQ(compute(single(2022, p)).progressionBenefits, eur(6'300));
}

// ----- Extraordinary burdens §§ 33, 33b -----

TEST(BurdensTest, ComputesTheReasonableOwnShareStepwiseAtEachBorder) {
    // 5,000 € medical costs; the deduction is 5,000 less the own share on the total amount of income.
    struct Case {
        std::string_view name;
        double wages;  // the income is wages − 1,230
        bool joint;
        int children;
        Cents deduction;
    };
    const Case cases[] = {
        // single, no children: 5 % / 6 % / 7 %
        {"15,340: 5 % × 15,340 = 767", 16'570, false, 0, eur(5'000 - 767)},
        {"15,341: 767 + 6 % × 1 = 767.06", 16'571, false, 0, eur(5'000 - 767.06)},
        {"51,130: 767 + 6 % × 35,790 = 2,914.40", 52'360, false, 0, eur(5'000 - 2'914.40)},
        {"51,131: 2,914.40 + 7 % × 1 = 2,914.47", 52'361, false, 0, eur(5'000 - 2'914.47)},
        {"60,000: 2,914.40 + 7 % × 8,870 = 3,535.30 (not 7 % × 60,000 = 4,200)", 61'230, false, 0,
         eur(5'000 - 3'535.30)},
        // joint, no children: 4 % / 5 % / 6 %: 613.60 + 1,789.50 + 0.06
        {"joint at 51,131", 52'361, true, 0, eur(5'000 - 2'403.16)},
        // one or two children: 2 % / 3 % / 4 %: 306.80 + 1,073.70 + 0.04
        {"one child at 51,131", 52'361, false, 1, eur(5'000 - 1'380.54)},
        // three or more: 1 % / 1 % / 2 %: 153.40 + 357.90 + 0.02
        {"three children at 51,131", 52'361, false, 3, eur(5'000 - 511.32)},
    };
    for (const Case& k : cases) {
        TaxCase c = k.joint ? couple(2024, earner(k.wages, 0), Person{}) : single(2024, earner(k.wages, 0));
        for (int i = 0; i < k.children; ++i) c.children.push_back(bornOn(2015 + i, 1, 1));
        c.medicalCosts = eur(5'000);
        const TaxResult r = compute(c);
        EXPECT_EQ(r.extraordinaryBurdens, k.deduction) << k.name;
        EXPECT_EQ(findItem(r, "Krankheits- und Pflegekosten")->value, k.deduction) << k.name;
    }
}

TEST(BurdensTest, GivesTheDisabilityLumpSumsOfEachLawAndTheTravelLumpSums) {
    // Single, wages 30,000 → total amount of income 29,000; own share 767 + 6 % × 13,660 = 1,586.60
    struct Case {
        std::string_view name;
        Disability disability;
        double medical;
        Cents burdens;
        int year = 2021;
    };
    const Case cases[] = {
        {"degree 20", {.degree = 20}, 0, eur(384)},
        {"degree 50", {.degree = 50}, 0, eur(1'140)},
        {"degree 100", {.degree = 100}, 0, eur(2'840)},
        // 2,120 + travel 900 within the own share → nothing more
        {"degree 80", {.degree = 80}, 0, eur(2'120)},
        // 2,120 + (900 + 1,000 − 1,586.60 = 313.40)
        {"degree 80 with costs", {.degree = 80}, 1'000, eur(2'120 + 313.40)},
        // 1,780 + (900 with mark G + 1,000 − 1,586.60)
        {"degree 70, mark G", {.degree = 70, .walkingImpaired = true}, 1'000, eur(1'780 + 313.40)},
        // mark H: 7,400 + (4,500 − 1,586.60 = 2,913.40)
        {"degree 100, mark H", {.degree = 100, .helpless = true}, 0, eur(7'400 + 2'913.40)},
        // Until 2020: nothing below a degree of 25, 570 for 50, 1,420 for 100, 3,700 for mark H.
        {"2019 degree 20", {.degree = 20}, 0, 0, 2019},
        {"2019 degree 50", {.degree = 50}, 0, eur(570), 2019},
        {"2020 degree 100", {.degree = 100}, 0, eur(1'420), 2020},
        {"2020 degree 100, mark H", {.degree = 100, .helpless = true}, 0, eur(3'700 + 2'913.40), 2020},
    };
    for (const Case& k : cases) {
        Person p = earner(30'000, 3'000);
        p.disability = k.disability;
        TaxCase c = single(k.year, p);
        c.medicalCosts = eur(k.medical);
        EXPECT_EQ(compute(c).extraordinaryBurdens, k.burdens) << k.name;
    }
}

TEST(BurdensTest, SharesTheCareLumpSumAndPassesOnAChildsDisabilityLumpSum) {
    // Care grade 2: 600; grade 3 shared with one other carer: 1,100 / 2 = 550; grade 4: 1,800; a
    // helpless person: 1,800; grade 1: nothing. Together 4,750.
    Person p = earner(30'000, 3'000);
    p.caredPersons = {{.careGrade = 2},
                      {.careGrade = 3, .otherCarers = 1},
                      {.careGrade = 4},
                      {.careGrade = 0, .helpless = true},
                      {.careGrade = 1}};
    TaxResult r = compute(single(2024, p));
    EXPECT_EQ(r.extraordinaryBurdens, eur(4'750));
    EXPECT_EQ(findItem(r, "Pflege-Pauschbetrag")->value, eur(4'750));

    // A child with degree 60 (1,440): half to a single parent, all of it with the whole allowance or
    // to a married couple (§ 33b (5)).
    TaxCase c = single(2024, earner(30'000, 3'000));
    Child k = bornOn(2012, 5, 5);
    k.disability.degree = 60;
    c.children = {k};
    EXPECT_EQ(compute(c).extraordinaryBurdens, eur(720));
    c.children[0].childAllowance = AllowanceShare::full;
    EXPECT_EQ(compute(c).extraordinaryBurdens, eur(1'440));
    TaxCase both = couple(2024, earner(30'000, 3'000), Person{});
    both.children = {k};
    EXPECT_EQ(compute(both).extraordinaryBurdens, eur(1'440));
}

// ----- Home office on a commuting day, from 2023 -----

TEST(HomeOfficeTest, AllowsAHomeOfficeDayOnACommutingDayFrom2023WithoutAnotherWorkplace) {
    // A teacher: 200 days at school (10 km) and 200 days of work at home, no desk at school.
    //   2023: commuting 200 × 10 × 0.30 = 600; home office 200 × 6 = 1,200; itemised 1,800 > 1,230
    Person p = earner(40'000, 5'000);
    p.commutes = {{.days = 200, .distanceKm = 10}};
    p.homeOfficeDays = 200;
    TaxCase c = single(2023, p);
    EXPECT_THROW(compute(c), TaxInputError) << "400 days without the rule";
    c.persons[0].noOtherWorkplace = true;
    EXPECT_EQ(compute(c).totalIncome, eur(40'000 - 1'800));
    c.year = 2022;
    try {
        compute(c);
        ADD_FAILURE() << "accepted in 2022";
    } catch (const TaxInputError& e) {
        EXPECT_EQ(e.field(), "persons[0].noOtherWorkplace");
    }
}

// ----- Contradictory input -----

struct BadInput {
    std::string_view name;
    std::function<void(TaxCase&)> spoil;
    std::string_view field;
};

const BadInput badInputs[] = {
    {"adult child without a reason", [](TaxCase& c) { c.children[0] = bornOn(2004, 5, 5); },
     "children[0].reason"},
    {"child turning 18 counted all year", [](TaxCase& c) { c.children[0] = bornOn(2006, 7, 1); },
     "children[0].toMonth"},
    {"training beyond 25",
     [](TaxCase& c) {
         c.children[0] = bornOn(1998, 5, 5);
         c.children[0].reason = AdultReason::training;
     },
     "children[0].reason"},
    {"job seeking at 22",
     [](TaxCase& c) {
         c.children[0] = bornOn(2002, 1, 10);
         c.children[0].reason = AdultReason::jobSeeking;
     },
     "children[0].reason"},
    {"month 0", [](TaxCase& c) { c.children[0].fromMonth = 0; }, "children[0].fromMonth"},
    {"month 13", [](TaxCase& c) { c.children[0].toMonth = 13; }, "children[0].toMonth"},
    {"months reversed",
     [](TaxCase& c) {
         c.children[0].fromMonth = 8;
         c.children[0].toMonth = 3;
     },
     "children[0].fromMonth"},
    {"months before birth",
     [](TaxCase& c) {
         c.children[0] = bornOn(2024, 6, 6);
         c.children[0].fromMonth = 5;
     },
     "children[0].fromMonth"},
    {"born after the year", [](TaxCase& c) { c.children[0] = bornOn(2025, 1, 1); }, "children[0].birthDate"},
    {"no such date", [](TaxCase& c) { c.children[0] = bornOn(2015, 2, 29); }, "children[0].birthDate"},
    {"negative childcare", [](TaxCase& c) { c.children[0].childcareCosts = -1; },
     "children[0].childcareCosts"},
    {"childcare for a 15-year-old",
     [](TaxCase& c) {
         c.children[0] = bornOn(2009, 3, 3);
         c.children[0].childcareCosts = eur(1'000);
     },
     "children[0].childcareCosts"},
    {"childcare for a child living elsewhere",
     [](TaxCase& c) {
         c.children[0].livesElsewhere = true;
         c.children[0].childcareCosts = eur(1'000);
     },
     "children[0].childcareCosts"},
    {"single parent in a joint assessment",
     [](TaxCase& c) {
         c.filingStatus = FilingStatus::joint;
         c.persons.push_back(Person{});
         c.singleParent = true;
     },
     "singleParent"},
    {"single parent without a child at home",
     [](TaxCase& c) {
         c.children[0].livesElsewhere = true;
         c.singleParent = true;
     },
     "singleParent"},
    {"child's place 31", [](TaxCase& c) { c.children[0].benefitOrdinal = 31; }, "children[0].benefitOrdinal"},
    {"degree 45", [](TaxCase& c) { c.persons[0].disability.degree = 45; }, "persons[0].disability.degree"},
    {"degree 10", [](TaxCase& c) { c.persons[0].disability.degree = 10; }, "persons[0].disability.degree"},
    {"mark without degree", [](TaxCase& c) { c.persons[0].disability.blind = true; },
     "persons[0].disability.degree"},
    {"child's degree 110", [](TaxCase& c) { c.children[0].disability.degree = 110; },
     "children[0].disability.degree"},
    {"care grade 0", [](TaxCase& c) { c.persons[0].caredPersons = {CaredPerson{}}; },
     "persons[0].caredPersons[0].careGrade"},
    {"care grade 6", [](TaxCase& c) { c.persons[0].caredPersons = {{.careGrade = 6}}; },
     "persons[0].caredPersons[0].careGrade"},
    {"negative other carers",
     [](TaxCase& c) { c.persons[0].caredPersons = {{.careGrade = 2, .otherCarers = -1}}; },
     "persons[0].caredPersons[0].otherCarers"},
    {"negative parental allowance", [](TaxCase& c) { c.persons[0].parentalAllowance = -1; },
     "persons[0].parentalAllowance"},
    {"negative sickness benefit", [](TaxCase& c) { c.persons[0].sicknessBenefit = -1; },
     "persons[0].sicknessBenefit"},
    {"negative short-time allowance", [](TaxCase& c) { c.persons[0].wageStatements[0].wageReplacement = -1; },
     "persons[0].wageStatements[0].wageReplacement"},
    {"negative medical costs", [](TaxCase& c) { c.medicalCosts = -1; }, "medicalCosts"},
};

TEST(FamilyInputTest, RefusesContradictoryCasesNamingTheField) {
    for (const BadInput& bad : badInputs) {
        SCOPED_TRACE(bad.name);
        TaxCase c = single(2024, earner(40'000, 5'000));
        c.children = {bornOn(2015, 6, 15)};
        ASSERT_NO_THROW(compute(c));
        bad.spoil(c);
        try {
            compute(c);
            ADD_FAILURE() << "accepted";
        } catch (const TaxInputError& e) {
            EXPECT_EQ(e.field(), bad.field) << e.what();
        }
    }
}

}  // namespace
}  // namespace qv::tax
