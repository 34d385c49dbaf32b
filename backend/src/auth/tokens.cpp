#include "auth/tokens.hpp"

#include <algorithm>

#include "auth/crypto.hpp"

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

bool same_hash(const std::optional<std::string>& stored, const std::string& hash) {
    return stored && constant_time_equal(*stored, hash);
}

// `text` as a JSON string. It is valid UTF-8 (hashes, or fields of a parsed device record).
void append_json_string(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    const auto needs_escape = [](char c) {
        return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
    };
    out += '"';
    for (auto at = text.begin(); at != text.end();) {
        const auto plain_end = std::find_if(at, text.end(), needs_escape);
        out.append(at, plain_end);
        if (plain_end == text.end()) break;
        const auto byte = static_cast<unsigned char>(*plain_end);
        if (byte < 0x20) {
            out += "\\u00";
            out += hex[byte >> 4];
            out += hex[byte & 15];
        } else {
            out += '\\';
            out += *plain_end;
        }
        at = plain_end + 1;
    }
    out += '"';
}

// A rotation as a row of the PostgreSQL group statement's JSON parameter. Written as text: a document
// built and serialised per row cost about a tenth of a refresh.
std::string rotation_row(std::string_view family, std::string_view presented,
                         std::string_view new_refresh_hash, std::string_view new_access_hash,
                         std::string_view grace_pair, const std::optional<DeviceRecord>& device) {
    std::string row;
    row.reserve(512);
    const auto field = [&](std::string_view name, std::string_view value) {
        row += row.empty() ? "{\"" : ",\"";
        row += name;
        row += "\":";
        append_json_string(row, value);
    };
    field("family", family);
    field("presented", presented);
    field("new_refresh_hash", new_refresh_hash);
    field("new_access_hash", new_access_hash);
    field("grace_pair", grace_pair);
    if (device) {
        field("device_id", device->id);
        field("device_name", device->name);
        field("device_type", device->type);
        field("device_record", device->json);
    }
    row += '}';
    return row;
}

// Statements that write many rows at once take at most this many.
constexpr std::size_t rows_per_statement = 64;

// Ends an INSERT into devices. A device seen again within the minute, unchanged, is left as it is: no
// row to rewrite.
constexpr std::string_view device_seen_again =
    " ON CONFLICT (user_id, id) DO UPDATE SET name = excluded.name, type = excluded.type, "
    "record = excluded.record, last_seen_ms = excluded.last_seen_ms WHERE devices.record <> "
    "excluded.record OR devices.last_seen_ms < excluded.last_seen_ms - 60000";

// Rotates the token of each row of `rotations`, a WITH query's table of (family, presented,
// new_refresh_hash, new_access_hash, grace_pair): each current, unexpired token becomes the previous one of
// its family, and the new pair is kept sealed for it (see TokenPair::sealed_for).
// The condition on the hash also decides between two uses of one token: only one finds it current.
constexpr std::string_view rotate_current =
    "UPDATE token_families AS f SET previous_refresh_hash = refresh_hash, rotated_ms = ?, "
    "refresh_hash = v.new_refresh_hash, refresh_expires_ms = ?, previous_access_hash = access_hash, "
    "previous_access_expires_ms = access_expires_ms, access_hash = v.new_access_hash, access_expires_ms = ?, "
    "grace_pair = v.grace_pair FROM rotations AS v WHERE f.id = v.family AND f.refresh_hash = v.presented "
    "AND "
    "f.refresh_expires_ms > ? AND f.revoked_ms IS NULL RETURNING refresh_hash, user_id";

}  // namespace

// A new access and refresh token of a family, with the forms stored of them.
struct TokenService::TokenPair {
    explicit TokenPair(const std::string& family)
        : access(new_token(family)),
          refresh(new_token(family)),
          access_hash(token_hash(access)),
          refresh_hash(token_hash(refresh)) {}
    // The pair sealed for the refresh token it replaces: within the grace period that token, presented
    // again, opens it and gets this same pair, while the database alone holds nothing usable.
    std::string sealed_for(std::string_view replaced) const {
        return seal_for_token(replaced, access + " " + refresh);
    }
    std::string access, refresh, access_hash, refresh_hash;
};

void TokenService::record_devices(store::Transaction& tx, const std::vector<DeviceOf>& devices,
                                  std::int64_t now) {
    // One statement may not change a row twice: a device named twice counts once, as sent last.
    std::vector<const DeviceOf*> distinct;
    for (auto it = devices.rbegin(); it != devices.rend(); ++it)
        if (std::none_of(distinct.begin(), distinct.end(), [&](const DeviceOf* seen) {
                return seen->user_id == it->user_id && seen->device->id == it->device->id;
            }))
            distinct.push_back(&*it);
    for (std::size_t first = 0; first < distinct.size(); first += rows_per_statement) {
        const auto last = std::min(distinct.size(), first + rows_per_statement);
        std::string sql =
            "INSERT INTO devices (user_id, id, name, type, record, added_ms, last_seen_ms) VALUES " +
            store::placeholder_rows(last - first, 7);
        store::Params params;
        for (auto i = first; i < last; ++i) {
            const auto& [user_id, device] = *distinct[i];
            params.insert(params.end(),
                          {user_id, device->id, device->name, device->type, device->json, now, now});
        }
        sql += device_seen_again;
        tx.exec(sql, params);
    }
}

IssuedTokens TokenService::issue(store::Transaction& tx, const std::string& user_id,
                                 const std::optional<DeviceRecord>& device) {
    const auto now = now_ms();
    const auto family = random_id();
    if (device) record_devices(tx, {{user_id, &*device}}, now);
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

// A refresh token presented, with the pair that is to replace it.
struct TokenService::Rotation {
    std::string text;  // the token as presented (kept in memory only, to seal and open the grace pair)
    Presented token;
    // Drawn before the write when the token names its family, so the writer only runs statements.
    std::optional<TokenPair> pair;
    std::optional<DeviceRecord> device;
    std::string grace_pair;  // with the pair: TokenPair::sealed_for the presented token
    std::string json_row;    // with the pair, for PostgreSQL: the row of the group statement
};

boost::asio::awaitable<std::optional<IssuedTokens>> TokenService::refresh(
    std::string refresh_token, std::optional<DeviceRecord> device) {
    auto token = presented(refresh_token);
    if (!token) co_return std::nullopt;
    Rotation rotation{std::move(refresh_token), std::move(*token), std::nullopt, std::move(device), {}, {}};
    if (!rotation.token.family.empty()) {
        const auto& pair = rotation.pair.emplace(rotation.token.family);
        rotation.grace_pair = pair.sealed_for(rotation.text);
        if (db_.engine() == store::Engine::postgresql)
            rotation.json_row = rotation_row(rotation.token.family, rotation.token.hash, pair.refresh_hash,
                                             pair.access_hash, rotation.grace_pair, rotation.device);
    }
    co_return co_await rotations_.run(std::move(rotation));
}

// SQLite: the rotations as VALUES rows; the devices are recorded by a statement of their own.
std::pair<std::string, store::Params> TokenService::rotate_statement(
    const std::vector<Rotations::Member*>& named, std::size_t first, std::size_t last,
    const RotationTimes& times) {
    std::string sql =
        "WITH rotations (family, presented, new_refresh_hash, new_access_hash, grace_pair) AS (VALUES " +
        store::placeholder_rows(last - first, 5);
    store::Params params;
    for (auto i = first; i < last; ++i) {
        const auto& rotation = named[i]->request;
        params.insert(params.end(), {rotation.token.family, rotation.token.hash, rotation.pair->refresh_hash,
                                     rotation.pair->access_hash, rotation.grace_pair});
    }
    sql += ") ";
    sql += rotate_current;
    params.insert(params.end(), {times.now, times.refresh_expires, times.access_expires, times.now});
    return {std::move(sql), std::move(params)};
}

// PostgreSQL: the rotations as one JSON parameter (their rows made before the write), so that the
// statement is the same for every size of group and PostgreSQL does not set up an expression per value;
// the devices of the rotated tokens are recorded in the same statement, which saves the group a round
// trip.
std::pair<std::string, store::Params> TokenService::rotate_and_record_statement(
    const std::vector<Rotations::Member*>& named, std::size_t first, std::size_t last,
    const RotationTimes& times) {
    std::string rows = "[";
    rows.reserve(512 * (last - first));
    for (auto i = first; i < last; ++i) {
        if (i != first) rows += ',';
        rows += named[i]->request.json_row;
    }
    rows += "]";
    // A device named twice counts once, as sent last (one statement may not change a row twice). One
    // seen again unchanged within the minute is left out before the insert: PostgreSQL would lock its
    // row (a write) even where ON CONFLICT then leaves it alone.
    std::string sql =
        "WITH rotations AS (SELECT * FROM ROWS FROM (json_to_recordset(CAST(? AS json)) AS (family text, "
        "presented text, new_refresh_hash text, new_access_hash text, grace_pair text, device_id text, "
        "device_name text, device_type text, device_record text)) WITH ORDINALITY AS r(family, presented, "
        "new_refresh_hash, new_access_hash, grace_pair, device_id, device_name, device_type, device_record, "
        "sent)), "
        "rotated AS (";
    sql += rotate_current;
    sql +=
        ", v.device_id, v.device_name, v.device_type, v.device_record, v.sent), "
        "latest AS (SELECT DISTINCT ON (user_id, device_id) user_id, device_id, device_name, device_type, "
        "device_record FROM rotated WHERE device_id IS NOT NULL ORDER BY user_id, device_id, sent DESC), "
        "seen AS (INSERT INTO devices (user_id, id, name, type, record, added_ms, last_seen_ms) "
        "SELECT user_id, device_id, device_name, device_type, device_record, CAST(? AS BIGINT), "
        "CAST(? AS BIGINT) FROM latest AS l WHERE NOT EXISTS (SELECT 1 FROM devices AS d WHERE "
        "d.user_id = l.user_id AND d.id = l.device_id AND d.record = l.device_record AND "
        "d.last_seen_ms >= CAST(? AS BIGINT) - 60000)";
    sql += device_seen_again;
    sql += ") SELECT refresh_hash, user_id FROM rotated";
    return {std::move(sql), store::Params{std::move(rows), times.now, times.refresh_expires,
                                          times.access_expires, times.now, times.now, times.now, times.now}};
}

void TokenService::rotate_group(store::Transaction& tx, Rotations::Group& group) {
    const auto now = now_ms();
    const RotationTimes times{now, now + ms(config_.refresh_token_ttl), now + ms(config_.access_token_ttl)};
    std::vector<DeviceOf> devices;  // recorded together at the end
    const auto issued = [&](Rotations::Member& member, const TokenPair& pair, std::string user_id,
                            bool record_device) {
        if (record_device && member.request.device) devices.push_back({user_id, &*member.request.device});
        member.result = IssuedTokens{pair.access, pair.refresh, config_.access_token_ttl, std::move(user_id)};
    };

    // The usual case, one statement for many tokens.
    std::vector<Rotations::Member*> named;
    for (auto* member : group)
        if (member->request.pair) named.push_back(member);
    const bool devices_along = db_.engine() == store::Engine::postgresql;
    for (std::size_t first = 0; first < named.size(); first += rows_per_statement) {
        const auto last = std::min(named.size(), first + rows_per_statement);
        auto [sql, params] = devices_along ? rotate_and_record_statement(named, first, last, times)
                                           : rotate_statement(named, first, last, times);
        for (const auto& row : tx.query(sql, params)) {
            const auto refresh_hash = row.text(0);
            const auto winner = std::find_if(named.begin() + first, named.begin() + last, [&](auto* member) {
                return member->request.pair->refresh_hash == refresh_hash;
            });
            if (winner != named.begin() + last)
                issued(**winner, *(*winner)->request.pair, row.text(1), !devices_along);
        }
    }

    for (auto* member : group)
        if (!member->result) {
            const auto& token = member->request.token;
            const auto family = family_of(tx, token);
            if (!family) {
                member->result.emplace(std::nullopt);
                continue;
            }
            const TokenPair pair = member->request.pair ? *member->request.pair : TokenPair(*family);
            auto tokens = rotate_one(tx, *family, member->request, pair, now);
            if (tokens && member->request.device)
                devices.push_back({tokens->user_id, &*member->request.device});
            member->result.emplace(std::move(tokens));
        }
    record_devices(tx, devices, now);
}

std::optional<IssuedTokens> TokenService::rotate_one(store::Transaction& tx, const std::string& family,
                                                     const Rotation& rotation, const TokenPair& pair,
                                                     std::int64_t now) {
    const auto& presented_hash = rotation.token.hash;
    auto rotated = tx.query(
        "UPDATE token_families SET previous_refresh_hash = refresh_hash, rotated_ms = ?, refresh_hash = ?, "
        "refresh_expires_ms = ?, previous_access_hash = access_hash, previous_access_expires_ms = "
        "access_expires_ms, access_hash = ?, access_expires_ms = ?, grace_pair = ? "
        "WHERE id = ? AND refresh_hash = ? AND refresh_expires_ms > ? AND revoked_ms IS NULL "
        "RETURNING user_id",
        {now, pair.refresh_hash, now + ms(config_.refresh_token_ttl), pair.access_hash,
         now + ms(config_.access_token_ttl), pair.sealed_for(rotation.text), family, presented_hash, now});
    if (!rotated.empty())
        return IssuedTokens{pair.access, pair.refresh, config_.access_token_ttl, rotated[0].text(0)};

    auto rows = tx.query(
        "SELECT refresh_hash, previous_refresh_hash, rotated_ms, revoked_ms, grace_pair, user_id, "
        "access_expires_ms FROM token_families WHERE id = ?",
        {family});
    if (rows.empty() || !rows[0].is_null(3)) return std::nullopt;
    const auto& row = rows[0];
    if (same_hash(row.optional_text(0), presented_hash)) return std::nullopt;  // current, but expired
    // Presented again. Within the grace period the token replaced last answers with the pair its first
    // use issued, as often as it comes (a client retrying after a lost answer), and never with another.
    // Anything else is a replay.
    const bool grace =
        same_hash(row.optional_text(1), presented_hash) && now - row.integer(2) <= ms(config_.refresh_grace);
    if (!grace) {
        revoke_family(tx, family, now);
        return std::nullopt;
    }
    // Rotated by a version that kept no sealed pair: the pair cannot be given again.
    const auto sealed = row.optional_text(4);
    const auto opened = sealed ? open_with_token(rotation.text, *sealed) : std::nullopt;
    const auto space = opened ? opened->find(' ') : std::string::npos;
    if (space == std::string::npos) return std::nullopt;
    IssuedTokens first_use{opened->substr(0, space), opened->substr(space + 1), {}, row.text(5)};
    if (!same_hash(row.optional_text(0), token_hash(first_use.refresh_token))) return std::nullopt;
    first_use.expires_in = std::chrono::seconds(std::max<std::int64_t>(0, (row.integer(6) - now) / 1000));
    return first_use;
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
