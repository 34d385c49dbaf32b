/*
 * Tests the profile routes under /users/{id} on both engines. PATCH with query parameters changes
 * only the fields it names. Language and named information values are stored. Every route refuses
 * another account's token, and malformed input answers 400 with an error message and leaves the
 * user record as it was. boost::json::serialize turns a GET reply into text so that a whole
 * profile can be compared before and after.
 */
#include <boost/json/serialize.hpp>

#include "account_fixture.hpp"

namespace qv::test {
namespace {

class Profile : public AccountTest {};

TEST_P(Profile, PatchChangesTheFieldsNamedInTheQuery) {
    auto account = make_account("me@example.test", "");
    // Percent-encoded UTF-8 in the query arrives decoded, and debug=false is accepted beside the
    // fields.
    auto reply =
        as(account, "PATCH",
           "/users/" + account.id +
               "?forename=J%C3%BCrgen&surname=M%C3%BCller&news_email_notifications=true&debug=false");
    ASSERT_EQ(reply.status, 200) << reply.body;
    const auto json = reply.json();
    const auto& u = json.at("user");
    EXPECT_EQ(u.at("forename"), "Jürgen");
    EXPECT_EQ(u.at("surname"), "Müller");
    EXPECT_EQ(u.at("newsEmailNotifications"), true);
    // tipsEmailNotifications keeps its false default because the PATCH did not name it.
    EXPECT_EQ(u.at("tipsEmailNotifications"), false);

    // This PATCH names only the two flags, so the forename set by the first PATCH stays.
    reply = as(account, "PATCH",
               "/users/" + account.id + "?tips_email_notifications=true&news_email_notifications=false");
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.json().at("user").at("newsEmailNotifications"), false);
    EXPECT_EQ(reply.json().at("user").at("tipsEmailNotifications"), true);
    EXPECT_EQ(reply.json().at("user").at("forename"), "Jürgen");
}

TEST_P(Profile, LanguageAndInformationAreStored) {
    auto account = make_account("me@example.test", "");
    EXPECT_EQ(as(account, "PATCH", "/users/" + account.id + "/language", R"({"language":"en"})").status, 204);
    EXPECT_EQ(user(account.id)->language, "en");
    // An unsupported language answers 400 and the stored one stays en.
    EXPECT_EQ(as(account, "PATCH", "/users/" + account.id + "/language", R"({"language":"fr"})").status, 400);
    EXPECT_EQ(user(account.id)->language, "en");

    // An information value may be any JSON. A second PATCH to the same name replaces the first and
    // leaves one row, whose value column holds the JSON text of the new value. A body without a
    // value member answers 400.
    EXPECT_EQ(as(account, "PATCH", "/users/" + account.id + "/information/maritalStatus",
                 R"({"value":{"married":true}})")
                  .status,
              204);
    EXPECT_EQ(
        as(account, "PATCH", "/users/" + account.id + "/information/maritalStatus", R"({"value":"single"})")
            .status,
        204);
    auto rows = db().read([&](store::Transaction& tx) {
        return tx.query("SELECT value FROM user_information WHERE user_id = ? AND name = 'maritalStatus'",
                        {account.id});
    });
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text(0), "\"single\"");
    EXPECT_EQ(as(account, "PATCH", "/users/" + account.id + "/information/x", R"({"other":1})").status, 400);
}

// Every route under "users/{uid}" answers 403 to another user's token and changes nothing.
TEST_P(Profile, AnotherUsersTokenIsForbiddenOnEveryAccountRoute) {
    auto victim = make_account("victim@example.test", "victim password");
    auto intruder = make_account("intruder@example.test", "intruder password");
    const auto u = "/users/" + victim.id;
    struct Route {
        std::string method, path, body;
    };
    // Covers reads, field changes, activation, address changes, deletions, devices, push tokens
    // and SMS, each aimed at the victim's id.
    const std::vector<Route> routes = {
        {"GET", u, ""},
        {"PATCH", u + "?forename=X", ""},
        {"PATCH", u + "/language", R"({"language":"en"})"},
        {"PATCH", u + "/information/a", R"({"value":1})"},
        {"PUT", u + "/activate", ""},
        {"PATCH", u + "/email/pending?new_email=x%40example.test", ""},
        {"PATCH", u + "/passwordless/email", ""},
        {"DELETE", u + "/password", ""},
        {"DELETE", u + "/passwordless", ""},
        {"DELETE", u + "/pending", ""},
        {"DELETE", u, ""},
        {"GET", u + "/devices", ""},
        {"DELETE", u + "/devices/device-1", ""},
        {"PUT", u + "/devices/device-1/pushtoken/t", "{}"},
        {"DELETE", u + "/devices/device-1/pushtoken", ""},
        {"POST", u + "/sms", R"({"phoneNo":"+491701234567"})"},
        {"PATCH", u + "/sms", R"({"phoneNo":"+491701234567","code":"123456"})"},
        {"GET", u + "/phone", ""},
    };
    // Snapshot of the victim's profile as JSON text; after all the refused calls it must match
    // exactly.
    const auto before = boost::json::serialize(as(victim, "GET", u).json());
    for (const auto& r : routes)
        EXPECT_EQ(as(intruder, r.method, r.path, r.body).status, 403) << r.method << " " << r.path;
    EXPECT_EQ(boost::json::serialize(as(victim, "GET", u).json()), before);
    EXPECT_TRUE(outbox_.mails().empty());
    EXPECT_TRUE(outbox_.sms().empty());
    // The victim's single device is still listed after the refused DELETE on devices/device-1.
    EXPECT_EQ(as(victim, "GET", u + "/devices").json().at("devices").as_array().size(), 1u);
}

// Hostile or malformed input gets a clear 4xx and leaves the record as it was.
TEST_P(Profile, BadInputChangesNothing) {
    auto account = make_account("me@example.test", "my password");
    make_account("other@example.test", "");
    const auto u = "/users/" + account.id;
    struct Case {
        std::string method, target, body;
        int status;
    };
    // Every case must answer 400: SQL text with a byte that is not valid UTF-8, fields PATCH may
    // not set (email, state), a flag of 1 instead of true, a repeated parameter, a 101-character
    // surname, a line break, a language given as SQL text, an array or with a bad byte,
    // information names with a quote or 65 characters, and a body that is not an object.
    const std::vector<Case> cases = {
        {"PATCH", u + "?forename=%27%3B%20DROP%20TABLE%20users%3B--&surname=x%FF", "", 400},
        {"PATCH", u + "?email=evil%40example.test", "", 400},
        {"PATCH", u + "?state=active", "", 400},
        {"PATCH", u + "?news_email_notifications=1", "", 400},
        {"PATCH", u + "?forename=a&forename=b", "", 400},
        {"PATCH", u + "?surname=" + std::string(101, 'a'), "", 400},
        {"PATCH", u + "?forename=line%0Abreak", "", 400},
        {"PATCH", u + "/language", R"({"language":"de' OR '1'='1"})", 400},
        {"PATCH", u + "/language", R"({"language":["en"]})", 400},
        {"PATCH", u + "/language", "{\"language\":\"e\xffn\"}", 400},
        {"PATCH", u + "/information/a%27b", R"({"value":1})", 400},
        {"PATCH", u + "/email/pending?new_email=a%27%20OR%201%3D1%20--%40x.de", "", 400},
        {"PATCH", u + "/information/" + std::string(65, 'a'), R"({"value":1})", 400},
        {"PATCH", u + "/information/a", "[1]", 400},
    };
    // user() reads the stored record, so the fields compared below show what the refused requests
    // left behind.
    const auto before = user(account.id);
    for (const auto& c : cases) {
        auto reply = as(account, c.method, c.target, c.body);
        EXPECT_EQ(reply.status, c.status) << c.method << " " << c.target << " " << c.body;
        EXPECT_TRUE(reply.json().at("error").at("message").is_string()) << c.target;
    }
    const auto after = user(account.id);
    EXPECT_EQ(after->forename, before->forename);
    EXPECT_EQ(after->surname, before->surname);
    EXPECT_EQ(after->email, before->email);
    EXPECT_EQ(after->state, before->state);
    EXPECT_EQ(after->language, before->language);
    // Stays false because the news flag given as 1 was refused.
    EXPECT_FALSE(after->news_email_notifications);
    // SQL text arrives as plain data.
    auto reply = as(account, "PATCH", u + "?surname=%27%3B%20DROP%20TABLE%20users%3B--");
    // Without the bad byte from the first case, the same text is a valid surname and is echoed
    // back exactly.
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.json().at("user").at("surname"), "'; DROP TABLE users;--");
    EXPECT_EQ(sign_in_status("other@example.test", "x"), 401) << "the users table is still there";
}

INSTANTIATE_TEST_SUITE_P(Engines, Profile,
                         ::testing::Values(store::Engine::sqlite, store::Engine::postgresql),
                         engine_param_name);

}  // namespace
}  // namespace qv::test
