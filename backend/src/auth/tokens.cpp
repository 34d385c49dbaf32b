#include "auth/tokens.hpp"

#include "auth/crypto.hpp"

namespace qv::auth {

namespace {
std::int64_t ms(std::chrono::seconds s) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(s).count();
}
}  // namespace

void TokenService::store_pair(store::Transaction& tx, const std::string& family_id,
                              const std::string& user_id, std::int64_t now, const std::string& access_token,
                              const std::string& refresh_hash) {
    tx.exec("INSERT INTO access_tokens (hash, family_id, user_id, expires_ms) VALUES (?, ?, ?, ?)",
            {token_hash(access_token), family_id, user_id, now + ms(config_.access_token_ttl)});
    tx.exec("INSERT INTO refresh_tokens (hash, family_id, expires_ms) VALUES (?, ?, ?)",
            {refresh_hash, family_id, now + ms(config_.refresh_token_ttl)});
}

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
    tx.exec("INSERT INTO token_families (id, user_id, device_id, created_ms) VALUES (?, ?, ?, ?)",
            {family, user_id, device ? store::Value(device->id) : store::Value(), now});
    auto access = random_token();
    auto refresh = random_token();
    store_pair(tx, family, user_id, now, access, token_hash(refresh));
    return {std::move(access), std::move(refresh), config_.access_token_ttl, user_id};
}

std::optional<std::string> TokenService::authenticate(std::string_view access_token) const {
    if (access_token.empty() || access_token.size() > 256) return std::nullopt;
    const auto hash = token_hash(access_token);
    const auto writes = db_.writes_ended();
    {
        std::lock_guard lock(cache_mutex_);
        if (writes > cache_writes_) {
            cache_.clear();
            cache_writes_ = writes;
        }
        auto it = cache_writes_ == writes ? cache_.find(hash) : cache_.end();
        if (it != cache_.end()) {
            if (std::chrono::steady_clock::now() - it->second.checked < cache_lifetime &&
                it->second.expires_ms > now_ms())
                return it->second.user_id;
            cache_.erase(it);
        }
    }
    const auto checked = std::chrono::steady_clock::now();
    auto found = db_.read([&](store::Transaction& tx) -> std::optional<CachedToken> {
        auto rows =
            tx.query("SELECT user_id, expires_ms FROM access_tokens WHERE hash = ? AND expires_ms > ?",
                     {hash, now_ms()});
        if (rows.empty()) return std::nullopt;
        return CachedToken{rows[0].text(0), rows[0].integer(1), checked};
    });
    if (!found) return std::nullopt;
    std::lock_guard lock(cache_mutex_);
    // A write ended while reading may have revoked the token: keep nothing read before it.
    if (cache_writes_ == writes && db_.writes_ended() == writes) {
        if (cache_.size() >= cache_capacity) cache_.clear();
        cache_.insert_or_assign(hash, *found);
    }
    return std::move(found->user_id);
}

void TokenService::revoke_family(store::Transaction& tx, const std::string& family_id, std::int64_t now) {
    tx.exec("UPDATE token_families SET revoked_ms = ? WHERE id = ? AND revoked_ms IS NULL", {now, family_id});
    tx.exec("DELETE FROM access_tokens WHERE family_id = ?", {family_id});
}

std::optional<IssuedTokens> TokenService::refresh(std::string_view refresh_token,
                                                  const std::optional<DeviceRecord>& device) {
    if (refresh_token.empty() || refresh_token.size() > 256) return std::nullopt;
    const auto hash = token_hash(refresh_token);
    return db_.write([&](store::Transaction& tx) -> std::optional<IssuedTokens> {
        const auto now = now_ms();
        auto rows = tx.query(
            "SELECT r.family_id, f.user_id, r.expires_ms, r.used_ms, r.successor, f.revoked_ms "
            "FROM refresh_tokens r JOIN token_families f ON f.id = r.family_id WHERE r.hash = ?",
            {hash});
        if (rows.empty()) return std::nullopt;
        const auto& row = rows[0];
        const auto family = row.text(0);
        const auto user_id = row.text(1);
        if (!row.is_null(5) || row.integer(2) <= now) return std::nullopt;

        auto access = random_token();
        auto refresh = random_token();
        const auto refresh_hash = token_hash(refresh);
        // Claim the token: of two concurrent uses only one sees it unused.
        const bool first_use =
            row.is_null(3) &&
            tx.exec("UPDATE refresh_tokens SET used_ms = ?, successor = ? WHERE hash = ? AND used_ms IS NULL",
                    {now, refresh_hash, hash}) == 1;
        if (!first_use) {
            // Presented again. Within the grace period the token replaced last may be used once more:
            // its unused successor is withdrawn and a new pair takes its place. Anything else is a replay.
            auto again = tx.query("SELECT used_ms, successor FROM refresh_tokens WHERE hash = ?", {hash});
            const auto successor = again.empty() ? std::string() : again[0].text(1);
            bool grace = !successor.empty() && now - again[0].integer(0) <= ms(config_.refresh_grace);
            if (grace) {
                auto next = tx.query("SELECT used_ms FROM refresh_tokens WHERE hash = ?", {successor});
                grace = !next.empty() && next[0].is_null(0);
            }
            if (!grace) {
                revoke_family(tx, family, now);
                return std::nullopt;
            }
            tx.exec("DELETE FROM refresh_tokens WHERE hash = ?", {successor});
            tx.exec("DELETE FROM access_tokens WHERE family_id = ?", {family});
            tx.exec("UPDATE refresh_tokens SET successor = ? WHERE hash = ?", {refresh_hash, hash});
        }
        store_pair(tx, family, user_id, now, access, refresh_hash);
        if (device) record_device(tx, user_id, *device, now);
        return IssuedTokens{std::move(access), std::move(refresh), config_.access_token_ttl, user_id};
    });
}

void TokenService::revoke(std::string_view token) {
    if (token.empty() || token.size() > 256) return;
    const auto hash = token_hash(token);
    db_.write([&](store::Transaction& tx) {
        auto rows = tx.query(
            "SELECT family_id FROM refresh_tokens WHERE hash = ? UNION ALL SELECT family_id FROM "
            "access_tokens WHERE hash = ?",
            {hash, hash});
        if (!rows.empty()) revoke_family(tx, rows[0].text(0), now_ms());
    });
}

void TokenService::revoke_user(store::Transaction& tx, const std::string& user_id) {
    tx.exec("UPDATE token_families SET revoked_ms = ? WHERE user_id = ? AND revoked_ms IS NULL",
            {now_ms(), user_id});
    tx.exec("DELETE FROM access_tokens WHERE family_id IN (SELECT id FROM token_families WHERE user_id = ?)",
            {user_id});
}

void TokenService::revoke_device(store::Transaction& tx, const std::string& user_id,
                                 const std::string& device_id) {
    auto families =
        tx.query("SELECT id FROM token_families WHERE user_id = ? AND device_id = ? AND revoked_ms IS NULL",
                 {user_id, device_id});
    const auto now = now_ms();
    for (const auto& f : families) revoke_family(tx, f.text(0), now);
}

}  // namespace qv::auth
