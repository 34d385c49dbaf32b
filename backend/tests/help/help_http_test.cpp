/*
 * Runs the help route over HTTP against a service that has its own fresh SQLite database for each
 * test. GET /content/{topic}.json answers without sign-in and picks the language from the lang
 * query parameter, with German as the default. Well-formed but unknown topics give 404, malformed
 * names give 400, and no error body may carry document text.
 */
#include <gtest/gtest.h>

#include "test_support.hpp"

namespace qv::test {
namespace {

class HelpRoute : public ::testing::Test {
protected:
    // Each test constructs its own RunningService, so tests share no database or server.
    HelpRoute() : running_(test_config(fresh_database_url(store::Engine::sqlite))) {}

    HttpReply get(const std::string& target) { return send(running_.port(), HttpCall("GET", target)); }

    RunningService running_;
};

TEST_F(HelpRoute, AnswersAKnownTopicInEachLanguageWithoutSignIn) {
    auto german = get("/content/login-faq.json?lang=de");
    ASSERT_EQ(german.status, 200) << german.body;
    EXPECT_NE(german.headers["content-type"].find("application/json"), std::string::npos);
    const auto de = german.json();
    EXPECT_FALSE(de.at("children").as_array().empty());

    auto english = get("/content/login-faq.json?lang=en");
    ASSERT_EQ(english.status, 200) << english.body;
    const auto en = english.json();
    EXPECT_EQ(en.at("children").as_array().size(), de.at("children").as_array().size());
    // Both languages have the same number of sections but translated titles, so the first titles
    // must differ.
    EXPECT_NE(en.at("children").at(0).at("data").at("title"), de.at("children").at(0).at("data").at("title"));

    // Without a language the base language answers.
    EXPECT_EQ(get("/content/login-faq.json").json(), de);
}

TEST_F(HelpRoute, UnknownTopicsAreNotFoundAndOddNamesAreRefused) {
    struct Case {
        std::string target;
        int status;
    };
    // 400 covers an unknown language, a missing or doubled ".json", upper case, encoded "..", "/"
    // or NUL, and names longer than allowed. A target with extra path segments, even "..", gives
    // 404 instead.
    const Case cases[] = {
        {"/content/no-such-topic.json?lang=de", 404},
        {"/content/global.json?lang=fr", 400},
        {"/content/global?lang=de", 400},
        {"/content/.json", 400},
        {"/content/Global.json", 400},
        {"/content/global.json.json", 400},
        {"/content/..%2F..%2Fcontent%2F2024.json", 400},
        {"/content/..%2Fde%2Fglobal.json", 400},
        {"/content/%2E%2E.json", 400},
        {"/content/global%00.json", 400},
        {"/content/de/global.json", 404},
        {"/content/../../etc/passwd", 404},
        {"/content/" + std::string(65, 'a') + ".json", 400},
        {"/content/" + std::string(4000, 'a') + ".json", 400},
    };
    for (const auto& c : cases) {
        auto reply = get(c.target);
        // Targets are cut to 80 characters so the 4000-character case keeps failure output short.
        EXPECT_EQ(reply.status, c.status) << c.target.substr(0, 80) << ": " << reply.body;
        // An error never leaks a document's text.
        EXPECT_EQ(reply.body.find("children"), std::string::npos) << c.target.substr(0, 80);
    }
}

}  // namespace
}  // namespace qv::test
