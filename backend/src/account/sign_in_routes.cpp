// Which sign-in an address uses, and one-time sign-in codes by mail. The codes themselves are
// checked by the token endpoint (X-Auth-Method "passwordless").
#include "account/input.hpp"
#include "account/mails.hpp"
#include "account/routes.hpp"
#include "auth/codes.hpp"
#include "auth/module.hpp"
#include "http/body.hpp"
#include "http/errors.hpp"

namespace qv::account {

namespace {

using http::Request;
using http::Response;

void queue_sign_in_code(store::Transaction& tx, const AccountContext& ctx, const auth::User& user) {
    auto code = auth::issue_short_code(tx, auth::signin_code_purpose, user.id,
                                       auth::ShortCodeForm::eight_letters, sign_in_code_ttl);
    ctx.queue(tx, account_mail(ctx.service.config, AccountMail::sign_in, user, user.email, code));
}

Response request_login(Request& req, AccountContext& ctx) {
    auto body = http::json_object_body(req);
    const auto email = checked_email(req, http::required_string(req, body, "email"));
    const bool force_code = http::optional_bool(req, body, "forcePasswordless").value_or(false);

    auto login = ctx.service.db.write([&](store::Transaction& tx) -> std::string {
        // Every answer may mail a code, so every one counts; a 429 then says nothing about the account.
        ctx.throttle_mail(tx, req, email);
        auto user = auth::find_user_by_email(tx, email);
        if (!user) return "none";
        if (!user->password_hash.empty() && !force_code) return "password";
        queue_sign_in_code(tx, ctx, *user);
        return "passwordless";
    });
    if (login == "passwordless") ctx.outgoing->wake();
    return Response::json(boost::json::object{{"login", login}});
}

// A code for the signed-in account's own address (e.g. to sign in on another device).
Response request_login_code(Request& req, AccountContext& ctx) {
    ctx.service.db.write([&](store::Transaction& tx) {
        auto user = ctx.load_user(tx, req, req.authenticated_user());
        if (user.email.empty())
            throw http::conflict(
                req.text("Dieses Konto hat keine E-Mail-Adresse.", "This account has no e-mail address."));
        ctx.throttle_mail(tx, req, user.email);
        queue_sign_in_code(tx, ctx, user);
    });
    ctx.outgoing->wake();
    return Response::no_content();
}

}  // namespace

void add_sign_in_routes(http::Router& router, const SharedContext& ctx) {
    using http::Access;
    using http::Method;
    router.add(Method::post, "login", Access::open, with(ctx, request_login));
    router.add(Method::put, "passwordless/login", Access::user, with(ctx, request_login_code));
}

}  // namespace qv::account
