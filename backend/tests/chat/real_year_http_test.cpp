// The real interview content over HTTP: the years of new accounts and a whole tax year walked through.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "chat/module.hpp"
#include "chat/tax_facts.hpp"
#include "legacy_chat.hpp"
#include "served_interview.hpp"
#include "tax/tax_engine.hpp"

using namespace qv;
using namespace qv::chat;
using namespace qv::chat::testing;

namespace {

// Loads the catalog from QV_CONTENT_DIR once per test process and shares it between all tests.
std::shared_ptr<const Catalog> real_catalog() {
    static auto catalog = std::make_shared<const Catalog>(Catalog::load(QV_CONTENT_DIR));
    return catalog;
}

// The answers of a known case: a single software developer in Berlin, church member, one employer, a
// daughter in day care, a spell of sickness benefit and medical costs.
json::value known_answer(const std::string& task, const std::string& node) {
    // Parsed once; looked up by task, then node. Form, address and timespan nodes take whole
    // objects, e.g. payslip1 and period1.
    static const auto answers = json::parse(R"({
      "intro": {"marital": "single", "state": "BE", "church": true, "incomes": ["none"]},
      "personal": {"firstName": "Anna", "lastName": "Schmidt", "birthday": "14.03.1990", "taxId": "86 095 742 719",
                   "address": {"street": "Invalidenstraße", "number": "117", "zip": "10115", "city": "Berlin", "country": "de"},
                   "phone": "+4930123456", "taxOffice": "berlin-mitte-tiergarten", "iban": "DE89370400440532013000",
                   "bic": "COBADEFFXXX"},
      "children": {"start": true, "count": 1, "c1Name": "Mia", "c1Birthday": "03.05.2018", "c1TaxId": "57392461850",
                   "c1Adult": false, "c1From": 1, "c1To": 12, "c1Share": "shared", "c1Home": true, "c1Care": true,
                   "c1CareAmount": 1800, "c1Disabled": false, "singleParent": true},
      "work": {"occupation": "Softwareentwicklerin", "employers": 1,
               "payslip1": {"line3": 52000, "line4": 8900, "line6": 712, "line22a": 4836, "line23a": 4836,
                            "line25": 4264, "line26": 884, "line27": 676},
               "period1": {"from": "01.01.", "to": "31.12."}},
      "benefits": {"start": ["sickness"], "own_sickness": 1200},
      "commute": {"start": true, "zip": "10115", "distance": 18, "days": 180, "means": "public"},
      "homeoffice": {"start": true, "days": 40, "noOtherWorkplace": false},
      "expenses": {"start": ["computer", "books"], "computer": 1299, "books": 120, "accountFee": true},
      "insurance": {"private": false, "other": true, "otherForm": {"liability": 65, "accident": 120},
                    "basePension": false, "riester": true, "socialNumber": "65 170839 J 003"},
      "burdens": {"start": true, "medical": 2500, "disabled": false, "care": false},
      "donations": {"start": true, "amount": 250},
      "household": {"start": true, "kinds": ["services", "craftsmen"], "services": 380, "craftsmen": 650}
    })");
    // at(task) throws for an unknown task; a missing node records a failure and yields null.
    auto* v = answers.at(task).as_object().if_contains(node);
    if (v == nullptr) ADD_FAILURE() << "no known answer for " << task << "/" << node;
    return v ? *v : json::value();
}

// The same case written directly as the tax engine's input: as far as the tasks up to the work task tell
// it (intro, personal, children, work), or all of it.
tax::TaxCase known_case(bool only_work) {
    // Amounts are in cents, each answered euro amount times 100: payslip line3 52000 gives
    // grossWage 5'200'000, line4 8900 gives wageTax 890'000, line6 712 gives churchTax 71'200.
    tax::TaxCase c;
    c.year = 2024;
    c.residence = tax::State::BE;
    tax::Person anna;
    anna.churchMember = true;
    tax::WageStatement s;
    s.grossWage = 5'200'000;
    s.wageTax = 890'000;
    s.churchTax = 71'200;
    // line22a and line23a 4836 give both pension shares; line25 4264, line26 884 and line27 676
    // give health, care and unemployment.
    s.pensionEmployer = 483'600;
    s.pensionEmployee = 483'600;
    s.healthEmployee = 426'400;
    s.careEmployee = 88'400;
    s.unemploymentEmployee = 67'600;
    anna.wageStatements.push_back(s);
    tax::Child mia;
    // Birth date from c1Birthday 03.05.2018; c1Share "shared" becomes half of both allowances;
    // c1CareAmount 1800 becomes 180'000.
    mia.birthYear = 2018;
    mia.birthMonth = 5;
    mia.birthDay = 3;
    mia.childAllowance = mia.careAllowance = tax::AllowanceShare::half;
    mia.childcareCosts = 180'000;
    c.children.push_back(mia);
    c.singleParent = true;
    // Only the full case holds the later tasks: own_sickness 1200 gives 120'000, medical 2500
    // gives 250'000, commute 180 days at 18, 40 home office days, computer 1299 plus books 120
    // gives 141'900, liability 65 plus accident 120 gives 18'500, donations 250, services 380 and
    // craftsmen 650.
    if (!only_work) {
        anna.sicknessBenefit = 120'000;
        c.medicalCosts = 250'000;
        anna.commutes.push_back({180, 18, false});
        anna.homeOfficeDays = 40;
        anna.workEquipment = 141'900;
        anna.otherWorkExpenses = 1'600;
        anna.otherInsurance = 18'500;
        c.donations = 25'000;
        c.householdServices = 38'000;
        c.craftsmenLabour = 65'000;
    }
    c.persons.push_back(anna);
    return c;
}

// A value each kind of request must refuse, with the start of the German message.
std::vector<std::pair<json::value, std::string>> bad_values(const json::object& request) {
    std::string type(request.at("type").as_string());
    std::string format = request.contains("format") ? std::string(request.at("format").as_string()) : "";
    // Every text request must refuse a number and a blank string; a format adds one invalid value,
    // for IBAN, tax id and social number the known good value with its last character changed.
    if (type == "text") {
        std::vector<std::pair<json::value, std::string>> out{{json::value(7), "Falsches Format"},
                                                             {json::value("  "), "Fülle bitte"}};
        if (format == "iban") out.push_back({json::value("DE89370400440532013001"), "Keine valide IBAN"});
        if (format == "bic") out.push_back({json::value("COBA1EFF"), "Keine valide BIC"});
        if (format == "phone") out.push_back({json::value("12"), "Keine valide Telefonnummer"});
        if (format == "zip") out.push_back({json::value("1011A"), "Keine valide Postleitzahl"});
        if (format == "socialNumber")
            out.push_back({json::value("65170839J004"), "Ungültige Sozialversicherungsnummer"});
        if (format == "taxIdentificationNumber")
            out.push_back({json::value("86095742718"), "Keine gültige Steuer-Identifikationsnummer"});
        return out;
    }
    // A number must refuse a string, a value too large and a negative one.
    if (type == "number")
        return {{json::value("12"), "Falsches Format"},
                {json::value(1e9), "Zahl zu groß"},
                {json::value(-1), "Zahl zu klein"}};
    // A date must refuse an impossible day and a year too early.
    if (type == "date")
        return {{json::value("31.02.1990"), "Ungültiges Datum"},
                {json::value("01.01.1899"), "Das Datum muss nach"}};
    // A timespan must refuse an end before its start and a single date in place of the object.
    if (type == "timespan")
        return {{json::parse(R"({"from": "01.07.", "to": "01.02."})"), "Der Beginn der Zeitspanne"},
                {json::value("01.01."), "Falsches Format"}};
    if (type == "address")
        return {{json::parse(R"({"street": "Invalidenstraße", "zip": "10115", "city": "Berlin"})"),
                 "Bitte gib deine Hausnummer"}};
    if (type == "autocomplete")
        return {{json::value("finanzamt-atlantis"), "Bitte wähle einen der Vorschläge"}};
    if (type == "multipleChoice" || type == "yesNo") return {{json::value("maybe"), "Bitte wähle eine der"}};
    if (type == "multiSelect")
        return {{json::array{}, "Bitte wähle mindestens"}, {json::array{"unknown"}, "Bitte wähle eine der"}};
    if (type == "form")
        return {{json::object{}, "Fülle bitte"}, {json::parse(R"({"line99": 1})"), "Falsches Format"}};
    // A request type with no bad values fails the test, so no type goes unchecked.
    ADD_FAILURE() << "no bad values for " << type;
    return {};
}

}  // namespace

// Years come newest first: four task-based years 2025 to 2022, then the legacy 2020 and 2019, each
// open in production, with 12 tasks or one chat.
TEST(RealYears, NewAccountGetsThePreviousFourTaxYearsAndTheLegacyOnes) {
    ServedInterview served(store::Engine::sqlite, real_catalog());
    Api api{served.port(), served.sign_in()};
    std::vector<std::int64_t> numbers;
    for (const auto& y : api.years()) {
        numbers.push_back(y.at("year").as_int64());
        bool legacy = y.at("year").as_int64() <= 2020;
        EXPECT_EQ(y.at("scope"), "production");
        EXPECT_EQ(y.at("legacy"), legacy);
        EXPECT_EQ(y.at("status"), "open");
        EXPECT_EQ(y.at("progress").at("total"), legacy ? 1 : 12);  // a legacy year is one bot chat
    }
    EXPECT_EQ(numbers, (std::vector<std::int64_t>{2025, 2024, 2023, 2022, 2020, 2019}));
    // With variants one more year, in test scope, appears; the plain list afterwards still has
    // six, so listing creates no further years.
    auto with_variants = api.years(true);
    ASSERT_EQ(with_variants.size(), 7u);
    int variants = 0;
    for (const auto& y : with_variants) variants += y.at("scope") == "test" ? 1 : 0;
    EXPECT_EQ(variants, 1);
    EXPECT_EQ(api.years().size(), 6u);  // asking again adds nothing
}

// A temporary account sees one year, whose intro first asks for an email address.
TEST(RealYears, AnonymousAccountRegistersThroughTheIntro) {
    ServedInterview served(store::Engine::sqlite, real_catalog());
    Api api{served.port(), served.sign_in("temporary")};
    auto years = api.years(true);
    ASSERT_EQ(years.size(), 1u);
    std::string year(years[0].at("id").as_string());
    auto list = api.messages(year, "intro").at("messages").as_array();
    const auto* email = open_question(list);
    ASSERT_NE(email, nullptr);
    EXPECT_EQ(email->at("request").at("format"), "email");
    std::string id(email->at("id").as_string());
    // The address anna@localhost is refused with 400 before the accepted one is sent.
    EXPECT_EQ(api.reply(year, "intro", id, "anna@localhost").status, 400);
    auto reply = api.reply(year, "intro", id, "anna@example.de");
    ASSERT_EQ(reply.status, 200) << reply.body;
    auto sent = reply.json().at("messages").as_array();
    ASSERT_EQ(sent.size(), 3u);  // the answer, the action, the next question
    // The action message carries only the request, no message text.
    EXPECT_EQ(sent[1].at("request").at("actions").at(0).at("type"), "client-register");
    EXPECT_FALSE(sent[1].as_object().contains("message"));
    EXPECT_EQ(sent[2].at("nodeId"), "marital");

    // By then the account is registered and waits for the mailed confirmation; it gets every year.
    auto user = served.service().db().read([&](store::Transaction& tx) {
        return *auth::find_user(tx, *served.service().context().tokens.authenticate(api.token));
    });
    EXPECT_EQ(user.state, "pending");
    EXPECT_EQ(user.email, "anna@example.de");
    // The mail is queued with the answer and sent by the queue's thread after the commit.
    const std::filesystem::path outbox_dir = served.service().config().outbox_dir;
    std::vector<std::string> mails;
    // Polls every 10 ms for up to 5 seconds, since the mail is written after the reply; stops once
    // a pass has read any .eml file.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (mails.empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!std::filesystem::exists(outbox_dir)) continue;
        for (const auto& f : std::filesystem::directory_iterator(outbox_dir)) {
            if (f.path().extension() != ".eml") continue;
            std::ifstream in(f.path());
            mails.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_NE(mails[0].find("To: anna@example.de"), std::string::npos);
    // Now registered, the account sees all seven years, the test variant included.
    EXPECT_EQ(api.years(true).size(), 7u);
    // Restarting the intro does not ask a registered account for its address again.
    auto restarted = api.ok("DELETE", "v2/years/" + year + "/tasks/intro").at("messages").as_array();
    EXPECT_EQ(open_question(restarted)->at("nodeId"), "marital");

    // An address that has an account already is refused, and the interview stays where it was.
    Api second{served.port(), served.sign_in("temporary")};
    std::string second_year(second.years()[0].at("id").as_string());
    auto second_list = second.messages(second_year, "intro").at("messages").as_array();
    std::string question(open_question(second_list)->at("id").as_string());
    auto taken = second.reply(second_year, "intro", question, "anna@example.de");
    EXPECT_EQ(taken.status, 400) << taken.body;
    EXPECT_EQ(
        open_question(second.messages(second_year, "intro").at("messages").as_array())->at("id").as_string(),
        question);
    EXPECT_EQ(second.years(true).size(), 1u);  // still anonymous
}

TEST(RealYears, WalksEveryTaskOf2024ToReadyWithTheKnownRefund) {
    ServedInterview served(store::Engine::sqlite, real_catalog());
    Api api{served.port(), served.sign_in()};
    std::string year = api.year_id(2024);
    std::set<std::string> kinds_refused;
    auto tasks = api.year(year).at("tasks").as_array();
    for (const auto& task : tasks) {
        std::string task_id(task.at("id").as_string());
        auto list = api.messages(year, task_id).at("messages").as_array();
        // Per task up to 40 questions: each bad value is refused with its message, then the known
        // answer goes in and the list is read again; the guard ends a loop that never reaches the
        // final message.
        for (int guard = 0; guard < 40 && !has_final(list); ++guard) {
            const auto* q = open_question(list);
            ASSERT_NE(q, nullptr) << task_id;
            std::string id(q->at("id").as_string()), node(q->at("nodeId").as_string());
            const auto& request = q->at("request").as_object();
            // Every kind of request refuses what does not fit it, and the interview stays put.
            for (const auto& [bad, message] : bad_values(request)) {
                auto refused = api.reply(year, task_id, id, bad);
                EXPECT_EQ(refused.status, 400) << task_id << "/" << node << " took " << json::serialize(bad);
                auto text = refused.json().at("error").at("message");
                EXPECT_TRUE(text.is_string() && text.as_string().starts_with(message))
                    << task_id << "/" << node << ": " << refused.body;
            }
            kinds_refused.insert(std::string(request.at("type").as_string()));
            auto reply = api.reply(year, task_id, id, known_answer(task_id, node));
            ASSERT_EQ(reply.status, 200) << task_id << "/" << node << ": " << reply.body;
            list = api.messages(year, task_id).at("messages").as_array();
        }
        EXPECT_TRUE(has_final(list)) << task_id;
        EXPECT_EQ(api.task(year, task_id).at("status"), "done") << task_id;
        if (task_id == "work") {
            // After the work task the refund reflects intro, personal, children and work only; the
            // engine's cents are divided by 100 and compared within half a cent.
            auto expected = tax::compute(known_case(true)).refund;
            EXPECT_NEAR(api.year(year).at("refund").to_number<double>(), expected / 100.0, 0.005);
            EXPECT_NE(expected, 0);
        }
    }
    auto y = api.year(year);
    EXPECT_EQ(y.at("status"), "ready");
    EXPECT_EQ(y.at("metadata").at("readyForSubmission"), true);
    EXPECT_EQ(y.at("progress").at("finished"), 12);
    // The finished year's refund matches the full case, which must exceed the partial one.
    auto expected = tax::compute(known_case(false)).refund;
    EXPECT_NEAR(y.at("refund").to_number<double>(), expected / 100.0, 0.005);
    EXPECT_GT(expected, tax::compute(known_case(true)).refund);  // the expenses raise the refund
    // The walk met all ten request types, so each one's refusals were checked.
    EXPECT_EQ(kinds_refused,
              (std::set<std::string>{"text", "number", "date", "timespan", "address", "autocomplete",
                                     "multipleChoice", "multiSelect", "yesNo", "form"}));
}

// POST check validates a value by type outside any interview: 200 with result, and userMessage
// empty exactly when result is true; an unknown type, a value of the wrong JSON type or no type
// gives 400.
TEST(RealYears, ChecksByName) {
    ServedInterview served(store::Engine::sqlite, real_catalog());
    Api api{served.port(), served.sign_in()};
    struct Case {
        const char* body;
        int status;
        bool result;
    } cases[] = {
        {R"({"type": "email", "value": "anna@example.de"})", 200, true},
        {R"({"type": "email", "value": "anna@@example.de"})", 200, false},
        {R"({"type": "idnr", "value": "86095742719"})", 200, true},
        {R"({"type": "idnr", "value": "86095742718"})", 200, false},
        {R"({"type": "iban", "value": "DE89 3704 0044 0532 0130 00"})", 200, true},
        {R"({"type": "iban", "value": "AT611904300234573201"})", 200, false},
        {R"({"type": "iban", "value": "AT611904300234573201", "options": {"allowForeign": true}})", 200,
         true},
        {R"({"type": "address", "value": {"street": "Hauptstraße", "number": "5", "zip": "10115", "city": "Berlin"}})",
         200, true},
        {R"({"type": "address", "value": {"address": {"street": "Hauptstraße", "zip": "10115", "city": "Berlin"}}})",
         200, false},
        {R"({"type": "form", "value": {"line3": 30000, "line4": 4000}})", 200, true},
        {R"({"type": "form", "value": {"line3": 3000, "line4": 4000}})", 200, false},
        {R"({"type": "horoscope", "value": "x"})", 400, false},
        {R"({"type": "email", "value": 5})", 400, false},
        {R"({"value": "x"})", 400, false},
    };
    for (const auto& c : cases) {
        auto reply = api.call("POST", "check", c.body);
        EXPECT_EQ(reply.status, c.status) << c.body << " → " << reply.body;
        // Only 200 replies have a result to check.
        if (c.status != 200) continue;
        auto o = reply.json().as_object();
        EXPECT_EQ(o.at("result").as_bool(), c.result) << c.body;
        EXPECT_EQ(o.at("userMessage").as_string().empty(), c.result) << c.body;
    }
    // Warnings of a form do not fail it; errors do, per line.
    auto form = api.ok("POST", "check",
                       R"({"type": "form", "value": {"line3": 30000, "line4": 4000, "line5": 900}})");
    EXPECT_TRUE(form.at("result").as_bool());
    EXPECT_TRUE(form.at("form").at("warnings").as_object().contains("line5"));
    // The task's own check path works for the user's year only.
    std::string year = api.year_id(2024);
    // The year's own check path answers its owner; for another account the same year is 404,
    // before the value is even looked at.
    EXPECT_EQ(api.call("POST", "v2/years/" + year + "/tasks/personal/check",
                       R"({"type": "idnr", "value": "86095742719"})")
                  .status,
              200);
    Api stranger{served.port(), served.sign_in()};
    EXPECT_EQ(
        stranger
            .call("POST", "v2/years/" + year + "/tasks/personal/check", R"({"type": "idnr", "value": "1"})")
            .status,
        404);
}

TEST(RealYears, AutocompleteListsTheTaxOffices) {
    ServedInterview served(store::Engine::sqlite, real_catalog());
    Api api{served.port(), served.sign_in()};
    // Each tax office option has a value and names Berlin in its title or subtitle.
    auto options = api.ok("GET", "autocomplete?type=tax-office&query=berlin").at("options").as_array();
    ASSERT_FALSE(options.empty());
    for (const auto& o : options) {
        EXPECT_FALSE(o.at("value").as_string().empty());
        auto text = std::string(o.at("title").as_string()) + " " + std::string(o.at("subTitle").as_string());
        EXPECT_NE(text.find("Berlin"), std::string::npos) << text;
    }
    // An unknown autocomplete type gives an empty list, not an error.
    EXPECT_TRUE(api.ok("GET", "autocomplete?type=unknown&query=x").at("options").as_array().empty());
}

TEST(RealYears, IncomeTheServiceCannotHandleEndsAsUnsupported) {
    ServedInterview served(store::Engine::sqlite, real_catalog());
    Api api{served.port(), served.sign_in()};
    std::string year = api.year_id(2023);
    // Answers in intro order: marital, state NW, church false, incomes rental.
    json::value answers[] = {"single", "NW", false, json::array{"rental"}};
    json::array last;
    for (const auto& value : answers) {
        auto list = api.messages(year, "intro").at("messages").as_array();
        const auto* q = open_question(list);
        ASSERT_NE(q, nullptr);
        auto reply = api.reply(year, "intro", std::string(q->at("id").as_string()), value);
        ASSERT_EQ(reply.status, 200) << reply.body;
        last = reply.json().at("messages").as_array();
    }
    // Rental income ends the intro with an unsupported message; the task and the year both take
    // that status.
    EXPECT_EQ(last.back().at("message").at("type"), "unsupported");
    EXPECT_EQ(api.task(year, "intro").at("status"), "unsupported");
    EXPECT_EQ(api.year(year).at("status"), "unsupported");
}

// The legacy year 2020 as one bot chat: the same questions in sections, each kind of request refusing
// what does not fit it, up to the chat's final message after the client's end action.
TEST(RealYears, WalksTheLegacyChatOf2020ToItsFinalMessage) {
    ServedInterview served(store::Engine::sqlite, real_catalog());
    auto token = served.sign_in();
    auto user = *served.service().context().tokens.authenticate(token);
    // Built from token and user id the same way LegacyHttp::user does.
    LegacyChat chat{Api{served.port(), token}, user};
    std::string bot = chat.bot_id(2020);
    std::set<std::string> kinds_refused, sections_seen;
    json::array sent = chat.page(bot).at("messages").as_array();
    bool ended = false, end_action = false;
    // Up to 200 rounds; each continues from the messages of the last reply instead of reading the
    // chat again.
    for (int guard = 0; guard < 200 && !ended; ++guard) {
        const auto* q = LegacyChat::question(sent);
        ASSERT_NE(q, nullptr) << json::serialize(sent);
        std::string node(q->at("nodeId").as_string());
        std::string response_id(q->at("request").at("responseId").as_string());
        const auto& request = q->at("request").as_object();
        for (const auto& [bad, message] : bad_values(request)) {
            auto refused = chat.send(bot, response_id, bad);
            EXPECT_EQ(refused.status, 400) << node << " took " << json::serialize(bad);
            auto text = refused.json().at("error").at("message");
            EXPECT_TRUE(text.is_string() && text.as_string().starts_with(message))
                << node << ": " << refused.body;
        }
        kinds_refused.insert(std::string(request.at("type").as_string()));
        // Legacy node ids are section.node: intro.marital looks up task intro, node marital in
        // known_answer.
        auto dot = node.find('.');
        auto reply = chat.send(bot, response_id, known_answer(node.substr(0, dot), node.substr(dot + 1)));
        ASSERT_EQ(reply.status, 200) << node << ": " << reply.body;
        sent = reply.json().at("messages").as_array();
        EXPECT_EQ(sent[0].at("response").at("id"), json::value(response_id));
        // Every reply ends with the refund estimate in additionalData.
        EXPECT_TRUE(sent.back().at("additionalData").as_object().contains("refundValue"));
        for (const auto& m : sent) {
            sections_seen.insert(std::string(m.at("sectionId").as_string()));
            // Records whether any action request offered client-end; a final message ends the
            // loop.
            if (auto* r = m.as_object().if_contains("request"); r && r->at("type") == "action")
                end_action = end_action || r->at("actions").at(0).at("type") == "client-end";
            if (auto* c = m.as_object().if_contains("message"); c && c->at("type") == "final") ended = true;
        }
    }
    ASSERT_TRUE(ended);
    EXPECT_TRUE(end_action);
    // The closing card has its texts, so the chat offers the way into the review.
    const auto& final_message = sent.back().at("message");
    EXPECT_EQ(final_message.at("type"), "final");
    EXPECT_EQ(final_message.at("states").at("editingPositive").at("buttonText"),
              "Steuererklärung abschließen");
    EXPECT_EQ(sections_seen, (std::set<std::string>{"intro", "personal", "children", "work", "benefits",
                                                    "commute", "homeoffice", "expenses", "insurance",
                                                    "burdens", "donations", "household"}));
    EXPECT_EQ(kinds_refused,
              (std::set<std::string>{"text", "number", "date", "timespan", "address", "autocomplete",
                                     "multipleChoice", "yesNo", "multiSelect", "form"}));
    auto refund = sent.back().at("additionalData").at("refundValue").to_number<double>();
    EXPECT_GT(refund, 0);
    // The bot list reports the same refund as the chat's last message.
    auto bots = chat.api.ok("GET", "bots");
    EXPECT_EQ(bots.at("activeBotId"), json::value(bot));
    for (const auto& b : bots.at("bots").as_array())
        if (b.at("id") == json::value(bot)) {
            EXPECT_NEAR(b.at("refund").to_number<double>(), refund, 0.005);
        }
    EXPECT_EQ(chat.api.ok("GET", "years/" + bot + "/tasks").at("status"), "ready");
    // The calculation of the bot (bots/{id}/taxcalc) reads the same case as the chat's refund.
    auto source = interview_case_source(real_catalog());
    auto legacy_case = source(served.service().context(), {user, tax::YearKind::legacy, bot, std::nullopt});
    ASSERT_TRUE(legacy_case.has_value());
    EXPECT_EQ(legacy_case->taxCase.year, 2020);
    EXPECT_NEAR(tax::compute(legacy_case->taxCase).refund / 100.0, refund, 0.005);
    EXPECT_FALSE(source(served.service().context(), {user, tax::YearKind::taskBased, bot, std::nullopt}));

    // Every message lies in the section it names, and the sections list every message once, in order.
    auto whole = chat.page(bot, "&count=99999");
    std::vector<std::string> listed, all;
    for (const auto& s : whole.at("sections").as_array())
        for (const auto& id : s.at("messageIds").as_array()) listed.emplace_back(id.as_string());
    std::map<std::string, std::string> section_of;
    for (const auto& s : whole.at("sections").as_array())
        for (const auto& id : s.at("messageIds").as_array())
            section_of[std::string(id.as_string())] = s.at("id").as_string();
    for (const auto& m : whole.at("messages").as_array()) {
        all.emplace_back(m.at("id").as_string());
        EXPECT_EQ(section_of[all.back()], m.at("sectionId").as_string());
    }
    // Sorting both lists compares them as multisets: each message is listed once and nothing extra
    // is listed.
    std::sort(listed.begin(), listed.end());
    auto sorted = all;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(listed, sorted);

    // Finished: it may be marked for submission and the completion mail sent again.
    ASSERT_EQ(
        chat.api
            .call("PATCH", "users/" + user + "/bots/" + bot + "/state?status=pendingSubmission&submit_id=s1")
            .status,
        200);
    EXPECT_EQ(chat.api.ok("GET", "bots/" + bot).at("status"), "pendingSubmission");
    EXPECT_EQ(chat.api.call("GET", "users/" + user + "/resend?bot_id=" + bot + "&version=1").status, 200);
    // The extra data exposes the answered state as residence.state.
    EXPECT_EQ(chat.api.ok("GET", "users/" + user + "/extra?bot_id=" + bot).at("data").at("residence.state"),
              "BE");
    // The finish action is accepted on the finished chat, where the unfinished one got 409.
    EXPECT_EQ(chat.api.call("PATCH", "years/" + bot + "/tasks/chat", "{\"action\": \"finish\"}").status, 200);
}
