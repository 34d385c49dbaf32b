// Every route that mails or texts someone is limited per recipient and per client.
#include <functional>

#include "account_fixture.hpp"

namespace qv::test {
namespace {

using namespace std::chrono_literals;

// A long first wait: the fourth request of a case must meet it however slow the machine is.
class MailThrottle : public AccountTest {
protected:
    MailThrottle() : AccountTest(10s) {}
};

// Every case builds its accounts with a fresh number n, so counts left by earlier cases never
// reach this case's recipient. Three requests must succeed and the fourth must answer 429 with a
// retry-after header.
TEST_P(MailThrottle, EachMailSendingRouteAllowsThreeMessagesPerRecipientThenAnswers429) {
    struct Case {
        std::string name;
        // Makes what the route needs and answers the request to repeat; `n` numbers fresh accounts.
        std::function<std::function<HttpReply()>(int n)> prepare;
        // False where the route answers normally but mails nobody, because the address is unknown;
        // such lookups are throttled all the same.
        bool sends;
    };
    const auto user = [](const Account& a) { return "/users/" + a.id; };
    const std::vector<Case> cases = {
        {"sign-in code by address",
         [&](int n) {
             auto a = make_account("code" + std::to_string(n) + "@example.test", "");
             // Captures the account by value, since it is local to prepare and the returned
             // function outlives it.
             return [=, this] { return call("POST", "/login", R"({"email":")" + a.email + R"("})"); };
         },
         true},
        {"sign-in lookup of an unknown address",
         [&](int) {
             // Every n uses the same unknown address. That is harmless only because each case is
             // prepared once per test.
             return [this] { return call("POST", "/login", R"({"email":"nobody-login@example.test"})"); };
         },
         false},
        {"sign-in code of the signed-in account",
         [&](int n) {
             auto a = make_account("own" + std::to_string(n) + "@example.test", "");
             return [=, this] { return as(a, "PUT", "/passwordless/login"); };
         },
         true},
        {"forgotten password",
         [&](int n) {
             auto a = make_account("forgot" + std::to_string(n) + "@example.test", "pw 12345678");
             return [=, this] { return call("GET", "/password/forgot?deeplink=true&email=" + a.email); };
         },
         true},
        {"forgotten password of an unknown address",
         [&](int) {
             return [this] { return call("GET", "/password/forgot?email=nobody-forgot@example.test"); };
         },
         false},
        {"password deletion link",
         [&](int n) {
             auto a = make_account("pwdel" + std::to_string(n) + "@example.test", "pw 12345678");
             return [=, this] { return as(a, "DELETE", user(a) + "/password"); };
         },
         true},
        {"e-mail change with password (limited per new address)",
         [&](int n) {
             auto a = make_account("change" + std::to_string(n) + "@example.test", "pw 12345678");
             return [=, this] {
                 // Every account asks for the same target address, so this case's limit is counted
                 // on that new address.
                 return with_password(a.email, a.password, "PATCH",
                                      user(a) + "/email?new_email=target@example.test&auth_method=20231016");
             };
         },
         true},
        {"address of a pending account",
         [&](int n) {
             auto a = make_account("pending" + std::to_string(n) + "@example.test", "", "pending");
             return [=, this] {
                 return as(a, "PATCH", user(a) + "/email/pending?new_email=pending-new@example.test");
             };
         },
         true},
        {"code-only e-mail change",
         [&](int n) {
             auto a = make_account("codechange" + std::to_string(n) + "@example.test", "");
             return [=, this] { return as(a, "PATCH", user(a) + "/passwordless/email"); };
         },
         true},
        {"activation mail again",
         [&](int n) {
             auto a = make_account("activate" + std::to_string(n) + "@example.test", "", "pending");
             return [=, this] { return as(a, "PUT", user(a) + "/activate"); };
         },
         true},
        {"account deletion link",
         [&](int n) {
             auto a = make_account("delete" + std::to_string(n) + "@example.test", "");
             return [=, this] { return as(a, "DELETE", user(a) + "/passwordless"); };
         },
         true},
        {"SMS code",
         [&](int n) {
             auto a = make_account("sms" + std::to_string(n) + "@example.test", "");
             return [=, this] { return as(a, "POST", user(a) + "/sms", R"({"phoneNo":"+491701234567"})"); };
         },
         true},
    };
    int n = 0;
    for (const auto& c : cases) {
        // The per-client limit is not what this case is about.
        db().write([](store::Transaction& tx) { tx.exec("DELETE FROM throttle WHERE key LIKE '%:addr:%'"); });
        auto request = c.prepare(n++);
        const auto sent_before = outbox_.mails().size() + outbox_.sms().size();
        for (int i = 0; i < 3; ++i) {
            auto reply = request();
            EXPECT_LT(reply.status, 300) << c.name << ", request " << i << ": " << reply.body;
        }
        auto refused = request();
        EXPECT_EQ(refused.status, 429) << c.name << ": " << refused.body;
        EXPECT_TRUE(refused.headers.contains("retry-after")) << c.name;
        // A refused request must not send anything. A sending case adds exactly three messages and
        // a non-sending case none.
        EXPECT_EQ(outbox_.mails().size() + outbox_.sms().size(), sent_before + (c.sends ? 3 : 0)) << c.name;
    }
}

TEST_P(MailThrottle, OneClientCanMailTwentyDifferentAddressesThenWaits) {
    // Each address is used once, so no per-recipient limit is reached; unknown addresses still
    // answer 204, and only the client count grows.
    for (int i = 0; i < 20; ++i) {
        auto reply = call("GET", "/password/forgot?email=someone" + std::to_string(i) + "@example.test");
        ASSERT_EQ(reply.status, 204) << "request " << i << ": " << reply.body;
    }
    auto refused = call("GET", "/password/forgot?email=someone-else@example.test");
    EXPECT_EQ(refused.status, 429);
    EXPECT_TRUE(refused.headers.contains("retry-after"));
}

TEST_P(MailThrottle, ARefusedCodeOnlyChangeKeepsItsCodeForACorrectedAddress) {
    // Three accounts name the same new address; the fourth naming it waits, and its code stays usable.
    std::vector<std::string> codes;
    for (int i = 0; i < 4; ++i) {
        auto a = make_account("old" + std::to_string(i) + "@example.test", "");
        ASSERT_EQ(as(a, "PATCH", "/users/" + a.id + "/passwordless/email").status, 204);
        auto link =
            link_in(outbox_.last_mail_to(a.email).body, std::string(public_url) + "/email/change/confirm/");
        codes.push_back(query_value(link, "code"));
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(
            call("PATCH", "/passwordless/email/confirm/" + codes[i], R"({"newEmail":"same@example.test"})")
                .status,
            204);
    // The fourth change to the same address is refused; the next request shows the refusal does
    // not spend the code.
    EXPECT_EQ(call("PATCH", "/passwordless/email/confirm/" + codes[3], R"({"newEmail":"same@example.test"})")
                  .status,
              429);
    EXPECT_EQ(call("PATCH", "/passwordless/email/confirm/" + codes[3], R"({"newEmail":"other@example.test"})")
                  .status,
              204);
}

INSTANTIATE_TEST_SUITE_P(Engines, MailThrottle,
                         ::testing::Values(store::Engine::sqlite, store::Engine::postgresql),
                         engine_param_name);

}  // namespace
}  // namespace qv::test
