// OAuth 2 over real HTTP on loopback, against both database engines.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "auth/codes.hpp"
#include "auth/crypto.hpp"
#include "auth/module.hpp"
#include "auth/users.hpp"
#include "test_support.hpp"

namespace qv {
namespace {

using namespace std::chrono_literals;
using test::HttpReply;

constexpr const char* device_json =
    R"({"id":"dev-1","name":"Firefox on Linux","type":"desktop","appVersion":"3.2.2"})";

// Fixture run once per database engine; SetUp gives each test a fresh database, a running service
// on loopback and one active user whose id is kept in user_id, which the tests compare against
// reply fields and use in paths.
class OAuthTest : public ::testing::TestWithParam<store::Engine> {
protected:
    void SetUp() override {
        auto config = test::test_config(test::fresh_database_url(GetParam()));
        // The grace-period test sleeps 2100 ms to get past this 2 s window, so the value and that
        // sleep have to change together.
        config.refresh_grace = 2s;
        // The throttle test depends on this 1 s base: it expects a Retry-After of "1", waits 1100
        // ms for the first delay and then counts on the delay doubling to 2 s.
        config.throttle_base_delay = 1s;  // well above the time of one password check, even on a busy machine
        // Held by unique_ptr so the service can be built only after the config above is adjusted;
        // the service ends when the fixture is destroyed.
        running = std::make_unique<test::RunningService>(config);
        // Must come after the service starts, because add_user writes through the running
        // service's database.
        user_id = add_user("anna@example.de", "richtig-geheim");
    }

    // Inserts an active user in one write transaction, storing only the output of hash_password,
    // and returns the id create_user assigned; the new user's email goes in exactly as given.
    std::string add_user(const std::string& email, const std::string& password) {
        return db().write([&](store::Transaction& tx) {
            auth::User user;
            user.state = "active";
            user.email = email;
            user.password_hash = auth::hash_password(password);
            return auth::create_user(tx, user).id;
        });
    }

    store::Database& db() { return running->service().db(); }

    // Headers are taken by value so defaults can be appended. The form content type is always
    // added, and the default client Basic header only when the caller passed no header named
    // "Authorization", so a caller's header, even one with an empty value, replaces it.
    HttpReply post_token(const std::vector<std::pair<std::string, std::string>>& fields,
                         std::vector<std::pair<std::string, std::string>> headers = {}) {
        headers.emplace_back("Content-Type", "application/x-www-form-urlencoded; charset=UTF-8");
        bool has_auth = false;
        // The match is on the exact spelling "Authorization"; a differently cased name would not
        // count and the default header would be added as well.
        for (const auto& [name, value] : headers) has_auth |= name == "Authorization";
        if (!has_auth) headers.emplace_back("Authorization", test::client_basic_header());
        return test::send(running->port(), {"POST", "/token", test::form(fields), headers});
    }

    // Password grant with the shared device record and scope "offline owner". X-Auth-Method
    // decides how the password field is read: the tests below show "20231016" checks it as a
    // password and "passwordless" checks it as a one-time code.
    HttpReply sign_in(const std::string& email, const std::string& password,
                      const char* method = "20231016") {
        return post_token({{"device", device_json},
                           {"grant_type", "password"},
                           {"password", password},
                           {"scope", "offline owner"},
                           {"username", email}},
                          {{"X-Auth-Method", method}});
    }

    // Refresh grant; the device argument lets a refresh carry a changed device record, which the
    // concurrent test uses to update the stored device.
    HttpReply refresh(const std::string& token, const char* device = device_json) {
        return post_token({{"device", device},
                           {"grant_type", "refresh_token"},
                           {"refresh_token", token},
                           {"scope", "offline owner"}});
    }

    // The status tells the outcome the tests check: 200 for the token's own user, 403 for another
    // user's id, 401 for an unknown, expired or revoked token.
    HttpReply get_user(const std::string& uid, const std::string& access_token) {
        return test::send(
            running->port(),
            {"GET", "/users/" + uid + "?debug=false", "", {{"Authorization", "Bearer " + access_token}}});
    }

    // Returns an empty string when the body is not a JSON object or lacks the field, so a failed
    // reply gives "" instead of failing in the lookup; tests use that to check that no token was
    // issued.
    static std::string field(const HttpReply& reply, const char* name) {
        auto v = reply.json();
        if (!v.is_object() || !v.as_object().contains(name)) return {};
        return std::string(v.at(name).as_string());
    }

    std::unique_ptr<test::RunningService> running;
    std::string user_id;
};

TEST_P(OAuthTest, PasswordSignInAnswersTokensThatReachTheOwnUser) {
    // Mixed case and a trailing blank in the username still find the account stored in lower case,
    // so the address is normalised before lookup.
    auto reply = sign_in("Anna@Example.de ", "richtig-geheim");
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.headers["cache-control"], "no-store");
    EXPECT_EQ(field(reply, "user_id"), user_id);
    EXPECT_EQ(field(reply, "token_type"), "Bearer");
    const auto access = field(reply, "access_token");
    EXPECT_GE(access.size(), 40u);
    EXPECT_NE(field(reply, "refresh_token"), access);

    auto user = get_user(user_id, access);
    ASSERT_EQ(user.status, 200) << user.body;
    EXPECT_EQ(user.json().at("user").at("email"), "anna@example.de");
    EXPECT_EQ(user.json().at("user").at("passwordSet"), true);

    // The device record was kept for the device list.
    db().read([&](store::Transaction& tx) {
        // The device is stored under the pair of user id and device id taken from device_json.
        auto rows = tx.query("SELECT name, type FROM devices WHERE user_id = ? AND id = 'dev-1'", {user_id});
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].text(0), "Firefox on Linux");
    });
    // Tokens are stored only as hashes.
    db().read([&](store::Transaction& tx) {
        const char* sql = "SELECT 1 FROM token_families WHERE access_hash = ? OR refresh_hash = ?";
        // Neither raw token appears in any row, while their token_hash values find exactly one row
        // holding both hashes.
        EXPECT_TRUE(tx.query(sql, {access, field(reply, "refresh_token")}).empty());
        EXPECT_EQ(
            tx.query(sql, {auth::token_hash(access), auth::token_hash(field(reply, "refresh_token"))}).size(),
            1u);
    });
}

TEST_P(OAuthTest, ATokenReachesOnlyItsOwnUsersPaths) {
    const auto other = add_user("bernd@example.de", "bernds-passwort");
    const auto access = field(sign_in("anna@example.de", "richtig-geheim"), "access_token");
    // The token is valid but belongs to another account, so the answer is 403, not 401.
    EXPECT_EQ(get_user(other, access).status, 403);
    EXPECT_EQ(get_user(user_id, access).status, 200);
    EXPECT_EQ(get_user(user_id, "not-a-token").status, 401);
    // With no Authorization header at all the answer is 401, the same as for an invalid token.
    EXPECT_EQ(test::send(running->port(), {"GET", "/users/" + user_id}).status, 401);
}

// Traced with the 1 s base: three failures, then even the right password gets 429 with Retry-After
// 1. After 1.1 s a wrong try answers 401 and starts a 2 s delay; after 1.1 s more it is still 429,
// and after another 1.0 s (2.1 s) the right password gets in.
TEST_P(OAuthTest, WrongPasswordsAnswer401ThenGrowingDelaysButNeverLockTheOwnerOut) {
    // Three failures are what start the delay that the next sign-in runs into.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(sign_in("anna@example.de", "falsch").status, 401) << i;
    // Unknown accounts answer the same, so answers do not reveal which addresses exist.
    EXPECT_EQ(sign_in("nobody@example.de", "falsch").status, 401);

    auto waiting = sign_in("anna@example.de", "richtig-geheim");
    // The correct password during the delay gets 429 and no tokens, so the delay is applied before
    // the password is accepted.
    EXPECT_EQ(waiting.status, 429);
    EXPECT_EQ(waiting.headers["retry-after"], "1");
    EXPECT_TRUE(field(waiting, "access_token").empty());

    std::this_thread::sleep_for(1100ms);  // the first delay
    EXPECT_EQ(sign_in("anna@example.de", "falsch").status, 401);
    EXPECT_EQ(sign_in("anna@example.de", "richtig-geheim").status, 429);
    std::this_thread::sleep_for(1100ms);
    EXPECT_EQ(sign_in("anna@example.de", "richtig-geheim").status, 429);  // the delay doubled to 2 s
    std::this_thread::sleep_for(1000ms);
    // Only 1000 ms here, because the 1100 ms before already counts toward the 2 s delay.
    EXPECT_EQ(sign_in("anna@example.de", "richtig-geheim").status, 200);  // the owner gets in
    // Success clears the account's counter.
    EXPECT_EQ(sign_in("anna@example.de", "falsch").status, 401);
    EXPECT_EQ(sign_in("anna@example.de", "richtig-geheim").status, 200);
}

TEST_P(OAuthTest, OneTimeCodeSignInIsSingleUseAndExpires) {
    // Writes a new sign-in code for the fixture user in the eight-letter form, valid for the given
    // time, and returns the code as text.
    auto issue = [&](std::chrono::seconds ttl) {
        return db().write([&](store::Transaction& tx) {
            return auth::issue_short_code(tx, auth::signin_code_purpose, user_id,
                                          auth::ShortCodeForm::eight_letters, ttl);
        });
    };
    const auto code = issue(600s);
    // The form the sign-in field submits what is typed into it.
    ASSERT_EQ(code.size(), 9u);
    EXPECT_EQ(code[4], '-');
    for (const auto i : {0, 1, 2, 3, 5, 6, 7, 8}) EXPECT_TRUE(code[i] >= 'a' && code[i] <= 'z') << code;
    // The same code sent under the password method is checked as a password and refused.
    EXPECT_EQ(sign_in("anna@example.de", code, "20231016").status, 401);  // a code is not a password
    auto ok = sign_in("anna@example.de", code, "passwordless");
    ASSERT_EQ(ok.status, 200) << ok.body;
    EXPECT_EQ(field(ok, "user_id"), user_id);
    EXPECT_EQ(sign_in("anna@example.de", code, "passwordless").status, 401);  // used up

    const auto replaced = issue(600s);
    const auto newest = issue(600s);
    // Issuing a new code replaces the previous one. The check is skipped only if the two random
    // codes happen to be equal, in which case the older code is also the newest.
    if (replaced != newest) {
        EXPECT_EQ(sign_in("anna@example.de", replaced, "passwordless").status, 401);
    }
    EXPECT_EQ(sign_in("anna@example.de", newest, "passwordless").status, 200);

    // A one-second lifetime, then a 1100 ms sleep, so the code has expired when it is used.
    const auto expiring = issue(1s);
    std::this_thread::sleep_for(1100ms);
    EXPECT_EQ(sign_in("anna@example.de", expiring, "passwordless").status, 401);
}

TEST_P(OAuthTest, OneTimeCodeIgnoresCaseBlanksAndHyphens) {
    struct Case {
        const char* name;
        std::string (*typed)(const std::string& code);
        int status;
    };
    // Each case turns the issued code into what a user might type; the expected status says
    // whether the service must still accept it.
    const Case cases[] = {
        {"as issued", [](const std::string& c) { return c; }, 200},
        {"without hyphen", [](const std::string& c) { return c.substr(0, 4) + c.substr(5); }, 200},
        {"upper case with blanks",
         [](const std::string& c) {
             std::string out = " ";
             // Each hyphen becomes a blank and each lower-case letter is shifted to upper case,
             // after a leading blank; for example "abcd-efgh" becomes " ABCD EFGH".
             for (const char ch : c) out += ch == '-' ? ' ' : static_cast<char>(ch - 'a' + 'A');
             return out;
         },
         200},
        {"one letter short", [](const std::string& c) { return c.substr(0, c.size() - 1); }, 401},
    };
    // Every case gets a freshly issued code, since an accepted code is used up and a new one
    // replaces the previous anyway.
    for (const auto& c : cases) {
        const auto code = db().write([&](store::Transaction& tx) {
            return auth::issue_short_code(tx, auth::signin_code_purpose, user_id,
                                          auth::ShortCodeForm::eight_letters, 600s);
        });
        EXPECT_EQ(sign_in("anna@example.de", c.typed(code), "passwordless").status, c.status) << c.name;
    }
}

// Chain of rotations r1 → r2 → r3, each giving a new refresh token and a working access token,
// before r1 is presented again.
TEST_P(OAuthTest, RefreshRotatesAndAReplayRevokesTheWholeFamily) {
    auto first = sign_in("anna@example.de", "richtig-geheim");
    const auto r1 = field(first, "refresh_token");
    auto second = refresh(r1);
    ASSERT_EQ(second.status, 200) << second.body;
    EXPECT_EQ(second.headers["cache-control"], "no-store");
    const auto r2 = field(second, "refresh_token");
    const auto a2 = field(second, "access_token");
    EXPECT_NE(r2, r1);
    EXPECT_EQ(get_user(user_id, a2).status, 200);

    auto third = refresh(r2);
    ASSERT_EQ(third.status, 200);
    const auto r3 = field(third, "refresh_token");
    const auto a3 = field(third, "access_token");
    EXPECT_EQ(get_user(user_id, a3).status, 200);

    // r1 is two rotations old: a stolen copy. The family dies, including the newest tokens.
    EXPECT_EQ(refresh(r1).status, 401);
    // Even the newest refresh token, never used before, is refused once its family is revoked.
    EXPECT_EQ(refresh(r3).status, 401);
    // Revocation reaches the access token issued with r3 as well.
    EXPECT_EQ(get_user(user_id, a3).status, 401);

    // Other sessions of the same user are untouched.
    auto other_session = sign_in("anna@example.de", "richtig-geheim");
    // A separate sign-in starts its own family, which the replay above does not touch.
    EXPECT_EQ(refresh(field(other_session, "refresh_token")).status, 200);
}

// A retry of the refresh token replaced last gets the pair its first use issued, within the grace
// period and as long as nothing else happened to the session; otherwise it is a replay and ends it.
TEST_P(OAuthTest, WithinTheGracePeriodTheReplacedTokenGetsThePairOfItsFirstUseAndNothingElse) {
    struct Case {
        const char* name;
        // Runs between the first use of the replaced token and its retry; it gets the replaced
        // token and the refresh token the first use issued.
        std::function<void(const std::string& replaced, const std::string& next)> meanwhile;
        bool same_pair;  // the retry answers 200 with the first use's pair; else 401 and the session ends
    };
    // In "a second retry" r1 has already been retried once before the checked retry, so a third
    // use still gets the pair. Once the new refresh token has rotated, or the 2100 ms sleep has
    // outlasted the 2 s grace, the retry counts as a replay.
    const std::vector<Case> cases = {
        {"a retry after the answer was lost", [](const std::string&, const std::string&) {}, true},
        {"a second retry", [&](const std::string& replaced, const std::string&) { refresh(replaced); }, true},
        {"the new refresh token was used",
         [&](const std::string&, const std::string& next) { ASSERT_EQ(refresh(next).status, 200); }, false},
        {"the grace period passed",
         [](const std::string&, const std::string&) { std::this_thread::sleep_for(2100ms); }, false},
    };
    for (const auto& c : cases) {
        // A new session for each case, so a family ended by an earlier case does not affect the
        // next one.
        const auto r1 = field(sign_in("anna@example.de", "richtig-geheim"), "refresh_token");
        const auto first = refresh(r1);
        ASSERT_EQ(first.status, 200) << c.name;
        // Access and refresh token from the first use, which a successful retry must repeat
        // exactly.
        const auto pair = std::make_pair(field(first, "access_token"), field(first, "refresh_token"));
        c.meanwhile(r1, pair.second);
        const auto retry = refresh(r1);
        if (c.same_pair) {
            ASSERT_EQ(retry.status, 200) << c.name << ": " << retry.body;
            EXPECT_EQ(std::make_pair(field(retry, "access_token"), field(retry, "refresh_token")), pair)
                << c.name;
            EXPECT_GT(retry.json().at("expires_in").as_int64(), 0) << c.name;
            EXPECT_EQ(get_user(user_id, pair.first).status, 200) << c.name;
            // After an accepted retry the kept pair is still live: its refresh token rotates
            // normally.
            EXPECT_EQ(refresh(pair.second).status, 200) << c.name << ": the pair lives on";
        } else {
            EXPECT_EQ(retry.status, 401) << c.name;
            EXPECT_EQ(get_user(user_id, pair.first).status, 401) << c.name << ": the session ended";
        }
    }
    // Nothing in the database alone opens the kept pair: it is sealed for the replaced token.
    db().read([&](store::Transaction& tx) {
        // Inspects every grace_pair the cases above left stored; none may contain a '.'.
        for (const auto& row : tx.query("SELECT grace_pair FROM token_families WHERE grace_pair IS NOT NULL"))
            EXPECT_EQ(row.text(0).find('.'), std::string::npos);
    });
}

TEST_P(OAuthTest, RevokeEndsTheSessionAndAnswers200EvenForUnknownTokens) {
    auto tokens = sign_in("anna@example.de", "richtig-geheim");
    const auto refresh_token = field(tokens, "refresh_token");
    // POSTs the token as a form field with the default client Basic header.
    auto revoke = [&](const std::string& token) {
        return test::send(running->port(), {"POST",
                                            "/revoke",
                                            test::form({{"token", token}}),
                                            {{"Authorization", test::client_basic_header()},
                                             {"Content-Type", "application/x-www-form-urlencoded"}}});
    };
    EXPECT_EQ(get_user(user_id, field(tokens, "access_token")).status, 200);  // a token in use
    EXPECT_EQ(revoke(refresh_token).status, 200);
    EXPECT_EQ(refresh(refresh_token).status, 401);
    // Revoking the refresh token also ends the access token issued with it.
    EXPECT_EQ(get_user(user_id, field(tokens, "access_token")).status, 401);
    EXPECT_EQ(revoke("never-issued").status, 200);
    // An unknown token and a token already revoked both answer 200, so the answer does not show
    // whether a token existed.
    EXPECT_EQ(revoke(refresh_token).status, 200);
}

TEST_P(OAuthTest, AccessTokensExpire) {
    // A second service with its own fresh database and a 1 s access-token lifetime; the user is
    // created through this service's database, not the fixture's.
    auto config = test::test_config(test::fresh_database_url(GetParam()));
    config.access_token_ttl = 1s;
    test::RunningService short_lived(config);
    const auto uid = short_lived.service().db().write([&](store::Transaction& tx) {
        auth::User user;
        user.state = "active";
        user.email = "kurz@example.de";
        user.password_hash = auth::hash_password("pw-kurz-lebig");
        return auth::create_user(tx, user).id;
    });
    // Sends neither device nor scope, so the password grant works without both.
    auto reply = test::send(short_lived.port(), {"POST",
                                                 "/token",
                                                 test::form({{"grant_type", "password"},
                                                             {"password", "pw-kurz-lebig"},
                                                             {"username", "kurz@example.de"}}),
                                                 {{"Authorization", test::client_basic_header()},
                                                  {"Content-Type", "application/x-www-form-urlencoded"}}});
    ASSERT_EQ(reply.status, 200);
    // expires_in is given in seconds and equals the configured lifetime.
    EXPECT_EQ(reply.json().at("expires_in"), 1);
    const auto access = field(reply, "access_token");
    auto read = [&] {
        return test::send(short_lived.port(),
                          {"GET", "/users/" + uid, "", {{"Authorization", "Bearer " + access}}})
            .status;
    };
    EXPECT_EQ(read(), 200);
    // Sleeps past the 1 s lifetime; the same token is then refused.
    std::this_thread::sleep_for(1100ms);
    EXPECT_EQ(read(), 401);
}

TEST_P(OAuthTest, ClientAuthenticationIsChecked) {
    // Each value replaces the default client header; the first is empty, which post_token still
    // counts as given, so no default is added. Each value's partner text names the case reported
    // on failure.
    const std::vector<std::pair<std::string, std::string>> headers = {
        {"", "no Authorization header"},
        {"Basic", "scheme only"},
        {"Basic !!!not-base64!!!", "not Base64"},
        {"Basic " + std::string("dnh3ZnB2cXhzLWdzcnN6c2stZHVta29q"), "no colon"},
        {test::client_basic_header("someone-else"), "unknown client"},
        {"Basic dnh3ZnB2cXhzLWdzcnN6c2stZHVta29qOnNlY3JldA==", "client with a secret"},
        {"Bearer abc", "wrong scheme"},
    };
    for (const auto& [value, why] : headers) {
        std::vector<std::pair<std::string, std::string>> h = {{"Authorization", value}};
        auto reply = post_token(
            {{"grant_type", "password"}, {"password", "richtig-geheim"}, {"username", "anna@example.de"}}, h);
        EXPECT_EQ(reply.status, 401) << why;
        // Every refusal names the Basic scheme in WWW-Authenticate, so a client learns how to
        // authenticate.
        EXPECT_NE(reply.headers["www-authenticate"].find("Basic"), std::string::npos) << why;
    }
}

TEST_P(OAuthTest, MalformedTokenRequestsAnswer400) {
    // In order: an empty body, an unsupported grant type, a missing password, a missing username,
    // a refresh without a token, an unknown scope, and device values that are not JSON, not an
    // object, or whose name contains a NUL character.
    const std::vector<std::vector<std::pair<std::string, std::string>>> bodies = {
        {},
        {{"grant_type", "client_credentials"}},
        {{"grant_type", "password"}, {"username", "anna@example.de"}},
        {{"grant_type", "password"}, {"password", "x"}},
        {{"grant_type", "refresh_token"}},
        {{"grant_type", "password"},
         {"password", "richtig-geheim"},
         {"username", "anna@example.de"},
         {"scope", "admin"}},
        {{"grant_type", "password"},
         {"password", "richtig-geheim"},
         {"username", "anna@example.de"},
         {"device", "{not json"}},
        {{"grant_type", "password"},
         {"password", "richtig-geheim"},
         {"username", "anna@example.de"},
         {"device", "[1]"}},
        {{"grant_type", "password"},
         {"password", "richtig-geheim"},
         {"username", "anna@example.de"},
         {"device", R"({"id":"pc","name":"Anna\u0000s PC"})"}},
    };
    // Streaming the encoded form names the body that failed.
    for (const auto& body : bodies) EXPECT_EQ(post_token(body).status, 400) << test::form(body);
}

TEST_P(OAuthTest, AnonymousRegistrationGivesATemporaryAccountWithCredentials) {
    // Registration sends a JSON body with no Authorization header; the client id travels inside
    // the oauth object, and Accept-Language decides the new account's language.
    auto reply = test::send(
        running->port(), {"POST",
                          "/user",
                          R"({"device":)" + std::string(device_json) +
                              R"(,"oauth":{"clientId":"vxwfpvqxs-gsrszsk-dumkoj","scope":"offline owner"}})",
                          {{"Accept-Language", "en"}}});
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.headers["cache-control"], "no-store");
    auto body = reply.json();
    const std::string uid(body.at("user").at("id").as_string());
    EXPECT_EQ(body.at("user").at("state"), "temporary");
    EXPECT_EQ(body.at("user").at("language"), "en");
    EXPECT_TRUE(body.at("user").at("discounts").as_array().empty());
    const std::string access(body.at("credentials").at("access_token").as_string());
    const std::string refresh_token(body.at("credentials").at("refresh_token").as_string());
    EXPECT_EQ(get_user(uid, access).status, 200);
    // The new account's token cannot read the fixture user, just as for a signed-in user.
    EXPECT_EQ(get_user(user_id, access).status, 403);
    EXPECT_EQ(refresh(refresh_token).status, 200);

    // An unknown client id in the oauth object answers 401, not 400.
    auto wrong_client = test::send(running->port(), {"POST", "/user", R"({"oauth":{"clientId":"other"}})"});
    EXPECT_EQ(wrong_client.status, 401);
}

TEST_P(OAuthTest, BadInputGetsAClear4xxAndChangesNothing) {
    // Counts the rows of users, token_families and devices in one read, so the totals before and
    // after all cases can be compared.
    auto counts = [&] {
        return db().read([](store::Transaction& tx) {
            std::vector<std::int64_t> n;
            for (const char* table : {"users", "token_families", "devices"})
                n.push_back(tx.query(std::string("SELECT COUNT(*) FROM ") + table).at(0).integer(0));
            return n;
        });
    };
    const auto before = counts();
    // Text shaped like SQL that is put into usernames, passwords, tokens, the grant type, the path
    // and registration fields; each place must answer as it would for any other bad value.
    const std::string sql = "x' OR '1'='1'; DROP TABLE users; --";
    struct Case {
        test::HttpCall call;
        int status;
        const char* why;
    };
    const auto form_type =
        std::pair<std::string, std::string>{"Content-Type", "application/x-www-form-urlencoded"};
    const auto client = std::pair<std::string, std::string>{"Authorization", test::client_basic_header()};
    // Each case gives the full HTTP call, the status it must get and a reason printed on failure.
    const std::vector<Case> cases = {
        {{"POST", "/user", "{not json"}, 400, "invalid JSON"},
        {{"POST", "/user", "[]"}, 400, "JSON array instead of object"},
        {{"POST", "/user", R"({"oauth":"text"})"}, 400, "oauth of the wrong type"},
        {{"POST", "/user", R"({"oauth":{"clientId":5}})"}, 400, "clientId of the wrong type"},
        {{"POST", "/user", R"({"oauth":{"clientId":"vxwfpvqxs-gsrszsk-dumkoj"},"device":"pc"})"},
         400,
         "device of the wrong type"},
        {{"POST", "/user", "{\"oauth\":{\"clientId\":\"\xC3\x28\"}}"}, 400, "invalid UTF-8 in JSON"},
        {{"POST", "/user", std::string(2 * 1024 * 1024, ' ')}, 413, "oversized body"},
        {{"GET", "/no/such/path"}, 404, "unknown path"},
        {{"DELETE", "/token"}, 405, "wrong method"},
        {{"GET", "/users/%FF"}, 400, "invalid UTF-8 in the path"},
        {{"POST", "/token", "grant_type=password&username=%C3%28&password=x", {client, form_type}},
         400,
         "invalid UTF-8 in a form"},
        {{"POST",
          "/token",
          test::form({{"grant_type", "password"}, {"username", sql}, {"password", sql}}),
          {client, form_type}},
         401,
         "SQL in username and password"},
        {{"POST",
          "/token",
          test::form({{"grant_type", "refresh_token"}, {"refresh_token", sql}}),
          {client, form_type}},
         401,
         "SQL in a refresh token"},
        {{"POST", "/token", test::form({{"grant_type", sql}}), {client, form_type}},
         400,
         "SQL in the grant type"},
        {{"POST", "/revoke", test::form({{"token", sql}}), {client, form_type}},
         200,
         "SQL in a revoked token"},
        {{"GET", "/users/" + test::url_encode(sql), "", {{"Authorization", "Bearer " + sql}}},
         401,
         "SQL in path and bearer token"},
        {{"POST", "/user", R"({"oauth":{"clientId":")" + sql + R"("},"device":{"id":")" + sql + R"("}})"},
         401,
         "SQL in registration fields"},
    };
    for (const auto& c : cases) {
        auto reply = test::send(running->port(), c.call);
        EXPECT_EQ(reply.status, c.status) << c.why << ": " << reply.body;
        // Every 4xx answer carries a text message under error.message; the 200 from revoke is not
        // checked for one.
        if (c.status >= 400) {
            EXPECT_TRUE(reply.json().at("error").at("message").is_string()) << c.why;
        }
    }
    // No case may have added or removed any users, token families or devices.
    EXPECT_EQ(counts(), before);
    // After all the bad input the fixture user can still sign in.
    EXPECT_EQ(sign_in("anna@example.de", "richtig-geheim").status, 200);
}

TEST_P(OAuthTest, ConcurrentUsesOfOneRefreshTokenNeverYieldTwoLiveSessions) {
    const auto r1 = field(sign_in("anna@example.de", "richtig-geheim"), "refresh_token");
    // Sized before the threads start, so each thread writes its own element and the vector never
    // reallocates under them.
    std::vector<HttpReply> replies(4);
    std::vector<std::thread> clients;
    // Four threads present the same refresh token at once.
    for (auto& reply : replies) clients.emplace_back([&] { reply = refresh(r1); });
    for (auto& c : clients) c.join();
    // One use rotates; the others are retries within the grace period and get the same pair.
    for (const auto& reply : replies) {
        ASSERT_EQ(reply.status, 200) << reply.body;
        // Every reply must carry the pair of the first reply; two different pairs would mean two
        // live sessions.
        EXPECT_EQ(field(reply, "refresh_token"), field(replies[0], "refresh_token"));
        EXPECT_EQ(field(reply, "access_token"), field(replies[0], "access_token"));
    }
    EXPECT_EQ(get_user(user_id, field(replies[0], "access_token")).status, 200);
    EXPECT_EQ(refresh(field(replies[0], "refresh_token")).status, 200);
}

// Refreshes arriving together are rotated together: each answer still belongs to its own session, and
// a replay among them revokes only its own family. The first two sessions are one user's on one device.
TEST_P(OAuthTest, RefreshesArrivingTogetherEachRotateTheirOwnSession) {
    struct Session {
        std::string uid, refresh_token;
        HttpReply reply;
    };
    std::vector<Session> sessions;
    for (int i = 0; i < 8; ++i) {
        const auto email = "user" + std::to_string(i == 1 ? 0 : i) + "@example.de";
        // For index 1 no new user is added; sessions[0] already exists because index 0 ran first.
        const auto uid = i == 1 ? sessions[0].uid : add_user(email, "richtig-geheim");
        sessions.push_back({uid, field(sign_in(email, "richtig-geheim"), "refresh_token"), {}});
    }
    // The last session presents a token two rotations old: a replay.
    const auto replayed = sessions.back().refresh_token;
    const auto r2 = field(refresh(replayed), "refresh_token");
    const auto r3 = field(refresh(r2), "refresh_token");
    ASSERT_FALSE(r3.empty());

    // The app was updated meanwhile: the device record changes with these refreshes. Its name holds
    // characters that need escaping on their way to the database.
    const char* updated_device =
        R"({"id":"dev-1","name":"Firefox \"Nightly\" \\ on\tLinux – ü","type":"desktop","appVersion":"3.3.0"})";
    // Each thread refreshes its own session with the changed device record and writes only its own
    // reply.
    std::vector<std::thread> clients;
    for (auto& session : sessions)
        clients.emplace_back([&] { session.reply = refresh(session.refresh_token, updated_device); });
    for (auto& c : clients) c.join();
    db().read([&](store::Transaction& tx) {
        // Session 2 belongs to a user with a single device, so exactly one row is expected: the
        // record stored as sent and the name decoded from JSON.
        const auto rows = tx.query("SELECT record, name FROM devices WHERE user_id = ?", {sessions[2].uid});
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].text(0), updated_device);
        EXPECT_EQ(rows[0].text(1), "Firefox \"Nightly\" \\ on\tLinux – ü");
    });

    // All but the last session must rotate: their new access token reads their own user and their
    // new refresh token works.
    for (std::size_t i = 0; i + 1 < sessions.size(); ++i) {
        const auto& [uid, old_token, reply] = sessions[i];
        ASSERT_EQ(reply.status, 200) << reply.body;
        EXPECT_EQ(get_user(uid, field(reply, "access_token")).status, 200) << i;
        EXPECT_EQ(refresh(field(reply, "refresh_token")).status, 200) << i;
    }
    EXPECT_EQ(sessions.back().reply.status, 401);
    // The replay revoked its family, so r3, the newest token of that family, is refused too.
    EXPECT_EQ(refresh(r3).status, 401);
}

// Sessions stored by the first schema (one row per token) keep working after the upgrade: the newest
// two access tokens, the current refresh token and, within the grace period, the one it replaced.
class TokenUpgradeTest : public ::testing::TestWithParam<store::Engine> {};

// Builds a database with only the version-1 migrations, writes sessions in that schema, then
// starts the service on the same URL, which applies the later versions.
TEST_P(TokenUpgradeTest, SessionsOfTheFirstSchemaSurviveTheUpgrade) {
    const auto url = test::fresh_database_url(GetParam());
    const auto now = auth::now_ms();
    const auto live = auth::random_id(), ended = auth::random_id();
    std::string uid;
    {
        // A pool of one connection, closed at the end of this block before the service opens the
        // same database.
        auto db = store::open_database(url, {.pool_size = 1});
        std::vector<store::Migration> first;
        // Keeps only the migrations with version 1, so the tables are created as the first schema
        // had them.
        for (const auto& m : auth::auth_module().migrations)
            if (m.version == 1) first.push_back(m);
        store::apply_migrations(*db, first);
        db->write([&](store::Transaction& tx) {
            auth::User user;
            user.state = "active";
            user.email = "alt@example.de";
            uid = auth::create_user(tx, user).id;
            // Two families: live, with no revocation time, and ended, revoked at now.
            tx.exec(
                "INSERT INTO token_families (id, user_id, created_ms, revoked_ms) VALUES "
                "(?, ?, ?, NULL), (?, ?, ?, ?)",
                {live, uid, now, ended, uid, now, now});
            const auto h = [](const char* token) { return auth::token_hash(token); };
            const std::int64_t day = 86'400'000;
            // old-r1 was used a second ago and names old-r2 as its successor; old-r2 is current in
            // the live family; old-r9 belongs to the revoked family.
            tx.exec(
                "INSERT INTO refresh_tokens (hash, family_id, expires_ms, used_ms, successor) VALUES "
                "(?, ?, ?, ?, ?), (?, ?, ?, NULL, NULL), (?, ?, ?, NULL, NULL)",
                {h("old-r1"), live, now + day, now - 1000, h("old-r2"), h("old-r2"), live, now + day,
                 h("old-r9"), ended, now + day});
            // Three access tokens of the live family, expiring 1, 2 and 3 seconds after now.
            tx.exec(
                "INSERT INTO access_tokens (hash, family_id, user_id, expires_ms) VALUES "
                "(?, ?, ?, ?), (?, ?, ?, ?), (?, ?, ?, ?)",
                {h("old-a0"), live, uid, now + 1000, h("old-a1"), live, uid, now + 2000, h("old-a2"), live,
                 uid, now + 3000});
        });
    }
    auto config = test::test_config(url);
    // 30 s of grace, so old-r1, used one second before, is still inside the window.
    config.refresh_grace = std::chrono::seconds(30);
    test::RunningService running(config);  // applies the later versions
    auto read = [&](const std::string& access) {
        return test::send(running.port(),
                          {"GET", "/users/" + uid, "", {{"Authorization", "Bearer " + access}}})
            .status;
    };
    auto refresh = [&](const std::string& token) {
        return test::send(running.port(),
                          {"POST",
                           "/token",
                           test::form({{"grant_type", "refresh_token"}, {"refresh_token", token}}),
                           {{"Authorization", test::client_basic_header()},
                            {"Content-Type", "application/x-www-form-urlencoded"}}});
    };
    EXPECT_EQ(read("old-a2"), 200);
    EXPECT_EQ(read("old-a1"), 200);
    // The oldest of the three access tokens is refused while the newer two still read the user.
    EXPECT_EQ(read("old-a0"), 401);
    EXPECT_EQ(refresh("old-r9").status, 401);  // its family was revoked

    // Replaced a second ago, within the grace period, but the first schema kept no copy of the pair it
    // got: the retry is refused and the session goes on with that pair.
    EXPECT_EQ(refresh("old-r1").status, 401);
    EXPECT_EQ(read("old-a2"), 200);
    // The current refresh token of the first schema rotates normally and its new access token
    // works.
    auto next = refresh("old-r2");
    ASSERT_EQ(next.status, 200) << next.body;
    EXPECT_EQ(read(std::string(next.json().at("access_token").as_string())), 200);
}

// Runs the upgrade test on SQLite and PostgreSQL, naming each instance after its engine.
INSTANTIATE_TEST_SUITE_P(Engines, TokenUpgradeTest,
                         ::testing::Values(store::Engine::sqlite, store::Engine::postgresql),
                         [](const auto& info) { return test::engine_name(info.param); });

// Runs every OAuthTest case on both engines, naming each instance after its engine.
INSTANTIATE_TEST_SUITE_P(Engines, OAuthTest,
                         ::testing::Values(store::Engine::sqlite, store::Engine::postgresql),
                         [](const auto& info) { return test::engine_name(info.param); });

}  // namespace
}  // namespace qv
