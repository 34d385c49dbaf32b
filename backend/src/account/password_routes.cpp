// Passwords: forgotten, set by mailed link, changed with the old one, or deleted by mailed link
// (the account then signs in with mailed codes only).
#include "account/credentials.hpp"
#include "account/input.hpp"
#include "account/mails.hpp"
#include "account/routes.hpp"
#include "auth/crypto.hpp"
#include "auth/tokens.hpp"
#include "http/body.hpp"
#include "http/errors.hpp"

namespace qv::account {

namespace {

using http::Request;
using http::Response;

// GET password/forgot?email=...: mails a link to set a new password (`passwordless` true: the
// account has none yet). Unknown addresses get the same answer and no mail.
Response forgot_password(Request& req, AccountContext& ctx) {
    auto email = req.query_param("email");
    if (!email)
        throw http::bad_request(
            req.text("Der Parameter \"email\" fehlt.", "The parameter \"email\" is missing."));
    const auto address = checked_email(req, *email);
    const bool first_password = http::query_bool(req, "passwordless").value_or(false);
    ctx.service.db.write([&](store::Transaction& tx) {
        ctx.throttle_mail(tx, req, address);
        auto user = auth::find_user_by_email(tx, address);
        if (!user) return;
        auth::withdraw_codes(tx, password_purpose, user->id);
        auto code = auth::issue_link_code(tx, password_purpose, user->id, link_code_ttl);
        ctx.queue(tx, account_mail(ctx.service.config,
                                   first_password ? AccountMail::set_password : AccountMail::reset_password,
                                   *user, user->email, code));
    });
    ctx.outgoing->wake();
    return Response::no_content();
}

// PUT password/reset with Basic credentials of the mailed code and the new password.
Response reset_password(Request& req, AccountContext& ctx) {
    auto credentials = auth::basic_credentials(req.headers.get("Authorization"));
    if (!credentials)
        throw http::bad_request(
            req.text("Code und neues Passwort fehlen.", "The code and the new password are missing."));
    const auto password = credential_text(credentials->second);
    check_new_password(req, password);
    const auto hash = auth::hash_password(password);
    ctx.service.db.write([&](store::Transaction& tx) {
        auto check = auth::consume_link_code(tx, password_purpose, credentials->first);
        if (check.status != auth::CodeCheck::valid) reject_code(req, check);
        auto user = ctx.load_user(tx, req, check.user_id);
        tx.exec("UPDATE users SET password_hash = ?, changed_ms = ? WHERE id = ?",
                {hash, auth::now_ms(), user.id});
        // Replacing a forgotten password may lock out whoever knew it; setting a first one changes nothing.
        if (!user.password_hash.empty()) auth::TokenService::revoke_user(tx, user.id);
    });
    return Response::no_content();
}

// PATCH users/{uid}/password with Basic credentials of the address and the old password.
Response update_password(Request& req, AccountContext& ctx) {
    auto body = http::json_object_body(req);
    const auto password = http::required_string(req, body, "newPassword");
    check_new_password(req, password);
    const auto user = password_checked_user(req, ctx);
    const auto hash = auth::hash_password(password);
    auto updated = ctx.service.db.write([&](store::Transaction& tx) {
        tx.exec("UPDATE users SET password_hash = ?, changed_ms = ? WHERE id = ?",
                {hash, auth::now_ms(), user.id});
        return ctx.load_user(tx, req, user.id);
    });
    return Response::json(boost::json::object{{"user", auth::user_json(updated)}});
}

// DELETE users/{uid}/password: mails the link that switches the account to code-only sign-in.
Response request_password_deletion(Request& req, AccountContext& ctx) {
    ctx.service.db.write([&](store::Transaction& tx) {
        auto user = ctx.load_user(tx, req, req.param("uid"));
        if (user.password_hash.empty())
            throw http::conflict(
                req.text("Dieses Konto hat kein Passwort.", "This account has no password."));
        if (user.email.empty())
            throw http::conflict(
                req.text("Dieses Konto hat keine E-Mail-Adresse.", "This account has no e-mail address."));
        ctx.throttle_mail(tx, req, user.email);
        auth::withdraw_codes(tx, delete_password_purpose, user.id);
        auto code = auth::issue_link_code(tx, delete_password_purpose, user.id, link_code_ttl);
        ctx.queue(tx, account_mail(ctx.service.config, AccountMail::delete_password, user, user.email, code));
    });
    ctx.outgoing->wake();
    return Response::no_content();
}

// DELETE password/delete/confirm/{code}
Response delete_password(Request& req, AccountContext& ctx) {
    ctx.service.db.write([&](store::Transaction& tx) {
        auto check = auth::consume_link_code(tx, delete_password_purpose, req.param("code"));
        if (check.status != auth::CodeCheck::valid) reject_code(req, check);
        tx.exec("UPDATE users SET password_hash = '', changed_ms = ? WHERE id = ?",
                {auth::now_ms(), check.user_id});
    });
    return Response::no_content();
}

}  // namespace

void add_password_routes(http::Router& router, const SharedContext& ctx) {
    using http::Access;
    using http::Method;
    router.add(Method::get, "password/forgot", Access::open, with(ctx, forgot_password));
    router.add(Method::put, "password/reset", Access::open, with(ctx, reset_password));
    router.add(Method::patch, "users/{uid}/password", Access::open, with(ctx, update_password));
    router.add(Method::del, "users/{uid}/password", Access::owner, with(ctx, request_password_deletion));
    router.add(Method::del, "password/delete/confirm/{code}", Access::open, with(ctx, delete_password));
}

}  // namespace qv::account
