// Opaque OAuth tokens. Only hashes are stored. Each sign-in starts a token family (a session); every
// refresh rotates the refresh token. A refresh token presented a second time revokes its whole family,
// except the token replaced last within a short grace period: it answers again with the pair its first
// use issued (a client whose refresh answer was lost in transit gets the same tokens), never with a new
// one. That pair is kept sealed under a key only the replaced token gives (auth/crypto.hpp).
//
// A token reads "<family id>.<secret>": the family row is found by its key and the token's hash is
// compared with the hashes kept in that row (current and previous refresh and access token), so a
// rotation rewrites one row and touches no index. Tokens issued before that form (no ".") are found
// through the hashes the migration kept in `legacy_token_hashes`.
#pragma once

#include <boost/asio/awaitable.hpp>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/config.hpp"
#include "store/coalesced_writes.hpp"
#include "store/database.hpp"
#include "store/read_cache.hpp"

namespace qv::auth {

// The client's device record, as sent with sign-in, refresh and registration.
struct DeviceRecord {
    std::string id;
    std::string name;
    std::string type;
    std::string json;  // the whole record as sent
};

struct IssuedTokens {
    std::string access_token;
    std::string refresh_token;
    std::chrono::seconds expires_in;
    std::string user_id;
};

class TokenService {
public:
    TokenService(store::Database& db, const Config& config) : db_(db), config_(config) {}

    // Starts a new token family for the user inside the caller's write transaction and records the device.
    IssuedTokens issue(store::Transaction& tx, const std::string& user_id,
                       const std::optional<DeviceRecord>& device);

    // The user an access token belongs to; empty when unknown, expired or revoked.
    // Valid tokens are remembered for at most `cache_lifetime` and forgotten whenever this process
    // ends a write to the token or user tables, so a revocation here takes effect at once; one by another
    // process sharing the database takes effect within `cache_lifetime`.
    std::optional<std::string> authenticate(std::string_view access_token) const;

    static constexpr std::chrono::milliseconds cache_lifetime{1000};

    // Rotates a refresh token; empty when it is unknown, expired, revoked or replayed. Waits for its
    // commit without blocking the calling thread.
    boost::asio::awaitable<std::optional<IssuedTokens>> refresh(std::string refresh_token,
                                                                std::optional<DeviceRecord> device);

    // Revokes the family of an access or refresh token; unknown tokens are ignored.
    void revoke(std::string_view token);

    // Ends every session of a user (password change, account deletion), or of one of its devices.
    static void revoke_user(store::Transaction& tx, const std::string& user_id);
    static void revoke_device(store::Transaction& tx, const std::string& user_id,
                              const std::string& device_id);

private:
    static void revoke_family(store::Transaction& tx, const std::string& family_id, std::int64_t now);
    struct DeviceOf {
        std::string user_id;
        const DeviceRecord* device;
    };
    // Records (or refreshes) the devices the users signed in or refreshed from, in one statement.
    static void record_devices(store::Transaction& tx, const std::vector<DeviceOf>& devices,
                               std::int64_t now);

    // Refreshes waiting for the writer at the same time are rotated together (see rotate_group).
    struct TokenPair;
    struct Rotation;
    using Rotations = store::CoalescedWrites<Rotation, std::optional<IssuedTokens>>;
    void rotate_group(store::Transaction& tx, Rotations::Group& group);
    struct RotationTimes {
        std::int64_t now, refresh_expires, access_expires;
    };
    // The statement rotating members [first, last) of `named` whose tokens are current, answering the new
    // refresh hash and user of each rotated token.
    static std::pair<std::string, store::Params> rotate_statement(
        const std::vector<Rotations::Member*>& named, std::size_t first, std::size_t last,
        const RotationTimes& times);
    static std::pair<std::string, store::Params> rotate_and_record_statement(
        const std::vector<Rotations::Member*>& named, std::size_t first, std::size_t last,
        const RotationTimes& times);
    // Rotates one token of `family` on its own: a token of the older form, or one the group's statement
    // left alone (expired, replayed, presented twice at once). The tokens to answer with: `pair` when it
    // rotated, the pair of the first use for a retry within the grace period.
    std::optional<IssuedTokens> rotate_one(store::Transaction& tx, const std::string& family,
                                           const Rotation& rotation, const TokenPair& pair, std::int64_t now);

    store::Database& db_;
    const Config& config_;

    struct CachedToken {
        std::string user_id;
        std::int64_t expires_ms;
    };
    mutable store::ReadCache<CachedToken> cache_{
        db_, {"token_families", "legacy_token_hashes", "users"}, cache_lifetime, 4096};  // by token hash
    Rotations rotations_{
        db_, [this](store::Transaction& tx, Rotations::Group& group) { rotate_group(tx, group); }};
};

}  // namespace qv::auth
