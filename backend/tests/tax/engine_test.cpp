// Whole cases through the engine, checked against hand calculations written beside each case.
#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "tax/tax_engine.hpp"

namespace qv::tax {
namespace {

constexpr Cents eur(double amount) {
    return static_cast<Cents>(amount * 100.0 + (amount < 0 ? -0.5 : 0.5));
}

WageStatement statement(double gross, double wageTax, double church = 0, double solidarity = 0) {
    return {.grossWage = eur(gross),
            .wageTax = eur(wageTax),
            .solidaritySurcharge = eur(solidarity),
            .churchTax = eur(church)};
}

// Statutory social insurance lines of a statement.
WageStatement withInsurance(WageStatement w, double pension, double health, double care,
                            double unemployment) {
    w.pensionEmployee = w.pensionEmployer = eur(pension);
    w.healthEmployee = eur(health);
    w.careEmployee = eur(care);
    w.unemploymentEmployee = eur(unemployment);
    return w;
}

// A single person's case without church membership.
TaxCase alone(int year, Person p) {
    TaxCase c;
    c.year = year;
    c.persons = {std::move(p)};
    return c;
}

TaxCase employeeWithCommuteAndHomeOffice() {
    // The employee of the README example.
    Person p;
    p.churchMember = true;
    p.wageStatements = {withInsurance(statement(50'000, 7'000, 630), 4'650, 4'075, 850, 650)};
    p.commutes = {{.days = 220, .distanceKm = 30, .ownCar = true}};
    p.homeOfficeDays = 100;
    p.workEquipment = eur(500);
    return {.year = 2024, .filingStatus = FilingStatus::single, .residence = State::NW, .persons = {p}};
}

TaxCase marriedCouple() {
    Person a;
    a.churchMember = true;
    a.wageStatements = {withInsurance(statement(60'000, 8'400, 624), 5'580, 4'920, 1'020, 780)};
    a.commutes = {{.days = 200, .distanceKm = 15, .ownCar = false}};
    Person b;
    b.churchMember = true;
    b.wageStatements = {withInsurance(statement(30'000, 4'100, 312), 2'790, 2'460, 510, 390)};
    b.workEquipment = eur(300);
    return {.year = 2023, .filingStatus = FilingStatus::joint, .residence = State::BY, .persons = {a, b}};
}

TaxCase twoJobsWithBackPayment() {
    Person p;
    p.wageStatements = {withInsurance(statement(40'000, 5'000), 3'720, 3'400, 720, 520),
                        withInsurance(statement(12'000, 1'800), 1'116, 1'020, 216, 156)};
    return {.year = 2025, .filingStatus = FilingStatus::single, .residence = State::HH, .persons = {p}};
}

TaxCase creditsAndDonations() {
    Person p;
    p.wageStatements = {statement(20'000, 1'500)};
    return {.year = 2022,
            .filingStatus = FilingStatus::single,
            .residence = std::nullopt,
            .persons = {p},
            .donations = eur(5'000),
            .householdMinijob = eur(3'000),
            .householdServices = eur(1'000),
            .craftsmenLabour = eur(8'000)};
}

TaxCase coupleWithOneChurchMember() {
    Person member;
    member.churchMember = true;
    member.wageStatements = {statement(50'000, 9'000, 630)};
    Person other;
    other.wageStatements = {statement(20'000, 1'000)};
    return {.year = 2024,
            .filingStatus = FilingStatus::joint,
            .residence = State::NW,
            .persons = {member, other}};
}

TaxCase surchargeInMitigationZone() {
    Person p;
    p.wageStatements = {statement(80'000, 20'000, 0, 500)};
    p.privateHealthAndCare = eur(6'000);
    p.otherInsurance = eur(500);
    return {.year = 2021, .filingStatus = FilingStatus::single, .residence = std::nullopt, .persons = {p}};
}

struct EndToEndCase {
    std::string_view name;
    std::function<TaxCase()> build;
    Cents taxableIncome;
    Cents incomeTax;
    Cents solidarity;
    Cents church;
    Cents refund;
};

const EndToEndCase endToEndCases[] = {
    // 2024, single, North Rhine-Westphalia, church member.
    //   commuting 220 × (20 × 0.30 + 10 × 0.38) = 2,156; home office 100 × 6 = 600; equipment 500
    //   expenses 3,256 > lump sum 1,230 → income 50,000 − 3,256 = 46,744
    //   pension (4,650 + 4,650) × 100 % − employer 4,650 = 4,650; health 4,075 × 96 % + care 850 = 4,762;
    //   unemployment 650 does not count (basic health 4,762 already above 1,900); church tax paid 630
    //   taxable 46,744 − 4,650 − 4,762 − 630 = 36,702; tariff 2024 zone 3: 6,415
    //   no surcharge (below 18,130); church 9 % = 577.35
    //   refund 7,000 + 630 − 6,415 − 577.35 = 637.65
    {"employee with commute and home office", employeeWithCommuteAndHomeOffice, eur(36'702), eur(6'415), 0,
     eur(577.35), eur(637.65)},
    // 2023, joint, Bavaria, both church members.
    //   commuting 200 × 15 × 0.30 = 900 < 1,230 → lump sum; equipment 300 < 1,230 → lump sum
    //   incomes 58,770 + 28,770 = 87,540
    //   pension 16,740 − employer 8,370 = 8,370; health (4,920 + 2,460) × 96 % + 1,530 = 8,614.80;
    //   church tax paid 936 → special expenses 17,920.80 → taxable 69,619 (cents dropped)
    //   splitting 2 × tariff(34,809) = 2 × 6,156 = 12,312; surcharge 0 (below 35,086); church 8 % = 984.96
    //   refund 8,400 + 4,100 + 624 + 312 − 12,312 − 984.96 = 139.04
    {"married couple with two statements", marriedCouple, eur(69'619), eur(12'312), 0, eur(984.96),
     eur(139.04)},
    // 2025, single, no church, two jobs.
    //   wages 52,000 − lump sum 1,230 = 50,770
    //   pension 9,672 − 4,836 = 4,836; health 4,420 × 96 % + 936 = 5,179.20; special lump sum 36
    //   taxable 50,770 − 10,051.20 = 40,718; tariff 2025 zone 3: 7,551; no surcharge
    //   refund 6,800 − 7,551 = −751 (back payment)
    {"two jobs with back payment", twoJobsWithBackPayment, eur(40'718), eur(7'551), 0, 0, eur(-751)},
    // 2022, single: lump sum 1,200 → income 18,800; donations capped at 20 % = 3,760 → taxable 15,040
    //   tariff 2022 zone 3: 896; credits 200 + 1,200 (cap) + 510 (cap) = 1,910 use up the 896
    //   refund 1,500 − 0 = 1,500
    {"credits and donations beyond their caps", creditsAndDonations, eur(15'040), 0, 0, 0, eur(1'500)},
    // 2024, joint, North Rhine-Westphalia, only the first spouse a church member.
    //   incomes 48,770 + 18,770; church tax paid 630 → taxable 66,910; splitting 2 × 5,424 = 10,848
    //   church base: 10,848 × basic(48,770) / (basic(48,770) + basic(18,770)) = 10,848 × 10,433 / 11,852
    //   = 9,549.20; church 9 % = 859.42
    //   refund 9,000 + 1,000 + 630 − 10,848 − 859.42 = −1,077.42
    {"couple with one church member", coupleWithOneChurchMember, eur(66'910), eur(10'848), 0, eur(859.42),
     eur(-1'077.42)},
    // 2021, single: income 80,000 − 1,000 = 79,000; basic health 6,000 beats the 1,900 cap on all
    //   insurance, so the other 500 is lost; special lump sum 36 → taxable 72,964
    //   tariff 2021 zone 4: 0.42 × 72,964 − 9,136.63 = 21,508.25 → 21,508
    //   surcharge min(5.5 % = 1,182.94, 11.9 % × (21,508 − 16,956) = 541.688) = 541.68
    //   refund 20,000 + 500 − 21,508 − 541.68 = −1,549.68
    {"surcharge in the mitigation zone", surchargeInMitigationZone, eur(72'964), eur(21'508), eur(541.68), 0,
     eur(-1'549.68)},
};

TEST(EngineTest, ComputesWholeCasesLikeTheHandCalculation) {
    for (const EndToEndCase& c : endToEndCases) {
        SCOPED_TRACE(c.name);
        const TaxResult r = compute(c.build());
        EXPECT_EQ(r.taxableIncome, c.taxableIncome);
        EXPECT_EQ(r.incomeTax, c.incomeTax);
        EXPECT_EQ(r.solidaritySurcharge, c.solidarity);
        EXPECT_EQ(r.churchTax, c.church);
        EXPECT_EQ(r.refund, c.refund);
        EXPECT_EQ(r.refund, r.withheld - r.incomeTax - r.solidaritySurcharge - r.churchTax);
    }
}

TEST(EngineTest, CapsTheDistanceAllowanceOnlyWithoutACar) {
    // 230 days × 80 km: 230 × (20 × 0.30 + 60 × 0.38) = 6,624, capped at 4,500 by train.
    for (const bool ownCar : {true, false}) {
        TaxCase c = twoJobsWithBackPayment();
        c.persons[0].commutes = {{.days = 230, .distanceKm = 80, .ownCar = ownCar}};
        const TaxResult r = compute(c);
        EXPECT_EQ(r.totalIncome, eur(52'000) - (ownCar ? eur(6'624) : eur(4'500))) << ownCar;
    }
}

TEST(EngineTest, CapsTheHomeOfficeAllowancePerYear) {
    struct Case {
        int year;
        int days;
        Cents allowance;
    };
    // 5 € a day up to 600 € until 2022; 6 € a day up to 1,260 € from 2023.
    const Case cases[] = {
        {2021, 100, eur(500)}, {2022, 200, eur(600)}, {2023, 200, eur(1'200)}, {2025, 250, eur(1'260)}};
    for (const Case& k : cases) {
        TaxCase c = twoJobsWithBackPayment();
        c.year = k.year;
        c.persons[0].homeOfficeDays = k.days;
        c.persons[0].otherWorkExpenses = eur(2'000);  // keeps the itemised costs above the lump sum
        EXPECT_EQ(compute(c).totalIncome, eur(52'000) - eur(2'000) - k.allowance) << k.year;
    }
}

TEST(EngineTest, LimitsTheLumpSumToTheWagesOfTheSpouse) {
    // A spouse earning 500 € deducts 500 €, not the whole lump sum: the couple's income stays 0 there.
    TaxCase c = coupleWithOneChurchMember();
    c.persons[1].wageStatements = {statement(500, 0)};
    EXPECT_EQ(compute(c).totalIncome, eur(50'000 - 1'230));
}

TEST(EngineTest, DeductsOnlyTheEmployeesPartOfPensionContributionsUnder2023Rules) {
    // 2021: 92 % of (4,650 + 4,650) = 8,556 minus the employer's 4,650 = 3,906.
    TaxCase c = employeeWithCommuteAndHomeOffice();
    c.year = 2021;
    c.persons[0].commutes.clear();
    c.persons[0].homeOfficeDays = 0;
    c.persons[0].workEquipment = 0;
    const TaxResult r = compute(c);
    // income 49,000; health 4,762; church 630 → taxable 49,000 − 3,906 − 4,762 − 630 = 39,702
    EXPECT_EQ(r.taxableIncome, eur(39'702));
}

TEST(EngineTest, AppliesTheInsuranceCapsOfEachPerson) {
    struct Case {
        std::string_view name;
        std::function<TaxCase()> build;
        Cents specialExpenses;
    };
    const Case cases[] = {
        // Private health 8,000 less the employer's tax-free 4,000 = 4,000 basic, above the 1,900 cap, so
        // the 1,000 other insurance is lost; pension 13,020 − 6,510 = 6,510; lump sum 36.
        {"privately insured employee",
         [] {
             TaxCase c = twoJobsWithBackPayment();
             WageStatement w = statement(70'000, 12'000);
             w.pensionEmployee = w.pensionEmployer = eur(6'510);
             w.healthSubsidyEmployer = eur(4'000);
             c.persons[0].wageStatements = {w};
             c.persons[0].privateHealthAndCare = eur(8'000);
             c.persons[0].otherInsurance = eur(1'000);
             return c;
         },
         eur(6'510 + 4'000 + 36)},
        // Other insurance 5,000 within 1,900 + 1,900: the spouse without wages is insured through the
        // family. Lump sum 72.
        {"spouse insured through the family",
         [] {
             TaxCase c = coupleWithOneChurchMember();
             c.persons[0].churchMember = false;
             c.persons[0].wageStatements[0].churchTax = 0;
             c.persons[1].wageStatements.clear();
             c.persons[0].otherInsurance = eur(5'000);
             return c;
         },
         eur(3'800 + 72)},
        // The same spouse paying 500 own health insurance: caps 1,900 + 2,800 = 4,700.
        {"spouse paying own health insurance",
         [] {
             TaxCase c = coupleWithOneChurchMember();
             c.persons[0].churchMember = false;
             c.persons[0].wageStatements[0].churchTax = 0;
             c.persons[1].wageStatements.clear();
             c.persons[0].otherInsurance = eur(5'000);
             c.persons[1].privateHealthAndCare = eur(500);
             return c;
         },
         eur(4'700 + 72)},
    };
    for (const Case& c : cases) EXPECT_EQ(compute(c.build()).specialExpenses, c.specialExpenses) << c.name;
}

// The 4 % of statutory health contributions that stands for the sick-pay entitlement is not basic
// cover (§ 10 (1) no. 3 letter a sentence 4 EStG) but a further insurance contribution (§ 10 (1) no. 3a),
// deductible with unemployment and other insurance within the 1,900 € cap of § 10 (4) EStG while the
// basic cover stays below the cap. 2023, single, wages 14,000 €, wage tax 300 €.
TEST(EngineTest, CountsTheSickPayShareOfHealthContributionsAsOtherInsuranceWithinTheCap) {
    struct Case {
        double health;
        double unemployment;
        Cents specialExpenses;
    };
    const Case cases[] = {
        // The issue's case: basic 1,000 × 96 % = 960; share 40 within the cap → 960 + 40 + lump sum 36.
        {1'000, 0, eur(1'036)},
        // With 200 unemployment insurance: 960 + (40 + 200) + 36 = 1,236.
        {1'000, 200, eur(1'236)},
        // Basic and share exactly fill the cap: 1,824 + 76 = 1,900, all of it deducted, + 36.
        {1'900, 0, eur(1'936)},
        // One cent above the cap: share 76.00 (4 % of 1,900.01, cents dropped), basic 1,824.01;
        // other insurance min(1,900.01, 1,900) − 1,824.01 = 75.99 → 1,900 + 36.
        {1'900.01, 0, eur(1'936)},
        // Basic 1,872 below the cap, share 78 reaches past it: only 28 counts → 1,900 + 36.
        {1'950, 0, eur(1'936)},
        // Basic 1,920 alone passes the cap: no other insurance, the share is lost as the law says.
        {2'000, 500, eur(1'956)},
    };
    for (const Case& k : cases) {
        Person p;
        WageStatement w = statement(14'000, 300);
        w.healthEmployee = eur(k.health);
        w.unemploymentEmployee = eur(k.unemployment);
        p.wageStatements = {w};
        EXPECT_EQ(compute(alone(2023, p)).specialExpenses, k.specialExpenses)
            << k.health << " / " << k.unemployment;
    }
}

// The issue's minimal case end to end: income 14,000 − 1,230 = 12,770; special expenses 1,036;
// taxable 11,734; tariff 2023 zone 2: y = 0.0826, (979.18 × 0.0826 + 1,400) × 0.0826 = 122.32 → 122;
// refund 300 − 122 = 178 (the engine used to answer 996 / 11,774 / 128 / 172).
TEST(EngineTest, RefundsTheLowEarnerOfTheSickPayIssue) {
    Person p;
    WageStatement w = statement(14'000, 300);
    w.healthEmployee = eur(1'000);
    p.wageStatements = {w};
    const TaxResult r = compute(alone(2023, p));
    EXPECT_EQ(r.specialExpenses, eur(1'036));
    EXPECT_EQ(r.taxableIncome, eur(11'734));
    EXPECT_EQ(r.incomeTax, eur(122));
    EXPECT_EQ(r.refund, eur(178));
}

TEST(EngineTest, ClampsTaxableIncomeAtZeroWhenExpensesExceedWages) {
    TaxCase c = creditsAndDonations();
    c.persons[0].otherWorkExpenses = eur(25'000);
    const TaxResult r = compute(c);
    EXPECT_EQ(r.totalIncome, eur(-5'000));
    EXPECT_EQ(r.taxableIncome, 0);
    EXPECT_EQ(r.refund, eur(1'500));
}

TEST(EngineTest, AcceptsEveryDayOfALeapYear) {
    TaxCase c = employeeWithCommuteAndHomeOffice();
    c.persons[0].commutes = {{.days = 266, .distanceKm = 10}};
    c.persons[0].homeOfficeDays = 100;  // 366 days in 2024
    EXPECT_NO_THROW(compute(c));
    c.year = 2023;
    EXPECT_THROW(compute(c), TaxInputError);
}

struct BadInput {
    std::string_view name;
    std::function<void(TaxCase&)> spoil;
    std::string_view field;
};

const BadInput badInputs[] = {
    {"year before the tables", [](TaxCase& c) { c.year = 2018; }, "year"},
    {"year after the tables", [](TaxCase& c) { c.year = 2026; }, "year"},
    {"no person", [](TaxCase& c) { c.persons.clear(); }, "persons"},
    {"joint with one person", [](TaxCase& c) { c.filingStatus = FilingStatus::joint; }, "persons"},
    {"single with two persons", [](TaxCase& c) { c.persons.push_back(c.persons[0]); }, "persons"},
    {"no wage statement", [](TaxCase& c) { c.persons[0].wageStatements.clear(); }, "persons"},
    {"negative wage", [](TaxCase& c) { c.persons[0].wageStatements[0].grossWage = -1; },
     "persons[0].wageStatements[0].grossWage"},
    {"negative withheld church tax", [](TaxCase& c) { c.persons[0].wageStatements[0].churchTax = -100; },
     "persons[0].wageStatements[0].churchTax"},
    {"wage tax above the wage", [](TaxCase& c) { c.persons[0].wageStatements[0].wageTax = eur(60'000); },
     "persons[0].wageStatements[0].wageTax"},
    {"absurd amount", [](TaxCase& c) { c.persons[0].workEquipment = eur(2e9); }, "persons[0].workEquipment"},
    {"negative donations", [](TaxCase& c) { c.donations = -5; }, "donations"},
    {"negative craftsmen costs", [](TaxCase& c) { c.craftsmenLabour = -5; }, "craftsmenLabour"},
    {"367 commuting days", [](TaxCase& c) { c.persons[0].commutes[0].days = 367; },
     "persons[0].commutes[0].days"},
    {"negative commuting days", [](TaxCase& c) { c.persons[0].commutes[0].days = -1; },
     "persons[0].commutes[0].days"},
    {"commutes adding up beyond the year",
     [](TaxCase& c) { c.persons[0].commutes.push_back({.days = 200, .distanceKm = 5}); },
     "persons[0].commutes"},
    {"negative distance", [](TaxCase& c) { c.persons[0].commutes[0].distanceKm = -3; },
     "persons[0].commutes[0].distanceKm"},
    {"400 home-office days", [](TaxCase& c) { c.persons[0].homeOfficeDays = 400; },
     "persons[0].homeOfficeDays"},
    {"commuting and home office beyond the year", [](TaxCase& c) { c.persons[0].homeOfficeDays = 200; },
     "persons[0].homeOfficeDays"},
    {"home office before its lump sum", [](TaxCase& c) { c.year = 2019; }, "persons[0].homeOfficeDays"},
    {"church member without state", [](TaxCase& c) { c.residence.reset(); }, "residence"},
};

TEST(EngineTest, RejectsBadInputNamingTheField) {
    for (const BadInput& bad : badInputs) {
        SCOPED_TRACE(bad.name);
        TaxCase c = employeeWithCommuteAndHomeOffice();
        bad.spoil(c);
        try {
            compute(c);
            ADD_FAILURE() << "accepted";
        } catch (const TaxInputError& e) {
            EXPECT_EQ(e.field(), bad.field);
        }
    }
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

TEST(ItemTreeTest, ExplainsTheResultWithTheFiguresOfTheCase) {
    const TaxResult r = compute(employeeWithCommuteAndHomeOffice());
    ASSERT_EQ(r.sections.size(), 4u);
    struct Row {
        std::string_view label;
        Cents value;
        std::optional<Operation> operation;
    };
    const Row rows[] = {
        {"Bruttoarbeitslohn", eur(50'000), Operation::addition},
        {"Werbungskosten", eur(3'256), Operation::subtraction},
        {"Wege zur Arbeit", eur(2'156), Operation::addition},
        {"Homeoffice-Pauschale", eur(600), Operation::addition},
        {"Arbeitsmittel", eur(500), Operation::addition},
        {"Vorsorgeaufwendungen", eur(9'412), Operation::subtraction},
        {"Zu versteuerndes Einkommen", eur(36'702), std::nullopt},
        {"Einkommensteuer laut Tarif", eur(6'415), Operation::addition},
        {"Kirchensteuer", eur(577.35), Operation::addition},
        {"Bereits gezahlt", eur(7'630), Operation::addition},
        {"Voraussichtliche Erstattung", eur(637.65), std::nullopt},
    };
    for (const Row& row : rows) {
        const TaxItem* item = findItem(r, row.label);
        ASSERT_NE(item, nullptr) << row.label;
        EXPECT_EQ(item->value, row.value) << row.label;
        EXPECT_EQ(item->operation, row.operation) << row.label;
        EXPECT_FALSE(item->label.en.empty()) << row.label;
    }
    EXPECT_EQ(findItem(r, "Wege zur Arbeit")->descriptionDe, "30 km × 220 Tage");
    EXPECT_EQ(findItem(r, "Wege zur Arbeit")->descriptionEn, "30 km × 220 days");
    EXPECT_TRUE(findItem(r, "Zu versteuerndes Einkommen")->isImportant);
    EXPECT_TRUE(findItem(r, "Voraussichtliche Erstattung")->isSum);
    EXPECT_EQ(findItem(r, "Steuerermäßigungen"), nullptr) << "no credits, no credit row";
}

TEST(ItemTreeTest, NamesABackPaymentAndShowsItsAmountUnsigned) {
    const TaxResult r = compute(twoJobsWithBackPayment());
    EXPECT_EQ(findItem(r, "Voraussichtliche Erstattung"), nullptr);
    const TaxItem* back = findItem(r, "Voraussichtliche Nachzahlung");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->value, eur(751));
    EXPECT_EQ(back->label.en, "Estimated back payment");
    EXPECT_EQ(findItem(r, "Werbungskosten")->descriptionDe,
              "Arbeitnehmer-Pauschbetrag, höher als die einzelnen Kosten");
}

TEST(ItemTreeTest, ShowsTheCreditsActuallyUsedAndEachSpouse) {
    const TaxResult credits = compute(creditsAndDonations());
    const TaxItem* creditRow = findItem(credits, "Steuerermäßigungen");
    ASSERT_NE(creditRow, nullptr);
    EXPECT_EQ(creditRow->value, eur(896));
    EXPECT_EQ(creditRow->items.size(), 3u);
    EXPECT_EQ(findItem(credits, "Einkommensteuer")->value, 0);

    const TaxResult couple = compute(marriedCouple());
    EXPECT_NE(findItem(couple, "Einkünfte aus nichtselbständiger Arbeit – Person 1"), nullptr);
    EXPECT_EQ(findItem(couple, "Einkünfte aus nichtselbständiger Arbeit – Person 2")->value, eur(28'770));
    EXPECT_EQ(findItem(couple, "Einkommensteuer laut Tarif")->descriptionDe, "Splittingtarif");
}

}  // namespace
}  // namespace qv::tax
