// The calculation of a year the interview filled in, over real HTTP with the real interview content:
// the answers become the tax case, the calculation agrees with the year's running refund, and its rows
// name the answers behind them.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string_view>
#include <utility>
#include <vector>

#include "chat/module.hpp"
#include "served_interview.hpp"
#include "tax/tax_engine.hpp"
#include "tax/tax_json.hpp"
#include "tax/tax_module.hpp"

namespace qv::tax {
namespace {

namespace json = boost::json;
using chat::testing::Api;

// Sign-in, the interview and the calculation endpoints, served on loopback.
class ServedCalculation {
public:
    // Builds a fresh SQLite service with the auth, chat and tax modules. The chat module reads its
    // catalog from the content folder and uses a fixed today. The tax module takes its case from
    // the interview answers.
    ServedCalculation()
        : service_(test::test_config(test::fresh_database_url(store::Engine::sqlite)),
                   std::vector<Module>{auth::auth_module(),
                                       chat::chat_module(std::make_shared<const chat::Catalog>(
                                                             chat::Catalog::load(QV_CONTENT_DIR)),
                                                         chat::testing::fixed_today),
                                       tax_module(chat::interview_case_source())}) {
        // The server is created in the body, after service_ is complete, and runs on its own
        // thread until the destructor.
        server_ = service_.make_server();
        thread_ = std::thread([this] { server_->run(); });
    }
    // stop must come first; otherwise run would not return and join would block.
    ~ServedCalculation() {
        server_->stop();
        thread_.join();
    }

    // Bypasses the sign-in endpoints by inserting an active user and issuing its token in one
    // write transaction. users_ makes each email distinct (calc1@…, calc2@…), so each call yields
    // a different user.
    Api signIn() {
        const std::string token = service_.db().write([&](store::Transaction& tx) {
            auth::User user;
            user.state = "active";
            user.email = "calc" + std::to_string(++users_) + "@example.de";
            const auth::User created = auth::create_user(tx, user);
            return service_.context().tokens.issue(tx, created.id, std::nullopt).access_token;
        });
        return Api{server_->port(), token};
    }

private:
    // Declared first so it is destroyed last, after thread_ is joined and server_ is gone.
    Service service_;
    std::unique_ptr<http::Server> server_;
    std::thread thread_;
    int users_ = 0;
};

// Answers of the intro and the work task: single, Hamburg, no church, one employer.
const json::value answers = json::parse(R"({
  "intro": {"marital": "single", "state": "HH", "church": false, "incomes": ["none"]},
  "work": {"occupation": "Tischlerin", "employers": 1,
           "payslip1": {"line3": 41000, "line4": 6100, "line22a": 3813, "line23a": 3813,
                        "line25": 3362, "line26": 697, "line27": 533},
           "period1": {"from": "01.01.", "to": "31.12."}},
  "commute": {"start": true, "zip": "20095", "distance": 24, "days": 190, "means": "car"},
  "expenses": {"start": ["computer"], "computer": 899, "accountFee": true}
})");

// The same as the engine's input.
TaxCase expectedCase() {
    Person p;
    p.wageStatements = {{.grossWage = 4'100'000,
                         .wageTax = 610'000,
                         .pensionEmployer = 381'300,
                         .pensionEmployee = 381'300,
                         .healthEmployee = 336'200,
                         .careEmployee = 69'700,
                         .unemploymentEmployee = 53'300}};
    TaxCase c;
    c.year = 2024;
    c.residence = State::HH;
    c.persons = {p};
    return c;
}

// Fetches the chat, answers the open question from answers[task] by its nodeId, then refetches,
// until a final message appears. The guard stops after 40 rounds. A failed ASSERT returns only
// from this function, so the caller must check for failure itself.
void answerTask(const Api& api, const std::string& year, const std::string& task) {
    auto list = api.messages(year, task).at("messages").as_array();
    for (int guard = 0; guard < 40 && !chat::testing::has_final(list); ++guard) {
        const json::object* question = chat::testing::open_question(list);
        ASSERT_NE(question, nullptr) << task;
        const std::string node(question->at("nodeId").as_string());
        // if_contains yields null for a node with no prepared answer.
        const json::value* answer = answers.at(task).as_object().if_contains(node);
        ASSERT_NE(answer, nullptr) << "no answer for " << task << "/" << node;
        // The reply names the question's message id, not its node id.
        const auto reply = api.reply(year, task, std::string(question->at("id").as_string()), *answer);
        ASSERT_EQ(reply.status, 200) << task << "/" << node << ": " << reply.body;
        list = api.messages(year, task).at("messages").as_array();
    }
    ASSERT_TRUE(chat::testing::has_final(list)) << task;
}

// The first row with `label`, depth first.
const json::object* findRow(const json::array& items, std::string_view label) {
    // Pre-order search: a row is compared before its children, so an outer row wins over a nested
    // row with the same label.
    for (const auto& item : items) {
        const json::object& row = item.as_object();
        if (row.at("label").as_string() == label) return &row;
        if (const auto* children = row.if_contains("items"))
            if (const json::object* found = findRow(children->as_array(), label)) return found;
    }
    return nullptr;
}

// Sections are searched in order. A missing row records a failure and returns a static empty
// object: sourcesOf on it gives an empty list, while at() on it throws.
const json::object& row(const json::value& calculation, std::string_view label) {
    for (const auto& section : calculation.at("sections").as_array())
        if (const json::object* found = findRow(section.at("items").as_array(), label)) return *found;
    ADD_FAILURE() << "no row " << label;
    static const json::object none;
    return none;
}

using Sources = std::vector<std::pair<std::string, std::string>>;

// A missing "sources" key and an empty array both give an empty list. Each entry must hold exactly
// taskId and questionId, and the order is kept for the comparison.
Sources sourcesOf(const json::object& row) {
    Sources out;
    if (const auto* sources = row.if_contains("sources"))
        for (const auto& source : sources->as_array()) {
            EXPECT_EQ(source.as_object().size(), 2u);
            out.emplace_back(source.at("taskId").as_string(), source.at("questionId").as_string());
        }
    return out;
}

// The calculation as a client that knows nothing of sources reads it.
json::value withoutSources(json::value calculation) {
    // Works on its own copy. "sources" is erased at every depth before the children are visited,
    // and scalars come back unchanged.
    if (auto* object = calculation.if_object()) {
        object->erase("sources");
        for (auto& [key, value] : *object) value = withoutSources(std::move(value));
    } else if (auto* array = calculation.if_array()) {
        for (auto& value : *array) value = withoutSources(std::move(value));
    }
    return calculation;
}

// Keeps the last user message with that node, so after an edit it returns the newest answer's id.
// It returns an empty string, and records a failure, when none exists.
std::string answerId(const Api& api, const std::string& year, const std::string& task,
                     std::string_view node) {
    std::string id;
    const json::object chat = api.messages(year, task);
    for (const auto& m : chat.at("messages").as_array())
        if (m.at("role") == "user" && m.at("nodeId").as_string() == node) id = m.at("id").as_string();
    EXPECT_FALSE(id.empty()) << task << "/" << node;
    return id;
}

// The last row of the last section, which is the refund or back-payment row, in euros. It throws
// if either list is empty.
double lastValue(const json::value& calculation) {
    return calculation.at("sections")
        .as_array()
        .back()
        .at("items")
        .as_array()
        .back()
        .at("value")
        .to_number<double>();
}

// Checks the 422 before any answers. After intro and work, it checks the itemised result, the
// year's refund, the English labels and that a stranger gets 404.
TEST(CalculationOverHttp, ExplainsTheRefundOfTheAnsweredYear) {
    ServedCalculation served;
    Api api = served.signIn();
    const std::string year = api.year_id(2024);

    // Before the wage statement there is nothing to compute yet.
    EXPECT_EQ(api.call("GET", "v2/years/" + year + "/taxcalc").status, 422);

    answerTask(api, year, "intro");
    answerTask(api, year, "work");

    // The engine works in cents and the response in euros, hence the division by 100 and the
    // half-cent tolerance.
    const TaxResult expected = compute(expectedCase());
    ASSERT_GT(expected.refund, 0);
    const json::object de = api.ok("GET", "v2/years/" + year + "/taxcalc");
    EXPECT_EQ(de.at("sections").at(3).at("items").at(2).at("label"), "Voraussichtliche Erstattung");
    EXPECT_NEAR(lastValue(de), static_cast<double>(expected.refund) / 100.0, 0.005);
    // The year's running refund must match the last row of the calculation.
    EXPECT_NEAR(api.year(year).at("refund").to_number<double>(), lastValue(de), 0.005);
    // Integer division on Cents drops the cents before the conversion to double, so the test
    // compares exactly.
    EXPECT_EQ(de.at("sections").at(1).at("items").at(3).at("value").to_number<double>(),
              static_cast<double>(expected.taxableIncome / 100));
    // Apart from the links to the answers, the very calculation the engine itemises.
    EXPECT_EQ(withoutSources(de), taxCalculationResponse(expected, Language::de));
    EXPECT_EQ(sourcesOf(row(de, "Bruttoarbeitslohn")), (Sources{{"work", "payslip1"}}));

    // A copy keeps the same token; only the answer language changes.
    Api english = api;
    english.language = "en";
    EXPECT_EQ(english.ok("GET", "v2/years/" + year + "/taxcalc").at("sections").at(0).at("label"), "Income");

    // Another user cannot read the year.
    EXPECT_EQ(served.signIn().call("GET", "v2/years/" + year + "/taxcalc").status, 404);
}

}  // namespace
}  // namespace qv::tax

namespace qv::tax {
namespace {

// Answers all four tasks, checks the sources of each row in German and English, then edits two
// answers and checks that the rows follow the edits.
TEST(CalculationOverHttp, EachRowFromAnswersNamesTheQuestionsBehindIt) {
    ServedCalculation served;
    Api api = served.signIn();
    const std::string year = api.year_id(2024);
    for (const std::string task : {"intro", "work", "commute", "expenses"}) answerTask(api, year, task);

    struct Case {
        std::string_view label;
        Sources sources;
    };
    // Rows derived from a lump sum, the tariff or other rows have no sources, which is checked
    // against an empty list. The commute sources must appear in exactly the listed order.
    const Case cases[] = {
        {"Bruttoarbeitslohn", {{"work", "payslip1"}}},
        {"Wege zur Arbeit", {{"commute", "days"}, {"commute", "distance"}, {"commute", "means"}}},
        {"Arbeitsmittel", {{"expenses", "computer"}}},
        {"Weitere Werbungskosten", {{"expenses", "accountFee"}}},
        {"Kranken- und Pflegeversicherung", {{"work", "payslip1"}}},
        {"Lohnsteuer", {{"work", "payslip1"}}},
        // From a lump sum or the tariff alone, or the sum of the rows under it.
        {"Weitere Sonderausgaben", {}},
        {"Einkommensteuer laut Tarif", {}},
        {"Werbungskosten", {}},
        {"Einkünfte aus nichtselbständiger Arbeit", {}},
        {"Summe der Einkünfte", {}},
        {"Voraussichtliche Erstattung", {}},
    };
    const json::object de = api.ok("GET", "v2/years/" + year + "/taxcalc");
    for (const auto& c : cases) EXPECT_EQ(sourcesOf(row(de, c.label)), c.sources) << c.label;
    Api english = api;
    english.language = "en";
    // The English label of the gross wage row carries the same sources as the German one.
    EXPECT_EQ(sourcesOf(row(english.ok("GET", "v2/years/" + year + "/taxcalc"), "Gross wages")),
              (Sources{{"work", "payslip1"}}));

    // Edited answers replace the earlier ones in the chat; the rows follow the answers shown.
    auto payslip = answers.at("work").at("payslip1").as_object();
    // A copy of the prepared payslip with only the gross wage raised.
    payslip["line3"] = 45000;
    ASSERT_EQ(api.patch(year, "work", answerId(api, year, "work", "payslip1"), payslip).status, 200);
    ASSERT_EQ(api.patch(year, "commute", answerId(api, year, "commute", "distance"), 31).status, 200);
    const json::object edited = api.ok("GET", "v2/years/" + year + "/taxcalc");
    // The value reflects the edited gross wage of 45000 €, not the first answer of 41000 €.
    EXPECT_EQ(row(edited, "Bruttoarbeitslohn").at("value").to_number<double>(), 45000.0);
    EXPECT_EQ(sourcesOf(row(edited, "Bruttoarbeitslohn")), (Sources{{"work", "payslip1"}}));
    // The edited distance of 31 km is combined with the unchanged 190 days.
    EXPECT_EQ(std::string_view(row(edited, "Wege zur Arbeit").at("description").as_string()),
              "31 km × 190 Tage");
    // The sources stay exactly the three pairs, so the edited answer replaced the earlier one
    // rather than adding a second entry.
    EXPECT_EQ(sourcesOf(row(edited, "Wege zur Arbeit")), cases[1].sources);
}

}  // namespace
}  // namespace qv::tax
