/*
 * Turns a "temporary" account into a "pending" one with an address and password hash, issues a
 * confirmation link code and returns the activation mail to send. Everything runs in the caller's
 * transaction, so the state change and the code commit together. register_from_chat checks the
 * address first and returns nothing for accounts that are no longer temporary.
 */
#include "account/registration.hpp"

#include "account/input.hpp"
#include "account/mails.hpp"
#include "account/routes.hpp"
#include "auth/codes.hpp"
#include "auth/crypto.hpp"
#include "auth/users.hpp"

namespace qv::account {

outbox::Mail register_account(store::Transaction& tx, const Config& config, const std::string& user_id,
                              const std::string& email, const std::string& password_hash) {
    auto user = auth::find_user(tx, user_id);
    if (!user || user->state != "temporary")
        throw std::invalid_argument("only an anonymous account can register");
    // The account's own current address is not a conflict; only an address held by another owner
    // is.
    if (auto owner = auth::find_user_by_email(tx, email); owner && owner->id != user_id) throw AddressInUse();
    try {
        tx.exec(
            "UPDATE users SET state = 'pending', email = ?, password_hash = ?, changed_ms = ? WHERE id = ?",
            {email, password_hash, auth::now_ms(), user_id});
    } catch (const store::UniqueViolation&) {
        throw AddressInUse();
    }
    // The in-memory copy is updated so that the mail is built from the new state.
    user->state = "pending";
    user->email = email;
    auto code = auth::issue_link_code(tx, confirm_email_purpose, user_id, confirm_email_ttl, email);
    return account_mail(config, AccountMail::activation, *user, email, code);
}

std::optional<outbox::Mail> register_from_chat(store::Transaction& tx, const Config& config,
                                               const http::Request& req, const std::string& user_id,
                                               std::string_view email) {
    auto user = auth::find_user(tx, user_id);
    if (!user || user->state != "temporary") return std::nullopt;
    return register_account(tx, config, user_id, checked_email(req, email), "");
}

}  // namespace qv::account
