// The quick check's rules: each one fires just beyond its limit and stays silent at it.
#include "submission/plausibility.hpp"

#include <gtest/gtest.h>

#include <boost/json.hpp>

namespace qv::submission {
namespace {

namespace json = boost::json;

// Builds only what the check reads here: the tax year, the parsed facts and a result holding just
// "refund". json::parse throws on malformed text and as_object throws on anything but an object,
// so every case's facts must be a JSON object literal.
Snapshot snapshot(int year, const char* facts, double refund = 0) {
    Snapshot s;
    s.tax_year = year;
    s.facts = json::parse(facts).as_object();
    s.result = json::object{{"refund", refund}};
    return s;
}

// What the check found, as "hint:" or "tip:" and the tasks it refers to.
std::vector<std::string> found(const Snapshot& s) {
    // Hints come first and tips second, each in the order the check returned them, so the expected
    // lists compare in that order. For example, task_ids {"commute","homeoffice"} becomes
    // "hint:commute,homeoffice", and a finding with no task ids becomes just "hint:".
    std::vector<std::string> out;
    const auto findings = check_plausibility(s, chat::Lang::de);
    for (const auto& [kind, list] : {std::pair{"hint:", &findings.hints}, std::pair{"tip:", &findings.tips}})
        for (const auto& f : *list) {
            std::string tasks;
            for (const auto& id : f.task_ids) tasks += (tasks.empty() ? "" : ",") + id;
            out.push_back(kind + tasks);
            // Every finding must also carry non-empty text, checked here so that the cases below
            // need to state only kinds and tasks.
            EXPECT_FALSE(f.title.empty());
            EXPECT_FALSE(f.description.empty());
        }
    return out;
}

using Found = std::vector<std::string>;
// The expected result for cases where the check must stay silent.
const Found nothing;

// Each pair of cases sits on one limit. At the limit nothing is found; one day or one cent beyond
// it gives exactly one finding. For example, 200 commuting days plus 42 home-office days equal the
// 242 working days, while 43 home-office days make 243, which is over.
TEST(Plausibility, EachRuleFiresBeyondItsLimitAndNotAtIt) {
    struct Case {
        const char* name;
        int year;
        const char* facts;
        double refund;
        Found expected;
    } cases[] = {
        // 2024 has 262 weekdays; less 20 days of leave, 242 working days.
        {"days at the limit", 2024,
         R"({"commute.travelled": true, "commute.days": 200, "homeoffice.days": 42,
             "work.period1": {"from": "01.01.", "to": "31.12."}})",
         0, nothing},
        {"one day more",
         2024,
         R"({"commute.travelled": true, "commute.days": 200, "homeoffice.days": 43,
             "work.period1": {"from": "01.01.", "to": "31.12."}})",
         0,
         {"hint:commute,homeoffice"}},
        {"commuting days not counted when the commute was denied", 2024,
         R"({"commute.travelled": false, "commute.days": 200, "homeoffice.days": 200})", 0, nothing},
        // Half a year: 130 weekdays, less 20 × 130 / 262 = 9 days of leave.
        {"half a year at the limit", 2024,
         R"({"homeoffice.days": 121, "work.period1": {"from": "01.01.", "to": "30.06."}})", 0, nothing},
        {"half a year, one day more",
         2024,
         R"({"homeoffice.days": 122, "work.period1": {"from": "01.01.", "to": "30.06."}})",
         0,
         {"hint:commute,homeoffice"}},
        // From 2023 a day may count for both when there was no other workplace: 240 working days in 2023.
        {"both on one day without another workplace", 2023,
         R"({"commute.travelled": true, "commute.days": 230, "homeoffice.days": 200,
             "homeoffice.noOtherWorkplace": true})",
         0, nothing},
        {"both on one day with another workplace",
         2023,
         R"({"commute.travelled": true, "commute.days": 230, "homeoffice.days": 200,
             "homeoffice.noOtherWorkplace": false})",
         0,
         {"hint:commute,homeoffice"}},
        {"overlap not allowed before 2023",
         2022,
         R"({"commute.travelled": true, "commute.days": 230, "homeoffice.days": 200,
             "homeoffice.noOtherWorkplace": true})",
         0,
         {"hint:commute,homeoffice"}},

        {"wage tax at 45 %", 2024, R"({"work.payslip1.line3": 10000, "work.payslip1.line4": 4500})", 0,
         nothing},
        {"wage tax above 45 %",
         2024,
         R"({"work.payslip1.line3": 10000, "work.payslip1.line4": 4500.01})",
         0,
         {"hint:work"}},
        {"second employer's statement",
         2024,
         R"({"work.payslip2.line3": 2000, "work.payslip2.line4": 1000})",
         0,
         {"hint:work"}},
        {"spouse's statement",
         2024,
         R"({"partner.payslip.line3": 2000, "partner.payslip.line4": 901})",
         0,
         {"hint:work"}},

        {"refund without IBAN", 2024, R"({})", 0.01, {"hint:personal"}},
        {"blank IBAN", 2024, R"({"person.iban": "  "})", 250, {"hint:personal"}},
        {"refund with IBAN", 2024, R"({"person.iban": "DE89370400440532013000"})", 250, nothing},
        {"nothing to refund", 2024, R"({})", 0, nothing},
        {"back payment", 2024, R"({})", -120, nothing},

        {"donations at the simplified-proof limit", 2024, R"({"donations.amount": 300})", 0, nothing},
        {"donations above it", 2024, R"({"donations.amount": 300.01})", 0, {"tip:donations"}},

        {"joint return without the spouse's ID", 2024, R"({"filing.joint": true})", 0, {"hint:personal"}},
        {"joint return with it", 2024, R"({"filing.joint": true, "partner.taxId": "57392461850"})", 0,
         nothing},
        {"single return", 2024, R"({"filing.joint": false})", 0, nothing},

        {"furniture at the low-value limit", 2024, R"({"expenses.furniture": 952})", 0, nothing},
        {"furniture above it", 2024, R"({"expenses.furniture": 952.01})", 0, {"hint:expenses"}},
        {"a computer is written off in its year", 2024, R"({"expenses.computer": 2500})", 0, nothing},
    };
    // The case name labels a failing comparison, because all cases share one EXPECT line.
    for (const auto& c : cases) EXPECT_EQ(found(snapshot(c.year, c.facts, c.refund)), c.expected) << c.name;
}

// The same facts are checked in both languages, and only the title text differs. at(0) throws if
// no hint was produced, which fails the test instead of reading past the end.
TEST(Plausibility, SpeaksTheRequestLanguage) {
    const auto s = snapshot(2024, R"({"filing.joint": true})");
    EXPECT_EQ(check_plausibility(s, chat::Lang::de).hints.at(0).title, "Steuer-ID des Ehegatten fehlt");
    EXPECT_EQ(check_plausibility(s, chat::Lang::en).hints.at(0).title, "Spouse's tax ID missing");
}

// Weekdays are counted over the union of the employment periods. The overlapping case gives 262
// rather than 130 plus the April-to-December weekdays. A date such as 31.02. makes its period
// count as absent, so the full year is used.
TEST(Plausibility, CountsEachWeekdayOfTheEmploymentOnce) {
    struct Case {
        int year;
        const char* facts;
        int weekdays;
    } cases[] = {
        {2024, R"({})", 262},
        {2023, R"({})", 260},
        {2024, R"({"work.period1": {"from": "01.01.", "to": "30.06."}})", 130},
        // Two employers in overlapping spans: January to June and April to December is the whole year.
        {2024,
         R"({"work.period1": {"from": "01.01.", "to": "30.06."}, "work.period2": {"from": "01.04.", "to": "31.12."}})",
         262},
        // A period that cannot be read counts as not given.
        {2024, R"({"work.period1": {"from": "31.02.", "to": "30.06."}})", 262},
    };
    // The facts text labels the failing case.
    for (const auto& c : cases)
        EXPECT_EQ(weekdays_employed(c.year, json::parse(c.facts).as_object()), c.weekdays) << c.facts;
}

}  // namespace
}  // namespace qv::submission
