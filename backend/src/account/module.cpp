/*
 * Wires the account domain into the server. It declares its schema next to the outbox queue's
 * migration. At start it builds one shared AccountContext holding the service, an outbox, a
 * database-backed sending queue, a throttle and the client configuration, and hands that context
 * to every route group. The context's helpers give the routes common answers: 404 for a missing
 * account, throttled mail attempts, 503 when a push fails, and 410 or 428 for a bad code.
 */
#include "account/module.hpp"

#include <spdlog/spdlog.h>

#include "account/routes.hpp"
#include "http/body.hpp"
#include "http/errors.hpp"

namespace qv::account {

namespace {

// Version 1 of the account schema. Every table except push_tokens cascades from users(id);
// push_tokens cascades from its device row, so deleting a user or device removes its phones,
// information, tokens, messages and holds.
std::vector<store::Migration> migrations() {
    return {{"account", 1, R"(
CREATE TABLE user_phones (
    user_id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
    verified_number TEXT,
    verified_ms BIGINT,
    requested_number TEXT
);
CREATE INDEX user_phones_verified ON user_phones (verified_number);
CREATE TABLE user_information (
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    value TEXT NOT NULL,
    changed_ms BIGINT NOT NULL,
    PRIMARY KEY (user_id, name)
);
CREATE TABLE push_tokens (
    user_id TEXT NOT NULL,
    device_id TEXT NOT NULL,
    token TEXT NOT NULL,
    apns_token TEXT,
    changed_ms BIGINT NOT NULL,
    PRIMARY KEY (user_id, device_id),
    FOREIGN KEY (user_id, device_id) REFERENCES devices (user_id, id) ON DELETE CASCADE
);
CREATE TABLE push_messages (
    id TEXT PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    payload TEXT NOT NULL,
    sent_ms BIGINT NOT NULL,
    acknowledged_ms BIGINT
);
CREATE INDEX push_messages_user ON push_messages (user_id);
CREATE TABLE account_holds (
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    kind TEXT NOT NULL,
    reference TEXT NOT NULL,
    added_ms BIGINT NOT NULL,
    PRIMARY KEY (user_id, kind, reference)
);
)",
             ""},
            outbox::queue_migration()};
}

}  // namespace

auth::User AccountContext::load_user(store::Transaction& tx, const http::Request& req,
                                     const std::string& id) const {
    // Any id without a users row ends the request with 404.
    auto user = auth::find_user(tx, id);
    if (!user) throw http::not_found(req.text("Dieses Konto gibt es nicht.", "There is no such account."));
    return *user;
}

void AccountContext::throttle_mail(store::Transaction& tx, const http::Request& req,
                                   std::string_view recipient) const {
    // Registers the attempt under two keys, one built from the recipient address and one from the
    // requesting client's address.
    throttle.begin_attempt(tx, req, {auth::account_key("mail", recipient), auth::address_key("mail", req)});
}

void AccountContext::deliver(const http::Request& req, const outbox::Push& push) const {
    // Only DeliveryError becomes a 503, logged with the request id. Other exceptions pass through
    // unchanged.
    try {
        outbox->send(push);
    } catch (const outbox::DeliveryError& e) {
        spdlog::error("{} push message not delivered: {}", req.request_id, e.what());
        throw http::service_unavailable(req.text("Die Push-Nachricht konnte nicht versendet werden.",
                                                 "The push message could not be sent."));
    }
}

// Always throws: an expired code answers 410 and every other non-valid status answers 428. Callers
// invoke it only after seeing a status other than valid.
void reject_code(const http::Request& req, const auth::CodeCheck& check) {
    if (check.status == auth::CodeCheck::expired)
        throw http::gone(
            req.text("Der Bestätigungscode ist abgelaufen.", "The confirmation code has expired."));
    throw http::precondition_required(
        req.text("Der Bestätigungscode ist nicht gültig.", "The confirmation code is not valid."));
}

boost::json::object json_body_or_empty(const http::Request& req) {
    // An empty or whitespace-only body yields an empty object instead of a parse error, so routes
    // with optional fields accept a missing body.
    if (req.body.find_first_not_of(" \t\r\n") == std::string::npos) return {};
    return http::json_object_body(req);
}

Module account_module() {
    return {"account", migrations(), [](http::Router& router, ServiceContext& service) {
                // The configuration file first: a bad one stops the start before the sender thread runs.
                auto client_config = load_client_config(service.config.client_config_path);
                // The same outbox is held both by the sending queue and by the context, which uses
                // it for direct pushes.
                std::shared_ptr<outbox::Outbox> out = outbox::make_outbox(service.config);
                auto outgoing = std::make_unique<outbox::Queue>(service.db, out);
                auto ctx = std::make_shared<AccountContext>(AccountContext{
                    service, std::move(out), std::move(outgoing),
                    auth::Throttle(service.config.throttle_base_delay), std::move(client_config)});
                // All route groups share this one context, so they use the same throttle state,
                // queue and client configuration.
                add_sign_in_routes(router, ctx);
                add_profile_routes(router, ctx);
                add_email_routes(router, ctx);
                add_password_routes(router, ctx);
                add_deletion_routes(router, ctx);
                add_device_routes(router, ctx);
                add_sms_routes(router, ctx);
            }};
}

}  // namespace qv::account
