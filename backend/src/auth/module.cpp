/*
 * Registers the auth module: its database migrations and its HTTP routes for tokens, revocation,
 * anonymous sign-up and reading a user record. The token endpoint checks the client's Basic
 * credentials and the scope, then dispatches on grant_type. A refresh goes to
 * TokenService::refresh; a password or one-time-code sign-in runs on the offload executor and is
 * throttled by database counters before the secret is checked. Anonymous registration creates a
 * temporary user and its first token family in one write. User records are served from a read
 * cache, cleared for a user when the PostgreSQL trigger announces a change.
 */
#include "auth/module.hpp"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include "auth/codes.hpp"
#include "auth/crypto.hpp"
#include "auth/throttle.hpp"
#include "auth/tokens.hpp"
#include "auth/users.hpp"
#include "http/body.hpp"
#include "http/errors.hpp"
#include "store/read_cache.hpp"

namespace qv::auth {

namespace {

using http::Request;
using http::Response;

// The first schema. Its token tables are keyed by the token hash (on SQLite in the key's b-tree itself,
// WITHOUT ROWID); version 2 replaces them.
std::string schema(std::string_view keyed_table_suffix) {
    // The literal marker @KEYED@ follows the closing parenthesis of both token tables and is
    // replaced by the caller's suffix. For example, schema(" WITHOUT ROWID") turns ")@KEYED@;"
    // into ") WITHOUT ROWID;", and schema("") into ");".
    std::string sql = R"(
CREATE TABLE users (
    id TEXT PRIMARY KEY,
    state TEXT NOT NULL,
    email TEXT UNIQUE,
    new_email TEXT,
    password_hash TEXT NOT NULL DEFAULT '',
    forename TEXT NOT NULL DEFAULT '',
    surname TEXT NOT NULL DEFAULT '',
    language TEXT NOT NULL DEFAULT 'de',
    verification TEXT NOT NULL DEFAULT 'unverified',
    news_email_notifications INTEGER NOT NULL DEFAULT 0,
    tips_email_notifications INTEGER NOT NULL DEFAULT 0,
    reminders_email_notifications INTEGER NOT NULL DEFAULT 0,
    invite_code_disabled INTEGER NOT NULL DEFAULT 0,
    added_ms BIGINT NOT NULL,
    changed_ms BIGINT NOT NULL
);
CREATE TABLE devices (
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    id TEXT NOT NULL,
    name TEXT NOT NULL DEFAULT '',
    type TEXT NOT NULL DEFAULT '',
    record TEXT NOT NULL DEFAULT '{}',
    added_ms BIGINT NOT NULL,
    last_seen_ms BIGINT NOT NULL,
    PRIMARY KEY (user_id, id)
);
CREATE TABLE token_families (
    id TEXT PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    device_id TEXT,
    created_ms BIGINT NOT NULL,
    revoked_ms BIGINT
);
CREATE INDEX token_families_user ON token_families (user_id);
CREATE TABLE access_tokens (
    hash TEXT PRIMARY KEY,
    family_id TEXT NOT NULL REFERENCES token_families(id) ON DELETE CASCADE,
    user_id TEXT NOT NULL,
    expires_ms BIGINT NOT NULL
)@KEYED@;
CREATE INDEX access_tokens_family ON access_tokens (family_id);
CREATE TABLE refresh_tokens (
    hash TEXT PRIMARY KEY,
    family_id TEXT NOT NULL REFERENCES token_families(id) ON DELETE CASCADE,
    expires_ms BIGINT NOT NULL,
    used_ms BIGINT,
    successor TEXT
)@KEYED@;
CREATE INDEX refresh_tokens_family ON refresh_tokens (family_id);
CREATE TABLE throttle (
    key TEXT PRIMARY KEY,
    failures INTEGER NOT NULL,
    last_ms BIGINT NOT NULL,
    prev_ms BIGINT NOT NULL
);
CREATE TABLE one_time_codes (
    id TEXT PRIMARY KEY,
    kind TEXT NOT NULL,
    purpose TEXT NOT NULL,
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    code_hash TEXT NOT NULL,
    payload TEXT NOT NULL DEFAULT '',
    expires_ms BIGINT NOT NULL,
    used_ms BIGINT
);
CREATE INDEX one_time_codes_user ON one_time_codes (user_id, purpose);
CREATE INDEX one_time_codes_hash ON one_time_codes (code_hash);
)";
    // Each search restarts at the front. It ends because neither suffix in use contains the
    // marker. 7 is the length of "@KEYED@".
    for (auto at = sql.find("@KEYED@"); at != std::string::npos; at = sql.find("@KEYED@"))
        sql.replace(at, 7, keyed_table_suffix);
    return sql;
}

// Version 2 keeps a session's tokens in its family row (see auth/tokens.hpp): the current refresh
// token of each family, the one it replaced (for the grace period) and the two newest access tokens
// move there, with their hashes kept for lookup so tokens issued before keep working.
constexpr std::string_view tokens_in_family_rows = R"(
ALTER TABLE token_families ADD COLUMN refresh_hash TEXT;
ALTER TABLE token_families ADD COLUMN refresh_expires_ms BIGINT;
ALTER TABLE token_families ADD COLUMN previous_refresh_hash TEXT;
ALTER TABLE token_families ADD COLUMN rotated_ms BIGINT;
ALTER TABLE token_families ADD COLUMN access_hash TEXT;
ALTER TABLE token_families ADD COLUMN access_expires_ms BIGINT;
ALTER TABLE token_families ADD COLUMN previous_access_hash TEXT;
ALTER TABLE token_families ADD COLUMN previous_access_expires_ms BIGINT;
CREATE INDEX refresh_tokens_successor ON refresh_tokens (successor);
UPDATE token_families SET
  refresh_hash = (SELECT r.hash FROM refresh_tokens r
                  WHERE r.family_id = token_families.id AND r.used_ms IS NULL),
  refresh_expires_ms = (SELECT r.expires_ms FROM refresh_tokens r
                        WHERE r.family_id = token_families.id AND r.used_ms IS NULL),
  access_hash = (SELECT a.hash FROM access_tokens a WHERE a.family_id = token_families.id
                 ORDER BY a.expires_ms DESC LIMIT 1),
  access_expires_ms = (SELECT a.expires_ms FROM access_tokens a WHERE a.family_id = token_families.id
                       ORDER BY a.expires_ms DESC LIMIT 1),
  previous_access_hash = (SELECT a.hash FROM access_tokens a WHERE a.family_id = token_families.id
                          ORDER BY a.expires_ms DESC LIMIT 1 OFFSET 1),
  previous_access_expires_ms = (SELECT a.expires_ms FROM access_tokens a WHERE a.family_id = token_families.id
                                ORDER BY a.expires_ms DESC LIMIT 1 OFFSET 1);
UPDATE token_families SET
  previous_refresh_hash = (SELECT p.hash FROM refresh_tokens p WHERE p.successor = token_families.refresh_hash),
  rotated_ms = (SELECT p.used_ms FROM refresh_tokens p WHERE p.successor = token_families.refresh_hash)
WHERE refresh_hash IS NOT NULL;
CREATE TABLE legacy_token_hashes (
    hash TEXT PRIMARY KEY,
    family_id TEXT NOT NULL REFERENCES token_families(id) ON DELETE CASCADE
);
CREATE INDEX legacy_token_hashes_family ON legacy_token_hashes (family_id);
INSERT INTO legacy_token_hashes (hash, family_id)
  SELECT refresh_hash, id FROM token_families WHERE refresh_hash IS NOT NULL AND revoked_ms IS NULL
  UNION ALL SELECT previous_refresh_hash, id FROM token_families
            WHERE previous_refresh_hash IS NOT NULL AND revoked_ms IS NULL
  UNION ALL SELECT access_hash, id FROM token_families WHERE access_hash IS NOT NULL AND revoked_ms IS NULL
  UNION ALL SELECT previous_access_hash, id FROM token_families
            WHERE previous_access_hash IS NOT NULL AND revoked_ms IS NULL;
DROP TABLE access_tokens;
DROP TABLE refresh_tokens;
)";

// Other processes learn of changed user records, to forget what they cached (see get_user). SQLite
// serves one process: nothing to do there.
constexpr std::string_view users_changed_channel = "users_changed";
// Fires after every updated or deleted users row and sends that row's id as it was before the
// change (OLD.id) on the users_changed channel. An AFTER row trigger's return value is ignored, so
// it returns NULL.
constexpr std::string_view announce_user_changes = R"(
CREATE FUNCTION announce_user_change() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    PERFORM pg_notify('users_changed', OLD.id);
    RETURN NULL;
END $$;
CREATE TRIGGER users_announce_change AFTER UPDATE OR DELETE ON users
    FOR EACH ROW EXECUTE FUNCTION announce_user_change();
)";

std::vector<store::Migration> migrations() {
    // Version 2 must run after version 1: it copies the current tokens out of access_tokens and
    // refresh_tokens into the family rows and legacy_token_hashes, then drops both tables. The two
    // texts of version 1 differ only in the WITHOUT ROWID suffix. Version 3 has only the second
    // text, the PostgreSQL trigger.
    return {{"auth", 1, schema(" WITHOUT ROWID"), schema("")},
            {"auth", 2, std::string(tokens_in_family_rows), ""},
            {"auth", 3, "", std::string(announce_user_changes)},
            // The pair each rotation issued, sealed for the token it replaced (auth/tokens.hpp).
            {"auth", 4, "ALTER TABLE token_families ADD COLUMN grace_pair TEXT", ""}};
}

// A JSON null means no device. Anything else must be an object, or the request fails with 400. A
// record without an id yields no device rather than an error; for example {"name":"x"} gives
// nullopt. The stored json is the whole serialised value, so it also keeps fields other than id,
// name and type.
std::optional<DeviceRecord> parse_device(const Request& req, const boost::json::value& value) {
    if (value.is_null()) return std::nullopt;
    auto bad = [&] {
        return http::bad_request(req.text("Die Gerätedaten sind ungültig.", "The device record is invalid."));
    };
    if (!value.is_object()) throw bad();
    const auto& obj = value.as_object();
    // A missing or null field reads as empty. A non-string, a string longer than `max` bytes, or
    // one containing NUL is rejected with 400.
    auto text = [&](std::string_view key, std::size_t max) -> std::string {
        auto it = obj.find(key);
        if (it == obj.end() || it->value().is_null()) return {};
        // No NUL: PostgreSQL's text cannot hold one, and a group of refreshes would fail with it.
        if (!it->value().is_string() || it->value().as_string().size() > max ||
            it->value().as_string().find('\0') != boost::json::string::npos)
            throw bad();
        return std::string(it->value().as_string());
    };
    DeviceRecord device{text("id", 128), text("name", 512), text("type", 32), boost::json::serialize(value)};
    if (device.id.empty()) return std::nullopt;  // nothing to recognise the device by
    // The 8192-byte limit applies to the serialised form, checked after the three field checks.
    if (device.json.size() > 8192) throw bad();
    return device;
}

// The form field "device" carries JSON text. An absent or empty field means no device. Text that
// does not parse is a 400, and parsed text is judged by parse_device.
std::optional<DeviceRecord> device_field(const Request& req,
                                         const std::map<std::string, std::string, std::less<>>& form) {
    auto it = form.find("device");
    if (it == form.end() || it->second.empty()) return std::nullopt;
    boost::system::error_code ec;
    auto value = boost::json::parse(it->second, ec);
    if (ec)
        throw http::bad_request(req.text("Die Gerätedaten sind ungültig.", "The device record is invalid."));
    return parse_device(req, value);
}

// The configured client id must come as the Basic user with an empty password. A missing header, a
// wrong id or any password gives 401 with a Basic challenge.
void check_client(const Request& req, const Config& config) {
    auto credentials = basic_credentials(req.headers.get("Authorization"));
    if (!credentials || credentials->first != config.oauth_client_id || !credentials->second.empty())
        throw http::Error(401, req.text("Der Client ist nicht berechtigt.", "The client is not authorised."),
                          {{"WWW-Authenticate", "Basic realm=\"quorvanta\""}});
}

// Walks the space-separated items. Empty items from repeated, leading or trailing spaces are
// skipped. For example, "offline  owner" yields "offline", "" and "owner", all accepted, while
// "offline read" fails at "read". Only "offline" and "owner" are known.
void check_scope(const Request& req, std::string_view scope) {
    while (!scope.empty()) {
        auto space = scope.find(' ');
        auto item = scope.substr(0, space);
        if (!item.empty() && item != "offline" && item != "owner")
            throw http::bad_request(req.text("Unbekannter Geltungsbereich.", "Unknown scope."));
        if (space == std::string_view::npos) break;
        scope.remove_prefix(space + 1);
    }
}

// The scope reported is always "offline owner", whatever was asked for. expires_in is the access
// token's lifetime in whole seconds.
boost::json::object token_json(const IssuedTokens& t) {
    return {{"access_token", t.access_token}, {"refresh_token", t.refresh_token},
            {"token_type", "Bearer"},         {"expires_in", t.expires_in.count()},
            {"scope", "offline owner"},       {"user_id", t.user_id}};
}

// Token answers carry secrets, so both headers forbid caching by clients and proxies.
Response no_store(Response res) {
    res.headers.set("Cache-Control", "no-store");
    res.headers.set("Pragma", "no-cache");
    return res;
}

// Returns a reference into `form`, so the map must outlive its use. A missing and an empty field
// both give a 400 that names the field.
const std::string& field(const Request& req, const std::map<std::string, std::string, std::less<>>& form,
                         std::string_view name) {
    auto it = form.find(name);
    if (it == form.end() || it->second.empty())
        throw http::bad_request(req.text("Das Feld \"" + std::string(name) + "\" fehlt.",
                                         "The field \"" + std::string(name) + "\" is missing."));
    return it->second;
}

// Order matters. The attempt is counted in its own committed write before the secret is checked,
// so a failed check stays counted and parallel guesses each see the earlier ones. Only after a
// successful check are the counters relieved and tokens issued, together in one write.
Response password_grant(Request& req, ServiceContext& ctx,
                        const std::map<std::string, std::string, std::less<>>& form) {
    const auto& username = field(req, form, "username");
    const auto& secret = field(req, form, "password");
    const auto device = device_field(req, form);
    const bool passwordless =
        req.headers.get("X-Auth-Method") == std::optional<std::string_view>("passwordless");

    const Throttle throttle(ctx.config.throttle_base_delay);
    // Codes and passwords count under different account keys, so failures of one do not delay the
    // other. account_key also lower-cases the address before hashing it.
    const auto account =
        account_key(passwordless ? "signin-code" : "signin-password", normalize_email(username));
    // The address key allows 20 free attempts against the account key's 3, since many users may
    // share one address.
    const auto address = address_key("signin", req);
    ctx.db.write([&](store::Transaction& tx) { throttle.begin_attempt(tx, req, {account, address}); });

    // The account lookup runs after the attempt is counted, so guesses at unknown addresses are
    // throttled the same way.
    auto user = ctx.db.read([&](store::Transaction& tx) { return find_user_by_email(tx, username); });
    bool ok = false;
    if (passwordless) {
        if (user)
            ok = ctx.db.write([&](store::Transaction& tx) {
                return consume_short_code(tx, signin_code_purpose, user->id, secret).status ==
                       CodeCheck::valid;
            });
    } else if (user && !user->password_hash.empty()) {
        ok = verify_password(user->password_hash, secret);
    } else {
        // Unknown accounts and accounts without a password spend the time of a failed check, and
        // they get the same message below.
        burn_password_check(secret);
    }
    if (!ok)
        throw http::unauthorized(passwordless ? req.text("Der Code ist falsch oder abgelaufen.",
                                                         "The code is wrong or has expired.")
                                              : req.text("E-Mail-Adresse oder Passwort ist falsch.",
                                                         "The e-mail address or the password is wrong."));

    // Reached only when ok is true, which every branch allows only with a found user. On success
    // the account counter is cleared and one attempt is taken back from the address.
    auto tokens = ctx.db.write([&](store::Transaction& tx) {
        throttle.succeeded(tx, account, address);
        return ctx.tokens.issue(tx, user->id, device);
    });
    return no_store(Response::json(token_json(tokens)));
}

boost::asio::awaitable<Response> refresh_grant(Request& req, ServiceContext& ctx,
                                               const std::map<std::string, std::string, std::less<>>& form) {
    // A nullopt covers every refusal by the token service: an unreadable, unknown, expired or
    // revoked token, and a replay outside the grace period.
    auto tokens = co_await ctx.tokens.refresh(field(req, form, "refresh_token"), device_field(req, form));
    if (!tokens)
        throw http::unauthorized(req.text("Die Anmeldung ist abgelaufen. Bitte melde dich neu an.",
                                          "The sign-in has expired. Please sign in again."));
    co_return no_store(Response::json(token_json(*tokens)));
}

// The refresh grant only waits for its write; the password grant hashes, which takes a while.
boost::asio::awaitable<Response> token(Request& req, const http::Offload& offload, ServiceContext& ctx) {
    // The client is checked before the body is parsed, so unauthorised callers get 401 even when
    // the form is malformed.
    check_client(req, ctx.config);
    const auto form = http::form_body(req);
    // A scope is optional, but when it is present an unknown item rejects the request before the
    // grant type is looked at.
    if (auto scope = form.find("scope"); scope != form.end()) check_scope(req, scope->second);
    const auto& grant = field(req, form, "grant_type");
    if (grant == "refresh_token") co_return co_await refresh_grant(req, ctx, form);
    if (grant == "password") {
        Response res;
        // `res` is captured by reference and filled on the offload executor; the coroutine returns
        // it once that work completes.
        co_await offload([&] { res = password_grant(req, ctx, form); });
        co_return res;
    }
    throw http::bad_request(req.text("Diese Anmeldeart wird nicht unterstützt.", "Unsupported grant type."));
}

// The answer is the same empty object whether or not the token named a live family.
// TokenService::revoke returns silently for unknown or stale tokens and revokes the whole family
// when the token matches one of its four hashes.
Response revoke(Request& req, ServiceContext& ctx) {
    check_client(req, ctx.config);
    auto form = http::form_body(req);
    const auto& token = field(req, form, "token");
    ctx.tokens.revoke(token);
    return no_store(Response::json(boost::json::object{}));
}

// Here the client id comes inside the JSON body under oauth.clientId rather than in a Basic
// header. A mismatch is a 401 without a challenge.
Response register_anonymous(Request& req, ServiceContext& ctx) {
    auto body = http::json_object_body(req);
    auto oauth = body.find("oauth");
    if (oauth == body.end() || !oauth->value().is_object())
        throw http::bad_request(req.text("Das Feld \"oauth\" fehlt.", "The field \"oauth\" is missing."));
    const auto client_id = http::required_string(req, oauth->value().as_object(), "clientId");
    if (client_id != ctx.config.oauth_client_id)
        throw http::unauthorized(
            req.text("Der Client ist nicht berechtigt.", "The client is not authorised."));
    if (auto scope = http::optional_string(req, oauth->value().as_object(), "scope"))
        check_scope(req, *scope);
    std::optional<DeviceRecord> device;
    if (auto it = body.find("device"); it != body.end()) device = parse_device(req, it->value());

    User user;
    user.state = "temporary";
    // Any request language other than en stores "de".
    user.language = req.language == http::Language::en ? "en" : "de";
    // Creating the user and issuing its tokens share one transaction, so a failure leaves neither
    // behind.
    auto [created, tokens] = ctx.db.write([&](store::Transaction& tx) {
        auto u = create_user(tx, user);
        auto t = ctx.tokens.issue(tx, u.id, device);
        return std::make_pair(std::move(u), std::move(t));
    });
    // The shape differs from token_json: the tokens are nested under "credentials", without scope
    // or user_id, next to the created user's record.
    return no_store(Response::json(
        boost::json::object{{"credentials", boost::json::object{{"access_token", tokens.access_token},
                                                                {"refresh_token", tokens.refresh_token},
                                                                {"token_type", "Bearer"},
                                                                {"expires_in", tokens.expires_in.count()}}},
                            {"user", user_json(created)}}));
}

// Answers of GET users/{uid} by user id, as sent. Clients read their record often and change it
// rarely; every change ends a write here or is announced by the trigger above.
using UserAnswers = store::ReadCache<std::string>;

// The body is serialised once per cache fill and then served as stored text. The cache key is the
// uid path parameter. When the loader finds no user, the request fails with 404.
Response get_user(Request& req, ServiceContext& ctx, UserAnswers& answers) {
    auto body = answers.get(req.param("uid"), [&]() -> std::optional<std::string> {
        auto user = ctx.db.read([&](store::Transaction& tx) { return find_user(tx, req.param("uid")); });
        if (!user) return std::nullopt;
        return boost::json::serialize(boost::json::object{{"user", user_json(*user)}});
    });
    if (!body) throw http::not_found(req.text("Dieses Konto gibt es nicht.", "There is no such account."));
    return Response::json(std::move(*body));
}

}  // namespace

Module auth_module() {
    // The cache is shared by the announcement handler and the route, so it lives as long as either
    // holds it. Both routes capture ctx by reference, so ctx must outlive the router.
    return {"auth", migrations(), [](http::Router& router, ServiceContext& ctx) {
                // Kept for a while at most, should an announcement ever be lost unnoticed.
                auto answers = std::make_shared<UserAnswers>(ctx.db, std::vector<std::string>{"users"},
                                                             std::chrono::seconds(10), 4096);
                // The payload is the user id sent by the trigger; forgetting it makes the next GET
                // reload that record.
                ctx.db.on_announcement(std::string(users_changed_channel),
                                       [answers](auto id) { answers->forget(id); });
                using http::Access;
                using http::Method;
                // Only the token route is asynchronous: refreshes await batched rotation and
                // password checks go to offload.
                router.add_async(
                    Method::post, "token", Access::open,
                    [&ctx](Request& req, const http::Offload& offload) { return token(req, offload, ctx); });
                router.add(Method::post, "revoke", Access::open,
                           [&ctx](Request& req) { return revoke(req, ctx); });
                router.add(Method::post, "user", Access::open,
                           [&ctx](Request& req) { return register_anonymous(req, ctx); });
                // Mostly answered from `answers`.
                router.add(
                    Method::get, "users/{uid}", Access::owner,
                    [&ctx, answers](Request& req) { return get_user(req, ctx, *answers); },
                    http::Cost::quick);
            }};
}

// The password is hashed once, outside the retries, because Argon2id is slow. On a first
// UniqueViolation, when another process inserted the same e-mail meanwhile, the write is retried:
// find_user_by_email now finds the row and updates its password. A second violation is rethrown.
void seed_demo_account(store::Database& db, const DemoAccount& demo) {
    const auto hash = hash_password(demo.password);
    // Two processes starting together may both try to create it; the loser updates instead.
    for (int attempt = 0;; ++attempt) {
        try {
            db.write([&](store::Transaction& tx) {
                if (auto existing = find_user_by_email(tx, demo.email)) {
                    tx.exec("UPDATE users SET password_hash = ?, changed_ms = ? WHERE id = ?",
                            {hash, now_ms(), existing->id});
                    return;
                }
                User user;
                user.state = "active";
                user.email = demo.email;
                user.password_hash = hash;
                user.forename = "Demo";
                create_user(tx, user);
            });
            return;
        } catch (const store::UniqueViolation&) {
            if (attempt > 0) throw;
        }
    }
}

}  // namespace qv::auth
