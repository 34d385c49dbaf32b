// The review of a finished year over real HTTP: validate keeps a snapshot, the PDF shows the return,
// the quick check reads the snapshot and `taxcalc` with the submit id answers what the snapshot said.
#include <sodium.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "served_interview.hpp"
#include "submission/module.hpp"
#include "tax/tax_module.hpp"

namespace qv::submission {
namespace {

namespace json = boost::json;
using chat::testing::Api;
using chat::testing::has_final;
using chat::testing::open_question;

// The catalog is loaded from QV_CONTENT_DIR once per process, on first call, and then shared by
// every ServedReview and its submission module.
std::shared_ptr<const chat::Catalog> real_catalog() {
    static auto catalog = std::make_shared<const chat::Catalog>(chat::Catalog::load(QV_CONTENT_DIR));
    return catalog;
}

// Sign-in, the interview, the calculation and the review, served on loopback.
class ServedReview {
public:
    // Each instance gets a fresh database for the given engine, so snapshot counts start at zero
    // in every test. The chat module runs with a fixed "today", and the tax module keeps
    // calculations so they can be looked up by submit id later.
    explicit ServedReview(store::Engine engine)
        : service_(test::test_config(test::fresh_database_url(engine)),
                   std::vector<Module>{auth::auth_module(),
                                       chat::chat_module(real_catalog(), chat::testing::fixed_today),
                                       tax::tax_module(chat::interview_case_source(), kept_calculations()),
                                       submission_module(real_catalog())}) {
        // The server must exist before the thread starts, because the thread only calls run on it.
        server_ = service_.make_server();
        thread_ = std::thread([this] { server_->run(); });
    }
    // stop comes first so that run can return; otherwise join would wait on a thread that never
    // finishes.
    ~ServedReview() {
        server_->stop();
        thread_.join();
    }

    Api sign_in() {
        const std::string token = service_.db().write([&](store::Transaction& tx) {
            auth::User user;
            user.state = "active";
            user.email = "review" + std::to_string(++users_) + "@example.de";
            const auto created = auth::create_user(tx, user);
            return service_.context().tokens.issue(tx, created.id, std::nullopt).access_token;
        });
        return Api{server_->port(), token};
    }

    // The token must authenticate, because the optional result is dereferenced without a check.
    std::string user_of(const Api& api) { return *service_.context().tokens.authenticate(api.token); }

    // Counts every kept snapshot in the database, across all users and years.
    std::int64_t snapshots() {
        return service_.db().read([](store::Transaction& tx) {
            return tx.query("SELECT COUNT(*) FROM submissions")[0].integer(0);
        });
    }

private:
    Service service_;
    std::unique_ptr<http::Server> server_;
    std::thread thread_;
    int users_ = 0;
};

// A single employee in Berlin with a few expenses; the furniture and the donations are large enough
// for the quick check to speak.
const json::value answers = json::parse(R"({
  "intro": {"marital": "single", "state": "BE", "church": false, "incomes": ["none"]},
  "personal": {"firstName": "Anna", "lastName": "Schmidt", "birthday": "14.03.1990", "taxId": "86095742719",
               "address": {"street": "Invalidenstraße", "number": "117", "zip": "10115", "city": "Berlin", "country": "de"},
               "phone": "+4930123456", "taxOffice": "berlin-mitte-tiergarten", "iban": "DE89370400440532013000",
               "bic": "COBADEFFXXX"},
  "children": {"start": false},
  "work": {"occupation": "Softwareentwicklerin", "employers": 1,
           "payslip1": {"line3": 52000, "line4": 8900, "line22a": 4836, "line23a": 4836,
                        "line25": 4264, "line26": 884, "line27": 676},
           "period1": {"from": "01.01.", "to": "31.12."}},
  "benefits": {"start": ["none"]},
  "commute": {"start": true, "zip": "10115", "distance": 18, "days": 180, "means": "public"},
  "homeoffice": {"start": true, "days": 40, "noOtherWorkplace": false},
  "expenses": {"start": ["computer", "furniture"], "computer": 1299, "furniture": 1200, "accountFee": true},
  "insurance": {"private": false, "other": true, "otherForm": {"liability": 65}, "basePension": false,
                "riester": false},
  "burdens": {"start": false, "disabled": false, "care": false},
  "donations": {"start": true, "amount": 500},
  "household": {"start": true, "kinds": ["services"], "services": 380}
})");

// Answers every question of `task` from `answers` until its end.
void finish_task(const Api& api, const std::string& year, const std::string& task) {
    // Each round finds the open question, looks up its answer by nodeId under answers[task],
    // replies, and reloads the messages. The 40-round guard makes a task that never ends fail
    // instead of hanging.
    auto list = api.messages(year, task).at("messages").as_array();
    for (int guard = 0; guard < 40 && !has_final(list); ++guard) {
        const auto* q = open_question(list);
        // ASSERT inside a void helper returns only from finish_task. Callers keep running, so
        // finish_year's status check reports the incomplete task too.
        ASSERT_NE(q, nullptr) << task;
        const std::string node(q->at("nodeId").as_string());
        const auto* value = answers.at(task).as_object().if_contains(node);
        ASSERT_NE(value, nullptr) << "no answer for " << task << "/" << node;
        const auto reply = api.reply(year, task, std::string(q->at("id").as_string()), *value);
        ASSERT_EQ(reply.status, 200) << task << "/" << node << ": " << reply.body;
        list = api.messages(year, task).at("messages").as_array();
    }
    ASSERT_TRUE(has_final(list)) << task;
}

// The tasks come from the year record itself, so any task the catalog adds must have answers in
// answers. Once all tasks are done, the year must be "ready".
void finish_year(const Api& api, const std::string& year) {
    const auto record = api.year(year);
    for (const auto& task : record.at("tasks").as_array())
        finish_task(api, year, std::string(task.at("id").as_string()));
    ASSERT_EQ(api.year(year).at("status"), "ready");
}

// Four base64 characters decode to at most three bytes, plus three bytes of slack. For example, 8
// characters get a 9-byte buffer, which is then cut to the decoded length. A decoding error fails
// the expectation and returns whatever length was reported.
std::string decoded(const json::value& base64) {
    const auto& text = base64.as_string();
    std::string out(text.size() / 4 * 3 + 3, '\0');
    std::size_t length = 0;
    EXPECT_EQ(sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                                text.size(), nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL),
              0);
    out.resize(length);
    return out;
}

// The text of a PDF as poppler reads it.
std::string pdf_text(const std::string& pdf) {
    // The process id in the file name keeps concurrently running test processes from writing the
    // same temporary file.
    const auto path =
        std::filesystem::temp_directory_path() / ("qv-review-" + std::to_string(::getpid()) + ".pdf");
    // The temporary ofstream is destroyed at the end of this statement, so the file is flushed and
    // closed before pdftotext reads it.
    std::ofstream(path, std::ios::binary) << pdf;
    std::string out;
    // "-" sends the text to stdout, 2>&1 brings pdftotext's errors into the failure message, and
    // -layout keeps each label on the same line as its amount. If popen fails, the result is empty
    // text.
    if (FILE* p = ::popen(("pdftotext -layout " + path.string() + " - 2>&1").c_str(), "r")) {
        char buffer[4096];
        // Reads until fread returns 0, at end of output or on error.
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
        EXPECT_EQ(::pclose(p), 0) << out;
    }
    std::filesystem::remove(path);
    return out;
}

// Runs once per storage engine. Each test gets its own server, a newly signed-in user and that
// user's 2024 year id.
class ReviewHttp : public ::testing::TestWithParam<store::Engine> {
protected:
    void SetUp() override {
        served = std::make_unique<ServedReview>(GetParam());
        api = served->sign_in();
        year = api.year_id(2024);
    }

    json::object validate(const Api& who, const std::string& year_id) {
        // Always passes final=true and authenticated=true; the legacy-route test uses other query
        // flags.
        return who.ok("POST", "v2/years/" + year_id + "/submissions/validate?final=true&authenticated=true");
    }
    // The document arrives as JSON whose "data" field is base64. The file name is returned only
    // when the caller passes an out-parameter.
    std::string pdf_of(const json::object& validated, std::string* filename = nullptr) {
        const auto document = api.ok("GET", std::string(validated.at("pdfDownloadUrl").as_string()));
        if (filename) *filename = document.at("filename").as_string();
        return decoded(document.at("data"));
    }
    json::object calculation(const std::string& submit_id) {
        return api.ok("GET", "v2/years/" + year + "/taxcalc?submit_id=" + submit_id);
    }

    std::unique_ptr<ServedReview> served;
    Api api;
    std::string year;
};

TEST_P(ReviewHttp, ValidateKeepsTheYearAndThePdfShowsTheReturn) {
    finish_year(api, year);
    // The refund is read before validating so that the PDF text and the kept calculation can both
    // be compared against it.
    const double refund = api.year(year).at("refund").to_number<double>();
    ASSERT_GT(refund, 0);
    const auto validated = validate(api, year);
    const std::string submit_id(validated.at("submitId").as_string());
    EXPECT_FALSE(submit_id.empty());
    // A path on the API's own origin, so the client sends its token nowhere else.
    EXPECT_EQ(validated.at("pdfDownloadUrl").as_string(),
              "v2/years/" + year + "/submissions/" + submit_id + "/pdf");

    std::string filename;
    const std::string pdf = pdf_of(validated, &filename);
    EXPECT_EQ(filename, "Steuererklaerung-2024-Vorschau.pdf");
    ASSERT_TRUE(pdf.starts_with("%PDF-"));
    const std::string text = pdf_text(pdf);
    char refund_text[32];
    // Formats the refund the way the PDF writes it. For example, 1234.5 gives "1234.50", then
    // "1234,50", and since 7 characters exceed 6 a dot goes in at index 1, giving "1.234,50".
    std::snprintf(refund_text, sizeof refund_text, "%.2f", refund);
    std::string expected_refund(refund_text);
    expected_refund.replace(expected_refund.find('.'), 1, ",");
    if (expected_refund.size() > 6) expected_refund.insert(expected_refund.size() - 6, ".");
    for (const std::string& wanted :
         {std::string("Einkommensteuererklärung 2024"), std::string("Anna Schmidt"),
          std::string("86 095 742 719"), std::string("52.000,00 €"), std::string("Anlage N"),
          std::string("Anlage Vorsorgeaufwand"), std::string("Anlage Haushaltsnahe Aufwendungen"),
          std::string("Voraussichtliche Erstattung"), expected_refund + " €",
          std::string("Vorschau – nicht zur Abgabe"), std::string("Finanzamt")})
        EXPECT_NE(text.find(wanted), std::string::npos) << wanted << " missing in:\n" << text;
    // Nothing was answered for children or burdens: no annex for them.
    EXPECT_EQ(text.find("Anlage Kind"), std::string::npos);
    EXPECT_EQ(text.find("Außergewöhnliche Belastungen"), std::string::npos);

    // The kept calculation is the one of the year at validation, in the request's language.
    const auto kept = calculation(submit_id);
    // Nothing changed after validation, so the kept calculation must equal the live one.
    EXPECT_EQ(kept, api.ok("GET", "v2/years/" + year + "/taxcalc"));
    // Its rows lead to the answers behind them.
    const auto& wages = kept.at("sections").at(0).at("items").at(0).at("items").at(0);
    EXPECT_EQ(wages.at("label"), "Bruttoarbeitslohn");
    EXPECT_EQ(wages.at("sources"), json::parse(R"([{"taskId": "work", "questionId": "payslip1"}])"));
    const auto& last = kept.at("sections").as_array().back().at("items").as_array().back();
    EXPECT_EQ(last.at("label"), "Voraussichtliche Erstattung");
    EXPECT_NEAR(last.at("value").to_number<double>(), refund, 0.005);
    // A copy of the client that asks in English. It also passes submitId in camelCase, whereas
    // calculation() uses submit_id.
    Api english = api;
    english.language = "en";
    EXPECT_EQ(english.ok("GET", "v2/years/" + year + "/taxcalc?submitId=" + submit_id)
                  .at("sections")
                  .as_array()
                  .back()
                  .at("items")
                  .as_array()
                  .back()
                  .at("label"),
              "Estimated refund");
}

TEST_P(ReviewHttp, AChangeMakesANewSnapshotAndLeavesTheFirstAsItWas) {
    finish_year(api, year);
    const auto first = validate(api, year);
    const std::string first_id(first.at("submitId").as_string());
    // Nothing changed: the same pending submission.
    EXPECT_EQ(validate(api, year).at("submitId").as_string(), first_id);
    // Captured before the edit so the first snapshot can later be shown unchanged.
    const auto first_calculation = calculation(first_id);

    // Finds the user message answering payslip1, the one to edit. If there are several, the last
    // one wins.
    std::string amount_id;
    const auto work = api.messages(year, "work");
    for (const auto& m : work.at("messages").as_array())
        if (m.at("role") == "user" && m.at("nodeId") == "payslip1") amount_id = m.at("id").as_string();
    ASSERT_FALSE(amount_id.empty());
    // The original payslip answer with only line3 changed; the other lines stay as first answered.
    auto payslip = answers.at("work").at("payslip1").as_object();
    payslip["line3"] = 61000;
    const auto edited = api.patch(year, "work", amount_id, payslip);
    ASSERT_EQ(edited.status, 200) << edited.body;
    // Editing an answer must leave the year ready, or the second validate would be refused.
    ASSERT_EQ(api.year(year).at("status"), "ready");

    const auto second = validate(api, year);
    const std::string second_id(second.at("submitId").as_string());
    EXPECT_NE(second_id, first_id);
    // Two snapshots: the first and the one after the edit. The unchanged second validate added
    // none.
    EXPECT_EQ(served->snapshots(), 2);
    EXPECT_NE(pdf_text(pdf_of(second)).find("61.000,00 €"), std::string::npos);
    EXPECT_NE(calculation(second_id), first_calculation);
    // The first one still says what it said.
    EXPECT_EQ(calculation(first_id), first_calculation);
    // The first snapshot's PDF still shows the old wages and none of the new ones.
    const std::string first_again = pdf_text(pdf_of(first));
    EXPECT_NE(first_again.find("52.000,00 €"), std::string::npos);
    EXPECT_EQ(first_again.find("61.000,00 €"), std::string::npos);
}

TEST_P(ReviewHttp, TheQuickCheckNamesTheTasksToLookAt) {
    finish_year(api, year);
    // With these answers, furniture at 1200 is over the 952 limit and donations at 500 are over
    // the 300 limit. The computer at 1299 raises nothing, so exactly one hint and one tip are
    // expected.
    const auto check = api.ok("GET", "v2/years/" + year + "/plausibilitycheck");
    ASSERT_EQ(check.at("hints").as_array().size(), 1u) << json::serialize(check);
    const auto& hint = check.at("hints").at(0);
    EXPECT_EQ(hint.at("title"), "Arbeitsmittel über 952 €");
    EXPECT_EQ(hint.at("references"),
              json::parse(R"([{"title": "Arbeitsmittel und Werbungskosten", "id": "expenses"}])"));
    ASSERT_EQ(check.at("tips").as_array().size(), 1u);
    EXPECT_EQ(check.at("tips").at(0).at("references").at(0).at("id"), "donations");
    // It reads the snapshot of the current state, which validate then keeps.
    validate(api, year);
    // The answer is unchanged by the validate in between.
    EXPECT_EQ(api.ok("GET", "v2/years/" + year + "/plausibilitycheck"), check);
}

TEST_P(ReviewHttp, RefusesWhatIsNotReadyNotOwnedOrNotThere) {
    // Nothing answered yet: 409 naming the required tasks, and nothing kept.
    const auto early = api.call("POST", "v2/years/" + year + "/submissions/validate");
    EXPECT_EQ(early.status, 409) << early.body;
    const std::string message(early.json().at("error").at("message").as_string());
    // The refusal message names the required tasks by their German titles.
    for (const char* task : {"Los geht's", "Persönliche Daten", "Arbeit"})
        EXPECT_NE(message.find(task), std::string::npos) << message;
    EXPECT_EQ(served->snapshots(), 0);

    finish_year(api, year);
    const auto validated = validate(api, year);
    const std::string submit_id(validated.at("submitId").as_string());
    const std::string other_year = api.year_id(2023);
    // A second user, who owns neither the year nor the submit id.
    const Api stranger = served->sign_in();
    struct Case {
        const Api* who;
        std::string method;
        std::string path;
    } cases[] = {
        {&stranger, "POST", "v2/years/" + year + "/submissions/validate"},
        {&stranger, "GET", "v2/years/" + year + "/submissions/" + submit_id + "/pdf"},
        {&stranger, "GET", "v2/years/" + year + "/plausibilitycheck"},
        {&stranger, "GET", "v2/years/" + year + "/taxcalc?submit_id=" + submit_id},
        {&api, "GET", "v2/years/" + year + "/submissions/forged-id/pdf"},
        {&api, "GET", "v2/years/" + year + "/taxcalc?submit_id=forged-id"},
        {&api, "GET", "v2/years/" + other_year + "/submissions/" + submit_id + "/pdf"},  // another year's id
        {&api, "GET", "v2/years/" + other_year + "/taxcalc?submit_id=" + submit_id},
        {&api, "GET", "bots/" + year + "/taxcalc?submit_id=" + submit_id},
        {&api, "POST", "v2/years/unknown/submissions/validate"},
    };
    // Every case must give 404: a stranger's request, a made-up id, an id used under another year,
    // the "bots/" path, and an unknown year id.
    for (const auto& c : cases)
        EXPECT_EQ(c.who->call(c.method, c.path).status, 404) << c.method << " " << c.path;
    // Only the one validation before the cases was kept; none of the refused calls added a
    // snapshot.
    EXPECT_EQ(served->snapshots(), 1);
    // The same validate call with no token gets 401.
    EXPECT_EQ(
        test::send(api.port, test::HttpCall("POST", "/v2/years/" + year + "/submissions/validate")).status,
        401);
}

TEST_P(ReviewHttp, ALegacyYearIsValidatedThroughItsBot) {
    const std::string uid = served->user_of(api);
    // The 2020 year's id serves as the botId on the legacy route.
    const std::string legacy = api.year_id(2020);
    // The 2020 chat has not ended: refused, nothing kept.
    const auto early =
        api.call("POST", "users/" + uid + "/validate?botId=" + legacy + "&final=true&authenticated=true");
    EXPECT_EQ(early.status, 409) << early.body;
    EXPECT_EQ(served->snapshots(), 0);

    // The route takes the same snapshot as the year's own validate; the key as the client sends it.
    finish_year(api, year);
    // Uses bot_id in snake case and no authenticated flag, and still yields the same submitId as
    // the year's own validate because nothing changed in between.
    const auto through_bot = api.ok("POST", "users/" + uid + "/validate?bot_id=" + year + "&final=true");
    EXPECT_EQ(through_bot.at("submitId"), validate(api, year).at("submitId"));
    EXPECT_EQ(api.ok("GET", std::string(through_bot.at("pdfDownloadUrl").as_string())).at("filename"),
              "Steuererklaerung-2024-Vorschau.pdf");

    const Api stranger = served->sign_in();
    struct Case {
        const Api* who;
        std::string path;
        int status;
    } cases[] = {
        {&api, "users/" + uid + "/validate", 400},
        {&api, "users/" + uid + "/validate?botId=", 400},
        {&stranger, "users/" + uid + "/validate?botId=" + year, 403},
        {&stranger, "users/" + served->user_of(stranger) + "/validate?botId=" + year, 404},
    };
    // A missing or empty botId gives 400; another user's uid gives 403; the stranger's own uid
    // with someone else's year gives 404.
    for (const auto& c : cases) EXPECT_EQ(c.who->call("POST", c.path).status, c.status) << c.path;
    EXPECT_EQ(served->snapshots(), 1);
}

// Every ReviewHttp test runs once on sqlite and once on postgresql, named by engine.
INSTANTIATE_TEST_SUITE_P(Engines, ReviewHttp,
                         ::testing::Values(store::Engine::sqlite, store::Engine::postgresql),
                         [](const auto& info) { return test::engine_name(info.param); });

}  // namespace
}  // namespace qv::submission
