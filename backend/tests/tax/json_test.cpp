// The JSON forms: reading a case strictly and writing the calculation the client reads.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <fstream>
#include <sstream>

#include "tax/tax_json.hpp"

namespace qv::tax {
namespace {

namespace json = boost::json;

// Reads the whole file through its buffer into a string and parses it. If the file cannot be
// opened, the text stays empty and json::parse throws, so every test that uses the case fails.
json::value exampleCase() {
    // The README's example case; the same file drives the command-line test.
    std::ifstream in(QV_TAX_EXAMPLE_CASE);
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
}

// Money fields come back in cents, so 5'000'000 here is a gross wage of 50,000.00 €. The lists are
// checked with ASSERT so that indexing element 0 never runs past an empty vector.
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

// Decimal and integer amounts are both accepted and multiplied into cents: 12345.67 € becomes
// 1,234,567, and the integer 10 becomes 1,000. 0.005 € is half a cent and comes back as 1, so the
// half cent is not dropped. Fields left out of this minimal case, such as filingStatus, do not
// make the reader fail.
TEST(TaxJsonTest, TurnsEuroAmountsIntoCents) {
    const TaxCase c = taxCaseFromJson(json::parse(
        R"({"year":2023,"persons":[{"wageStatements":[{"grossWage":12345.67,"wageTax":0.005}]}],"donations":10})"));
    EXPECT_EQ(c.persons[0].wageStatements[0].grossWage, 1'234'567);
    EXPECT_EQ(c.persons[0].wageStatements[0].wageTax, 1);
    EXPECT_EQ(c.donations, 1'000);
}

// Every body must throw TaxInputError, and field() must give the path of the value at fault.
// Nested values use dotted names with [index]. Unknown keys are reported under their own name
// ("donation", "grosswage"), so key matching is case-sensitive. year must be a whole number, not a
// string. An amount as large as 1e300 is refused rather than converted. An empty persons array
// passes the reader, because the "donation" case reports the key and not persons.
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
    // Any exception other than TaxInputError escapes the loop, and gtest reports it as a failure
    // of the whole test. When that happens, the remaining bodies are not checked.
    for (const Case& c : cases) {
        try {
            taxCaseFromJson(json::parse(c.json));
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const TaxInputError& e) {
            EXPECT_EQ(e.field(), c.field) << c.json;
        }
    }
}

// The amounts follow the euro-to-cent rule: medicalCosts 1234.5 becomes 123,450, and
// wageReplacement 800 becomes 80,000. birthDate "YYYY-MM-DD" is split into three integer fields.
// The second child shows the defaults for the fields it leaves out.
TEST(TaxJsonTest, ReadsChildrenBenefitsAndBurdens) {
    const TaxCase c = taxCaseFromJson(json::parse(R"({
      "year": 2024, "singleParent": true, "medicalCosts": 1234.5,
      "persons": [{"wageStatements": [{"grossWage": 30000, "wageReplacement": 800}],
                   "noOtherWorkplace": true, "parentalAllowance": 1000, "unemploymentBenefit": 2000,
                   "sicknessBenefit": 3000, "maternityBenefit": 400,
                   "disability": {"degree": 80, "marks": ["G", "aG", "TBl", "H"]},
                   "caredPersons": [{"careGrade": 3, "otherCarers": 2}, {"helpless": true}]}],
      "children": [{"birthDate": "2005-02-28", "fromMonth": 3, "toMonth": 11, "reason": "training",
                    "childAllowance": "full", "careAllowance": "half", "livesElsewhere": true,
                    "disability": {"degree": 50}, "benefitOrdinal": 2},
                   {"birthDate": "2020-10-01", "childcareCosts": 2500}]
    })"));
    EXPECT_TRUE(c.singleParent);
    EXPECT_EQ(c.medicalCosts, 123'450);
    const Person& p = c.persons.at(0);
    EXPECT_EQ(p.wageStatements.at(0).wageReplacement, 80'000);
    EXPECT_TRUE(p.noOtherWorkplace);
    // The four benefits are 1,000 + 2,000 + 3,000 + 400 = 6,400 €, which is 640,000 cents.
    EXPECT_EQ(p.parentalAllowance + p.unemploymentBenefit + p.sicknessBenefit + p.maternityBenefit, 640'000);
    EXPECT_EQ(p.disability.degree, 80);
    // The four marks G, aG, TBl and H together set all four flags on the disability.
    EXPECT_TRUE(p.disability.walkingImpaired && p.disability.severelyWalkingImpaired && p.disability.blind &&
                p.disability.helpless);
    ASSERT_EQ(p.caredPersons.size(), 2u);
    EXPECT_EQ(p.caredPersons[0].careGrade, 3);
    EXPECT_EQ(p.caredPersons[0].otherCarers, 2);
    EXPECT_TRUE(p.caredPersons[1].helpless);
    ASSERT_EQ(c.children.size(), 2u);
    const Child& older = c.children[0];
    EXPECT_EQ(older.birthYear, 2005);
    EXPECT_EQ(older.birthMonth, 2);
    EXPECT_EQ(older.birthDay, 28);
    EXPECT_EQ(older.fromMonth, 3);
    EXPECT_EQ(older.toMonth, 11);
    EXPECT_EQ(older.reason, AdultReason::training);
    EXPECT_EQ(older.childAllowance, AllowanceShare::full);
    EXPECT_EQ(older.careAllowance, AllowanceShare::half);
    EXPECT_TRUE(older.livesElsewhere);
    EXPECT_EQ(older.disability.degree, 50);
    EXPECT_EQ(older.benefitOrdinal, 2);
    const Child& younger = c.children[1];
    EXPECT_EQ(younger.fromMonth, 1) << "the whole year when left out";
    EXPECT_EQ(younger.toMonth, 12);
    // A child without reason or childAllowance gets AdultReason::none and
    // AllowanceShare::standard.
    EXPECT_EQ(younger.reason, AdultReason::none);
    EXPECT_EQ(younger.childAllowance, AllowanceShare::standard);
    EXPECT_EQ(younger.childcareCosts, 250'000);
}

// These bodies hold only the family fields. The loop adds year and, where missing, persons, so
// each case fails on the field under test and not on a required top-level field. The dates must be
// zero-padded year-month-day, so "2015-6-1" and "01.06.2015" are refused. marks must be an array
// of known strings, and an unknown element is named by its index.
TEST(TaxJsonTest, RejectsMalformedFamilyFieldsNamingTheField) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"children":[{}]})", "children[0].birthDate"},
        {R"({"children":[{"birthDate":"2015-6-1"}]})", "children[0].birthDate"},
        {R"({"children":[{"birthDate":"01.06.2015"}]})", "children[0].birthDate"},
        {R"({"children":[{"birthDate":"2015-06-01","reason":"study"}]})", "children[0].reason"},
        {R"({"children":[{"birthDate":"2015-06-01","childAllowance":"quarter"}]})",
         "children[0].childAllowance"},
        {R"({"children":[{"birthDate":"2015-06-01","toMonth":6.5}]})", "children[0].toMonth"},
        {R"({"children":[{"birthDate":"2015-06-01","age":9}]})", "children[0].age"},
        {R"({"children":{}})", "children"},
        {R"({"persons":[{"disability":{"degree":50,"marks":["X"]}}]})", "persons[0].disability.marks[0]"},
        {R"({"persons":[{"disability":{"degree":50,"marks":"G"}}]})", "persons[0].disability.marks"},
        {R"({"persons":[{"disability":{"grade":50}}]})", "persons[0].disability.grade"},
        {R"({"persons":[{"caredPersons":[{"grade":2}]}]})", "persons[0].caredPersons[0].grade"},
        {R"({"persons":[{"parentalAllowance":"1000"}]})", "persons[0].parentalAllowance"},
        {R"({"singleParent":1})", "singleParent"},
    };
    for (const auto& [body, field] : cases) {
        // as_object would throw for a non-object body; every body here is an object.
        json::object c = json::parse(body).as_object();
        c["year"] = 2024;
        // Bodies about persons keep their own array; the rest get an empty one so the reader gets
        // past that required field.
        if (!c.contains("persons")) c["persons"] = json::array{};
        try {
            taxCaseFromJson(c);
            ADD_FAILURE() << "accepted " << body;
        } catch (const TaxInputError& e) {
            EXPECT_EQ(e.field(), field) << body;
        }
    }
}

// The family example (2025, joint, Bavaria, two children, parental allowance, medical costs):
//   incomes 62,000 − (180 × (20 × 0.30 + 4 × 0.38) = 1,353.60 + 40 × 6 = 240) = 60,406.40 and
//   18,000 − 1,230 = 16,770 → 77,176.40
//   pension 14,880 − 7,440 = 7,440; health (5,053 + 1,467) × 96 % + 1,440 = 7,699.20 (above the caps, so
//   no other insurance); church tax 450 + childcare 80 % × 3,600 = 2,880
//   own share 306.80 + 1,073.70 + 4 % × 26,046.40 = 2,422.35 > 2,400 costs; disability (30) 620
//   income 77,176.40 − 15,139.20 − 3,330 − 620 = 58,087.20
//   § 32b: parental allowance 7,200 (the wages used the lump sum): splitting on 65,287 = 10,132
//   → 15.5191 % → 9,014; children: 9,600 saves 2,573 < 3,060, 8,800 (11 months) saves 2,368 < 2,805
//   credits 20 % × 600 = 120 → income tax 8,894
//   § 51a: with all 18,400 allowances 39,687; splitting on 39,687 + 7,200 = 46,887 = 5,032 → 10.7321 %
//   → 4,259, less 120 = 4,139; church 8 % = 331.12; refund 9,000 + 450 − 8,894 − 331.12 = 224.88
TEST(TaxJsonTest, WritesTheFamilyFiguresOfTheResult) {
    std::ifstream in(QV_TAX_FAMILY_CASE);
    std::stringstream text;
    text << in.rdbuf();
    // The case file is read the same way as exampleCase, then computed and written with toJson.
    const json::value out = toJson(compute(taxCaseFromJson(json::parse(text.str()))));
    // EXPECT_EQ against an integer matches only a JSON integer, so these figures must be written
    // as whole numbers. The rate and the refund carry decimals and are read as doubles.
    EXPECT_EQ(out.at("progressionBenefits"), 7'200);
    EXPECT_EQ(out.at("specialRatePercent").to_number<double>(), 15.5191);
    EXPECT_EQ(out.at("extraordinaryBurdens"), 620);
    // childAllowances is 0 because, for both children in the worked figures above, the allowance
    // saves less than the amount it is compared with.
    EXPECT_EQ(out.at("childAllowances"), 0);
    EXPECT_EQ(out.at("refund").to_number<double>(), 224.88);
}

// taxCalculationResponse writes each label as a plain string in the chosen language. This differs
// from toJson, which keeps both languages under "de" and "en".
TEST(TaxJsonTest, WritesTheCalculationInOneLanguageWithOptionalFieldsLeftOut) {
    const TaxResult result = compute(taxCaseFromJson(exampleCase()));
    const json::value en = taxCalculationResponse(result, Language::en);
    const json::array& sections = en.at("sections").as_array();
    ASSERT_EQ(sections.size(), 4u);
    EXPECT_EQ(sections[0].at("label"), "Income");
    const json::object& employment = sections[0].at("items").at(0).as_object();
    EXPECT_EQ(employment.at("label"), "Income from employment");
    EXPECT_EQ(employment.at("operation"), "addition");
    // Optional flags and descriptions are left out when they do not apply, rather than written as
    // false or empty.
    EXPECT_FALSE(employment.contains("isSum"));
    EXPECT_FALSE(employment.contains("description"));
    // The commute row sits two levels down: the first item of the employment row's second child
    // item.
    const json::object& commute = employment.at("items").at(1).at("items").at(0).as_object();
    EXPECT_EQ(commute.at("description"), "30 km × 220 days");
    const json::object& refund = sections[3].at("items").at(2).as_object();
    EXPECT_EQ(refund.at("label"), "Estimated refund");
    // This is the same refund that toJson writes for the example (637.65 in the test below), so
    // both writers share one result.
    EXPECT_EQ(refund.at("value").to_number<double>(), 637.65);
    EXPECT_EQ(refund.at("isSum"), true);
    EXPECT_EQ(refund.at("isImportant"), true);

    // The same result written in German changes only the labels, so the same path finds the refund
    // row.
    const json::value de = taxCalculationResponse(result, Language::de);
    EXPECT_EQ(de.at("sections").at(3).at("items").at(2).at("label"), "Voraussichtliche Erstattung");
}

TEST(TaxJsonTest, WritesTheFullResultInEuros) {
    const json::value out = toJson(compute(taxCaseFromJson(exampleCase())));
    // taxableIncome is compared as a whole-euro integer. The church tax of 577.35 € is 9 % of
    // 6,415 €, the rate that ChurchTaxTest expects for NW.
    EXPECT_EQ(out.at("taxableIncome"), 36'702);
    EXPECT_EQ(out.at("churchTax").to_number<double>(), 577.35);
    EXPECT_EQ(out.at("refund").to_number<double>(), 637.65);
    EXPECT_EQ(out.at("sections").at(0).at("label").at("de"), "Einkünfte");
}

}  // namespace
}  // namespace qv::tax
