// Deleting accounts: checked by password, by a mailed link (code-only accounts), or plainly for
// accounts that were never confirmed. Holds of other domains stop it (see holds.hpp).
#include "account/credentials.hpp"
#include "account/holds.hpp"
#include "account/mails.hpp"
#include "account/routes.hpp"
#include "http/body.hpp"
#include "http/errors.hpp"

namespace qv::account {

namespace {

using http::Request;
using http::Response;

// Inside the deleting transaction, so a hold placed meanwhile is seen. Sessions, devices and codes
// go with the user row.
void delete_user(store::Transaction& tx, const Request& req, const std::string& user_id, bool force) {
    if (has_hold(tx, user_id, Hold::unpaid))
        throw http::payment_required(
            req.text("Es gibt noch eine offene Rechnung.", "There is still an unpaid invoice."));
    if (!force && has_hold(tx, user_id, Hold::data_stored))
        throw http::conflict(req.text("Zu diesem Konto müssen Daten aufbewahrt werden.",
                                      "Data of this account must be kept."));
    tx.exec("DELETE FROM users WHERE id = ?", {user_id});
}

bool force_param(const Request& req) {
    return http::query_bool(req, "force").value_or(false);
}

// DELETE users/{uid}: with Basic credentials for an account with password; with a bearer token only
// for an anonymous account, which has nothing to confirm with.
Response delete_account(Request& req, AccountContext& ctx) {
    const bool force = force_param(req);
    if (has_basic_credentials(req)) {
        const auto user = password_checked_user(req, ctx);
        ctx.service.db.write([&](store::Transaction& tx) { delete_user(tx, req, user.id, force); });
        return Response::no_content();
    }
    const auto uid = bearer_owner(req, ctx);
    ctx.service.db.write([&](store::Transaction& tx) {
        auto user = ctx.load_user(tx, req, uid);
        if (user.state != "temporary")
            throw http::forbidden(
                req.text("Bitte bestätige die Löschung mit deinem Passwort oder per E-Mail.",
                         "Please confirm the deletion with your password or by e-mail."));
        delete_user(tx, req, uid, force);
    });
    return Response::no_content();
}

// DELETE users/{uid}/pending: an account whose address was never confirmed.
Response delete_pending_account(Request& req, AccountContext& ctx) {
    ctx.service.db.write([&](store::Transaction& tx) {
        auto user = ctx.load_user(tx, req, req.param("uid"));
        if (user.state != "pending")
            throw http::bad_request(
                req.text("Dieses Konto ist bereits bestätigt.", "This account is already confirmed."));
        delete_user(tx, req, user.id, force_param(req));
    });
    return Response::no_content();
}

// DELETE users/{uid}/passwordless: mails the link that confirms the deletion.
Response request_account_deletion(Request& req, AccountContext& ctx) {
    ctx.service.db.write([&](store::Transaction& tx) {
        auto user = ctx.load_user(tx, req, req.param("uid"));
        if (user.email.empty())
            throw http::conflict(
                req.text("Dieses Konto hat keine E-Mail-Adresse.", "This account has no e-mail address."));
        ctx.throttle_mail(tx, req, user.email);
        auth::withdraw_codes(tx, delete_account_purpose, user.id);
        auto code = auth::issue_link_code(tx, delete_account_purpose, user.id, link_code_ttl);
        ctx.queue(tx, account_mail(ctx.service.config, AccountMail::delete_account, user, user.email, code));
    });
    ctx.outgoing->wake();
    return Response::no_content();
}

// DELETE passwordless/delete/confirm/{code}?force=...; a refusal (402, 409) keeps the code usable,
// so the user can confirm again with `force`.
Response delete_account_with_code(Request& req, AccountContext& ctx) {
    const bool force = force_param(req);
    ctx.service.db.write([&](store::Transaction& tx) {
        auto check = auth::consume_link_code(tx, delete_account_purpose, req.param("code"));
        if (check.status != auth::CodeCheck::valid) reject_code(req, check);
        delete_user(tx, req, check.user_id, force);
    });
    return Response::no_content();
}

}  // namespace

void add_deletion_routes(http::Router& router, const SharedContext& ctx) {
    using http::Access;
    using http::Method;
    router.add(Method::del, "users/{uid}", Access::open, with(ctx, delete_account));
    router.add(Method::del, "users/{uid}/pending", Access::owner, with(ctx, delete_pending_account));
    router.add(Method::del, "users/{uid}/passwordless", Access::owner, with(ctx, request_account_deletion));
    router.add(Method::del, "passwordless/delete/confirm/{code}", Access::open,
               with(ctx, delete_account_with_code));
}

}  // namespace qv::account
