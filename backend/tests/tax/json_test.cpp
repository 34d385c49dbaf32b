// The JSON forms: reading a case strictly and writing the calculation the client reads.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <fstream>
#include <sstream>

#include "tax/tax_json.hpp"

namespace qv::tax {
namespace {

namespace json = boost::json;

json::value exampleCase() {
    // The README's example case; the same file drives the command-line test.
    std::ifstream in(QV_TAX_EXAMPLE_CASE);
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
}

TEST(TaxJsonTest, ReadsEveryFieldOfTheExampleCase) {
    const TaxCase c = taxCaseFromJson(exampleCase());
    EXPECT_EQ(c.year, 2024);
    EXPECT_EQ(c.filingStatus, FilingStatus::single);
    EXPECT_EQ(c.residence, State::NW);
    ASSERT_EQ(c.persons.size(), 1u);
    const Person& p = c.persons[0];
    EXPECT_TRUE(p.churchMember);
    ASSERT_EQ(p.wageStatements.size(), 1u);
    EXPECT_EQ(p.wageStatements[0].grossWage, 5'000'000);
    EXPECT_EQ(p.wageStatements[0].healthEmployee, 407'500);
    ASSERT_EQ(p.commutes.size(), 1u);
    EXPECT_EQ(p.commutes[0].distanceKm, 30);
    EXPECT_TRUE(p.commutes[0].ownCar);
    EXPECT_EQ(p.homeOfficeDays, 100);
    EXPECT_EQ(p.workEquipment, 50'000);
}

TEST(TaxJsonTest, TurnsEuroAmountsIntoCents) {
    const TaxCase c = taxCaseFromJson(json::parse(
        R"({"year":2023,"persons":[{"wageStatements":[{"grossWage":12345.67,"wageTax":0.005}]}],"donations":10})"));
    EXPECT_EQ(c.persons[0].wageStatements[0].grossWage, 1'234'567);
    EXPECT_EQ(c.persons[0].wageStatements[0].wageTax, 1);
    EXPECT_EQ(c.donations, 1'000);
}

TEST(TaxJsonTest, RejectsMalformedCasesNamingTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    const Case cases[] = {
        {R"([])", "case"},
        {R"({"persons":[]})", "year"},
        {R"({"year":2024})", "persons"},
        {R"({"year":"2024","persons":[]})", "year"},
        {R"({"year":2024.5,"persons":[]})", "year"},
        {R"({"year":2024,"persons":[],"donation":5})", "donation"},
        {R"({"year":2024,"persons":[],"filingStatus":"married"})", "filingStatus"},
        {R"({"year":2024,"persons":[],"residence":"XX"})", "residence"},
        {R"({"year":2024,"persons":{}})", "persons"},
        {R"({"year":2024,"persons":[{"wageStatements":[{"grossWage":"50000"}]}]})",
         "persons[0].wageStatements[0].grossWage"},
        {R"({"year":2024,"persons":[{"wageStatements":[{"grosswage":50000}]}]})",
         "persons[0].wageStatements[0].grosswage"},
        {R"({"year":2024,"persons":[{"commutes":[{"days":10.5}]}]})", "persons[0].commutes[0].days"},
        {R"({"year":2024,"persons":[{"churchMember":"yes"}]})", "persons[0].churchMember"},
        {R"({"year":2024,"persons":[],"donations":1e300})", "donations"},
    };
    for (const Case& c : cases) {
        try {
            taxCaseFromJson(json::parse(c.json));
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const TaxInputError& e) {
            EXPECT_EQ(e.field(), c.field) << c.json;
        }
    }
}

TEST(TaxJsonTest, WritesTheCalculationInOneLanguageWithOptionalFieldsLeftOut) {
    const TaxResult result = compute(taxCaseFromJson(exampleCase()));
    const json::value en = taxCalculationResponse(result, Language::en);
    const json::array& sections = en.at("sections").as_array();
    ASSERT_EQ(sections.size(), 4u);
    EXPECT_EQ(sections[0].at("label"), "Income");
    const json::object& employment = sections[0].at("items").at(0).as_object();
    EXPECT_EQ(employment.at("label"), "Income from employment");
    EXPECT_EQ(employment.at("operation"), "addition");
    EXPECT_FALSE(employment.contains("isSum"));
    EXPECT_FALSE(employment.contains("description"));
    const json::object& commute = employment.at("items").at(1).at("items").at(0).as_object();
    EXPECT_EQ(commute.at("description"), "30 km × 220 days");
    const json::object& refund = sections[3].at("items").at(2).as_object();
    EXPECT_EQ(refund.at("label"), "Estimated refund");
    EXPECT_EQ(refund.at("value").to_number<double>(), 637.65);
    EXPECT_EQ(refund.at("isSum"), true);
    EXPECT_EQ(refund.at("isImportant"), true);

    const json::value de = taxCalculationResponse(result, Language::de);
    EXPECT_EQ(de.at("sections").at(3).at("items").at(2).at("label"), "Voraussichtliche Erstattung");
}

TEST(TaxJsonTest, WritesTheFullResultInEuros) {
    const json::value out = toJson(compute(taxCaseFromJson(exampleCase())));
    EXPECT_EQ(out.at("taxableIncome"), 36'702);
    EXPECT_EQ(out.at("churchTax").to_number<double>(), 577.35);
    EXPECT_EQ(out.at("refund").to_number<double>(), 637.65);
    EXPECT_EQ(out.at("sections").at(0).at("label").at("de"), "Einkünfte");
}

}  // namespace
}  // namespace qv::tax
