// The interview endpoints over real HTTP with a small fixture year, on SQLite and PostgreSQL.
#include <atomic>
#include <barrier>
#include <boost/json/parse.hpp>

#include "chat/records.hpp"
#include "fixture_year.hpp"
#include "served_interview.hpp"
#include "store/migrations.hpp"

using namespace qv;
using namespace qv::chat;
using namespace qv::chat::testing;

namespace {

// Fixture parameterised by storage engine, so each test runs once per engine in the instantiation
// at the end. SetUp runs before every test, so each test gets its own served interview, a
// signed-in client and the id of the 2024 year, and no state carries over between tests.
class InterviewHttp : public ::testing::TestWithParam<store::Engine> {
protected:
    // The order matters: the client needs the server's port and token, and the year id needs the
    // client.
    void SetUp() override {
        served = std::make_unique<ServedInterview>(GetParam(), fixture_catalog());
        api = Api{served->port(), served->sign_in()};
        year = api.year_id(2024);
    }

    // Answers the open question of `task` and returns the reply.
    json::object answer(const std::string& task, const json::value& value) {
        // Reads the whole message list again on every call, so the id used is the question open
        // now and not one cached from an earlier step.
        auto list = api.messages(year, task).at("messages").as_array();
        const auto* q = open_question(list);
        // EXPECT rather than ASSERT, because gtest's fatal assertions only work in functions
        // returning void; on a missing question it records the failure and returns an empty object
        // so the caller goes on.
        EXPECT_NE(q, nullptr) << "no open question in " << task;
        if (q == nullptr) return {};
        auto reply = api.reply(year, task, std::string(q->at("id").as_string()), value);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.json().as_object();
    }
    // Returns an empty string when nothing is open, so a comparison against a node name fails
    // instead of dereferencing null.
    std::string open_node(const std::string& task) {
        auto list = api.messages(year, task).at("messages").as_array();
        const auto* q = open_question(list);
        return q ? std::string(q->at("nodeId").as_string()) : std::string();
    }
    // Returns the id of the first user message for `node`; patch and delete address an answer by
    // this id. With no such answer it records a failure and returns an empty id.
    std::string answer_id(const std::string& task, const std::string& node) {
        auto list = api.messages(year, task).at("messages").as_array();
        for (const auto& m : list)
            if (m.at("role") == "user" && m.at("nodeId").as_string() == node)
                return std::string(m.at("id").as_string());
        ADD_FAILURE() << "no answer to " << node;
        return {};
    }
    // base answered: single, with car, 10 km, cost 50, kinds [a], amountA 5.
    void finish_base(const char* status = "single") {
        answer("base", status);
        answer("base", true);
        answer("base", 10);
        answer("base", 50);
        answer("base", json::array{"a"});
        answer("base", 5);
    }

    // Owns the server; `api` and `year` only make sense while it lives.
    std::unique_ptr<ServedInterview> served;
    Api api;
    std::string year;
};

}  // namespace

TEST_P(InterviewHttp, ReplyEchoesTheAnswerAndRunsToTheNextQuestion) {
    auto first = api.messages(year, "base");
    auto list = first.at("messages").as_array();
    // The second message is the open question, and its id is the one the reply below answers.
    ASSERT_EQ(list.size(), 2u);  // greeting and the first question
    EXPECT_EQ(list[1].at("request").at("type"), "multipleChoice");
    EXPECT_EQ(first.at("metadata").at("mandatoryReason"), "Muss sein.");
    // The year starts "open" and is expected to turn "editing" after the first answer, as checked
    // below.
    EXPECT_EQ(api.year(year).at("status"), "open");

    auto reply = api.reply(year, "base", std::string(list[1].at("id").as_string()), "married");
    ASSERT_EQ(reply.status, 200) << reply.body;
    auto body = reply.json().as_object();
    // The reply carries only what is new: the user's echo and the next question, not the whole
    // chat.
    auto sent = body.at("messages").as_array();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].at("role"), "user");
    EXPECT_EQ(sent[0].at("response").at("value"), "married");
    // The echo shows the option's label in the default language, not the raw value "married".
    EXPECT_EQ(sent[0].at("message").at("text"), "Verheiratet");
    EXPECT_EQ(sent[1].at("nodeId"), "car");
    EXPECT_GT(body.at("progress").as_double(), 0.0);
    EXPECT_FALSE(body.contains("editingStartId"));
    EXPECT_EQ(body.at("metadata").at("activeTaskId"), "base");
    EXPECT_EQ(api.year(year).at("status"), "editing");

    // The whole task reads back the same, in the user's language too.
    api.language = "en";
    // The same four messages read back (greeting, status question, answer, car question); index 3
    // is the car question, now in English.
    auto again = api.messages(year, "base").at("messages").as_array();
    ASSERT_EQ(again.size(), 4u);
    EXPECT_EQ(again[3].at("message").at("text"), "Car?");
}

TEST_P(InterviewHttp, YesNoSkipsABlockAndMultiSelectOpensTheChosenOnes) {
    answer("base", "single");
    // With `false` for car the km question is left out, so cost opens next.
    answer("base", false);
    EXPECT_EQ(open_node("base"), "cost");  // km skipped
    answer("base", 12.5);
    // Choosing kinds a and c opens only their amount questions, in that order; amountA comes
    // first.
    auto reply = answer("base", json::array{"a", "c"});
    EXPECT_EQ(reply.at("messages").as_array().back().at("nodeId"), "amountA");
    answer("base", 1);
    EXPECT_EQ(open_node("base"), "amountC");  // B not chosen
    // Answering amountC is the last question: the reply ends with a client action request followed
    // by the finalTask message.
    auto last = answer("base", 3).at("messages").as_array();
    // The client action comes with the closing message in the same answer.
    ASSERT_GE(last.size(), 3u);
    EXPECT_EQ(last[last.size() - 2].at("request").at("type"), "action");
    EXPECT_EQ(last.back().at("message").at("type"), "finalTask");
    EXPECT_EQ(api.task(year, "base").at("status"), "done");
    // Progress reaches exactly 1.0 once the task is done.
    EXPECT_DOUBLE_EQ(api.messages(year, "base").at("progress").as_double(), 1.0);

    // Skipped questions leave no answer in the shown chat.
    auto answers = shown_answers(api.messages(year, "base").at("messages").as_array());
    EXPECT_EQ(answers.count("km"), 0u);
    EXPECT_EQ(answers.count("amountB"), 0u);
}

TEST_P(InterviewHttp, ReadyWhenEveryRequiredTaskIsDone) {
    finish_base();
    EXPECT_EQ(api.year(year).at("status"), "editing");
    EXPECT_EQ(api.year(year).at("metadata").at("nextTaskId"), "partner");
    // Fetching the partner messages is enough to complete it for "single", since it has no
    // question to ask then. The year becomes ready with "extra" still open, so "extra" is not
    // required: 2 of 3 tasks finished.
    api.messages(year, "partner");  // single: nothing to ask
    auto y = api.year(year);
    EXPECT_EQ(y.at("status"), "ready");
    EXPECT_EQ(y.at("metadata").at("readyForSubmission"), true);
    EXPECT_EQ(y.at("metadata").at("nextTaskId"), "extra");
    EXPECT_EQ(y.at("progress").at("finished"), 2);
    EXPECT_EQ(y.at("progress").at("total"), 3);
}

TEST_P(InterviewHttp, EditKeepsLaterAnswersThatStillFitAndDropsTheOthers) {
    finish_base();

    // No car any more: km leaves the path, everything after it is replayed with the old answers.
    auto reply = api.patch(year, "base", answer_id("base", "car"), false);
    // Setting car to false takes km out of the path. The later answers (cost 50, kinds [a],
    // amountA 5) are replayed, and none needs a new question, so no editingStartId comes back.
    ASSERT_EQ(reply.status, 200) << reply.body;
    auto body = reply.json().as_object();
    EXPECT_FALSE(body.contains("editingStartId"));  // nothing new to ask: the edit is over at once
    EXPECT_TRUE(has_final(body.at("messages").as_array()));

    // km is dropped while the replayed answers keep their old values, and the task stays done
    // outside edit mode.
    auto after = shown_answers(api.messages(year, "base").at("messages").as_array());
    EXPECT_EQ(after.count("km"), 0u);
    EXPECT_EQ(after.at("car"), false);
    EXPECT_EQ(after.at("cost").to_number<double>(), 50);
    EXPECT_EQ(after.at("amountA"), 5);
    EXPECT_EQ(api.task(year, "base").at("status"), "done");
    EXPECT_EQ(api.task(year, "base").at("inEditMode"), false);
}

TEST_P(InterviewHttp, EditThatOpensANewQuestionRunsAsServerSideEdit) {
    finish_base();
    auto reply = api.patch(year, "base", answer_id("base", "kinds"), json::array{"a", "b"});
    // Adding b to kinds reuses amountA's answer of 5 but needs amountB, which has never been
    // asked, so the edit stays open.
    ASSERT_EQ(reply.status, 200) << reply.body;
    auto body = reply.json().as_object();
    ASSERT_TRUE(body.contains("editingStartId"));
    auto start = std::string(body.at("editingStartId").as_string());
    EXPECT_EQ(body.at("messages").as_array().back().at("nodeId"), "amountB");  // A reused, B asked
    EXPECT_EQ(api.task(year, "base").at("inEditMode"), true);
    // While a task is in edit mode the year is not ready.
    EXPECT_NE(api.year(year).at("status"), "ready");

    // The edit area starts at the question of the edited answer.
    auto fetched = api.messages(year, "base");
    // A fresh fetch returns the same editingStartId. The loop checks that this id is the kinds
    // question whose answer was edited, since message ids are matched one by one.
    EXPECT_EQ(fetched.at("editingStartId").as_string(), start);
    bool found = false;
    for (const auto& m : fetched.at("messages").as_array())
        if (m.at("id").as_string() == start) found = m.at("nodeId") == "kinds";
    EXPECT_TRUE(found);

    // Answering the pending amountB with 7 closes the edit: no editingStartId, a final message,
    // and both amounts stored.
    auto done = answer("base", 7);
    EXPECT_FALSE(done.contains("editingStartId"));
    EXPECT_TRUE(has_final(done.at("messages").as_array()));
    auto answers = shown_answers(api.messages(year, "base").at("messages").as_array());
    EXPECT_EQ(answers.at("amountA"), 5);
    EXPECT_EQ(answers.at("amountB"), 7);
}

TEST_P(InterviewHttp, EditFlagsDependentTasksAndAbortRestoresEverything) {
    finish_base("single");
    api.messages(year, "partner");
    answer("extra", true);
    // Snapshot of the base chat while the year is ready, compared after the abort below.
    ASSERT_EQ(api.year(year).at("status"), "ready");
    auto base_before = api.messages(year, "base").at("messages").as_array();

    auto reply = api.patch(year, "base", answer_id("base", "status"), "married");
    // Changing status to married flags the partner task for revalidation, and the year goes back
    // to "editing" with base recorded as the origin.
    ASSERT_EQ(reply.status, 200) << reply.body;
    auto partner = api.task(year, "partner");
    EXPECT_EQ(partner.at("needsRevalidation"), true);
    auto y = api.year(year);
    EXPECT_EQ(y.at("status"), "editing");
    EXPECT_EQ(y.at("metadata").at("revalidationOrigin"), "base");

    // Opening the flagged task re-runs it up to the question that is new.
    auto rerun = api.messages(year, "partner");
    // The rerun reports an edit area and stops at the name question, which "single" never asked;
    // partner itself is not marked inEditMode.
    EXPECT_TRUE(rerun.contains("editingStartId"));
    EXPECT_EQ(rerun.at("metadata").at("revalidationOrigin"), "base");
    EXPECT_EQ(open_question(rerun.at("messages").as_array())->at("nodeId"), "name");
    EXPECT_EQ(api.task(year, "partner").at("inEditMode"), false);

    // An edit elsewhere must wait for this one.
    EXPECT_EQ(api.patch(year, "extra", answer_id("extra", "q"), false).status, 409);

    // Abort undoes the status edit: the year is ready again, the flag is cleared, the base
    // messages equal the snapshot, and partner shows no answers as under "single".
    auto aborted = api.ok("POST", "v2/years/" + year + "/abort");
    EXPECT_EQ(aborted.at("year").at("status"), "ready");
    EXPECT_EQ(api.task(year, "partner").at("needsRevalidation"), false);
    auto base_after = api.messages(year, "base").at("messages").as_array();
    EXPECT_EQ(base_after, base_before);
    EXPECT_EQ(shown_answers(api.messages(year, "partner").at("messages").as_array()).size(), 0u);
}

TEST_P(InterviewHttp, AnsweringTheFlaggedTaskEndsTheEdit) {
    finish_base("single");
    api.messages(year, "partner");
    ASSERT_EQ(api.patch(year, "base", answer_id("base", "status"), "married").status, 200);
    api.messages(year, "partner");
    // Answering the one new question of the flagged task clears its flag and ends the edit, so the
    // year is ready again.
    auto done = answer("partner", "Kim");
    EXPECT_FALSE(done.contains("editingStartId"));
    EXPECT_EQ(api.task(year, "partner").at("needsRevalidation"), false);
    EXPECT_EQ(api.year(year).at("status"), "ready");
    // Nothing left to abort: the edit was kept.
    api.ok("POST", "v2/years/" + year + "/abort");
    // The abort call had nothing to undo, so both the new name and the married status remain.
    EXPECT_EQ(shown_answers(api.messages(year, "partner").at("messages").as_array()).at("name"), "Kim");
    EXPECT_EQ(shown_answers(api.messages(year, "base").at("messages").as_array()).at("status"), "married");
}

TEST_P(InterviewHttp, DeleteAnswerCutsTheChatAtItsQuestion) {
    finish_base();
    auto id = answer_id("base", "cost");
    // Deleting the answer to cost removes it and everything after it. The response has no messages
    // array, and cost is open again with three answers left.
    auto reply = api.call("DELETE", "v2/years/" + year + "/tasks/base/messages/" + id);
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_FALSE(reply.json().as_object().contains("messages"));
    auto list = api.messages(year, "base").at("messages").as_array();
    EXPECT_EQ(open_question(list)->at("nodeId"), "cost");
    auto answers = shown_answers(list);
    EXPECT_EQ(answers.size(), 3u);  // status, car, km
    EXPECT_EQ(api.task(year, "base").at("status"), "editing");

    // The question takes an answer again; an id that is no longer listed changes nothing.
    answer("base", 20);
    // After cost is answered again the path goes on to kinds. Deleting the old id a second time
    // still returns 200 and leaves kinds open.
    EXPECT_EQ(open_node("base"), "kinds");
    EXPECT_EQ(api.call("DELETE", "v2/years/" + year + "/tasks/base/messages/" + id).status, 200);
    EXPECT_EQ(open_node("base"), "kinds");
}

TEST_P(InterviewHttp, RestartTaskStartsOverAndFlagsDependents) {
    // "married" here makes partner ask for a name, which is answered so that the restart below has
    // a dependent to flag.
    finish_base("married");
    answer("partner", "Kim");
    auto reply = api.call("DELETE", "v2/years/" + year + "/tasks/base");
    ASSERT_EQ(reply.status, 200) << reply.body;
    auto body = reply.json().as_object();
    // The restarted task comes back with just greeting and first question. The first task in the
    // year's list is open again and the second is flagged.
    ASSERT_EQ(body.at("messages").as_array().size(), 2u);
    EXPECT_EQ(body.at("year").at("tasks").at(0).at("status"), "open");
    EXPECT_EQ(body.at("year").at("tasks").at(1).at("needsRevalidation"), true);
    EXPECT_EQ(api.messages(year, "base").at("messages").as_array().size(), 2u);
}

TEST_P(InterviewHttp, RestartYearKeepsTheRecordAndEmptiesEveryTask) {
    finish_base();
    answer("extra", true);
    // Restarting the whole year keeps its id and version but sets the year and every task back to
    // open.
    auto reply = api.call("DELETE", "v2/years/" + year);
    ASSERT_EQ(reply.status, 200) << reply.body;
    auto body = reply.json().as_object();
    EXPECT_EQ(body.at("status"), "open");
    EXPECT_EQ(body.at("version"), "fixture.1");
    for (const auto& t : body.at("tasks").as_array()) EXPECT_EQ(t.at("status"), "open");
    EXPECT_EQ(api.year(year).at("id").as_string(), year);
    EXPECT_EQ(api.messages(year, "base").at("messages").as_array().size(), 2u);
}

TEST_P(InterviewHttp, StaleQuestionIdIsAConflictAndChangesNothing) {
    auto list = api.messages(year, "base").at("messages").as_array();
    auto question = std::string(list.back().at("id").as_string());
    ASSERT_EQ(api.reply(year, "base", question, "single").status, 200);
    auto count = api.messages(year, "base").at("messages").as_array().size();
    // The same question id, once answered, is a conflict, as is an id that names no message;
    // neither adds messages or changes the stored "single".
    EXPECT_EQ(api.reply(year, "base", question, "married").status, 409);
    EXPECT_EQ(api.reply(year, "base", "not-a-message", true).status, 409);
    EXPECT_EQ(api.messages(year, "base").at("messages").as_array().size(), count);
    EXPECT_EQ(shown_answers(api.messages(year, "base").at("messages").as_array()).at("status"), "single");
}

TEST_P(InterviewHttp, TwoClientsAnsweringAtOnceOneWins) {
    // A second client with the same token, so both race on the same account's year.
    Api second{served->port(), api.token};
    // Every question of the task is raced by both clients; each time exactly one answer is stored.
    for (int round = 0; round < 10; ++round) {
        auto list = api.messages(year, "base").at("messages").as_array();
        const auto* open = open_question(list);
        if (open == nullptr) break;
        auto question = std::string(open->at("id").as_string());
        auto node = std::string(open->at("nodeId").as_string());
        // Per question: status "single", car false (skipping km), kinds ["none"], any other
        // question 1.
        json::value value = 1;
        if (node == "status") value = "single";
        if (node == "car") value = false;
        if (node == "kinds") value = json::array{"none"};
        // Atomic counters, because both threads increment them.
        std::atomic<int> ok{0}, conflict{0}, other{0};
        // The barrier holds both threads until each has arrived, so the two replies are sent as
        // close together as possible.
        std::barrier start(2);
        auto race = [&](const Api& client) {
            start.arrive_and_wait();
            int status = client.reply(year, "base", question, value).status;
            if (status == 200)
                ++ok;
            else if (status == 409)
                ++conflict;
            else
                ++other;
        };
        // std::cref makes std::thread pass the clients by reference instead of copying them.
        std::thread a(race, std::cref(api)), b(race, std::cref(second));
        a.join();
        b.join();
        EXPECT_EQ(ok.load(), 1) << node;
        EXPECT_EQ(conflict.load(), 1) << node;
        EXPECT_EQ(other.load(), 0) << node;
        // Counts user messages for the raced node; exactly one answer must have been stored.
        int stored = 0;
        auto after = api.messages(year, "base").at("messages").as_array();
        for (const auto& m : after)
            stored += m.at("role") == "user" && m.at("nodeId").as_string() == node ? 1 : 0;
        EXPECT_EQ(stored, 1) << node;
    }
    EXPECT_EQ(api.task(year, "base").at("status"), "done");
}

TEST_P(InterviewHttp, AnswersToTwoTasksOfOneYearAtOnceBothCount) {
    Api second{served->port(), api.token};
    for (int round = 0; round < 5; ++round) {
        // Restarting both tasks each round gives each a fresh first question to answer at the same
        // time.
        api.call("DELETE", "v2/years/" + year + "/tasks/base");
        api.call("DELETE", "v2/years/" + year + "/tasks/extra");
        std::string base_q(
            open_question(api.messages(year, "base").at("messages").as_array())->at("id").as_string());
        std::string extra_q(
            open_question(api.messages(year, "extra").at("messages").as_array())->at("id").as_string());
        std::barrier start(2);
        // Plain ints are enough: each is written by one thread and read only after both joins.
        int base_status = 0, extra_status = 0;
        std::thread a([&] {
            start.arrive_and_wait();
            base_status = api.reply(year, "base", base_q, "married").status;
        });
        std::thread b([&] {
            start.arrive_and_wait();
            extra_status = second.reply(year, "extra", extra_q, true).status;
        });
        a.join();
        b.join();
        EXPECT_EQ(base_status, 200);
        EXPECT_EQ(extra_status, 200);
        EXPECT_EQ(api.task(year, "extra").at("status"), "done");
        EXPECT_EQ(shown_answers(api.messages(year, "base").at("messages").as_array()).at("status"),
                  "married");
        // The partner task reads the status the base task set while the other answer was written.
        answer("base", false);
        answer("base", 0);
        answer("base", json::array{"none"});
        EXPECT_EQ(open_node("partner"), "name");
    }
}

// Two processes on one database: an answer in one sees what the other changed in the year since
// the first last wrote it.
TEST_P(InterviewHttp, AnswersSeeWhatAnotherProcessChangedInTheYear) {
    // A fresh database shared by two servers; the second client uses the first's token.
    auto url = test::fresh_database_url(GetParam());
    ServedInterview one(url, fixture_catalog()), other(url, fixture_catalog());
    Api first{one.port(), one.sign_in()};
    Api second{other.port(), first.token};
    auto y = first.year_id(2024);
    auto answer_in = [&](const Api& api, const std::string& task, const json::value& value) {
        auto list = api.messages(y, task).at("messages").as_array();
        const auto* q = open_question(list);
        ASSERT_NE(q, nullptr) << task;
        ASSERT_EQ(api.reply(y, task, std::string(q->at("id").as_string()), value).status, 200);
    };
    answer_in(first, "base", "single");
    ASSERT_EQ(second.call("DELETE", "v2/years/" + y + "/tasks/base").status, 200);
    // Between them the second server restarts base and stores "married". The first server's next
    // write, to extra, must not put back its own earlier "single".
    answer_in(second, "base", "married");
    answer_in(first, "extra", true);
    // The partner task asks for a name only for a married couple.
    auto partner = first.messages(y, "partner").at("messages").as_array();
    const auto* q = open_question(partner);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->at("nodeId"), "name");
}

TEST_P(InterviewHttp, FirstRequestsAtOnceGiveANewAccountEachYearOnce) {
    Api fresh{served->port(), served->sign_in()};
    // Six threads released together all make the first request of a new account.
    std::barrier start(6);
    std::atomic<int> ok{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < 6; ++i)
        clients.emplace_back([&] {
            start.arrive_and_wait();
            ok += fresh.call("GET", "v2/years?include_variants=true").status == 200 ? 1 : 0;
        });
    for (auto& c : clients) c.join();
    EXPECT_EQ(ok.load(), 6);
    // All six succeed, yet the account ends up with exactly two years, so none was created twice.
    EXPECT_EQ(fresh.years(true).size(), 2u);  // the fixture's 2024 and its test variant
}

TEST_P(InterviewHttp, OtherUsersYearsAndUnknownTasksAreNotFound) {
    Api stranger{served->port(), served->sign_in()};
    // Another user's year answers 404, as if it did not exist; an unknown task does the same, and
    // a bad token gets 401.
    EXPECT_EQ(stranger.call("GET", "v2/years/" + year).status, 404);
    EXPECT_EQ(stranger.call("GET", "v2/years/" + year + "/tasks/base/messages").status, 404);
    EXPECT_EQ(stranger.call("DELETE", "v2/years/" + year).status, 404);
    EXPECT_EQ(api.call("GET", "v2/years/" + year + "/tasks/nope/messages").status, 404);
    Api nobody{served->port(), "wrong"};
    EXPECT_EQ(nobody.call("GET", "v2/years").status, 401);
}

TEST_P(InterviewHttp, MalformedRequestBodiesAreRefused) {
    auto list = api.messages(year, "base").at("messages").as_array();
    auto path = "v2/years/" + year + "/tasks/base/messages/" + std::string(list.back().at("id").as_string()) +
                "/reply";
    // Each body is refused with 400 and a string error message, and nothing is stored: status is
    // still the open question.
    for (const char* body : {"", "not json", "[]", R"({"message": 1})", R"({"message": {}})",
                             R"({"message": {"response": {}}})"}) {
        auto reply = api.call("POST", path, body);
        EXPECT_EQ(reply.status, 400) << body;
        EXPECT_TRUE(reply.json().at("error").at("message").is_string()) << body;
    }
    EXPECT_EQ(open_node("base"), "status");
}

TEST_P(InterviewHttp, HelpTextsByIdAndInTheTaskContext) {
    // Help by id uses the default language; in the task context with English set the text is
    // English, and an unknown id is 404.
    auto help = api.ok("GET", "help/costHelp").at("help");
    EXPECT_EQ(help.at("heading"), "Kosten");
    api.language = "en";
    EXPECT_EQ(api.ok("GET", "v2/years/" + year + "/tasks/base/help/costHelp").at("help").at("text"),
              "All costs.");
    EXPECT_EQ(api.call("GET", "help/nothing").status, 404);
}

TEST_P(InterviewHttp, DeletedAccountTakesItsInterviewWithIt) {
    Api other{served->port(), served->sign_in()};
    std::string other_year = other.year_id(2024);
    finish_base();
    answer("extra", true);
    other.messages(other_year, "base");
    // Reads the owner of the year straight from the interview_years table, to delete that user row
    // below.
    auto user = served->service().db().read([&](store::Transaction& tx) {
        return tx.query("SELECT user_id FROM interview_years WHERE id = ?", {year})[0].text(0);
    });
    // Before the delete the counts are 1, 3 and some positive number; the migration test's one
    // year with three task ids and one message gives {1, 3, 1}.
    auto before = served->interview_rows(year);
    EXPECT_EQ(before[0], 1);
    EXPECT_EQ(before[1], 3);
    EXPECT_GT(before[2], 0);
    served->service().db().write(
        [&](store::Transaction& tx) { tx.exec("DELETE FROM users WHERE id = ?", {user}); });
    // Deleting the user row directly in SQL clears every count for its year, while the other
    // account's year keeps its rows.
    EXPECT_EQ(served->interview_rows(year), (std::array<std::int64_t, 3>{0, 0, 0}));
    auto kept = served->interview_rows(other_year);
    EXPECT_EQ(kept[0], 1);
    EXPECT_GT(kept[2], 0);
}

// A database with the account tables and the first `interview_versions` interview migrations only.
std::unique_ptr<store::Database> database_of_an_older_build(const std::string& url,
                                                            std::size_t interview_versions) {
    // Auth migrations plus only the first `interview_versions` interview migrations; the count
    // must not exceed the list's size, or the iterator runs past its end.
    auto db = store::open_database(url);
    auto migrations = auth::auth_module().migrations;
    const auto interview = interview_migrations();
    migrations.insert(migrations.end(), interview.begin(),
                      interview.begin() + static_cast<std::ptrdiff_t>(interview_versions));
    store::apply_migrations(*db, migrations);
    return db;
}

// What an older build stored for one account: the account, and a year of the fixture content with its tasks.
std::string add_old_account(store::Transaction& tx) {
    // An active user with a fixed email; returns the new id.
    auth::User user;
    user.state = "active";
    user.email = "old@example.de";
    return auth::create_user(tx, user).id;
}

void insert_old_year(store::Transaction& tx, const std::string& id, const std::string& owner) {
    // One 2024 year of version fixture.1 with the three task ids base, partner and extra.
    YearRow y;
    y.id = id;
    y.user_id = owner;
    y.year = 2024;
    y.version = "fixture.1";
    insert_year(tx, y, {"base", "partner", "extra"});
}

// A database of an older build: its interview rows gain the link to their account (rows an earlier
// deletion left behind go) and its years, which lack the derived summary, answer as before.
TEST_P(InterviewHttp, MigrationLinksExistingRowsToTheirAccounts) {
    auto url = test::fresh_database_url(GetParam());
    std::string kept_user, kept_year = "year-kept", orphan_year = "year-orphan";
    {
        // Scoped so the older-build database is closed before the new server opens the same URL
        // and runs the remaining migrations.
        auto db = database_of_an_older_build(url, 2);
        db->write([&](store::Transaction& tx) {
            kept_user = add_old_account(tx);
            for (const auto& [id, owner] :
                 {std::pair{kept_year, kept_user}, std::pair{orphan_year, std::string("gone")}}) {
                // The orphan year's owner "gone" has no user row, so its rows have no account to
                // link to.
                insert_old_year(tx, id, owner);
                MessageRow m;
                m.id = id + "-hello";
                m.role = "bot";
                m.node_id = "hello";
                insert_messages(tx, id, "base", {m});
            }
        });
    }
    ServedInterview migrated(url, fixture_catalog());
    // After migration the orphan year has no rows left, and the kept one still has its year, three
    // tasks and one message.
    EXPECT_EQ(migrated.interview_rows(orphan_year), (std::array<std::int64_t, 3>{0, 0, 0}));
    EXPECT_EQ(migrated.interview_rows(kept_year), (std::array<std::int64_t, 3>{1, 3, 1}));

    // Signs in as the pre-existing user through a token made inside a write transaction.
    Api old{migrated.port(), migrated.service().db().write(
                                 [&](store::Transaction& tx) { return migrated.token_of(tx, kept_user); })};
    auto y = old.year(kept_year);
    EXPECT_EQ(y.at("status"), "open");
    EXPECT_EQ(y.at("metadata").at("nextTaskId"), "base");
    EXPECT_EQ(y.at("tasks").as_array().size(), 3u);

    // Once linked, deleting the account removes the year's rows as well.
    migrated.service().db().write(
        [&](store::Transaction& tx) { tx.exec("DELETE FROM users WHERE id = ?", {kept_user}); });
    EXPECT_EQ(migrated.interview_rows(kept_year), (std::array<std::int64_t, 3>{0, 0, 0}));
}

// A year of the build before the year row kept its tasks' states: it has its facts, and its states are
// derived from the task rows when it is first read.
TEST_P(InterviewHttp, YearsWithoutStoredTaskStatesAnswerAsBefore) {
    auto url = test::fresh_database_url(GetParam());
    std::string user_id, old_year = "year-old";
    {
        // Four migrations in, the year row has facts but no stored task states.
        auto db = database_of_an_older_build(url, 4);
        db->write([&](store::Transaction& tx) {
            user_id = add_old_account(tx);
            insert_old_year(tx, old_year, user_id);
            std::string facts = R"({"status":"married"})";
            // Marks base done and stores the married status directly in SQL, as that older build
            // would have left it.
            tx.exec(
                "UPDATE interview_tasks SET status = 'done', answered = 1, open_node_id = 'done', facts = ?, "
                "settled_facts = ? WHERE year_id = ? AND task_id = 'base'",
                {facts, facts, old_year});
            tx.exec("UPDATE interview_years SET status = 'editing', facts = ? WHERE id = ?",
                    {facts, old_year});
        });
    }
    ServedInterview migrated(url, fixture_catalog());
    Api old{migrated.port(), migrated.service().db().write(
                                 [&](store::Transaction& tx) { return migrated.token_of(tx, user_id); })};
    // The first read derives the task states: base is done and partner is next.
    auto y = old.year(old_year);
    EXPECT_EQ(y.at("tasks").at(0).at("status"), "done");
    EXPECT_EQ(y.at("metadata").at("nextTaskId"), "partner");
    auto partner = old.messages(old_year, "partner").at("messages").as_array();
    const auto* q = open_question(partner);
    ASSERT_NE(q, nullptr);
    // Partner asks for the name because the stored status is married; answering it makes the year
    // ready.
    EXPECT_EQ(q->at("nodeId"), "name");
    auto reply = old.reply(old_year, "partner", std::string(q->at("id").as_string()), "Kim");
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(old.year(old_year).at("status"), "ready");
}

// Runs every test on both engines, naming each instance after its engine.
INSTANTIATE_TEST_SUITE_P(Engines, InterviewHttp,
                         ::testing::Values(store::Engine::sqlite, store::Engine::postgresql),
                         [](const auto& info) { return test::engine_name(info.param); });
