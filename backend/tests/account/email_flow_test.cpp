/*
 * Drives the e-mail flows end to end: a change confirmed with a password, the code-only change
 * that mails the old address first, and activation of a pending account. Each test reads the
 * confirmation link out of the captured outbox and follows it. confirm_link_to finds the link in
 * the last mail to an address by its expected prefix, and confirm replays a code against the
 * confirmation route, so every test requests, reads the mail, then confirms, in that order. The
 * tests tell apart expired codes (410), unknown or already-used codes (428) and addresses taken in
 * the meantime (409).
 */
#include <boost/json/serialize.hpp>

#include "account_fixture.hpp"

namespace qv::test {
namespace {

class EmailFlow : public AccountTest {
protected:
    // The prefix includes the language segment, so for an account made with "en" the caller must
    // pass "en" or no link is found.
    std::string confirm_link_to(const std::string& address, const std::string& lang = "de") {
        return link_in(outbox_.last_mail_to(address).body,
                       std::string(public_url) + "/email/confirm/" + lang + "?");
    }
    HttpReply confirm(const std::string& code) {
        // The code is URL-encoded so that any character it contains survives in the query string.
        return call("GET", "/email?confirm=" + url_encode(code) + "&deeplink=true");
    }
};

TEST_P(EmailFlow, ChangeWithPasswordTakesEffectWhenTheNewAddressIsConfirmed) {
    auto account = make_account("old@example.test", "correct horse");
    auto reply = with_password(
        "old@example.test", "correct horse", "PATCH",
        "/users/" + account.id + "/email?auth_method=20231016&deeplink=true&new_email=New%40Example.test");
    ASSERT_EQ(reply.status, 200) << reply.body;
    // Until confirmation the account keeps its old address and only reports newEmail, which is
    // lower-cased from "New%40Example.test".
    EXPECT_EQ(reply.json().at("user").at("email").as_string(), "old@example.test");
    EXPECT_EQ(reply.json().at("user").at("newEmail").as_string(), "new@example.test");

    const auto code = query_value(confirm_link_to("new@example.test"), "code");
    ASSERT_EQ(confirm(code).status, 204);
    auto changed = user(account.id);
    EXPECT_EQ(changed->email, "new@example.test");
    EXPECT_EQ(changed->new_email, "");
    EXPECT_EQ(sign_in_status("new@example.test", "correct horse"), 200);
    // A used code answers 428, the same as a code that never existed.
    EXPECT_EQ(confirm(code).status, 428) << "a link works once";
}

TEST_P(EmailFlow, ChangeWithPasswordRefusesWrongCredentialsOtherAccountsAndTakenAddresses) {
    auto account = make_account("old@example.test", "correct horse");
    auto other = make_account("other@example.test", "battery staple");
    const auto target = "/users/" + account.id + "/email?auth_method=20231016&new_email=";
    EXPECT_EQ(with_password("old@example.test", "wrong", "PATCH", target + "x%40example.test").status, 401);
    // No credentials gives 401. The other account's correct password on this user gives 403. An
    // address already in use gives 409, and a malformed one gives 400.
    EXPECT_EQ(call("PATCH", target + "x%40example.test").status, 401);
    EXPECT_EQ(
        with_password("other@example.test", "battery staple", "PATCH", target + "x%40example.test").status,
        403);
    EXPECT_EQ(
        with_password("old@example.test", "correct horse", "PATCH", target + "other%40example.test").status,
        409);
    EXPECT_EQ(with_password("old@example.test", "correct horse", "PATCH", target + "not-an-address").status,
              400);
    // None of the refusals sent mail or left a pending new address.
    EXPECT_TRUE(outbox_.mails().empty());
    EXPECT_EQ(user(account.id)->new_email, "");
    EXPECT_EQ(user(other.id)->email, "other@example.test");
}

TEST_P(EmailFlow, ConfirmationAnswers410WhenExpired428WhenUnknownAnd409WhenTakenMeanwhile) {
    auto account = make_account("old@example.test", "correct horse");
    const auto request = "/users/" + account.id + "/email?auth_method=20231016&new_email=";
    ASSERT_EQ(
        with_password("old@example.test", "correct horse", "PATCH", request + "first%40example.test").status,
        200);
    auto first = query_value(confirm_link_to("first@example.test"), "code");
    // Expiring the codes turns the first link into 410 rather than 428.
    expire_codes(account.id);
    EXPECT_EQ(confirm(first).status, 410);

    EXPECT_EQ(confirm("no-such-code").status, 428);
    // A confirmation request without a code is a 400, not a 428.
    EXPECT_EQ(call("GET", "/email").status, 400);

    ASSERT_EQ(
        with_password("old@example.test", "correct horse", "PATCH", request + "second%40example.test").status,
        200);
    auto second = query_value(confirm_link_to("second@example.test"), "code");
    make_account("second@example.test", "");  // someone else registers the address first
    // The taken address is caught at confirmation time, and the account keeps its old address.
    EXPECT_EQ(confirm(second).status, 409);
    EXPECT_EQ(user(account.id)->email, "old@example.test");
}

TEST_P(EmailFlow, OnlyTheLatestRequestedAddressCanBeConfirmed) {
    auto account = make_account("old@example.test", "correct horse");
    const auto request = "/users/" + account.id + "/email?auth_method=20231016&new_email=";
    with_password("old@example.test", "correct horse", "PATCH", request + "first%40example.test");
    auto first = query_value(confirm_link_to("first@example.test"), "code");
    with_password("old@example.test", "correct horse", "PATCH", request + "second%40example.test");
    // A second request replaces the first code, so only the newest link confirms.
    EXPECT_EQ(confirm(first).status, 428);
    EXPECT_EQ(confirm(query_value(confirm_link_to("second@example.test"), "code")).status, 204);
    EXPECT_EQ(user(account.id)->email, "second@example.test");
}

TEST_P(EmailFlow, CodeOnlyChangeConfirmsTheOldAddressThenTheNewOne) {
    auto account = make_account("old@example.test", "", "active", "en");
    // The code-only change first mails a link to the current address; the new address is supplied
    // later together with that code.
    ASSERT_EQ(as(account, "PATCH", "/users/" + account.id + "/passwordless/email").status, 204);
    auto link = link_in(outbox_.last_mail_to("old@example.test").body,
                        std::string(public_url) + "/email/change/confirm/en?");
    const auto code = query_value(link, "code");

    // Bad input keeps the code usable.
    EXPECT_EQ(call("PATCH", "/passwordless/email/confirm/" + code, R"({"newEmail":"broken"})").status, 400);
    EXPECT_EQ(call("PATCH", "/passwordless/email/confirm/" + code, R"({"newEmail":42})").status, 400);
    EXPECT_EQ(
        call("PATCH", "/passwordless/email/confirm/unknown", R"({"newEmail":"new@example.test"})").status,
        428);
    ASSERT_EQ(
        call("PATCH", "/passwordless/email/confirm/" + code, R"({"newEmail":"new@example.test"})").status,
        204);
    // The code is spent once a valid new address has been accepted.
    EXPECT_EQ(
        call("PATCH", "/passwordless/email/confirm/" + code, R"({"newEmail":"new@example.test"})").status,
        428);
    EXPECT_EQ(user(account.id)->new_email, "new@example.test");

    // Only confirming the mail sent to the new address, in the account's language, changes the
    // stored address.
    ASSERT_EQ(confirm(query_value(confirm_link_to("new@example.test", "en"), "code")).status, 204);
    EXPECT_EQ(user(account.id)->email, "new@example.test");
}

TEST_P(EmailFlow, CodeOnlyChangeAnswers410And409) {
    auto account = make_account("old@example.test", "");
    make_account("taken@example.test", "");
    as(account, "PATCH", "/users/" + account.id + "/passwordless/email");
    // Matches any link under public_url, because only one mail was sent to the old address.
    const auto code = query_value(link_in(outbox_.last_mail_to("old@example.test").body, public_url), "code");
    EXPECT_EQ(
        call("PATCH", "/passwordless/email/confirm/" + code, R"({"newEmail":"taken@example.test"})").status,
        409);
    // The taken-address refusal above left the code unspent; once the codes expire, the same
    // request answers 410.
    expire_codes(account.id);
    EXPECT_EQ(
        call("PATCH", "/passwordless/email/confirm/" + code, R"({"newEmail":"new@example.test"})").status,
        410);
}

TEST_P(EmailFlow, APendingAccountIsActivatedThroughItsMailedLink) {
    auto account = make_account("new@example.test", "correct horse", "pending");
    ASSERT_EQ(as(account, "PUT", "/users/" + account.id + "/activate").status, 204);
    auto old_link = query_value(confirm_link_to("new@example.test"), "code");

    // A typo in the address is corrected before confirming; the earlier link stops working.
    auto reply =
        as(account, "PATCH", "/users/" + account.id + "/email/pending?new_email=fixed%40example.test");
    ASSERT_EQ(reply.status, 200) << reply.body;
    // For a pending account the address itself is replaced at once, instead of being held as
    // newEmail.
    EXPECT_EQ(reply.json().at("user").at("email").as_string(), "fixed@example.test");
    EXPECT_EQ(confirm(old_link).status, 428);

    ASSERT_EQ(confirm(query_value(confirm_link_to("fixed@example.test"), "code")).status, 204);
    EXPECT_EQ(user(account.id)->state, "active");
    // Once the account is active, resending activation and editing the pending address both answer
    // 409.
    EXPECT_EQ(as(account, "PUT", "/users/" + account.id + "/activate").status, 409);
    EXPECT_EQ(
        as(account, "PATCH", "/users/" + account.id + "/email/pending?new_email=x%40example.test").status,
        409);
}

// Each TEST_P above runs on both storage engines.
INSTANTIATE_TEST_SUITE_P(Engines, EmailFlow,
                         ::testing::Values(store::Engine::sqlite, store::Engine::postgresql),
                         engine_param_name);

}  // namespace
}  // namespace qv::test
