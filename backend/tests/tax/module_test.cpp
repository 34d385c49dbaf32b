// The calculation endpoints of a running service over loopback HTTP: routing, sign-in, the year's
// owner, the sent version, language and the failures a client can meet.
#include "auth/module.hpp"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <tuple>

#include "auth/users.hpp"
#include "core/service.hpp"
#include "http/server.hpp"
#include "tax/tax_engine.hpp"
#include "tax/tax_module.hpp"
#include "test_support.hpp"

namespace qv::tax {
namespace {

namespace json = boost::json;

// Builds a one-person case with a 50,000 € gross wage and the given wage tax. Whether the result
// is a refund or a back payment depends on how wageTax compares with the computed tax. All other
// fields keep their defaults.
TaxCase employee(int year, Cents wageTax) {
    Person p;
    p.wageStatements = {{.grossWage = 5'000'000, .wageTax = wageTax}};
    TaxCase c;
    c.year = year;
    c.persons = {p};
    return c;
}

// A folder for the test's database, removed after the service that uses it.
struct TemporaryFolder {
    // mkdtemp replaces the XXXXXX in the string's own buffer and creates the directory there. A
    // failure throws, so no test runs without a folder.
    std::string path = [] {
        std::string folder = (std::filesystem::temp_directory_path() / "qv-tax-test.XXXXXX").string();
        if (!::mkdtemp(folder.data())) throw std::runtime_error("no temporary folder");
        return folder;
    }();
    ~TemporaryFolder() { std::filesystem::remove_all(path); }
};

Config testConfig(const TemporaryFolder& folder) {
    Config config;
    // listen_port 0 leaves the choice of port to the system. The tests then reach the server
    // through server->port().
    config.database_url = "sqlite:" + folder.path + "/qv.db";
    config.threads = 1;
    config.listen_port = 0;
    return config;
}

class TaxEndpointTest : public testing::Test {
protected:
    using Key = std::tuple<std::string, YearKind, std::string, std::string>;  // user, kind, id, submit id

    // Creates an active user inside one write transaction and records its id under the email, so
    // tests can build case keys. It returns the access token issued for that user in the same
    // transaction.
    std::string signIn(const std::string& email) {
        return service.db().write([&](store::Transaction& tx) {
            auth::User user;
            user.state = "active";
            user.email = email;
            const auth::User created = auth::create_user(tx, user);
            userIds[email] = created.id;
            return service.context().tokens.issue(tx, created.id, std::nullopt).access_token;
        });
    }

    void SetUp() override {
        server = service.make_server();
        // The server runs on its own thread so that test::send can talk to it from the test
        // thread. TearDown must stop the server before joining the thread, or the join would wait
        // forever.
        serving = std::thread([this] { server->run(); });
    }
    void TearDown() override {
        server->stop();
        serving.join();
    }

    test::HttpReply get(const std::string& target, const std::string& token,
                        const std::string& language = "de") {
        // Accept-Language defaults to German. An empty token sends no Authorization header at all,
        // which is the unauthenticated 401 case.
        std::vector<std::pair<std::string, std::string>> headers{{"Accept-Language", language}};
        if (!token.empty()) headers.emplace_back("Authorization", "Bearer " + token);
        return test::send(server->port(), test::HttpCall("GET", target, "", headers));
    }

    // What the interview side knows, by user, kind, id and sent version ("" for the current state).
    std::map<Key, TaxCase> cases;
    // Collects every CaseQuery the module passes to the callback, so tests can check the user,
    // kind and sent version it asked for.
    std::vector<CaseQuery> asked;
    std::map<std::string, std::string> userIds;
    // folder is declared before service, so it is built first and destroyed after it, and the
    // database outlives the service.
    TemporaryFolder folder;
    Service service{testConfig(folder),
                    {auth::auth_module(),
                     tax_module([this](ServiceContext&, const CaseQuery& q) -> std::optional<TracedCase> {
                         asked.push_back(q);
                         const auto found = cases.find({q.userId, q.kind, q.id, q.submitId.value_or("")});
                         if (found == cases.end()) return std::nullopt;
                         return TracedCase{found->second, {}};
                     })}};
    std::unique_ptr<http::Server> server;
    std::thread serving;
};

// Takes the last row of the last section, where the refund or back-payment row is written.
const json::value& lastRow(const json::value& body) {
    const json::array& sections = body.at("sections").as_array();
    return sections.back().at("items").as_array().back();
}

TEST_F(TaxEndpointTest, AnswersTheCalculationOfTheCurrentYearInTheRequestLanguage) {
    const std::string token = signIn("anna@example.org");
    cases[{userIds["anna@example.org"], YearKind::taskBased, "year-1", ""}] = employee(2024, 1'200'000);
    // The expected value comes from compute on the same case, with cents divided by 100.
    // EXPECT_DOUBLE_EQ then tolerates rounding in the JSON double.
    const double expected = static_cast<double>(compute(employee(2024, 1'200'000)).refund) / 100.0;

    const test::HttpReply de = get("/v2/years/year-1/taxcalc", token);
    ASSERT_EQ(de.status, 200) << de.body;
    const json::value body = json::parse(de.body);
    EXPECT_EQ(body.at("sections").at(0).at("label"), "Einkünfte");
    EXPECT_EQ(lastRow(body).at("label"), "Voraussichtliche Erstattung");
    EXPECT_DOUBLE_EQ(lastRow(body).at("value").to_number<double>(), expected);

    const test::HttpReply en = get("/v2/years/year-1/taxcalc", token, "en");
    ASSERT_EQ(en.status, 200);
    EXPECT_EQ(json::parse(en.body).at("sections").at(0).at("label"), "Income");
}

// Both submit_id and submitId carry the sent version. The /bots/ route asks for a legacy year and
// never sends a version. A wage tax of 1,000 € gives a back payment, while 12,000 € gives a
// refund.
TEST_F(TaxEndpointTest, PassesTheSentVersionAndTheYearKindToTheInterview) {
    const std::string token = signIn("ben@example.org");
    const std::string user = userIds["ben@example.org"];
    cases[{user, YearKind::taskBased, "year-2", "sent-1"}] = employee(2023, 100'000);  // back payment
    cases[{user, YearKind::legacy, "bot-7", ""}] = employee(2021, 1'200'000);

    struct Case {
        std::string target;
        std::string_view lastLabel;
        YearKind kind;
        std::optional<std::string> submitId;
    };
    const Case calls[] = {
        {"/v2/years/year-2/taxcalc?submit_id=sent-1", "Voraussichtliche Nachzahlung", YearKind::taskBased,
         "sent-1"},
        {"/v2/years/year-2/taxcalc?submitId=sent-1", "Voraussichtliche Nachzahlung", YearKind::taskBased,
         "sent-1"},
        {"/bots/bot-7/taxcalc", "Voraussichtliche Erstattung", YearKind::legacy, std::nullopt},
    };
    for (const Case& call : calls) {
        // asked is cleared before each call, so exactly one query must reach the interview per
        // request.
        asked.clear();
        const test::HttpReply res = get(call.target, token);
        ASSERT_EQ(res.status, 200) << call.target << " " << res.body;
        EXPECT_EQ(lastRow(json::parse(res.body)).at("label").as_string(), call.lastLabel) << call.target;
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].userId, user);
        EXPECT_EQ(asked[0].kind, call.kind);
        EXPECT_EQ(asked[0].submitId, call.submitId);
    }
}

// A missing or invalid token gives 401. Another user's year is looked up under the stranger's own
// id and is not found, so it answers 404 like an unknown id. year-3 asked through /bots/ is looked
// up as a legacy year and also gives 404. A case with no wage statement gives 422. Every failure
// carries error.message as a string.
TEST_F(TaxEndpointTest, RefusesStrangersAndYearsItCannotCompute) {
    const std::string owner = signIn("carla@example.org");
    const std::string stranger = signIn("dora@example.org");
    cases[{userIds["carla@example.org"], YearKind::taskBased, "year-3", ""}] = employee(2025, 500'000);
    TaxCase unfinished = employee(2025, 0);
    unfinished.persons[0].wageStatements.clear();  // the interview has not reached the wage statement
    cases[{userIds["carla@example.org"], YearKind::taskBased, "year-4", ""}] = unfinished;

    struct Case {
        std::string target;
        std::string token;
        int status;
    };
    const Case calls[] = {
        {"/v2/years/year-3/taxcalc", "", 401},       {"/v2/years/year-3/taxcalc", "not-a-token", 401},
        {"/v2/years/year-3/taxcalc", stranger, 404}, {"/v2/years/unknown/taxcalc", owner, 404},
        {"/bots/year-3/taxcalc", owner, 404},        {"/v2/years/year-4/taxcalc", owner, 422},
    };
    for (const Case& call : calls) {
        const test::HttpReply res = get(call.target, call.token);
        EXPECT_EQ(res.status, call.status) << call.target;
        EXPECT_TRUE(json::parse(res.body).at("error").at("message").is_string()) << res.body;
    }
}

TEST_F(TaxEndpointTest, NamesTheAnswerThatContradictsTheOthers) {
    const std::string token = signIn("emil@example.org");
    TaxCase contradictory = employee(2024, 500'000);
    // Born on 1 January 2000, the child is 24 throughout 2024. Without a reason the case is
    // contradictory, and the German message names the field children[0].reason.
    Child adult;  // 24 all year and no reason given why the child still counts
    adult.birthYear = 2000;
    adult.birthMonth = 1;
    adult.birthDay = 1;
    contradictory.children = {adult};
    cases[{userIds["emil@example.org"], YearKind::taskBased, "year-5", ""}] = contradictory;
    const test::HttpReply res = get("/v2/years/year-5/taxcalc", token);
    EXPECT_EQ(res.status, 422);
    EXPECT_EQ(json::parse(res.body).at("error").at("message"),
              "Einige Angaben passen nicht zusammen (children[0].reason). Bitte prüfe sie.");
}

}  // namespace
}  // namespace qv::tax
