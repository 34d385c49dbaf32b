/*
 * Tests account::register_account directly, outside HTTP, on both engines. Inside one write
 * transaction it turns an anonymous account into a pending one with the given address and password
 * hash, and returns the confirmation mail for the caller to deliver; taken addresses and accounts
 * that are not anonymous make it throw.
 */
#include "account/registration.hpp"

#include "account_fixture.hpp"
#include "auth/crypto.hpp"

namespace qv::test {
namespace {

class Registration : public AccountTest {
protected:
    // Runs the registration in its own write transaction with the running service's config; the
    // hash defaults to empty.
    outbox::Mail register_as(const Account& a, const std::string& email, const std::string& hash = "") {
        return db().write([&](store::Transaction& tx) {
            return account::register_account(tx, running_->service().config(), a.id, email, hash);
        });
    }
};

// The returned mail does not pass through outbox_, so its code is read from mail.text. The pending
// account can already sign in with its password, and GET /email with the code makes it active.
TEST_P(Registration, AnAnonymousAccountWaitsForItsAddressAndIsActivatedByTheMailedLink) {
    auto anonymous = make_anonymous();
    auto mail = register_as(anonymous, "new@example.test", auth::hash_password("my password"));
    EXPECT_EQ(mail.to, "new@example.test");
    auto registered = as(anonymous, "GET", "/users/" + anonymous.id).json().at("user");
    EXPECT_EQ(registered.at("state"), "pending");
    EXPECT_EQ(registered.at("email"), "new@example.test");
    EXPECT_EQ(sign_in_status("new@example.test", "my password"), 200);

    const auto code = query_value(link_in(mail.text, std::string(public_url) + "/email/confirm/de?"), "code");
    ASSERT_EQ(call("GET", "/email?confirm=" + code + "&deeplink=true").status, 204);
    EXPECT_EQ(user(anonymous.id)->state, "active");
}

// A taken address throws AddressInUse and leaves the anonymous account temporary; a non-anonymous
// account throws invalid_argument and keeps its address.
TEST_P(Registration, RefusesTakenAddressesAndAccountsThatAreNotAnonymous) {
    auto taken = make_account("taken@example.test", "");
    auto anonymous = make_anonymous();
    EXPECT_THROW(register_as(anonymous, "taken@example.test"), account::AddressInUse);
    EXPECT_EQ(user(anonymous.id)->state, "temporary");
    EXPECT_THROW(register_as(taken, "other@example.test"), std::invalid_argument);
    EXPECT_EQ(user(taken.id)->email, "taken@example.test");
}

INSTANTIATE_TEST_SUITE_P(Engines, Registration,
                         ::testing::Values(store::Engine::sqlite, store::Engine::postgresql),
                         engine_param_name);

}  // namespace
}  // namespace qv::test
