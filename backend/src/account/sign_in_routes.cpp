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

outbox::Mail sign_in_code_mail(store::Transaction& tx, const AccountContext& ctx, const auth::User& user) {
    auto code = auth::issue_short_code(tx, auth::signin_code_purpose, user.id,
                                       auth::ShortCodeForm::eight_letters, sign_in_code_ttl);
    return account_mail(ctx.service.config, AccountMail::sign_in, user, user.email, code);
}

Response request_login(Request& req, AccountContext& ctx) {
    auto body = http::json_object_body(req);
    const auto email = checked_email(req, http::required_string(req, body, "email"));
    const bool force_code = http::optional_bool(req, body, "forcePasswordless").value_or(false);

    struct Outcome {
        std::string login;
        std::optional<outbox::Mail> mail;
    };
    auto outcome = ctx.service.db.write([&](store::Transaction& tx) -> Outcome {
        auto user = auth::find_user_by_email(tx, email);
        if (!user) return {"none", std::nullopt};
        if (!user->password_hash.empty() && !force_code) return {"password", std::nullopt};
        ctx.throttle_open_mail(tx, req, email);
        return {"passwordless", sign_in_code_mail(tx, ctx, *user)};
    });
    if (outcome.mail) ctx.deliver(req, *outcome.mail);
    return Response::json(boost::json::object{{"login", outcome.login}});
}

// A code for the signed-in account's own address (e.g. to sign in on another device).
Response request_login_code(Request& req, AccountContext& ctx) {
    auto mail = ctx.service.db.write([&](store::Transaction& tx) {
        auto user = ctx.load_user(tx, req, req.authenticated_user());
        if (user.email.empty())
            throw http::conflict(
                req.text("Dieses Konto hat keine E-Mail-Adresse.", "This account has no e-mail address."));
        return sign_in_code_mail(tx, ctx, user);
    });
    ctx.deliver(req, mail);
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
