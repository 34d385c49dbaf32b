// The bot chats of legacy years over the version-1 routes, on SQLite and PostgreSQL: paging, editing
// and deleting answers, the statuses of bots, and what every route answers to bad input.
#include <algorithm>
#include <set>

#include "chat/ids.hpp"
#include "chat/records.hpp"
#include "legacy_chat.hpp"

using namespace qv;
using namespace qv::chat;
using namespace qv::chat::testing;

namespace {

// Loads the content catalog from QV_CONTENT_DIR once per test process; the static shared pointer
// is handed to every served interview, so all tests and both engines read the same catalog.
std::shared_ptr<const Catalog> real_catalog() {
    static auto catalog = std::make_shared<const Catalog>(Catalog::load(QV_CONTENT_DIR));
    return catalog;
}

// Collects the "id" of each message in list order; at() throws if a message has no id, which fails
// the test instead of skipping that message.
std::vector<std::string> ids_of(const json::array& messages) {
    std::vector<std::string> out;
    for (const auto& m : messages) out.emplace_back(m.at("id").as_string());
    return out;
}

// Parameterized by storage engine, so every TEST_P below runs once on SQLite and once on
// PostgreSQL, as the instantiation at the end sets up.
class LegacyHttp : public ::testing::TestWithParam<store::Engine> {
protected:
    // Each test gets its own served interview and a freshly signed-in account; bot holds that
    // account's 2020 bot id, which the routes below take as bot_id, as bots/{id} and as
    // years/{id}.
    void SetUp() override {
        served = std::make_unique<ServedInterview>(GetParam(), real_catalog());
        chat = user();
        bot = chat.bot_id(2020);
    }

    // Signs in a new account and resolves its token to the user id; the dereference expects the
    // token just issued to authenticate. Tests that need a second account call it again to get one
    // whose data must stay apart.
    LegacyChat user() {
        auto token = served->sign_in();
        auto id = *served->service().context().tokens.authenticate(token);
        return {Api{served->port(), token}, id};
    }

    // The intro of 2020 answered: single in Berlin, church member, wages only.
    void answer_intro() {
        // Each call answers whatever question is open, so these four must come in the intro's
        // order: marital, state, church, incomes.
        chat.answer(bot, "single");
        chat.answer(bot, "BE");
        chat.answer(bot, true);
        chat.answer(bot, json::array{"none"});
    }

    std::unique_ptr<ServedInterview> served;
    LegacyChat chat;
    std::string bot;
};

TEST_P(LegacyHttp, NewAccountHasTheLegacyYearsAsBotsNextToTheTaskBasedOnes) {
    // Maps each year to its legacy flag; 2019 and 2020 must be legacy, 2022 to 2025 task-based,
    // and no other year may appear.
    std::map<std::int64_t, bool> legacy;
    for (const auto& y : chat.api.years()) legacy[y.at("year").as_int64()] = y.at("legacy").as_bool();
    EXPECT_EQ(legacy,
              (std::map<std::int64_t, bool>{
                  {2019, true}, {2020, true}, {2022, false}, {2023, false}, {2024, false}, {2025, false}}));
    // Only the two legacy years show up as bots, both in production scope; the test scope has none
    // for a new account.
    auto bots = chat.api.ok("GET", "bots?scope=production");
    ASSERT_EQ(bots.at("bots").as_array().size(), 2u);
    EXPECT_FALSE(bots.contains("activeBotId"));  // no chat touched yet
    for (const auto& b : bots.at("bots").as_array()) {
        EXPECT_EQ(b.at("version"), 1);
        EXPECT_EQ(b.at("scope"), "production");
        EXPECT_EQ(b.at("botStatus").at("status"), "open");
        EXPECT_EQ(b.at("botStatus").at("deliveryState"), "start");
        // A bot's status object repeats the bot's own id.
        EXPECT_EQ(b.at("botStatus").at("id"), b.at("id"));
    }
    EXPECT_EQ(chat.api.ok("GET", "bots?scope=test").at("bots").as_array().size(), 0u);

    // The first page starts the chat: the greeting and the first question, in the intro section.
    auto first = chat.page(bot);
    auto messages = first.at("messages").as_array();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(first.at("hasMoreBefore"), false);
    EXPECT_EQ(first.at("hasMoreAfter"), false);
    EXPECT_EQ(first.at("editModeActive"), false);
    // The open question's request.responseId equals its own message id; this is the id an answer
    // has to name.
    const auto* q = LegacyChat::question(messages);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->at("nodeId"), "intro.marital");
    EXPECT_EQ(q->at("request").at("responseId"), q->at("id"));
    // Before any answer, every message is the bot's, addressed to the user, in the intro section,
    // and the legacy shape has no role field.
    for (const auto& m : messages) {
        EXPECT_EQ(m.at("botId"), json::value(bot));
        EXPECT_EQ(m.at("from"), json::value(bot));
        EXPECT_EQ(m.at("to"), json::value(chat.user_id));
        EXPECT_EQ(m.at("sectionId"), "intro");
        EXPECT_FALSE(m.as_object().contains("role"));
    }
    // The newest message carries the current refund estimate in additionalData.
    EXPECT_TRUE(messages.back().at("additionalData").as_object().contains("refundValue"));
    // Sections cover the interview ahead, each with a positive estimatedLength, while the intro
    // section lists exactly the ids of this page, in the same order.
    const auto& sections = first.at("sections").as_array();
    ASSERT_GE(sections.size(), 10u);
    EXPECT_EQ(sections[0].at("id"), "intro");
    std::vector<std::string> in_intro;
    for (const auto& id : sections[0].at("messageIds").as_array()) in_intro.emplace_back(id.as_string());
    EXPECT_EQ(in_intro, ids_of(messages));
    for (const auto& s : sections) EXPECT_GT(s.at("estimatedLength").as_int64(), 0) << s.at("id");

    // Reading the first page leaves the status at "open"; only the first answer turns it into
    // "editing" and makes this bot the account's activeBotId.
    auto status = chat.api.ok("GET", "bots/" + bot + "?scope=production");
    EXPECT_EQ(status.at("status"), "open");
    chat.answer(bot, "single");
    EXPECT_EQ(chat.api.ok("GET", "bots/" + bot).at("status"), "editing");
    EXPECT_EQ(chat.api.ok("GET", "bots").at("activeBotId"), json::value(bot));
}

TEST_P(LegacyHttp, AnswerEchoesItselfWithItsResponseIdAndRefusesAStaleQuestion) {
    // The responseId of the open question is what send posts the value against.
    auto list = chat.all(bot);
    std::string question(LegacyChat::question(list)->at("request").at("responseId").as_string());
    auto reply = chat.send(bot, question, "single");
    ASSERT_EQ(reply.status, 200) << reply.body;
    // The reply starts with the echoed answer and then holds what the bot says next, ending at the
    // next question, intro.state.
    auto sent = reply.json().at("messages").as_array();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0].at("from"), json::value(chat.user_id));
    EXPECT_EQ(sent[0].at("to"), json::value(bot));
    EXPECT_EQ(sent[0].at("response").at("id"), json::value(question));
    EXPECT_EQ(sent[0].at("response").at("value"), "single");
    EXPECT_EQ(sent[0].at("multidelete"), true);
    EXPECT_TRUE(sent[0].as_object().contains("editInfo"));
    EXPECT_EQ(LegacyChat::question(sent)->at("nodeId"), "intro.state");
    EXPECT_EQ(reply.json().at("editModeActive"), false);
    // The same question again, as from a second device: the chat moved on.
    EXPECT_EQ(chat.send(bot, question, "married").status, 409);
    // The refused second send added nothing: the chat grew by exactly the messages of the accepted
    // reply.
    EXPECT_EQ(ids_of(chat.all(bot)).size(), ids_of(list).size() + sent.size());
}

// A chat of 500 shown messages (and a few an edit replaced, which no page shows), paged around, before
// and after messages.
TEST_P(LegacyHttp, PagesOfALongChatHaveTheRightWindowsWithoutGapOrOverlap) {
    // Reading the first page writes the chat's opening messages, so the task row exists and
    // next_seq points past them before the 505 rows are added behind them.
    chat.page(bot);  // starts the chat
    served->service().db().write([&](store::Transaction& tx) {
        auto task = *year_task(tx, bot, "chat");
        std::vector<MessageRow> rows;
        // Rows get consecutive seq values and ids derived from seq, so their order in every page
        // follows seq.
        for (auto seq = task.next_seq; seq < task.next_seq + 505; ++seq) {
            MessageRow m;
            m.seq = seq;
            m.id = message_id(seq);
            m.role = "bot";
            m.node_id = "intro.welcome";
            m.created_ms = 1;
            rows.push_back(m);
        }
        insert_messages(tx, bot, "chat", rows);
        // Gives state 1 to the rows at next_seq + 99, 199, 299, 399 and 499, the five replaced
        // messages that no page shows; 505 minus 5 leaves 500.
        for (int k = 1; k <= 5; ++k)
            tx.exec("UPDATE interview_messages SET state = 1 WHERE year_id = ? AND seq = ?",
                    {bot, task.next_seq + 100 * k - 1});
    });
    const auto all = ids_of(chat.all(bot));
    ASSERT_EQ(all.size(), 503u);  // 3 from the start of the chat and 500 more
    // slice(from, to) is the half-open range of all from index from up to but not including to,
    // i.e. the window a page should return.
    auto slice = [&](std::size_t from, std::size_t to) {
        return std::vector<std::string>(all.begin() + static_cast<long>(from),
                                        all.begin() + static_cast<long>(to));
    };
    // from and to give the expected window as a slice of all; more_before and more_after are the
    // flags that page must report.
    struct Case {
        const char* name;
        std::size_t at;
        std::string query;  // after "&message_id=<id of all[at]>"
        std::size_t from, to;
        bool more_before, more_after;
    };
    // Worked example: around index 250 with 10 each way gives slice(240, 261), 21 messages with
    // the anchor. Near the start at index 3 only 3 exist before it, so slice(0, 14). Without
    // include, before and after leave the anchor out: before 100 with 20 is slice(80, 100), after
    // 100 is slice(101, 121). With no limits the result equals 10 and 10.
    const std::vector<Case> cases{
        {"around the middle", 250, "&limit_before=10&limit_after=10", 240, 261, true, true},
        {"around near the start", 3, "&limit_before=10&limit_after=10", 0, 14, false, true},
        {"around near the end", 498, "&limit_before=10&limit_after=10", 488, 503, true, false},
        {"around with default limits", 250, "", 240, 261, true, true},
        {"a section from its first message", 50, "&limit_before=0&limit_after=9&include=true", 50, 60, true,
         true},
        {"before", 100, "&limit_before=20", 80, 100, true, true},
        {"before including it", 100, "&limit_before=20&include=true", 80, 101, true, true},
        {"before near the start", 10, "&limit_before=20", 0, 10, false, true},
        {"before the first", 0, "&limit_before=20", 0, 0, false, true},
        {"after", 100, "&limit_after=20", 101, 121, true, true},
        {"after near the end", 490, "&limit_after=20", 491, 503, true, false},
        {"after the last", 502, "&limit_after=20", 503, 503, true, false},
    };
    // Pages anchored by message_id carry no sections list; only the unanchored page does.
    for (const auto& c : cases) {
        auto page = chat.page(bot, "&message_id=" + all[c.at] + c.query);
        EXPECT_EQ(ids_of(page.at("messages").as_array()), slice(c.from, c.to)) << c.name;
        EXPECT_EQ(page.at("hasMoreBefore"), c.more_before) << c.name;
        EXPECT_EQ(page.at("hasMoreAfter"), c.more_after) << c.name;
        EXPECT_FALSE(page.contains("sections")) << c.name;
    }
    // Without an anchor the page holds the newest 20 messages, indices 483 to 502, with older ones
    // left.
    auto newest = chat.page(bot);
    EXPECT_EQ(ids_of(newest.at("messages").as_array()), slice(483, 503));
    EXPECT_EQ(newest.at("hasMoreBefore"), true);

    // Walking back from the newest page and forth from the first message meets every message once.
    std::vector<std::string> back = ids_of(newest.at("messages").as_array());
    // Each step asks for the 20 messages before the oldest one held and puts them in front; 483
    // older messages take 25 steps, and the guard of 40 stops the loop if hasMoreBefore never
    // turns false.
    for (int guard = 0; guard < 40 && back.size() < all.size(); ++guard) {
        auto page = chat.page(bot, "&message_id=" + back.front() + "&limit_before=20");
        auto ids = ids_of(page.at("messages").as_array());
        back.insert(back.begin(), ids.begin(), ids.end());
        if (page.at("hasMoreBefore") == false) break;
    }
    EXPECT_EQ(back, all);
    // The forward walk starts with the first message itself, because an after-page leaves its
    // anchor out.
    std::vector<std::string> forth{all.front()};
    for (int guard = 0; guard < 40; ++guard) {
        auto page = chat.page(bot, "&message_id=" + forth.back() + "&limit_after=20");
        auto ids = ids_of(page.at("messages").as_array());
        forth.insert(forth.end(), ids.begin(), ids.end());
        if (page.at("hasMoreAfter") == false) break;
    }
    EXPECT_EQ(forth, all);
}

TEST_P(LegacyHttp, EditReplaysTheRestReusingAnswersThatStillFit) {
    answer_intro();
    // answer_to finds the user's answer to a node; its id addresses the PATCH and its response.id
    // names the question it answered.
    auto marital = chat.answer_to(bot, "intro.marital");
    std::string id(marital.at("id").as_string());
    std::string response_id(marital.at("response").at("id").as_string());
    auto patch = [&](const std::string& query) {
        return chat.api.call("PATCH", "messages/" + id + "?bot_id=" + bot + query);
    };
    // The client's view must still hold: the bot's version and the answer's response id.
    EXPECT_EQ(patch("&version=2&response_id=" + response_id).status, 409);
    EXPECT_EQ(patch("&version=1&response_id=not-this-one").status, 409);
    auto before = chat.all(bot);
    EXPECT_EQ(ids_of(chat.all(bot)), ids_of(before));
    ASSERT_EQ(patch("&autopilot=false&version=1&response_id=" + response_id).status, 200);

    // After the accepted edit the chat is cut back to the marital question, which keeps its
    // original id as the open question.
    auto page = chat.page(bot);
    EXPECT_EQ(page.at("editModeActive"), true);
    const auto& shown = page.at("messages").as_array();
    EXPECT_EQ(shown.back().at("nodeId"), "intro.marital");  // the chat ends at the question again
    EXPECT_EQ(LegacyChat::question(shown)->at("id"), json::value(response_id));

    // Married: a new question (joint assessment) follows; the edit goes on.
    auto sent = chat.answer(bot, "married");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].at("nodeId"), "intro.joint");
    // editState 2 marks messages written while the edit runs; once the edit closes, no message of
    // the chat carries editState.
    for (const auto& m : sent) EXPECT_EQ(m.at("editState"), 2);
    // Joint: the state and church answers fit still and come back; the spouse's church is new.
    sent = chat.answer(bot, true);
    std::vector<std::string> nodes;
    for (const auto& m : sent) nodes.emplace_back(m.at("nodeId").as_string());
    // Worked order: the joint answer, the state question asked again with its reused answer "BE",
    // the church question with its reused true, then the new partnerChurch question.
    EXPECT_EQ(nodes, (std::vector<std::string>{"intro.joint", "intro.state", "intro.state", "intro.church",
                                               "intro.church", "intro.partnerChurch"}));
    EXPECT_EQ(sent[2].at("response").at("value"), "BE");
    EXPECT_EQ(sent[2].at("response").at("id"), sent[1].at("id"));  // names the question asked again
    EXPECT_EQ(sent[4].at("response").at("value"), true);
    // The spouse's church closes the gap: the last answer fits, the chat is where it was before the edit.
    sent = chat.answer(bot, false);
    // Answering partnerChurch closes the gap: the open question is again the last message of the
    // whole chat and edit mode is off.
    EXPECT_EQ(LegacyChat::question(sent)->at("nodeId"), chat.all(bot).back().at("nodeId"));
    EXPECT_EQ(chat.page(bot).at("editModeActive"), false);
    for (const auto& m : chat.all(bot)) EXPECT_FALSE(m.as_object().contains("editState")) << m.at("nodeId");
    // Counts messages from the user: the four intro answers kept after the edit plus the new joint
    // and partnerChurch answers.
    std::size_t answers = 0;
    for (const auto& m : chat.all(bot)) answers += m.at("from") == json::value(chat.user_id) ? 1 : 0;
    EXPECT_EQ(answers, 6u);  // marital, joint, state, church, partnerChurch, incomes
}

TEST_P(LegacyHttp, DeleteCutsTheChatAtTheAnswersQuestion) {
    answer_intro();
    auto church = chat.answer_to(bot, "intro.church");
    std::string id(church.at("id").as_string());
    // Sends a DELETE for one message; the query carries version and response_id, which the cases
    // below vary.
    auto del = [&](const std::string& message, const std::string& query) {
        return chat.api.call("DELETE", "messages/" + message + "?bot_id=" + bot + query);
    };
    // A response id that is not the answer's own gives 409 and deletes nothing.
    EXPECT_EQ(del(id, "&version=1&response_id=someone-elses").status, 409);
    auto question = chat.all(bot);
    EXPECT_EQ(del(std::string(question.front().at("id").as_string()), "").status, 400);  // a bot message
    // With the right response id the church answer and everything after it go; the chat ends at
    // the church question, open again.
    ASSERT_EQ(
        del(id, "&version=1&response_id=" + std::string(church.at("response").at("id").as_string())).status,
        200);
    auto after = chat.all(bot);
    EXPECT_EQ(after.back().at("nodeId"), "intro.church");
    EXPECT_EQ(LegacyChat::question(after)->at("nodeId"), "intro.church");
    // Deleting it again finds nothing to delete and changes nothing.
    EXPECT_EQ(del(id, "").status, 200);
    EXPECT_EQ(ids_of(chat.all(bot)), ids_of(after));
    // The chat goes on from there.
    chat.answer(bot, false);
    EXPECT_EQ(chat.answer_to(bot, "intro.church").at("response").at("value"), false);

    // Deleting the whole chat starts it over.
    ASSERT_EQ(chat.api.call("DELETE", "messages?bot_id=" + bot + "&user_id=" + chat.user_id).status, 200);
    auto fresh = chat.all(bot);
    EXPECT_EQ(LegacyChat::question(fresh)->at("nodeId"), "intro.marital");
    for (const auto& m : fresh) EXPECT_NE(m.at("from"), json::value(chat.user_id));
}

TEST_P(LegacyHttp, SearchFindsMessagesByTheirText) {
    answer_intro();
    // The query matches exactly one message, the marital question; a query that matches nothing
    // gives an empty list, not an error, even without user_id.
    auto found =
        chat.api.ok("GET", "messages/search?bot_id=" + bot + "&query=FAMILIENSTAND&user_id=" + chat.user_id);
    std::vector<std::string> ids;
    for (const auto& id : found.at("messageIds").as_array()) ids.emplace_back(id.as_string());
    ASSERT_EQ(ids.size(), 1u);
    for (const auto& m : chat.all(bot)) {
        if (m.at("id") == json::value(ids[0])) {
            EXPECT_EQ(m.at("nodeId"), "intro.marital");
        }
    }
    EXPECT_TRUE(chat.api.ok("GET", "messages/search?bot_id=" + bot + "&query=zzzz")
                    .at("messageIds")
                    .as_array()
                    .empty());
}

TEST_P(LegacyHttp, SubmissionStateNeedsAFinishedChatAndAnyChangeUndoesIt) {
    // Sets the bot state through the users route; submit_id s-1 comes back as submitId in the bot
    // status.
    auto state = [&](const std::string& status) {
        return chat.api.call(
            "PATCH", "users/" + chat.user_id + "/bots/" + bot + "/state?status=" + status + "&submit_id=s-1");
    };
    chat.page(bot);
    // A chat that is only started is not finished, so marking it for submission and resending both
    // answer 409.
    EXPECT_EQ(state("pendingSubmission").status, 409);
    EXPECT_EQ(chat.api.call("GET", "users/" + chat.user_id + "/resend?bot_id=" + bot + "&version=1").status,
              409);
    // A finished chat, as the year's status says; the state follows it.
    served->service().db().write([&](store::Transaction& tx) {
        tx.exec("UPDATE interview_years SET status = 'ready' WHERE id = ?", {bot});
    });
    // Once the year is ready, pendingSubmission and editing may follow each other through the
    // route, and any answer sets editing again.
    ASSERT_EQ(state("pendingSubmission").status, 200);
    auto status = chat.api.ok("GET", "bots/" + bot);
    EXPECT_EQ(status.at("status"), "pendingSubmission");
    EXPECT_EQ(status.at("submitId"), "s-1");
    ASSERT_EQ(state("editing").status, 200);
    EXPECT_EQ(chat.api.ok("GET", "bots/" + bot).at("status"), "editing");
    ASSERT_EQ(state("pendingSubmission").status, 200);
    chat.answer(bot, "single");  // an answer puts the bot back into editing
    EXPECT_EQ(chat.api.ok("GET", "bots/" + bot).at("status"), "editing");
}

TEST_P(LegacyHttp, BadInputGetsAClearErrorAndChangesNothing) {
    answer_intro();
    auto other = user();
    std::string other_bot = other.bot_id(2020);
    // A second account with its own started 2020 chat; its bot and messages must stay out of reach
    // of chat's token.
    other.page(other_bot);
    std::string answer_id(chat.answer_to(bot, "intro.church").at("id").as_string());
    // Snapshots of both chats; after every case they must still match.
    const auto before = ids_of(chat.all(bot));
    const auto others_before = ids_of(other.all(other_bot));
    const std::string uid = chat.user_id, other_uid = other.user_id;
    const std::string sql = "%27%20OR%20%271%27%3D%271";  // ' OR '1'='1
    // Builds a POST chat body for a bot and response id with value "single", so the cases vary
    // only these two.
    auto message = [&](const std::string& bot_id, const json::value& response_id) {
        return json::serialize(json::object{
            {"message", json::object{{"botId", bot_id},
                                     {"response", json::object{{"id", response_id}, {"value", "single"}}}}}});
    };
    struct Case {
        std::string method, path, body;
        int status;
    };
    // The table keeps these rules: a bot or message of another account answers 404 like an unknown
    // id, a user_id naming another account 403, malformed numbers, flags, UTF-8 or JSON 400, a
    // response id that is not the open question 409, a 3 MiB body 413. Injected SQL in ids and
    // values only ever yields the code for an unknown or stale id.
    const std::vector<Case> cases{
        {"GET", "messages", "", 400},
        {"GET", "messages?bot_id=" + other_bot, "", 404},
        {"GET", "messages?bot_id=" + sql, "", 404},
        {"GET", "messages?bot_id=" + bot + "&user_id=" + other_uid, "", 403},
        {"GET", "messages?bot_id=" + bot + "&limit_before=ten", "", 400},
        {"GET", "messages?bot_id=" + bot + "&count=-1", "", 400},
        {"GET", "messages?bot_id=" + bot + "&count=1000000", "", 400},
        {"GET", "messages?bot_id=" + bot + "&include=maybe", "", 400},
        {"GET", "messages?bot_id=" + bot + "&message_id=" + sql, "", 404},
        {"GET", "messages?bot_id=" + bot + "&message_id=%FF%FE", "", 400},
        {"GET", "messages?bot_id=" + bot + "&message_id=" + others_before.front(), "", 404},
        {"POST", "chat", "{\"message\": ", 400},
        {"POST", "chat", "[]", 400},
        {"POST", "chat", "{\"message\": 5}", 400},
        {"POST", "chat", message("", 7), 400},
        {"POST", "chat", "{\"message\": {\"botId\": 5, \"response\": {\"id\": \"x\", \"value\": 1}}}", 400},
        {"POST", "chat", message(other_bot, json::string(others_before.back())), 404},
        {"POST", "chat", message(sql, "x"), 404},
        {"POST", "chat", message(bot, "' OR 1=1; DROP TABLE interview_messages; --"), 409},
        {"POST", "chat", std::string("{\"message\": {\"botId\": \"") + bot + "\xff\"}}", 400},
        {"POST", "chat", message(bot, json::value(std::string(3 * 1024 * 1024, 'x'))), 413},
        {"PATCH", "messages/" + answer_id + "?bot_id=" + other_bot, "", 404},
        {"PATCH", "messages/" + answer_id + "?bot_id=" + bot + "&version=one", "", 400},
        {"PATCH", "messages/" + answer_id, "", 400},
        {"PATCH", "messages/" + others_before.back() + "?bot_id=" + bot, "", 409},
        {"DELETE", "messages/" + answer_id + "?bot_id=" + other_bot, "", 404},
        {"DELETE", "messages/" + answer_id + "?bot_id=" + bot + "&version=-1", "", 400},
        {"DELETE", "messages?bot_id=" + other_bot, "", 404},
        {"DELETE", "messages?bot_id=" + bot + "&user_id=" + other_uid, "", 403},
        {"GET", "messages/search?bot_id=" + bot + "&query=", "", 400},
        {"GET", "messages/search?bot_id=" + bot + "&query=" + std::string(201, 'a'), "", 400},
        {"GET", "messages/search?bot_id=" + bot + "&query=%FF", "", 400},
        {"GET", "messages/search?bot_id=" + other_bot + "&query=Hallo", "", 404},
        {"GET", "bots/" + other_bot, "", 404},
        {"GET", "bots/" + sql, "", 404},
        {"PATCH", "users/" + other_uid + "/bots/" + other_bot + "/state?status=editing", "", 403},
        {"PATCH", "users/" + uid + "/bots/" + other_bot + "/state?status=editing", "", 404},
        {"PATCH", "users/" + uid + "/bots/" + bot + "/state?status=sent", "", 400},
        {"PATCH", "users/" + uid + "/bots/" + bot + "/state", "", 400},
        {"GET", "users/" + other_uid + "/resend?bot_id=" + other_bot, "", 403},
        {"GET", "users/" + uid + "/resend?bot_id=" + bot + "&version=x", "", 400},
        {"GET", "users/" + other_uid + "/extra?bot_id=" + other_bot, "", 403},
        {"GET", "users/" + uid + "/extra?bot_id=" + other_bot, "", 404},
        {"GET", "years/" + other_bot + "/tasks", "", 404},
        {"PATCH", "years/" + bot + "/tasks/chat", "{", 400},
        {"PATCH", "years/" + bot + "/tasks/chat", "{\"action\": 5}", 400},
        {"PATCH", "years/" + bot + "/tasks/chat", "{\"action\": \"jump\"}", 400},
        {"PATCH", "years/" + bot + "/tasks/chat", "{\"action\": \"finish\"}", 409},
        {"PATCH", "years/" + bot + "/tasks/" + sql, "{\"action\": \"start\"}", 404},
        {"PATCH", "years/" + other_bot + "/tasks/chat", "{\"action\": \"start\"}", 404},
    };
    // Every call uses chat's token; a mismatch prints method, path and reply body, both cut to
    // size.
    for (const auto& c : cases) {
        auto reply = chat.api.call(c.method, c.path, c.body);
        EXPECT_EQ(reply.status, c.status)
            << c.method << " " << c.path.substr(0, 120) << ": " << reply.body.substr(0, 200);
        // Every refusal other than 413 must carry a JSON object with an "error" member; the body
        // of a 413 reply is not parsed.
        if (reply.status >= 400 && reply.status != 413) {
            auto error = reply.json();
            EXPECT_TRUE(error.is_object() && error.as_object().contains("error")) << c.path.substr(0, 120);
        }
    }
    // No case changed either chat, and the refused task actions left the bot's year with its
    // single task.
    EXPECT_EQ(ids_of(chat.all(bot)), before);
    EXPECT_EQ(ids_of(other.all(other_bot)), others_before);
    EXPECT_EQ(chat.api.ok("GET", "years/" + bot + "/tasks").at("tasks").as_array().size(), 1u);
}

TEST_P(LegacyHttp, DeletedAccountTakesItsLegacyChatsWithIt) {
    answer_intro();
    served->service().db().write([&](store::Transaction& tx) {
        // Stores a pendingSubmission state so the year has a bot state row that the account
        // deletion must remove.
        put_bot_state(tx, bot, {"pendingSubmission", "s-1"});
    });
    auto other = user();
    std::string other_bot = other.bot_id(2020);
    other.page(other_bot);
    // Counts for one year: the three counts interview_rows reports plus the year's rows in
    // interview_bot_states.
    auto rows = [&](const std::string& year) {
        auto counts = served->interview_rows(year);
        auto states = served->service().db().read([&](store::Transaction& tx) {
            return tx.query("SELECT COUNT(*) FROM interview_bot_states WHERE year_id = ?", {year})[0].integer(
                0);
        });
        return std::array<std::int64_t, 4>{counts[0], counts[1], counts[2], states};
    };
    auto before = rows(bot);
    EXPECT_EQ(before[0], 1);
    EXPECT_EQ(before[1], 1);
    EXPECT_GT(before[2], 0);
    EXPECT_EQ(before[3], 1);
    // Only the users row is deleted; the expected zeros show the year's rows go with it, while the
    // other account's year keeps its rows.
    served->service().db().write(
        [&](store::Transaction& tx) { tx.exec("DELETE FROM users WHERE id = ?", {chat.user_id}); });
    EXPECT_EQ(rows(bot), (std::array<std::int64_t, 4>{0, 0, 0, 0}));
    EXPECT_GT(rows(other_bot)[2], 0);
}

}  // namespace

// Runs each TEST_P once per engine; the name generator adds the engine name to each test name.
INSTANTIATE_TEST_SUITE_P(Engines, LegacyHttp,
                         ::testing::Values(store::Engine::sqlite, store::Engine::postgresql),
                         [](const auto& info) { return test::engine_name(info.param); });
