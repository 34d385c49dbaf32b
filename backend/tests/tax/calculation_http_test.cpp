// The calculation of a year the interview filled in, over real HTTP with the real interview content:
// the answers become the tax case, and the calculation agrees with the year's running refund.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "chat/module.hpp"
#include "served_interview.hpp"
#include "tax/tax_engine.hpp"
#include "tax/tax_module.hpp"

namespace qv::tax {
namespace {

namespace json = boost::json;
using chat::testing::Api;

// Sign-in, the interview and the calculation endpoints, served on loopback.
class ServedCalculation {
public:
    ServedCalculation()
        : service_(test::test_config(test::fresh_database_url(store::Engine::sqlite)),
                   std::vector<Module>{auth::auth_module(),
                                       chat::chat_module(std::make_shared<const chat::Catalog>(
                                                             chat::Catalog::load(QV_CONTENT_DIR)),
                                                         chat::testing::fixed_today),
                                       tax_module(chat::interview_case_source())}) {
        server_ = service_.make_server();
        thread_ = std::thread([this] { server_->run(); });
    }
    ~ServedCalculation() {
        server_->stop();
        thread_.join();
    }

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
           "period1": {"from": "01.01.", "to": "31.12."}}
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

void answerTask(const Api& api, const std::string& year, const std::string& task) {
    auto list = api.messages(year, task).at("messages").as_array();
    for (int guard = 0; guard < 40 && !chat::testing::has_final(list); ++guard) {
        const json::object* question = chat::testing::open_question(list);
        ASSERT_NE(question, nullptr) << task;
        const std::string node(question->at("nodeId").as_string());
        const json::value* answer = answers.at(task).as_object().if_contains(node);
        ASSERT_NE(answer, nullptr) << "no answer for " << task << "/" << node;
        const auto reply = api.reply(year, task, std::string(question->at("id").as_string()), *answer);
        ASSERT_EQ(reply.status, 200) << task << "/" << node << ": " << reply.body;
        list = api.messages(year, task).at("messages").as_array();
    }
    ASSERT_TRUE(chat::testing::has_final(list)) << task;
}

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

TEST(CalculationOverHttp, ExplainsTheRefundOfTheAnsweredYear) {
    ServedCalculation served;
    Api api = served.signIn();
    const std::string year = api.year_id(2024);

    // Before the wage statement there is nothing to compute yet.
    EXPECT_EQ(api.call("GET", "v2/years/" + year + "/taxcalc").status, 422);

    answerTask(api, year, "intro");
    answerTask(api, year, "work");

    const TaxResult expected = compute(expectedCase());
    ASSERT_GT(expected.refund, 0);
    const json::object de = api.ok("GET", "v2/years/" + year + "/taxcalc");
    EXPECT_EQ(de.at("sections").at(3).at("items").at(2).at("label"), "Voraussichtliche Erstattung");
    EXPECT_NEAR(lastValue(de), static_cast<double>(expected.refund) / 100.0, 0.005);
    EXPECT_NEAR(api.year(year).at("refund").to_number<double>(), lastValue(de), 0.005);
    EXPECT_EQ(de.at("sections").at(1).at("items").at(3).at("value").to_number<double>(),
              static_cast<double>(expected.taxableIncome / 100));

    Api english = api;
    english.language = "en";
    EXPECT_EQ(english.ok("GET", "v2/years/" + year + "/taxcalc").at("sections").at(0).at("label"), "Income");

    // Another user cannot read the year.
    EXPECT_EQ(served.signIn().call("GET", "v2/years/" + year + "/taxcalc").status, 404);
}

}  // namespace
}  // namespace qv::tax
