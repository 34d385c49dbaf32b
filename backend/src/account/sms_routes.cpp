// Phone verification by SMS code. A verified account keeps `verification` "phone" on its user record.
#include <algorithm>

#include "account/input.hpp"
#include "account/mails.hpp"
#include "account/routes.hpp"
#include "auth/crypto.hpp"
#include "http/body.hpp"
#include "http/errors.hpp"

namespace qv::account {

namespace {

using http::Request;
using http::Response;

// A number verified by this many other accounts is not accepted for another one.
constexpr std::int64_t accounts_per_number = 3;

auth::ThrottleKey number_key(const std::string& number) {
    return {"sms-send:num:" + auth::token_hash(number), 3};
}

std::string checked_app_hash(const Request& req, const boost::json::object& body) {
    auto hash = http::optional_string(req, body, "hashCode").value_or("");
    const bool ok =
        hash.size() <= 32 && std::all_of(hash.begin(), hash.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '=';
        });
    if (!ok)
        throw http::bad_request(
            req.text("Der Feld \"hashCode\" ist ungültig.", "The field \"hashCode\" is invalid."));
    return hash;
}

// POST users/{uid}/sms: 429 while the number or the client sent too many, 406 for a number no SMS
// reaches, 423 for a number already verified by too many accounts.
Response request_sms(Request& req, AccountContext& ctx) {
    auto body = http::json_object_body(req);
    const auto number = mobile_number(req, http::required_string(req, body, "phoneNo"));
    const auto app_hash = checked_app_hash(req, body);
    ctx.service.db.write([&](store::Transaction& tx) {
        const auto& uid = req.param("uid");
        auto others = tx.query("SELECT COUNT(*) FROM user_phones WHERE verified_number = ? AND user_id <> ?",
                               {number, uid});
        if (others.at(0).integer(0) >= accounts_per_number)
            throw http::locked(req.text("Diese Nummer ist bereits mit zu vielen Konten verknüpft.",
                                        "This number is already linked to too many accounts."));
        ctx.throttle.begin_attempt(tx, req, {number_key(number), auth::address_key("sms-send", req)});
        auto user = ctx.load_user(tx, req, uid);
        tx.exec(
            "INSERT INTO user_phones (user_id, requested_number) VALUES (?, ?) "
            "ON CONFLICT (user_id) DO UPDATE SET requested_number = excluded.requested_number",
            {uid, number});
        auto code = auth::issue_short_code(tx, sms_purpose, uid, auth::ShortCodeForm::six_digits,
                                           sms_code_ttl, number);
        ctx.queue(tx, sms_code_message(user, number, code, app_hash));
    });
    ctx.outgoing->wake();
    return Response::no_content();
}

// PATCH users/{uid}/sms: 404 for a wrong code (or one sent to another number), 410 for an expired one.
Response confirm_sms(Request& req, AccountContext& ctx) {
    auto body = http::json_object_body(req);
    const auto number = mobile_number(req, http::required_string(req, body, "phoneNo"));
    const auto code = http::required_string(req, body, "code");
    const auto& uid = req.param("uid");
    const auto account = auth::account_key("sms-code", uid);
    const auto address = auth::address_key("sms-code", req);
    // Its own transaction: the attempt counts even when the check below fails.
    ctx.service.db.write([&](store::Transaction& tx) {
        ctx.throttle.begin_attempt(tx, req, {account, address});
    });
    auto user = ctx.service.db.write([&](store::Transaction& tx) {
        auto check = auth::consume_short_code(tx, sms_purpose, uid, code);
        if (check.status == auth::CodeCheck::expired)
            throw http::gone(req.text("Der Code ist abgelaufen.", "The code has expired."));
        // Thrown inside the transaction, a code sent to another number stays unused.
        if (check.status != auth::CodeCheck::valid || check.payload != number)
            throw http::not_found(req.text("Der Code ist falsch.", "The code is wrong."));
        const auto now = auth::now_ms();
        tx.exec("UPDATE user_phones SET verified_number = ?, verified_ms = ? WHERE user_id = ?",
                {number, now, uid});
        tx.exec("UPDATE users SET verification = 'phone', changed_ms = ? WHERE id = ?", {now, uid});
        ctx.throttle.succeeded(tx, account, address);
        return ctx.load_user(tx, req, uid);
    });
    return Response::json(boost::json::object{{"user", auth::user_json(user)}});
}

// GET users/{uid}/phone: the number known for the account (verified, else the last one asked for).
Response phone_info(Request& req, AccountContext& ctx) {
    auto rows = ctx.service.db.read([&](store::Transaction& tx) {
        return tx.query(
            "SELECT COALESCE(verified_number, requested_number) FROM user_phones WHERE user_id = ?",
            {req.param("uid")});
    });
    if (rows.empty() || rows[0].is_null(0))
        throw http::not_found(req.text("Es ist keine Telefonnummer bekannt.", "No phone number is known."));
    return Response::json(boost::json::object{{"phoneNo", rows[0].text(0)}});
}

}  // namespace

void add_sms_routes(http::Router& router, const SharedContext& ctx) {
    using http::Access;
    using http::Method;
    router.add(Method::post, "users/{uid}/sms", Access::owner, with(ctx, request_sms));
    router.add(Method::patch, "users/{uid}/sms", Access::owner, with(ctx, confirm_sms));
    router.add(Method::get, "users/{uid}/phone", Access::owner, with(ctx, phone_info));
}

}  // namespace qv::account
