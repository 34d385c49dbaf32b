#include "auth/tokens.hpp"

#include <algorithm>

#include "auth/crypto.hpp"
#include "store/async_write.hpp"

namespace qv::auth {

namespace {

std::int64_t ms(std::chrono::seconds s) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(s).count();
}

// A token as presented: the family it names (empty for a token of the older form) and its stored form.
struct Presented {
    std::string family;
    std::string hash;
};

std::optional<Presented> presented(std::string_view token) {
    if (token.empty() || token.size() > 256) return std::nullopt;
    const auto dot = token.find('.');
    if (dot == std::string_view::npos) return Presented{{}, token_hash(token)};
    const auto family = token.substr(0, dot);
    if (family.size() != 32 || !std::all_of(family.begin(), family.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        }))
        return std::nullopt;
    return Presented{std::string(family), token_hash(token)};
}

std::optional<std::string> family_of(store::Transaction& tx, const Presented& token) {
    if (!token.family.empty()) return token.family;
    auto rows = tx.query("SELECT family_id FROM legacy_token_hashes WHERE hash = ?", {token.hash});
    if (rows.empty()) return std::nullopt;
    return rows[0].text(0);
}

std::string new_token(const std::string& family) {
    return family + "." + random_token();
}

// A new access and refresh token of a family, with the forms stored of them.
struct TokenPair {
    explicit TokenPair(const std::string& family)
        : access(new_token(family)),
          refresh(new_token(family)),
          access_hash(token_hash(access)),
          refresh_hash(token_hash(refresh)) {}
    std::string access, refresh, access_hash, refresh_hash;
};

bool same_hash(const std::optional<std::string>& stored, const std::string& hash) {
    return stored && constant_time_equal(*stored, hash);
}

}  // namespace

void TokenService::record_device(store::Transaction& tx, const std::string& user_id,
                                 const DeviceRecord& device, std::int64_t now) {
    tx.exec(
        "INSERT INTO devices (user_id, id, name, type, record, added_ms, last_seen_ms) VALUES (?, ?, ?, ?, "
        "?, ?, ?) "
        "ON CONFLICT (user_id, id) DO UPDATE SET name = excluded.name, type = excluded.type, "
        "record = excluded.record, last_seen_ms = excluded.last_seen_ms",
        {user_id, device.id, device.name, device.type, device.json, now, now});
}

IssuedTokens TokenService::issue(store::Transaction& tx, const std::string& user_id,
                                 const std::optional<DeviceRecord>& device) {
    const auto now = now_ms();
    const auto family = random_id();
    if (device) record_device(tx, user_id, *device, now);
    auto access = new_token(family);
    auto refresh = new_token(family);
    tx.exec(
        "INSERT INTO token_families (id, user_id, device_id, created_ms, refresh_hash, refresh_expires_ms, "
        "access_hash, access_expires_ms) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {family, user_id, device ? store::Value(device->id) : store::Value(), now, token_hash(refresh),
         now + ms(config_.refresh_token_ttl), token_hash(access), now + ms(config_.access_token_ttl)});
    return {std::move(access), std::move(refresh), config_.access_token_ttl, user_id};
}

std::optional<std::string> TokenService::authenticate(std::string_view access_token) const {
    const auto token = presented(access_token);
    if (!token) return std::nullopt;
    auto found = cache_.get(token->hash, [&] {
        return db_.read([&](store::Transaction& tx) -> std::optional<CachedToken> {
            const auto family = family_of(tx, *token);
            if (!family) return std::nullopt;
            auto rows = tx.query(
                "SELECT user_id, access_hash, access_expires_ms, previous_access_hash, "
                "previous_access_expires_ms FROM token_families WHERE id = ? AND revoked_ms IS NULL",
                {*family});
            if (rows.empty()) return std::nullopt;
            const auto& row = rows[0];
            const auto now = now_ms();
            for (std::size_t column : {1, 3})
                if (same_hash(row.optional_text(column), token->hash) && row.integer(column + 1) > now)
                    return CachedToken{row.text(0), row.integer(column + 1)};
            return std::nullopt;
        });
    });
    if (!found || found->expires_ms <= now_ms()) return std::nullopt;
    return std::move(found->user_id);
}

void TokenService::revoke_family(store::Transaction& tx, const std::string& family_id, std::int64_t now) {
    tx.exec("UPDATE token_families SET revoked_ms = ? WHERE id = ? AND revoked_ms IS NULL", {now, family_id});
}

boost::asio::awaitable<std::optional<IssuedTokens>> TokenService::refresh(
    std::string refresh_token, std::optional<DeviceRecord> device) {
    const auto token = presented(refresh_token);
    if (!token) co_return std::nullopt;
    // A token that names its family gets its successors drawn here, so the writer only runs statements.
    std::optional<TokenPair> drawn;
    if (!token->family.empty()) drawn = TokenPair(token->family);
    co_return co_await store::write_async(db_, [&](store::Transaction& tx) -> std::optional<IssuedTokens> {
        const auto family = family_of(tx, *token);
        if (!family) return std::nullopt;
        const auto now = now_ms();
        const TokenPair pair = drawn ? *drawn : TokenPair(*family);
        const auto issued = [&](std::string user_id) {
            if (device) record_device(tx, user_id, *device, now);
            return IssuedTokens{pair.access, pair.refresh, config_.access_token_ttl, std::move(user_id)};
        };

        // The usual case, one statement: the current token, unexpired, becomes the previous one. The
        // condition on the hash also decides between two concurrent uses: only one finds it current.
        auto rotated = tx.query(
            "UPDATE token_families SET previous_refresh_hash = refresh_hash, rotated_ms = ?, refresh_hash = "
            "?, "
            "refresh_expires_ms = ?, previous_access_hash = access_hash, previous_access_expires_ms = "
            "access_expires_ms, access_hash = ?, access_expires_ms = ? "
            "WHERE id = ? AND refresh_hash = ? AND refresh_expires_ms > ? AND revoked_ms IS NULL "
            "RETURNING user_id",
            {now, pair.refresh_hash, now + ms(config_.refresh_token_ttl), pair.access_hash,
             now + ms(config_.access_token_ttl), *family, token->hash, now});
        if (!rotated.empty()) return issued(rotated[0].text(0));

        auto rows = tx.query(
            "SELECT refresh_hash, previous_refresh_hash, rotated_ms, revoked_ms FROM token_families "
            "WHERE id = ?",
            {*family});
        if (rows.empty() || !rows[0].is_null(3)) return std::nullopt;
        const auto& row = rows[0];
        if (same_hash(row.optional_text(0), token->hash)) return std::nullopt;  // current, but expired
        // Presented again. Within the grace period the token replaced last may be used once more: the
        // pair issued for it is withdrawn and a new pair takes its place. Anything else is a replay.
        const bool grace =
            same_hash(row.optional_text(1), token->hash) && now - row.integer(2) <= ms(config_.refresh_grace);
        if (!grace) {
            revoke_family(tx, *family, now);
            return std::nullopt;
        }
        auto replaced = tx.query(
            "UPDATE token_families SET refresh_hash = ?, refresh_expires_ms = ?, access_hash = ?, "
            "access_expires_ms = ?, previous_access_hash = NULL, previous_access_expires_ms = NULL "
            "WHERE id = ? AND previous_refresh_hash = ? AND revoked_ms IS NULL RETURNING user_id",
            {pair.refresh_hash, now + ms(config_.refresh_token_ttl), pair.access_hash,
             now + ms(config_.access_token_ttl), *family, token->hash});
        if (replaced.empty()) return std::nullopt;
        return issued(replaced[0].text(0));
    });
}

void TokenService::revoke(std::string_view token_text) {
    const auto token = presented(token_text);
    if (!token) return;
    db_.write([&](store::Transaction& tx) {
        const auto family = family_of(tx, *token);
        if (!family) return;
        auto rows = tx.query(
            "SELECT refresh_hash, previous_refresh_hash, access_hash, previous_access_hash FROM "
            "token_families "
            "WHERE id = ?",
            {*family});
        if (rows.empty()) return;
        for (std::size_t column = 0; column < 4; ++column)
            if (same_hash(rows[0].optional_text(column), token->hash)) {
                revoke_family(tx, *family, now_ms());
                return;
            }
    });
}

void TokenService::revoke_user(store::Transaction& tx, const std::string& user_id) {
    tx.exec("UPDATE token_families SET revoked_ms = ? WHERE user_id = ? AND revoked_ms IS NULL",
            {now_ms(), user_id});
}

void TokenService::revoke_device(store::Transaction& tx, const std::string& user_id,
                                 const std::string& device_id) {
    tx.exec(
        "UPDATE token_families SET revoked_ms = ? WHERE user_id = ? AND device_id = ? AND revoked_ms IS NULL",
        {now_ms(), user_id, device_id});
}

}  // namespace qv::auth
