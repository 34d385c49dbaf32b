/*
 * Reads, creates and serializes rows of the `users` table. `columns` fixes one column order that
 * the SELECTs, the INSERT and `from_row` all depend on by position. E-mail addresses are
 * normalized both when stored and when looked up, so matching ignores case and surrounding
 * whitespace. `user_json` turns the stored millisecond time stamps into ISO-8601 UTC text for
 * clients.
 */
#include "auth/users.hpp"

#include <algorithm>
#include <boost/json/array.hpp>
#include <cctype>
#include <ctime>

#include "auth/crypto.hpp"

namespace qv::auth {

namespace {
// The order is positional: `from_row` reads indexes 0 to 14 and `create_user` binds 15
// placeholders in this order, so a column added here must be added to both in the same place.
constexpr const char* columns =
    "id, state, email, new_email, password_hash, forename, surname, language, verification, "
    "news_email_notifications, tips_email_notifications, reminders_email_notifications, "
    "invite_code_disabled, "
    "added_ms, changed_ms";

User from_row(const store::Row& r) {
    User u;
    u.id = r.text(0);
    u.state = r.text(1);
    u.email = r.text(2);
    u.new_email = r.text(3);
    u.password_hash = r.text(4);
    u.forename = r.text(5);
    u.surname = r.text(6);
    u.language = r.text(7);
    u.verification = r.text(8);
    u.news_email_notifications = r.boolean(9);
    u.tips_email_notifications = r.boolean(10);
    u.reminders_email_notifications = r.boolean(11);
    u.invite_code_disabled = r.boolean(12);
    u.added_ms = r.integer(13);
    u.changed_ms = r.integer(14);
    return u;
}

// Splits milliseconds since the epoch into whole UTC seconds and a three-digit fraction, e.g. 1500
// gives "1970-01-01T00:00:01.500Z".
std::string iso_time(std::int64_t ms) {
    std::time_t seconds = ms / 1000;
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    char out[40];
    std::snprintf(out, sizeof out, "%s.%03dZ", buf, static_cast<int>(ms % 1000));
    return out;
}
}  // namespace

std::string normalize_email(std::string_view email) {
    while (!email.empty() && std::isspace(static_cast<unsigned char>(email.front()))) email.remove_prefix(1);
    while (!email.empty() && std::isspace(static_cast<unsigned char>(email.back()))) email.remove_suffix(1);
    std::string out(email);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::optional<User> find_user(store::Transaction& tx, const std::string& id) {
    // Built once on the first call and reused; a function-local static is initialized
    // thread-safely.
    static const std::string sql = std::string("SELECT ") + columns + " FROM users WHERE id = ?";
    auto rows = tx.query(sql, {id});
    if (rows.empty()) return std::nullopt;
    return from_row(rows[0]);
}

std::optional<User> find_user_by_email(store::Transaction& tx, std::string_view email) {
    auto normalized = normalize_email(email);
    // An address that is empty after trimming returns no user without running a query.
    if (normalized.empty()) return std::nullopt;
    static const std::string sql = std::string("SELECT ") + columns + " FROM users WHERE email = ?";
    auto rows = tx.query(sql, {normalized});
    if (rows.empty()) return std::nullopt;
    return from_row(rows[0]);
}

User create_user(store::Transaction& tx, User user) {
    user.id = random_id();
    user.email = normalize_email(user.email);
    // Both time stamps get the same instant at creation.
    user.added_ms = user.changed_ms = now_ms();
    // Empty `email` and `new_email` are bound as NULL rather than empty text, so several accounts
    // without an address can exist while the e-mail column rejects duplicates.
    tx.exec(std::string("INSERT INTO users (") + columns +
                ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {user.id, user.state, user.email.empty() ? store::Value() : store::Value(user.email),
             user.new_email.empty() ? store::Value() : store::Value(user.new_email), user.password_hash,
             user.forename, user.surname, user.language, user.verification, user.news_email_notifications,
             user.tips_email_notifications, user.reminders_email_notifications, user.invite_code_disabled,
             user.added_ms, user.changed_ms});
    return user;
}

// `passwordSet` tells clients only whether a hash exists; the hash itself is never sent.
boost::json::object user_json(const User& u) {
    return {
        {"id", u.id},
        {"state", u.state},
        {"added", iso_time(u.added_ms)},
        {"changed", iso_time(u.changed_ms)},
        {"email", u.email},
        {"newEmail", u.new_email},
        {"forename", u.forename},
        {"surname", u.surname},
        {"passwordSet", !u.password_hash.empty()},
        {"newsEmailNotifications", u.news_email_notifications},
        {"tipsEmailNotifications", u.tips_email_notifications},
        {"remindersEmailNotifications", u.reminders_email_notifications},
        {"verification", u.verification},
        {"language", u.language},
        {"discounts", boost::json::array()},
        {"vast", boost::json::object{{"requests", boost::json::array()}}},
        {"inviteCodeDisabled", u.invite_code_disabled},
    };
}

}  // namespace qv::auth
