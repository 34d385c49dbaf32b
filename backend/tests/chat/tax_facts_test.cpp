/*
 * Checks that tax_case_from_facts turns flat interview facts (dotted keys mapped to JSON values)
 * into a tax::TaxCase, and that refund_cents and changes_tax_case agree with tax::compute on that
 * case. Euro amounts in facts become integer cents in the case, for example 30000 becomes
 * 3'000'000. Several tests store answers that are stale or out of scope and check that they are
 * ignored: children past the count, benefits not in the chosen kinds, commute days without travel,
 * partner data without joint filing, and answers for years where they do not apply. The facts are
 * built directly in each test, with no service involved.
 */
#include "chat/tax_facts.hpp"

#include <gtest/gtest.h>

#include "tax/tax_engine.hpp"

using namespace qv::chat;
namespace tax = qv::tax;
namespace json = boost::json;

namespace {

// A married couple in Bavaria, both in church, two wage statements for him, one for her.
Facts couple() {
    // Joint filing yields two persons. payslip1 and payslip2 go to the first person and
    // partner.payslip to the second.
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
    // Cents conversion: 30000 becomes 3'000'000 and 3500.5 becomes 350'050, so fractional euros
    // must survive.
    EXPECT_EQ(him.wageStatements[0].grossWage, 3'000'000);
    EXPECT_EQ(him.wageStatements[0].wageTax, 350'050);
    // 200 + 50 euros = 250 euros = 25'000 cents.
    EXPECT_EQ(him.wageStatements[0].churchTax, 25'000);  // lines 6 and 7 together
    ASSERT_EQ(him.commutes.size(), 1u);
    EXPECT_EQ(him.commutes[0].days, 200);
    EXPECT_EQ(him.commutes[0].distanceKm, 31);
    // commute.means "car" sets ownCar; days and distance are copied unscaled.
    EXPECT_TRUE(him.commutes[0].ownCar);
    EXPECT_EQ(him.homeOfficeDays, 20);
    // expenses.computer 899.99 becomes 99'999 cents of work equipment.
    EXPECT_EQ(him.workEquipment, 99'999);
    // Union dues of 240 euros plus 1'600 cents that the case gains when expenses.accountFee is
    // true.
    EXPECT_EQ(him.otherWorkExpenses, 24'000 + 1'600);
    // Liability 80 + accident 120 = 200 euros, summed into otherInsurance.
    EXPECT_EQ(him.otherInsurance, 20'000);
    const auto& her = c.persons[1];
    EXPECT_FALSE(her.churchMember);
    ASSERT_EQ(her.wageStatements.size(), 1u);
    // partner.payslip.line23a 1860 becomes the partner's employee pension share of 186'000 cents.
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

    // The case built by hand sets only residence, private health insurance and one wage statement.
    // The refunds can only match if the mapping from facts adds nothing else that changes the
    // result.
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
    // commute.travelled false overrides the 100 days answered earlier.
    EXPECT_TRUE(c.persons[0].commutes.empty());  // a stale day count without travel does not count
    EXPECT_FALSE(c.residence);
}

TEST(TaxFacts, RefundComesFromTheEngineAndIsZeroBeforeAnyWage) {
    auto facts = couple();
    EXPECT_EQ(refund_cents(2024, facts), tax::compute(tax_case_from_facts(2024, facts)).refund);
    // A fact set with no wage statement yields a refund of 0.
    EXPECT_EQ(refund_cents(2024, Facts{{"person.church", true}}), 0);
}

// A single mother with two children, parental allowance, medical costs, a disability and a cared-for
// parent, as the children, benefits and burdens tasks store the answers.
TEST(TaxFacts, BuildsChildrenBenefitsAndBurdensFromTheirTasks) {
    Facts facts{{"residence.state", "NW"},
                {"work.payslip1.line3", 30000},
                {"work.payslip1.line4", 2000},
                {"work.payslip1.line15", 1200},
                {"insurance.other.healthExtras", 300},
                {"homeoffice.noOtherWorkplace", true},
                {"children.has", true},
                {"children.count", 2},
                {"child1.birthday", "02.07.2006"},
                {"child1.fromMonth", 1},
                {"child1.toMonth", 12},
                {"child1.adult", true},
                {"child1.reason", "training"},
                {"child1.allowances", "full"},
                {"child1.atHome", true},
                {"child2.birthday", "15.03.2019"},
                {"child2.fromMonth", 1},
                {"child2.toMonth", 12},
                {"child2.allowances", "careTransferred"},
                {"child2.atHome", true},
                {"child2.childcarePaid", true},
                {"child2.childcare", 2400},
                {"child2.disabled", true},
                {"child2.disability.degree", 50},
                {"child2.disability.marks", json::array{"none"}},
                // a third child from an earlier answer of 3, no longer counted
                {"child3.birthday", "01.01.2020"},
                {"child3.fromMonth", 1},
                {"child3.toMonth", 12},
                {"children.singleParent", true},
                {"benefits.kinds", json::array{"parental", "sickness"}},
                {"benefits.parental", 3600},
                {"benefits.sickness", 800},
                {"benefits.unemployment", 999},  // answered before the kinds changed: not counted
                {"burdens.hasMedical", true},
                {"burdens.medical", 1500},
                {"disability.has", true},
                {"disability.degree", 80},
                {"disability.marks", json::array{"G", "H"}},
                {"care.gave", true},
                {"care.grade", 3},
                {"care.otherCarers", 1}};
    const auto c = tax_case_from_facts(2024, facts);
    ASSERT_EQ(c.persons.size(), 1u);
    const auto& her = c.persons[0];
    EXPECT_EQ(her.wageStatements.at(0).wageReplacement, 120'000);
    EXPECT_EQ(her.otherInsurance, 30'000);
    EXPECT_TRUE(her.noOtherWorkplace);
    EXPECT_EQ(her.parentalAllowance, 360'000);
    EXPECT_EQ(her.sicknessBenefit, 80'000);
    // 999 was answered but "unemployment" is not in benefits.kinds, so it stays 0.
    EXPECT_EQ(her.unemploymentBenefit, 0);
    EXPECT_EQ(her.disability.degree, 80);
    // Disability marks "G" and "H" set walkingImpaired and helpless; blind stays false because no
    // mark for it is given.
    EXPECT_TRUE(her.disability.walkingImpaired);
    EXPECT_TRUE(her.disability.helpless);
    EXPECT_FALSE(her.disability.blind);
    ASSERT_EQ(her.caredPersons.size(), 1u);
    EXPECT_EQ(her.caredPersons[0].careGrade, 3);
    EXPECT_EQ(her.caredPersons[0].otherCarers, 1);
    // children.count 2 limits the case to child1 and child2; the child3 facts are ignored.
    ASSERT_EQ(c.children.size(), 2u);
    const auto& first = c.children[0];
    // Birthday "02.07.2006" is read as day.month.year, giving 2006, 7 and 2.
    EXPECT_EQ(first.birthYear, 2006);
    EXPECT_EQ(first.birthMonth, 7);
    EXPECT_EQ(first.birthDay, 2);
    EXPECT_EQ(first.reason, tax::AdultReason::training);
    EXPECT_EQ(first.childAllowance, tax::AllowanceShare::full);
    // An allowances answer of "full" gives the full share for both the child allowance and the
    // care allowance.
    EXPECT_EQ(first.careAllowance, tax::AllowanceShare::full);
    EXPECT_FALSE(first.livesElsewhere);
    const auto& second = c.children[1];
    // "careTransferred" halves the child allowance but leaves the care allowance full.
    EXPECT_EQ(second.childAllowance, tax::AllowanceShare::half);
    EXPECT_EQ(second.careAllowance, tax::AllowanceShare::full);
    EXPECT_EQ(second.childcareCosts, 240'000);
    EXPECT_EQ(second.disability.degree, 50);
    EXPECT_TRUE(c.singleParent);
    EXPECT_EQ(c.medicalCosts, 150'000);
    // The engine takes the case as it stands.
    EXPECT_NO_THROW(tax::compute(c));
    EXPECT_EQ(refund_cents(2024, facts), tax::compute(c).refund);

    // Before 2023 the home-office answer does not exist, and a stale one is not read.
    EXPECT_FALSE(tax_case_from_facts(2022, facts).persons[0].noOtherWorkplace);
    // Every child moved out: no relief for single parents, no childcare.
    facts["child1.atHome"] = false;
    facts["child2.atHome"] = false;
    const auto apart = tax_case_from_facts(2024, facts);
    EXPECT_FALSE(apart.singleParent);
    // With child2 no longer at home, the 2400 euros of childcare drop to 0.
    EXPECT_EQ(apart.children[1].childcareCosts, 0);
    // A child whose months are not answered yet is not in the case.
    facts.erase("child2.toMonth");
    // Removing child2.toMonth drops child2, leaving only child1.
    EXPECT_EQ(tax_case_from_facts(2024, facts).children.size(), 1u);
    // The reduced facts still produce a case that differs from the one empty facts give.
    EXPECT_TRUE(changes_tax_case(facts, Facts{}));
}

TEST(TaxFacts, ReadsTheSpousesBenefitsAndDisabilityOnlyForAJointAssessment) {
    Facts facts{{"filing.joint", true},
                {"work.payslip1.line3", 50000},
                {"benefits.partnerKinds", json::array{"unemployment", "maternity"}},
                {"partnerBenefits.unemployment", 4000},
                {"partnerBenefits.maternity", 2000},
                {"partnerDisability.has", true},
                {"partnerDisability.degree", 40},
                {"children.has", true},
                {"children.count", 1},
                {"child1.birthday", "01.06.2024"},
                {"child1.fromMonth", 6},
                {"child1.toMonth", 12},
                {"child1.allowances", "common"}};
    const auto c = tax_case_from_facts(2024, facts);
    ASSERT_EQ(c.persons.size(), 2u);
    // Partner amounts are read only for kinds listed in benefits.partnerKinds; 4000 and 2000 euros
    // go to the second person.
    EXPECT_EQ(c.persons[1].unemploymentBenefit, 400'000);
    EXPECT_EQ(c.persons[1].maternityBenefit, 200'000);
    EXPECT_EQ(c.persons[1].disability.degree, 40);
    ASSERT_EQ(c.children.size(), 1u);
    // The allowances answer "common" maps to the standard share; fromMonth 6 is carried over as
    // given.
    EXPECT_EQ(c.children[0].childAllowance, tax::AllowanceShare::standard);
    EXPECT_EQ(c.children[0].fromMonth, 6);
    EXPECT_NO_THROW(tax::compute(c));
    facts["filing.joint"] = false;
    // Without joint filing only one person is built, so the partner's benefits and disability are
    // not read.
    EXPECT_EQ(tax_case_from_facts(2024, facts).persons.size(), 1u);
}
