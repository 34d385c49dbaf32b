/*
 * Tests POST /login on both engines: it answers which sign-in kind an address has and mails a
 * one-time code when code sign-in is used. The tests check how that code signs in once, how a
 * newer code replaces an older one, and how a signed-in account asks for a code to its own
 * address. MailFlood checks that the mails anyone can trigger are limited per address, and the
 * last test checks that malformed requests answer 400 without mailing.
 */
#include "account_fixture.hpp"

namespace qv::test {
namespace {

class SignInRequest : public AccountTest {};

TEST_P(SignInRequest, AnswersTheSignInKindOfAnAddressAndMailsACodeOnlyWhenOneIsNeeded) {
    make_account("pw@example.test", "correct horse");
    make_account("code@example.test", "");
    struct Case {
        std::string body;
        std::string login;
        bool mails;
    };
    // An unknown address answers "none" and mails nothing. The address is trimmed and matched
    // regardless of case. forcePasswordless true asks for a code even when a password exists.
    const std::vector<Case> cases = {
        {R"({"email":"nobody@example.test"})", "none", false},
        {R"({"email":"pw@example.test"})", "password", false},
        {R"({"email":" PW@Example.test ","forcePasswordless":false})", "password", false},
        {R"({"email":"pw@example.test","forcePasswordless":true})", "passwordless", true},
        {R"({"email":"code@example.test"})", "passwordless", true},
    };
    for (const auto& c : cases) {
        const auto before = outbox_.mails().size();
        auto reply = call("POST", "/login", c.body);
        ASSERT_EQ(reply.status, 200) << c.body << " " << reply.body;
        EXPECT_EQ(reply.json().at("login").as_string(), c.login) << c.body;
        EXPECT_EQ(outbox_.mails().size(), before + (c.mails ? 1 : 0)) << c.body;
    }
}

// The link carries the code and the address, and the code also appears in the mail text; the third
// argument of sign_in_status uses the code as the credential.
TEST_P(SignInRequest, TheMailedCodeSignsInOnceThroughItsLinkValues) {
    make_account("code@example.test", "", "active", "en");
    ASSERT_EQ(call("POST", "/login", R"({"email":"code@example.test"})").status, 200);
    auto mail = outbox_.last_mail_to("code@example.test");
    auto link = link_in(mail.body, std::string(public_url) + "/login/confirm/en?");
    const auto code = query_value(link, "code");
    EXPECT_EQ(query_value(link, "email"), "code@example.test");
    ASSERT_EQ(code.size(), 9u) << "letters in the form abcd-efgh";
    EXPECT_NE(mail.body.find(code), std::string::npos);

    EXPECT_EQ(sign_in_status("code@example.test", code, true), 200);
    EXPECT_EQ(sign_in_status("code@example.test", code, true), 401) << "a code is used up by signing in";
}

TEST_P(SignInRequest, ANewCodeReplacesTheEarlierOne) {
    make_account("code@example.test", "");
    call("POST", "/login", R"({"email":"code@example.test"})");
    const auto first =
        query_value(link_in(outbox_.last_mail_to("code@example.test").body, public_url), "code");
    call("POST", "/login", R"({"email":"code@example.test"})");
    const auto second =
        query_value(link_in(outbox_.last_mail_to("code@example.test").body, public_url), "code");
    // Two requests may yield the same code, so the earlier one is checked as refused only when
    // they differ; the newest always signs in.
    if (first != second) {
        EXPECT_EQ(sign_in_status("code@example.test", first, true), 401);
    }
    EXPECT_EQ(sign_in_status("code@example.test", second, true), 200);
}

TEST_P(SignInRequest, ASignedInAccountCanAskForACodeToItsOwnAddress) {
    auto account = make_account("me@example.test", "correct horse");
    // Without a session the route answers 401; with one it mails a code to the account's own
    // address.
    EXPECT_EQ(call("PUT", "/passwordless/login").status, 401);
    ASSERT_EQ(as(account, "PUT", "/passwordless/login").status, 204);
    const auto code = query_value(link_in(outbox_.last_mail_to("me@example.test").body, public_url), "code");
    EXPECT_EQ(sign_in_status("me@example.test", code, true), 200);
}

// Anyone can have these mails sent, so a flood for one address is slowed down; an unknown address
// answers exactly like a known one.
class MailFlood : public AccountTest {
protected:
    MailFlood() : AccountTest(std::chrono::seconds(30)) {}
};

TEST_P(MailFlood, MailsAnyoneCanTriggerAreThrottledPerAddress) {
    make_account("code@example.test", "");
    make_account("pw@example.test", "correct horse");
    struct Case {
        std::string method, path, body;
        int status;
        std::size_t mails;
    };
    // For each case three calls pass and the fourth gets 429 with a Retry-After. The mail count
    // grows by 3 for known addresses and 0 for the unknown one, yet the unknown address is
    // throttled the same way, so the statuses give nothing away.
    const std::vector<Case> cases = {
        {"POST", "/login", R"({"email":"code@example.test"})", 200, 3},
        {"GET", "/password/forgot?email=pw%40example.test", "", 204, 3},
        {"GET", "/password/forgot?email=nobody%40example.test", "", 204, 0},
    };
    for (const auto& c : cases) {
        const auto before = outbox_.mails().size();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(call(c.method, c.path, c.body).status, c.status) << c.path;
        const auto flooded = call(c.method, c.path, c.body);
        EXPECT_EQ(flooded.status, 429) << c.path;
        EXPECT_FALSE(flooded.headers.at("retry-after").empty()) << c.path;
        EXPECT_EQ(outbox_.mails().size(), before + c.mails) << c.path;
    }
    // Another address is not held up by the flood.
    EXPECT_EQ(call("GET", "/password/forgot?email=other%40example.test").status, 204);
}

TEST_P(SignInRequest, RejectsMalformedRequestsWithoutMailing) {
    // Empty text, truncated JSON, an array, a numeric email, a wrong key, no @ sign, a non-boolean
    // forcePasswordless and a byte that is not valid UTF-8.
    for (const std::string body :
         {"", "{", "[]", R"({"email":42})", R"({"mail":"a@b.de"})", R"({"email":"no-at-sign"})",
          R"({"email":"a@b.de","forcePasswordless":"yes"})", "{\"email\":\"a\xff@b.de\"}"}) {
        auto reply = call("POST", "/login", body);
        EXPECT_EQ(reply.status, 400) << body;
        EXPECT_TRUE(reply.json().at("error").at("message").is_string()) << body;
    }
    EXPECT_TRUE(outbox_.mails().empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, SignInRequest,
                         ::testing::Values(store::Engine::sqlite, store::Engine::postgresql),
                         engine_param_name);
INSTANTIATE_TEST_SUITE_P(Engines, MailFlood,
                         ::testing::Values(store::Engine::sqlite, store::Engine::postgresql),
                         engine_param_name);

}  // namespace
}  // namespace qv::test
