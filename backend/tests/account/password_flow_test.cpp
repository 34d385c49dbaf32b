/*
 * Tests the password routes end to end through AccountTest on both engines. A mailed reset link
 * carries a code, which PUT /password/reset takes in a Basic header together with the new
 * password. A PATCH on a user's password needs the old password in a Basic header. Deleting a
 * password mails a confirm link that switches the account to code-only sign-in. The tests check
 * the status of each case, that codes work once and expire, that older sessions end after a reset,
 * and that wrong old passwords are throttled with growing delays but never locked out.
 */
#include <thread>

#include "account_fixture.hpp"

namespace qv::test {
namespace {

// password_link finds the confirm link in the newest mail to an address; reset sends the code and
// the new password as Basic credentials.
class PasswordFlow : public AccountTest {
protected:
    std::string password_link(const std::string& address) {
        return link_in(outbox_.last_mail_to(address).body, std::string(public_url) + "/password/confirm/");
    }
    HttpReply reset(const std::string& code, const std::string& password) {
        return call("PUT", "/password/reset?auth_method=20231016", "",
                    {{"Authorization", basic_header(code, password)}});
    }
};

TEST_P(PasswordFlow, ForgottenPasswordIsReplacedThroughTheMailedLinkAndOldSessionsEnd) {
    auto account = make_account("me@example.test", "old password");
    ASSERT_EQ(call("GET", "/password/forgot?deeplink=true&email=me%40example.test").status, 204);
    auto link = password_link("me@example.test");
    // An account that already has a password gets an empty set value; the code-only test below
    // expects "true".
    EXPECT_EQ(query_value(link, "set"), "");
    const auto code = query_value(link, "code");

    // A refused password leaves the code unspent, so it works once on the next line; after that it
    // answers 428, like an unknown code.
    EXPECT_EQ(reset(code, "short").status, 400) << "too short, and the code stays usable";
    ASSERT_EQ(reset(code, "new password").status, 204);
    EXPECT_EQ(reset(code, "another password").status, 428);
    EXPECT_EQ(sign_in_status("me@example.test", "old password"), 401);
    EXPECT_EQ(sign_in_status("me@example.test", "new password"), 200);
    // The session made before the reset no longer authenticates.
    EXPECT_EQ(as(account, "GET", "/users/" + account.id).status, 401)
        << "sessions that knew the old password end";
}

// An empty password makes a code-only account with language en. Its link path ends in /en?, and
// after the reset passwordSet is true for the session that existed before.
TEST_P(PasswordFlow, ACodeOnlyAccountSetsAFirstPasswordAndStaysSignedIn) {
    auto account = make_account("me@example.test", "", "active", "en");
    ASSERT_EQ(call("GET", "/password/forgot?deeplink=true&email=me%40example.test&passwordless=true").status,
              204);
    auto link = password_link("me@example.test");
    EXPECT_TRUE(link.starts_with(std::string(public_url) + "/password/confirm/en?")) << link;
    EXPECT_EQ(query_value(link, "set"), "true");
    ASSERT_EQ(reset(query_value(link, "code"), "first password").status, 204);
    EXPECT_TRUE(as(account, "GET", "/users/" + account.id).json().at("user").at("passwordSet").as_bool());
}

// The codes give 428 when unknown, 400 when no Authorization header is sent and 410 when expired;
// none of these failures changes the old password.
TEST_P(PasswordFlow, ResetAnswers410ForExpiredAnd428ForUnknownCodes) {
    auto account = make_account("me@example.test", "old password");
    call("GET", "/password/forgot?deeplink=true&email=me%40example.test");
    const auto code = query_value(password_link("me@example.test"), "code");
    EXPECT_EQ(reset("made-up", "new password").status, 428);
    EXPECT_EQ(call("PUT", "/password/reset").status, 400);
    expire_codes(account.id);
    EXPECT_EQ(reset(code, "new password").status, 410);
    EXPECT_EQ(sign_in_status("me@example.test", "old password"), 200);
}

// A well-formed unknown address answers 204, as a known one does, yet no mail is sent; a malformed
// or missing email answers 400.
TEST_P(PasswordFlow, ForgottenPasswordOfAnUnknownAddressSendsNothing) {
    EXPECT_EQ(call("GET", "/password/forgot?email=nobody%40example.test").status, 204);
    EXPECT_EQ(call("GET", "/password/forgot?email=nonsense").status, 400);
    EXPECT_EQ(call("GET", "/password/forgot").status, 400);
    EXPECT_TRUE(outbox_.mails().empty());
}

TEST_P(PasswordFlow, ChangeNeedsTheOldPasswordOfTheSameAccount) {
    auto account = make_account("me@example.test", "old password");
    auto other = make_account("other@example.test", "other password");
    // The target carries the same auth_method query value as the reset route.
    const auto target = "/users/" + account.id + "/password?auth_method=20231016";
    // Order of checks: 401 for a wrong old password, 403 for the right password of another
    // account, and 400 for a too short or non-string newPassword; only then comes the real change.
    EXPECT_EQ(with_password("me@example.test", "wrong", "PATCH", target, R"({"newPassword":"new password"})")
                  .status,
              401);
    EXPECT_EQ(with_password("other@example.test", "other password", "PATCH", target,
                            R"({"newPassword":"new password"})")
                  .status,
              403);
    EXPECT_EQ(as(account, "PATCH", target, R"({"newPassword":"new password"})").status, 401)
        << "a bearer token is not enough";
    EXPECT_EQ(with_password("me@example.test", "old password", "PATCH", target, R"({"newPassword":"short"})")
                  .status,
              400);
    EXPECT_EQ(with_password("me@example.test", "old password", "PATCH", target, R"({"newPassword":12345678})")
                  .status,
              400);

    auto reply = with_password("me@example.test", "old password", "PATCH", target,
                               R"({"newPassword":"new password"})");
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_TRUE(reply.json().at("user").at("passwordSet").as_bool());
    EXPECT_EQ(sign_in_status("me@example.test", "new password"), 200);
    EXPECT_EQ(as(account, "GET", "/users/" + account.id).status, 200) << "the changing session goes on";
}

TEST_P(PasswordFlow, PasswordsWithLatin1CharactersWorkAsTheClientEncodesThem) {
    // The client's Basic header carries one byte per character: "ä" is 0xE4, not UTF-8.
    auto account = make_account("me@example.test",
                                "schl\xc3\xa4"
                                "fer123");
    // The account is made with the UTF-8 bytes for the umlaut, and the header sends the single
    // byte; the test expects 200, so the server must read the header bytes as Latin-1 before
    // comparing.
    auto reply =
        with_password("me@example.test",
                      "schl\xe4"
                      "fer123",
                      "PATCH", "/users/" + account.id + "/password", R"({"newPassword":"new password"})");
    EXPECT_EQ(reply.status, 200) << reply.body;
}

// Three wrong tries answer 401, the fourth 429 with Retry-After, and even the right password
// waits. After 350 ms (first delay 300) one guess is let through and fails, and the delay doubles
// to 600 ms. So 350 ms later is still 429, and 400 ms more, 750 in all, lets the right password
// through.
TEST_P(PasswordFlow, WrongOldPasswordsSlowDownWithGrowingDelaysButNeverLockOut) {
    using namespace std::chrono_literals;
    auto account = make_account("me@example.test", "old password");
    auto attempt = [&](const std::string& password) {
        return with_password("me@example.test", password, "PATCH", "/users/" + account.id + "/password",
                             R"({"newPassword":"new password"})");
    };
    for (int i = 0; i < 3; ++i) EXPECT_EQ(attempt("guess").status, 401) << "free attempt " << i;
    auto throttled = attempt("guess");
    EXPECT_EQ(throttled.status, 429);
    EXPECT_TRUE(throttled.headers.contains("retry-after"));
    EXPECT_EQ(attempt("old password").status, 429) << "the right password waits as well";

    std::this_thread::sleep_for(350ms);  // the test configuration's first delay is 300 ms
    EXPECT_EQ(attempt("guess").status, 401);
    std::this_thread::sleep_for(350ms);
    EXPECT_EQ(attempt("guess").status, 429) << "the second wait is twice as long";
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(attempt("old password").status, 200);
}

// Deleting the password mails a link under /password/delete/confirm/de?. Its code confirms with
// 204 once and answers 428 afterwards, just as an unknown code does. An extra debug=false query
// parameter is accepted.
TEST_P(PasswordFlow, DeletingThePasswordSwitchesToCodeOnlySignIn) {
    auto account = make_account("me@example.test", "old password");
    ASSERT_EQ(as(account, "DELETE", "/users/" + account.id + "/password").status, 204);
    auto link = link_in(outbox_.last_mail_to("me@example.test").body,
                        std::string(public_url) + "/password/delete/confirm/de?");
    const auto code = query_value(link, "code");
    EXPECT_EQ(call("DELETE", "/password/delete/confirm/unknown?").status, 428);
    ASSERT_EQ(call("DELETE", "/password/delete/confirm/" + code + "?debug=false").status, 204);
    EXPECT_EQ(call("DELETE", "/password/delete/confirm/" + code + "?").status, 428);
    EXPECT_FALSE(as(account, "GET", "/users/" + account.id).json().at("user").at("passwordSet").as_bool());
    EXPECT_EQ(sign_in_status("me@example.test", "old password"), 401);
    EXPECT_EQ(as(account, "DELETE", "/users/" + account.id + "/password").status, 409)
        << "nothing left to delete";
}

// An expired deletion code answers 410, and the password still signs in.
TEST_P(PasswordFlow, PasswordDeletionLinkExpires) {
    auto account = make_account("me@example.test", "old password");
    as(account, "DELETE", "/users/" + account.id + "/password");
    const auto code = query_value(link_in(outbox_.last_mail_to("me@example.test").body, public_url), "code");
    expire_codes(account.id);
    EXPECT_EQ(call("DELETE", "/password/delete/confirm/" + code + "?").status, 410);
    EXPECT_EQ(sign_in_status("me@example.test", "old password"), 200);
}

INSTANTIATE_TEST_SUITE_P(Engines, PasswordFlow,
                         ::testing::Values(store::Engine::sqlite, store::Engine::postgresql),
                         engine_param_name);

}  // namespace
}  // namespace qv::test
