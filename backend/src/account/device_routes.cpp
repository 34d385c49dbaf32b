// Signed-in devices, their push tokens, push acknowledgements, and what clients ask at start
// (remote configuration, forced update).
#include <algorithm>
#include <boost/json/array.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include "account/routes.hpp"
#include "auth/crypto.hpp"
#include "auth/tokens.hpp"
#include "http/body.hpp"
#include "http/errors.hpp"

namespace qv::account {

namespace {

using http::Request;
using http::Response;

// Devices with a live session; each entry is the record the device sent, with its id, name and type.
Response list_devices(Request& req, AccountContext& ctx) {
    auto rows = ctx.service.db.read([&](store::Transaction& tx) {
        // Only devices with at least one unrevoked token family are listed, with the most recently
        // seen first.
        return tx.query(
            "SELECT d.id, d.name, d.type, d.record FROM devices d WHERE d.user_id = ? AND EXISTS ("
            "SELECT 1 FROM token_families f WHERE f.user_id = d.user_id AND f.device_id = d.id AND "
            "f.revoked_ms IS NULL) "
            "ORDER BY d.last_seen_ms DESC",
            {req.param("uid")});
    });
    boost::json::array devices;
    for (const auto& row : rows) {
        boost::system::error_code ec;
        auto record = boost::json::parse(row.text(3), ec);
        // A stored record that is not a JSON object gives an empty entry instead of an error. The
        // id, name and type columns overwrite any fields of the same name in the record.
        boost::json::object entry = !ec && record.is_object() ? record.as_object() : boost::json::object{};
        entry["id"] = row.text(0);
        entry["name"] = row.text(1);
        entry["type"] = row.text(2);
        devices.push_back(std::move(entry));
    }
    return Response::json(boost::json::object{{"devices", std::move(devices)}});
}

// Signs the device out and forgets it.
Response delete_device(Request& req, AccountContext& ctx) {
    ctx.service.db.write([&](store::Transaction& tx) {
        const auto& uid = req.param("uid");
        const auto& device = req.param("did");
        // The revocation and the row deletion share one transaction, so the 404 for an unknown
        // device rolls the revocation back as well.
        auth::TokenService::revoke_device(tx, uid, device);
        if (tx.exec("DELETE FROM devices WHERE user_id = ? AND id = ?", {uid, device}) == 0)
            throw http::not_found(req.text("Dieses Gerät gibt es nicht.", "There is no such device."));
    });
    return Response::no_content();
}

void check_token_text(const Request& req, std::string_view token) {
    // A valid token is 1 to 4096 bytes, each in 0x21 to 0x7E: printable ASCII without spaces.
    const bool ok =
        !token.empty() && token.size() <= 4096 && std::all_of(token.begin(), token.end(), [](char c) {
            return static_cast<unsigned char>(c) > 0x20 && static_cast<unsigned char>(c) < 0x7F;
        });
    if (!ok) throw http::bad_request(req.text("Der Push-Token ist ungültig.", "The push token is invalid."));
}

Response put_push_token(Request& req, AccountContext& ctx) {
    const auto& token = req.param("token");
    check_token_text(req, token);
    auto body = json_body_or_empty(req);
    auto apns = http::optional_string(req, body, "apnsToken");
    if (apns) check_token_text(req, *apns);
    ctx.service.db.write([&](store::Transaction& tx) {
        const auto& uid = req.param("uid");
        const auto& device = req.param("did");
        // The device must belong to this user, otherwise the answer is 404 and nothing is stored.
        if (tx.query("SELECT 1 FROM devices WHERE user_id = ? AND id = ?", {uid, device}).empty())
            throw http::not_found(req.text("Dieses Gerät gibt es nicht.", "There is no such device."));
        // The upsert keeps one row per device and replaces token and apns_token together, so a PUT
        // without apnsToken also replaces any earlier value.
        tx.exec(
            "INSERT INTO push_tokens (user_id, device_id, token, apns_token, changed_ms) VALUES (?, ?, ?, ?, "
            "?) "
            "ON CONFLICT (user_id, device_id) DO UPDATE SET token = excluded.token, "
            "apns_token = excluded.apns_token, changed_ms = excluded.changed_ms",
            {uid, device, token, apns, auth::now_ms()});
    });
    return Response::no_content();
}

Response delete_push_token(Request& req, AccountContext& ctx) {
    ctx.service.db.write([&](store::Transaction& tx) {
        // Deleting a token that does not exist is not an error; the answer is 204 either way.
        tx.exec("DELETE FROM push_tokens WHERE user_id = ? AND device_id = ?",
                {req.param("uid"), req.param("did")});
    });
    return Response::no_content();
}

// Another user's message answers like an unknown one.
Response acknowledge_push(Request& req, AccountContext& ctx) {
    ctx.service.db.write([&](store::Transaction& tx) {
        // COALESCE keeps the first acknowledgement time, so repeated acknowledgements succeed
        // without changing it. The user filter makes another user's message change no rows, which
        // gives the 404.
        const auto changed = tx.exec(
            "UPDATE push_messages SET acknowledged_ms = COALESCE(acknowledged_ms, ?) WHERE id = ? AND "
            "user_id = ?",
            {auth::now_ms(), req.param("id"), req.authenticated_user()});
        if (changed == 0)
            throw http::not_found(req.text("Diese Nachricht gibt es nicht.", "There is no such message."));
    });
    return Response::no_content();
}

// POST debug/users/{uid}/push {"raw": {...}}: a test message to every device of the user that has a
// push token, recorded so the device can acknowledge it. Registered outside production only.
Response send_test_push(Request& req, AccountContext& ctx) {
    auto body = http::json_object_body(req);
    const auto* raw = body.if_contains("raw");
    if (!raw || !raw->is_object())
        throw http::bad_request(
            req.text("\"raw\" muss ein JSON-Objekt sein.", "\"raw\" must be a JSON object."));
    const auto id = auth::random_id();
    // One id and one payload serve every device. The id is wrapped with the raw data, so a device
    // can acknowledge the message through push/{id}/acknowledgement.
    const auto payload = boost::json::serialize(boost::json::object{{"id", id}, {"data", *raw}});
    // Tokens are read and the message is recorded in one write, and delivery happens only after
    // it. A delivery failure therefore leaves the message recorded.
    auto tokens = ctx.service.db.write([&](store::Transaction& tx) {
        auto rows = tx.query("SELECT token FROM push_tokens WHERE user_id = ? ORDER BY device_id",
                             {req.param("uid")});
        if (rows.empty())
            throw http::conflict(req.text("Kein Gerät dieses Kontos kann Push-Nachrichten empfangen.",
                                          "No device of this account can receive push messages."));
        tx.exec("INSERT INTO push_messages (id, user_id, payload, sent_ms) VALUES (?, ?, ?, ?)",
                {id, req.param("uid"), payload, auth::now_ms()});
        return rows;
    });
    // Messages are delivered one device at a time in device-id order. A 503 from one delivery ends
    // the loop, after the earlier devices were already served.
    for (const auto& row : tokens) ctx.deliver(req, outbox::Push{row.text(0), payload});
    return Response::no_content();
}

// The body is the device record; only its shape is checked.
boost::json::object device_record(const Request& req) {
    return json_body_or_empty(req);
}

Response client_config(Request& req, AccountContext& ctx) {
    // The body is parsed only so that a malformed one is refused; the answer does not depend on
    // it.
    device_record(req);
    return Response::json(ctx.client_config.remote);
}

Response client_update(Request& req, AccountContext& ctx) {
    auto device = device_record(req);
    // A missing appVersion becomes the empty text, which parse_version rejects, so update_type
    // answers "none".
    auto version = http::optional_string(req, device, "appVersion").value_or("");
    return Response::json(boost::json::object{{"updateType", ctx.client_config.update_type(version)}});
}

}  // namespace

void add_device_routes(http::Router& router, const SharedContext& ctx) {
    using http::Access;
    using http::Method;
    router.add(Method::get, "users/{uid}/devices", Access::owner, with(ctx, list_devices));
    router.add(Method::del, "users/{uid}/devices/{did}", Access::owner, with(ctx, delete_device));
    router.add(Method::put, "users/{uid}/devices/{did}/pushtoken/{token}", Access::owner,
               with(ctx, put_push_token));
    router.add(Method::del, "users/{uid}/devices/{did}/pushtoken", Access::owner,
               with(ctx, delete_push_token));
    router.add(Method::put, "push/{id}/acknowledgement", Access::user, with(ctx, acknowledge_push));
    // The test-push route is added only when the configuration is not production.
    if (!ctx->service.config.production())
        router.add(Method::post, "debug/users/{uid}/push", Access::owner, with(ctx, send_test_push));
    // Both client-info routes are open, so they answer without any sign-in.
    router.add(Method::post, "client/info/config", Access::open, with(ctx, client_config));
    router.add(Method::post, "client/info/update", Access::open, with(ctx, client_update));
}

}  // namespace qv::account
