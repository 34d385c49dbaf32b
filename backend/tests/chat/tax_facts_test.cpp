#include "chat/tax_facts.hpp"

#include <gtest/gtest.h>

#include "tax/tax_engine.hpp"

using namespace qv::chat;
namespace tax = qv::tax;

namespace {

// A married couple in Bavaria, both in church, two wage statements for him, one for her.
Facts couple() {
    return Facts{{"filing.maritalStatus", "married"},
                 {"filing.joint", true},
                 {"residence.state", "BY"},
                 {"person.church", true},
                 {"partner.church", false},
                 {"work.payslip1.line3", 30000},
                 {"work.payslip1.line4", 3500.5},
                 {"work.payslip1.line6", 200},
                 {"work.payslip1.line7", 50},
                 {"work.payslip2.line3", 12000},
                 {"partner.payslip.line3", 20000},
                 {"partner.payslip.line23a", 1860},
                 {"commute.travelled", true},
                 {"commute.days", 200},
                 {"commute.distanceKm", 31},
                 {"commute.means", "car"},
                 {"homeoffice.days", 20},
                 {"expenses.computer", 899.99},
                 {"expenses.books", 100},
                 {"expenses.union", 240},
                 {"expenses.accountFee", true},
                 {"insurance.other.liability", 80},
                 {"insurance.other.accident", 120},
                 {"donations.amount", 150},
                 {"household.craftsmen", 1000}};
}

}  // namespace

TEST(TaxFacts, BuildsTheCaseTheFactsDescribe) {
    auto c = tax_case_from_facts(2024, couple());
    EXPECT_EQ(c.year, 2024);
    EXPECT_EQ(c.filingStatus, tax::FilingStatus::joint);
    ASSERT_TRUE(c.residence);
    EXPECT_EQ(*c.residence, tax::State::BY);
    ASSERT_EQ(c.persons.size(), 2u);
    const auto& him = c.persons[0];
    EXPECT_TRUE(him.churchMember);
    ASSERT_EQ(him.wageStatements.size(), 2u);
    EXPECT_EQ(him.wageStatements[0].grossWage, 3'000'000);
    EXPECT_EQ(him.wageStatements[0].wageTax, 350'050);
    EXPECT_EQ(him.wageStatements[0].churchTax, 25'000);  // lines 6 and 7 together
    ASSERT_EQ(him.commutes.size(), 1u);
    EXPECT_EQ(him.commutes[0].days, 200);
    EXPECT_EQ(him.commutes[0].distanceKm, 31);
    EXPECT_TRUE(him.commutes[0].ownCar);
    EXPECT_EQ(him.homeOfficeDays, 20);
    EXPECT_EQ(him.workEquipment, 99'999);
    EXPECT_EQ(him.otherWorkExpenses, 24'000 + 1'600);
    EXPECT_EQ(him.otherInsurance, 20'000);
    const auto& her = c.persons[1];
    EXPECT_FALSE(her.churchMember);
    ASSERT_EQ(her.wageStatements.size(), 1u);
    EXPECT_EQ(her.wageStatements[0].pensionEmployee, 186'000);
    EXPECT_EQ(c.donations, 15'000);
    EXPECT_EQ(c.craftsmenLabour, 100'000);
}

// Line 24b of the wage statement: the employer's tax-free subsidy to private health insurance is
// taken off the contributions that count as paid.
TEST(TaxFacts, EmployerSubsidyToPrivateHealthInsuranceLowersTheRefundAsTheEngineSays) {
    Facts facts{{"residence.state", "HH"},
                {"work.payslip1.line3", 70000},
                {"work.payslip1.line4", 15000},
                {"insurance.privateHealth", 7200}};
    Facts subsidised = facts;
    subsidised["work.payslip1.line24b"] = 3600;

    tax::TaxCase expected;
    expected.year = 2024;
    expected.residence = tax::State::HH;
    tax::Person person;
    person.privateHealthAndCare = 720'000;
    tax::WageStatement statement;
    statement.grossWage = 7'000'000;
    statement.wageTax = 1'500'000;
    statement.healthSubsidyEmployer = 360'000;
    person.wageStatements.push_back(statement);
    expected.persons.push_back(person);

    EXPECT_EQ(refund_cents(2024, subsidised), tax::compute(expected).refund);
    EXPECT_LT(refund_cents(2024, subsidised), refund_cents(2024, facts));
    EXPECT_TRUE(changes_tax_case(facts, subsidised));
}

TEST(TaxFacts, AnswersThatWereNotGivenKeepTheDefaults) {
    Facts facts{{"filing.maritalStatus", "single"},
                {"commute.travelled", false},
                {"commute.days", 100},
                {"work.payslip1.line3", 25000}};
    auto c = tax_case_from_facts(2023, facts);
    EXPECT_EQ(c.filingStatus, tax::FilingStatus::single);
    ASSERT_EQ(c.persons.size(), 1u);
    EXPECT_TRUE(c.persons[0].commutes.empty());  // a stale day count without travel does not count
    EXPECT_FALSE(c.residence);
}

TEST(TaxFacts, RefundComesFromTheEngineAndIsZeroBeforeAnyWage) {
    auto facts = couple();
    EXPECT_EQ(refund_cents(2024, facts), tax::compute(tax_case_from_facts(2024, facts)).refund);
    EXPECT_EQ(refund_cents(2024, Facts{{"person.church", true}}), 0);
}
