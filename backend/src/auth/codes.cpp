/*
 * Stores one-time codes in one_time_codes as hashes and checks them. Short codes belong to one
 * user and purpose, are replaced on each issue, are hashed with their row id, and are checked by
 * hashing the typed code per candidate row. Link codes are long random tokens found directly by
 * their hash. Both checks end in use(), which reports expiry and marks the row used with a
 * conditional UPDATE, so a code succeeds at most once.
 */
#include "auth/codes.hpp"

#include "auth/crypto.hpp"

namespace qv::auth {

namespace {
std::int64_t expiry(std::chrono::seconds ttl) {
    // E.g. a ttl of 15 minutes gives now + 900,000 ms.
    return now_ms() + std::chrono::duration_cast<std::chrono::milliseconds>(ttl).count();
}

// Short codes are few enough to guess offline from a hash alone; the row id acts as salt.
std::string short_hash(const std::string& id, std::string_view code) {
    return token_hash(id + ":" + std::string(code));
}

std::string canonical_short_code(std::string_view typed) {
    std::string out;
    for (const char c : typed) {
        // "ABCD-efgh", "abcd efgh" and "abcdefgh" all become "abcdefgh". Only ASCII A–Z are
        // lowered; digits pass unchanged.
        if (c == '-' || c == ' ' || c == '\t') continue;
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

CodeCheck use(store::Transaction& tx, const store::Row& row) {
    CodeCheck check;
    check.user_id = row.text(1);
    check.payload = row.text(2);
    // An expired code is reported but not marked used; user_id and payload are still filled.
    if (row.integer(3) <= now_ms()) {
        check.status = CodeCheck::expired;
        return check;
    }
    // The used_ms IS NULL condition lets only one check mark the row. A check that finds the row
    // already marked gets unknown.
    check.status = tx.exec("UPDATE one_time_codes SET used_ms = ? WHERE id = ? AND used_ms IS NULL",
                           {now_ms(), row.text(0)}) == 1
                       ? CodeCheck::valid
                       : CodeCheck::unknown;
    return check;
}
}  // namespace

std::string issue_short_code(store::Transaction& tx, std::string_view purpose, const std::string& user_id,
                             ShortCodeForm form, std::chrono::seconds ttl, std::string_view payload) {
    // All short codes of this user and purpose are deleted, used or not, so only the new one can
    // match.
    tx.exec("DELETE FROM one_time_codes WHERE purpose = ? AND user_id = ? AND kind = 'short'",
            {purpose, user_id});
    const auto id = random_id();
    const auto code = form == ShortCodeForm::six_digits ? random_digits(6) : random_letters(8);
    tx.exec(
        "INSERT INTO one_time_codes (id, kind, purpose, user_id, code_hash, payload, expires_ms) "
        "VALUES (?, 'short', ?, ?, ?, ?, ?)",
        {id, purpose, user_id, short_hash(id, code), payload, expiry(ttl)});
    // The letters are hashed without the hyphen, which matches what canonical_short_code leaves of
    // "abcd-efgh".
    return form == ShortCodeForm::six_digits ? code : code.substr(0, 4) + "-" + code.substr(4);
}

std::string issue_link_code(store::Transaction& tx, std::string_view purpose, const std::string& user_id,
                            std::chrono::seconds ttl, std::string_view payload) {
    auto code = random_token(24);
    tx.exec(
        "INSERT INTO one_time_codes (id, kind, purpose, user_id, code_hash, payload, expires_ms) "
        "VALUES (?, 'link', ?, ?, ?, ?, ?)",
        {random_id(), purpose, user_id, token_hash(code), payload, expiry(ttl)});
    return code;
}

void withdraw_codes(store::Transaction& tx, std::string_view purpose, const std::string& user_id) {
    tx.exec("DELETE FROM one_time_codes WHERE purpose = ? AND user_id = ? AND used_ms IS NULL",
            {purpose, user_id});
}

CodeCheck consume_short_code(store::Transaction& tx, std::string_view purpose, const std::string& user_id,
                             std::string_view code) {
    auto rows = tx.query(
        "SELECT id, user_id, payload, expires_ms, code_hash FROM one_time_codes "
        "WHERE purpose = ? AND user_id = ? AND kind = 'short' AND used_ms IS NULL",
        {purpose, user_id});
    const auto canonical = canonical_short_code(code);
    // Each row's hash is salted with its own id, so the typed code is hashed once per row and
    // compared in constant time.
    for (const auto& row : rows)
        if (constant_time_equal(short_hash(row.text(0), canonical), row.text(4))) return use(tx, row);
    // No match gives the default CodeCheck: status unknown and an empty user_id.
    return {};
}

CodeCheck consume_link_code(store::Transaction& tx, std::string_view purpose, std::string_view code) {
    // An empty code or one over 128 characters is answered unknown without hashing or a query.
    if (code.empty() || code.size() > 128) return {};
    auto rows = tx.query(
        "SELECT id, user_id, payload, expires_ms FROM one_time_codes "
        "WHERE code_hash = ? AND purpose = ? AND kind = 'link' AND used_ms IS NULL",
        {token_hash(code), purpose});
    if (rows.empty()) return {};
    return use(tx, rows[0]);
}

}  // namespace qv::auth
