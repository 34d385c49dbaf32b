/*
 * Tests deleting an account through its routes on both database engines: with the password as
 * Basic auth, by a code mailed as a link, and by bearer token for pending and anonymous accounts.
 * Holds placed and released directly in the database block deletion, and each test checks the
 * answered status and whether the user row is still there.
 */
#include "account/holds.hpp"
#include "account_fixture.hpp"
#include "documents/documents.hpp"

namespace qv::test {
namespace {

class AccountDeletion : public AccountTest {
protected:
    // Both helpers use the reference "ref-1", so release removes exactly the hold that hold
    // placed.
    void hold(const std::string& user_id, account::Hold kind) {
        db().write([&](store::Transaction& tx) { account::place_hold(tx, user_id, kind, "ref-1"); });
    }
    void release(const std::string& user_id, account::Hold kind) {
        db().write([&](store::Transaction& tx) { account::release_hold(tx, user_id, kind, "ref-1"); });
    }
    // Takes the last mail to the address, finds the confirm link under public_url and returns its
    // code query parameter.
    std::string delete_code(const std::string& address) {
        return query_value(
            link_in(outbox_.last_mail_to(address).body, std::string(public_url) + "/account/delete/confirm/"),
            "code");
    }
};

// The order matters: with both holds even force gives 402; once unpaid is released, force=false
// gives 409, a wrong password 401 and an unparseable force 400, and none of these removes the
// user.
TEST_P(AccountDeletion, WithPasswordAnswers402WhileUnpaidAnd409WhileDataIsKeptUnlessForced) {
    auto account = make_account("me@example.test", "my password");
    const auto target = "/users/" + account.id + "?auth_method=20231016";
    auto remove = [&](const std::string& query, const std::string& password = "my password") {
        return with_password("me@example.test", password, "DELETE", target + query).status;
    };
    hold(account.id, account::Hold::unpaid);
    hold(account.id, account::Hold::data_stored);
    EXPECT_EQ(remove("&force=true"), 402);
    release(account.id, account::Hold::unpaid);
    EXPECT_EQ(remove("&force=false"), 409);
    EXPECT_EQ(remove("&force=true", "wrong password"), 401);
    EXPECT_EQ(remove("&force=maybe"), 400);
    ASSERT_TRUE(user(account.id));
    const auto documents_of = [&] {
        return db().read([&](store::Transaction& tx) {
            return tx.query("SELECT COUNT(*) FROM documents WHERE user_id = ?", {account.id})[0].integer(0);
        });
    };
    // The document is added only after the refused calls, so the final deletion is what is shown
    // to remove it.
    db().write(
        [&](store::Transaction& tx) { documents::add_document(tx, account.id, "application/pdf", "%PDF-"); });
    ASSERT_EQ(documents_of(), 1);

    EXPECT_EQ(remove("&force=true"), 204);
    EXPECT_FALSE(user(account.id));
    EXPECT_EQ(documents_of(), 0) << "its documents went with it";
    EXPECT_EQ(as(account, "GET", "/users/" + account.id).status, 401) << "its sessions went with it";
    EXPECT_EQ(sign_in_status("me@example.test", "my password"), 401);
}

TEST_P(AccountDeletion, WithPasswordOfAnotherAccountIsForbidden) {
    auto account = make_account("me@example.test", "my password");
    make_account("other@example.test", "other password");
    EXPECT_EQ(with_password("other@example.test", "other password", "DELETE", "/users/" + account.id).status,
              403);
    EXPECT_TRUE(user(account.id));
}

// The confirm without force is refused with 409, yet the same code still works afterwards with
// force; an unknown code answers 428.
TEST_P(AccountDeletion, ByMailedLinkKeepsTheCodeAfterARefusalSoTheUserCanForce) {
    auto account = make_account("me@example.test", "");
    ASSERT_EQ(as(account, "DELETE", "/users/" + account.id + "/passwordless").status, 204);
    const auto code = delete_code("me@example.test");
    hold(account.id, account::Hold::data_stored);
    EXPECT_EQ(call("DELETE", "/passwordless/delete/confirm/" + code).status, 409);
    EXPECT_EQ(call("DELETE", "/passwordless/delete/confirm/unknown?force=true").status, 428);
    ASSERT_TRUE(user(account.id));
    EXPECT_EQ(call("DELETE", "/passwordless/delete/confirm/" + code + "?force=true").status, 204);
    EXPECT_FALSE(user(account.id));
}

TEST_P(AccountDeletion, ByMailedLinkAnswers402And410) {
    auto account = make_account("me@example.test", "");
    as(account, "DELETE", "/users/" + account.id + "/passwordless");
    const auto code = delete_code("me@example.test");
    hold(account.id, account::Hold::unpaid);
    EXPECT_EQ(call("DELETE", "/passwordless/delete/confirm/" + code + "?force=true").status, 402);
    // After expiry the same code answers 410 and the account stays.
    expire_codes(account.id);
    EXPECT_EQ(call("DELETE", "/passwordless/delete/confirm/" + code + "?force=true").status, 410);
    EXPECT_TRUE(user(account.id));
}

// A full account's own token is refused on the pending route with 400 and on the plain route with
// 403, and another account's token also gets 403; pending and anonymous accounts go with their own
// token alone.
TEST_P(AccountDeletion, PendingAndAnonymousAccountsGoWithTheirTokenButFullAccountsNeedConfirmation) {
    auto pending = make_account("pending@example.test", "", "pending");
    auto full = make_account("full@example.test", "my password");
    auto anonymous = make_anonymous();

    EXPECT_EQ(as(full, "DELETE", "/users/" + full.id + "/pending").status, 400);
    EXPECT_EQ(as(full, "DELETE", "/users/" + full.id).status, 403);
    EXPECT_EQ(as(anonymous, "DELETE", "/users/" + full.id).status, 403);
    EXPECT_TRUE(user(full.id));

    EXPECT_EQ(as(pending, "DELETE", "/users/" + pending.id + "/pending").status, 204);
    EXPECT_FALSE(user(pending.id));
    // Without any Authorization header the anonymous account cannot be deleted.
    EXPECT_EQ(call("DELETE", "/users/" + anonymous.id).status, 401);
    EXPECT_EQ(as(anonymous, "DELETE", "/users/" + anonymous.id).status, 204);
    EXPECT_FALSE(user(anonymous.id));
}

// Every test runs once per engine, named by engine_param_name.
INSTANTIATE_TEST_SUITE_P(Engines, AccountDeletion,
                         ::testing::Values(store::Engine::sqlite, store::Engine::postgresql),
                         engine_param_name);

}  // namespace
}  // namespace qv::test
