/*
 * Decides who may act on a "users/{uid}" route. password_checked_user decodes Basic e-mail and
 * password credentials and checks them under the same throttle counters as password sign-in.
 * bearer_owner authenticates a bearer token through the token service instead. Both then require
 * that the account is the one named by "{uid}", and answer 401 for bad credentials or 403 for
 * another account.
 */
#include "account/credentials.hpp"

#include "account/input.hpp"
#include "auth/crypto.hpp"
#include "auth/tokens.hpp"
#include "http/errors.hpp"

namespace qv::account {

namespace {

http::Error wrong_credentials(const http::Request& req) {
    // A Bearer challenge on purpose: a Basic one would make browsers open their own password dialog.
    return http::unauthorized(
        req.text("E-Mail-Adresse oder Passwort ist falsch.", "The e-mail address or the password is wrong."));
}

http::Error other_account(const http::Request& req) {
    return http::forbidden(req.text("Kein Zugriff auf dieses Konto.", "No access to this account."));
}

}  // namespace

bool has_basic_credentials(const http::Request& req) {
    auto header = req.headers.get("Authorization");
    // Only the scheme word is checked here, in two spellings; password_checked_user decodes and
    // verifies the credentials themselves.
    return header && header->size() >= 6 && (header->starts_with("Basic ") || header->starts_with("basic "));
}

auth::User password_checked_user(const http::Request& req, const AccountContext& ctx) {
    auto credentials = auth::basic_credentials(req.headers.get("Authorization"));
    if (!credentials) throw wrong_credentials(req);
    const auto email = auth::normalize_email(credential_text(credentials->first));
    const auto password = credential_text(credentials->second);

    // The same counters as password sign-in, so guesses spread over both still slow down.
    const auto account = auth::account_key("signin-password", email);
    const auto address = auth::address_key("signin", req);
    auto& db = ctx.service.db;
    // The attempt is recorded in its own write before the user lookup, so attempts on unknown
    // addresses count as well.
    db.write([&](store::Transaction& tx) { ctx.throttle.begin_attempt(tx, req, {account, address}); });

    auto user = db.read([&](store::Transaction& tx) { return auth::find_user_by_email(tx, email); });
    if (!user || user->password_hash.empty()) {
        auth::burn_password_check(password);
        throw wrong_credentials(req);
    }
    if (!auth::verify_password(user->password_hash, password)) throw wrong_credentials(req);
    // Success is recorded before the "{uid}" check, so a correct password for another account
    // still counts as a successful sign-in, even though it answers 403.
    db.write([&](store::Transaction& tx) { ctx.throttle.succeeded(tx, account, address); });
    if (user->id != req.param("uid")) throw other_account(req);
    return *user;
}

std::string bearer_owner(const http::Request& req, const AccountContext& ctx) {
    auto header = req.headers.get("Authorization");
    std::optional<std::string> user;
    // The length must exceed seven, so at least one token character follows "Bearer ".
    if (header && header->size() > 7 && (header->starts_with("Bearer ") || header->starts_with("bearer ")))
        user = ctx.service.tokens.authenticate(header->substr(7));
    if (!user)
        throw http::unauthorized(req.text("Die Anmeldung ist abgelaufen oder ungültig.",
                                          "The sign-in has expired or is invalid."));
    if (*user != req.param("uid")) throw other_account(req);
    return *user;
}

}  // namespace qv::account
