#include "auth/throttle.hpp"

#include <algorithm>
#include <cctype>

#include "auth/crypto.hpp"
#include "http/errors.hpp"

namespace qv::auth {

namespace {
constexpr std::int64_t max_delay_ms = 15 * 60 * 1000;
constexpr std::int64_t forget_after_ms = 24 * 60 * 60 * 1000;

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}
}  // namespace

ThrottleKey account_key(std::string_view kind, std::string_view account) {
    // Hashed: the table must not become a list of e-mail addresses.
    return {std::string(kind) + ":acct:" + token_hash(lower(account)), 3};
}

ThrottleKey address_key(std::string_view kind, const http::Request& req) {
    return {std::string(kind) + ":addr:" + req.client_address, 20};
}

void Throttle::begin_attempt(store::Transaction& tx, const http::Request& req,
                             const std::vector<ThrottleKey>& keys) const {
    const auto now = now_ms();
    std::int64_t wait_ms = 0;
    for (const auto& key : keys) {
        // The upsert locks the row until commit, so attempts through other processes queue up here
        // and each sees the count including all earlier attempts.
        auto rows = tx.query(
            "INSERT INTO throttle (key, failures, last_ms, prev_ms) VALUES (?, 1, ?, 0) "
            "ON CONFLICT (key) DO UPDATE SET "
            "failures = CASE WHEN throttle.last_ms < ? THEN 1 ELSE throttle.failures + 1 END, "
            "prev_ms = throttle.last_ms, last_ms = excluded.last_ms "
            "RETURNING failures, prev_ms",
            {key.key, now, now - forget_after_ms});
        const auto earlier_failures = rows.at(0).integer(0) - 1;
        const auto over = earlier_failures - key.free_attempts;
        if (over < 0) continue;
        const auto delay =
            std::min<std::int64_t>(base_delay_.count() << std::min<std::int64_t>(over, 20), max_delay_ms);
        wait_ms = std::max(wait_ms, rows[0].integer(1) + delay - now);
    }
    // Thrown inside the transaction: the early attempt is rolled back and does not count.
    if (wait_ms > 0)
        throw http::too_many_requests(req.text("Zu viele Versuche. Bitte warte einen Moment.",
                                               "Too many attempts. Please wait a moment."),
                                      (wait_ms + 999) / 1000);
}

void Throttle::succeeded(store::Transaction& tx, const ThrottleKey& account,
                         const ThrottleKey& address) const {
    tx.exec("DELETE FROM throttle WHERE key = ?", {account.key});
    tx.exec("UPDATE throttle SET failures = failures - 1 WHERE key = ? AND failures > 0", {address.key});
}

}  // namespace qv::auth
