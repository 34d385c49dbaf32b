// Changing and confirming e-mail addresses. A new address becomes the account's address only when
// the link mailed to it is opened; until then it is the user's `newEmail`.
#include "account/credentials.hpp"
#include "account/input.hpp"
#include "account/mails.hpp"
#include "account/routes.hpp"
#include "auth/codes.hpp"
#include "auth/crypto.hpp"
#include "http/body.hpp"
#include "http/errors.hpp"

namespace qv::account {

namespace {

using http::Request;
using http::Response;

http::Error address_in_use(const Request& req) {
    return http::conflict(
        req.text("Diese E-Mail-Adresse wird bereits verwendet.", "This e-mail address is already in use."));
}

void check_address_free(store::Transaction& tx, const Request& req, const std::string& address,
                        const std::string& user_id) {
    auto owner = auth::find_user_by_email(tx, address);
    if (owner && owner->id != user_id) throw address_in_use(req);
}

std::string new_email_param(const Request& req) {
    auto value = req.query_param("new_email");
    if (!value)
        throw http::bad_request(
            req.text("Der Parameter \"new_email\" fehlt.", "The parameter \"new_email\" is missing."));
    return checked_email(req, *value);
}

// Records `address` as the user's next address and queues the mail with its confirmation link.
// Earlier links of the user stop working, so only the latest address can be confirmed.
void start_confirmation(store::Transaction& tx, const AccountContext& ctx, const auth::User& user,
                        const std::string& address) {
    tx.exec("UPDATE users SET new_email = ?, changed_ms = ? WHERE id = ?",
            {address, auth::now_ms(), user.id});
    auth::withdraw_codes(tx, confirm_email_purpose, user.id);
    auto code = auth::issue_link_code(tx, confirm_email_purpose, user.id, confirm_email_ttl, address);
    ctx.queue(tx, account_mail(ctx.service.config, AccountMail::confirm_email, user, address, code));
}

// PATCH users/{uid}/email, checked by password.
Response update_email(Request& req, AccountContext& ctx) {
    const auto address = new_email_param(req);
    const auto checked = password_checked_user(req, ctx);
    auto user = ctx.service.db.write([&](store::Transaction& tx) {
        auto user = ctx.load_user(tx, req, checked.id);
        if (address == user.email)
            throw http::bad_request(
                req.text("Das ist bereits deine E-Mail-Adresse.", "This is already your e-mail address."));
        // Before the check, so nobody can try out many addresses to learn which have an account.
        ctx.throttle_mail(tx, req, address);
        check_address_free(tx, req, address, user.id);
        start_confirmation(tx, ctx, user, address);
        return ctx.load_user(tx, req, user.id);
    });
    ctx.outgoing->wake();
    return Response::json(boost::json::object{{"user", auth::user_json(user)}});
}

// PATCH users/{uid}/email/pending: a new account not yet confirmed replaces its address outright.
Response update_pending_email(Request& req, AccountContext& ctx) {
    const auto address = new_email_param(req);
    auto user = ctx.service.db.write([&](store::Transaction& tx) {
        auto user = ctx.load_user(tx, req, req.param("uid"));
        if (user.state != "pending")
            throw http::conflict(
                req.text("Dieses Konto ist bereits bestätigt.", "This account is already confirmed."));
        ctx.throttle_mail(tx, req, address);
        check_address_free(tx, req, address, user.id);
        try {
            tx.exec("UPDATE users SET email = ?, new_email = NULL, changed_ms = ? WHERE id = ?",
                    {address, auth::now_ms(), user.id});
        } catch (const store::UniqueViolation&) {
            throw address_in_use(req);
        }
        user.email = address;
        auth::withdraw_codes(tx, confirm_email_purpose, user.id);
        auto code = auth::issue_link_code(tx, confirm_email_purpose, user.id, confirm_email_ttl, address);
        ctx.queue(tx, account_mail(ctx.service.config, AccountMail::activation, user, address, code));
        return ctx.load_user(tx, req, user.id);
    });
    ctx.outgoing->wake();
    return Response::json(boost::json::object{{"user", auth::user_json(user)}});
}

// PATCH users/{uid}/passwordless/email: a code-only account first proves its current address.
Response request_email_change(Request& req, AccountContext& ctx) {
    ctx.service.db.write([&](store::Transaction& tx) {
        auto user = ctx.load_user(tx, req, req.param("uid"));
        if (user.email.empty())
            throw http::conflict(
                req.text("Dieses Konto hat keine E-Mail-Adresse.", "This account has no e-mail address."));
        ctx.throttle_mail(tx, req, user.email);
        auth::withdraw_codes(tx, change_email_purpose, user.id);
        auto code = auth::issue_link_code(tx, change_email_purpose, user.id, link_code_ttl);
        ctx.queue(tx, account_mail(ctx.service.config, AccountMail::change_email, user, user.email, code));
    });
    ctx.outgoing->wake();
    return Response::no_content();
}

// PATCH passwordless/email/confirm/{code}: the link from the old address names the new one.
Response choose_new_email(Request& req, AccountContext& ctx) {
    auto body = http::json_object_body(req);
    const auto address = checked_email(req, http::required_string(req, body, "newEmail"));
    ctx.service.db.write([&](store::Transaction& tx) {
        // A failure below rolls the transaction back, so the code stays usable for a corrected address.
        auto check = auth::consume_link_code(tx, change_email_purpose, req.param("code"));
        if (check.status != auth::CodeCheck::valid) reject_code(req, check);
        auto user = ctx.load_user(tx, req, check.user_id);
        if (address == user.email)
            throw http::bad_request(
                req.text("Das ist bereits deine E-Mail-Adresse.", "This is already your e-mail address."));
        // Before the check, so nobody can try out many addresses to learn which have an account.
        ctx.throttle_mail(tx, req, address);
        check_address_free(tx, req, address, user.id);
        start_confirmation(tx, ctx, user, address);
    });
    ctx.outgoing->wake();
    return Response::no_content();
}

// GET email?confirm=CODE: the link mailed to a new address (or to a new account's address).
Response confirm_email(Request& req, AccountContext& ctx) {
    auto code = req.query_param("confirm");
    if (!code || code->empty())
        throw http::bad_request(
            req.text("Der Parameter \"confirm\" fehlt.", "The parameter \"confirm\" is missing."));
    ctx.service.db.write([&](store::Transaction& tx) {
        auto check = auth::consume_link_code(tx, confirm_email_purpose, *code);
        if (check.status != auth::CodeCheck::valid) reject_code(req, check);
        check_address_free(tx, req, check.payload, check.user_id);
        try {
            tx.exec(
                "UPDATE users SET email = ?, new_email = NULL, "
                "state = CASE WHEN state = 'pending' THEN 'active' ELSE state END, changed_ms = ? WHERE id = "
                "?",
                {check.payload, auth::now_ms(), check.user_id});
        } catch (const store::UniqueViolation&) {
            throw address_in_use(req);
        }
    });
    return Response::no_content();
}

}  // namespace

void add_email_routes(http::Router& router, const SharedContext& ctx) {
    using http::Access;
    using http::Method;
    router.add(Method::patch, "users/{uid}/email", Access::open, with(ctx, update_email));
    router.add(Method::patch, "users/{uid}/email/pending", Access::owner, with(ctx, update_pending_email));
    router.add(Method::patch, "users/{uid}/passwordless/email", Access::owner,
               with(ctx, request_email_change));
    router.add(Method::patch, "passwordless/email/confirm/{code}", Access::open, with(ctx, choose_new_email));
    router.add(Method::get, "email", Access::open, with(ctx, confirm_email));
}

}  // namespace qv::account
