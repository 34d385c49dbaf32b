// Changes to the own user record: name, e-mail preferences, language, free information values and
// the activation mail of a new account.
#include <algorithm>
#include <boost/json/serialize.hpp>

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

// Accepts only the exact lowercase codes "de" and "en". Anything else, including "DE" or an empty
// string, ends the request with 400 before any database work.
std::string checked_language(const Request& req, std::string_view language) {
    if (language != "de" && language != "en")
        throw http::bad_request(
            req.text("Die Sprache muss \"de\" oder \"en\" sein.", "The language must be \"de\" or \"en\"."));
    return std::string(language);
}

// PATCH users/{uid}: the changed fields arrive as query parameters (snake case).
Response update_user(Request& req, AccountContext& ctx) {
    // These are the three boolean preference columns. The query key is later written into the SQL
    // as the column name, so a key must match one of these or the other fixed names to get that
    // far.
    static const std::vector<std::string_view> flags = {
        "news_email_notifications", "tips_email_notifications", "reminders_email_notifications"};
    // Pairs are collected in query order, so the SET clause lists the columns in the order the
    // client sent them.
    std::vector<std::pair<std::string, store::Value>> changes;  // column, value
    for (const auto& field : req.query) {
        // Named copies: clang 14 cannot capture structured bindings in the lambda below.
        const auto& key = field.first;
        const auto& value = field.second;
        // A linear scan of the pairs kept so far refuses "?forename=A&forename=B" with 400 at the
        // second key, rather than letting the last value win.
        if (std::any_of(changes.begin(), changes.end(), [&](const auto& c) { return c.first == key; }))
            throw http::bad_request(req.text("Das Feld \"" + key + "\" kommt mehrfach vor.",
                                             "The field \"" + key + "\" is repeated."));
        if (key == "forename" || key == "surname") {
            changes.emplace_back(key, checked_name(req, value));
        } else if (key == "language") {
            changes.emplace_back(key, checked_language(req, value));
        } else if (std::find(flags.begin(), flags.end(), key) != flags.end()) {
            // A flag's value is parsed from the query by http::query_bool, which looks it up again
            // by the same key.
            changes.emplace_back(key, http::query_bool(req, key).value());
        } else {
            // Every other key, known or not, is refused. The SQL below can therefore only ever
            // name forename, surname, language or the three flags.
            throw http::bad_request(req.text("Das Feld \"" + key + "\" kann nicht geändert werden.",
                                             "The field \"" + key + "\" cannot be changed."));
        }
    }
    // The UPDATE and the reload share one write transaction, so the returned user shows the row as
    // just written.
    auto user = ctx.service.db.write([&](store::Transaction& tx) {
        const auto& uid = req.param("uid");
        // With no query parameters nothing is written and changed_ms stays as it was. The user is
        // still loaded and returned.
        if (!changes.empty()) {
            // Column names come from the fixed list above, values only through parameters.
            std::string sql = "UPDATE users SET ";
            store::Params params;
            for (const auto& [column, value] : changes) {
                // Example: "?forename=Ann&language=en" builds "UPDATE users SET forename = ?,
                // language = ?, changed_ms = ? WHERE id = ?" with params [Ann, en, now, uid]. The
                // changed_ms clause closes each trailing ", ".
                sql += column + " = ?, ";
                params.push_back(value);
            }
            sql += "changed_ms = ? WHERE id = ?";
            // Parameters are bound by position, so these two must follow the column values in the
            // same order as their placeholders.
            params.push_back(auth::now_ms());
            params.push_back(uid);
            tx.exec(sql, params);
        }
        return ctx.load_user(tx, req, uid);
    });
    return Response::json(boost::json::object{{"user", auth::user_json(user)}});
}

Response update_language(Request& req, AccountContext& ctx) {
    auto body = http::json_object_body(req);
    // "language" must be present as a string in the JSON body and pass the same de/en check as the
    // PATCH on the user.
    const auto language = checked_language(req, http::required_string(req, body, "language"));
    ctx.service.db.write([&](store::Transaction& tx) {
        tx.exec("UPDATE users SET language = ?, changed_ms = ? WHERE id = ?",
                {language, auth::now_ms(), req.param("uid")});
    });
    return Response::no_content();
}

// Free values the client keeps about the user, stored as sent (JSON).
Response update_information(Request& req, AccountContext& ctx) {
    const auto& name = req.param("name");
    // Allowed names are 1 to 64 characters of letters, digits, '_', '-' and '.'. The cast to
    // unsigned char keeps std::isalnum defined for bytes above 127.
    const bool plain =
        !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
        });
    if (!plain)
        throw http::bad_request(
            req.text("Der Name des Werts ist ungültig.", "The name of the value is invalid."));
    auto body = http::json_object_body(req);
    // Only a missing "value" is refused. Any JSON value, null included, is accepted and stored.
    auto it = body.find("value");
    if (it == body.end())
        throw http::bad_request(req.text("Das Feld \"value\" fehlt.", "The field \"value\" is missing."));
    // The limit applies to the serialized text, not the parsed value. A string of 16,383
    // characters serializes with its two quotes to 16,385 bytes and is refused with 413, since the
    // limit is 16,384.
    auto value = boost::json::serialize(it->value());
    if (value.size() > 16 * 1024)
        throw http::payload_too_large(req.text("Der Wert ist zu groß.", "The value is too large."));
    ctx.service.db.write([&](store::Transaction& tx) {
        // The upsert is keyed by (user_id, name). A second PATCH with the same name replaces the
        // value and its timestamp instead of adding a row.
        tx.exec(
            "INSERT INTO user_information (user_id, name, value, changed_ms) VALUES (?, ?, ?, ?) "
            "ON CONFLICT (user_id, name) DO UPDATE SET value = excluded.value, changed_ms = "
            "excluded.changed_ms",
            {req.param("uid"), name, value, auth::now_ms()});
    });
    return Response::no_content();
}

// Sends the confirmation link of a new account's address again.
Response resend_activation(Request& req, AccountContext& ctx) {
    ctx.service.db.write([&](store::Transaction& tx) {
        auto user = ctx.load_user(tx, req, req.param("uid"));
        // Only an account in state "pending" with an address gets a new link. Any other state, or
        // no address, answers 409.
        if (user.state != "pending" || user.email.empty())
            throw http::conflict(
                req.text("Dieses Konto ist bereits bestätigt.", "This account is already confirmed."));
        // The throttle check runs before the old links are withdrawn, so a request refused here
        // throws before any code is touched.
        ctx.throttle_mail(tx, req, user.email);
        // Unused confirmation links of the account are deleted first, so after a resend only the
        // newly mailed link confirms the address.
        auth::withdraw_codes(tx, confirm_email_purpose, user.id);
        auto code = auth::issue_link_code(tx, confirm_email_purpose, user.id, confirm_email_ttl, user.email);
        ctx.queue(tx, account_mail(ctx.service.config, AccountMail::activation, user, user.email, code));
    });
    // The sender is woken only after the transaction has returned, so it finds the queued mail
    // committed.
    ctx.outgoing->wake();
    return Response::no_content();
}

}  // namespace

// All four routes require Access::owner on {uid}. PUT users/{uid}/activate resends the activation
// mail.
void add_profile_routes(http::Router& router, const SharedContext& ctx) {
    using http::Access;
    using http::Method;
    router.add(Method::patch, "users/{uid}", Access::owner, with(ctx, update_user));
    router.add(Method::patch, "users/{uid}/language", Access::owner, with(ctx, update_language));
    router.add(Method::patch, "users/{uid}/information/{name}", Access::owner, with(ctx, update_information));
    router.add(Method::put, "users/{uid}/activate", Access::owner, with(ctx, resend_activation));
}

}  // namespace qv::account
