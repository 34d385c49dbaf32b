#include "store/migrations.hpp"

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <stdexcept>

namespace qv::store {

namespace {
// Serialises concurrent starts on one PostgreSQL database (SQLite's BEGIN IMMEDIATE already does).
void lock_schema(Transaction& tx) {
    if (tx.engine() == Engine::postgresql) tx.query("SELECT pg_advisory_xact_lock(4711002)");
}
}  // namespace

void apply_migrations(Database& db, const std::vector<Migration>& migrations) {
    // Domains in the order they are listed (a domain may build on the tables of one listed before it),
    // versions in ascending order within each.
    std::vector<std::pair<std::string, std::map<std::int64_t, const Migration*>>> by_domain;
    for (const auto& m : migrations) {
        if (m.domain.empty() || m.version <= 0)
            throw std::invalid_argument("migration needs a domain and a positive version");
        auto it = std::find_if(by_domain.begin(), by_domain.end(),
                               [&](const auto& d) { return d.first == m.domain; });
        if (it == by_domain.end()) it = by_domain.insert(by_domain.end(), {m.domain, {}});
        auto [listed, added] = it->second.emplace(m.version, &m);
        // Several modules may list one shared migration (the outbox queue's table); anything else
        // under the same version is a mistake.
        const bool same = listed->second->sql == m.sql && listed->second->postgresql_sql == m.postgresql_sql;
        if (!added && !same)
            throw std::invalid_argument("duplicate migration " + m.domain + " " + std::to_string(m.version));
    }

    db.write([](Transaction& tx) {
        lock_schema(tx);
        tx.exec_script(
            "CREATE TABLE IF NOT EXISTS schema_migrations (domain TEXT NOT NULL, version BIGINT NOT NULL, "
            "applied_ms BIGINT NOT NULL, PRIMARY KEY (domain, version))");
    });

    for (const auto& [domain, versions] : by_domain) {
        for (const auto& [version, m] : versions) {
            db.write([&, m = m](Transaction& tx) {
                lock_schema(tx);
                auto done = tx.query("SELECT 1 FROM schema_migrations WHERE domain = ? AND version = ?",
                                     {m->domain, m->version});
                if (!done.empty()) return;
                tx.exec_script(tx.engine() == Engine::postgresql && !m->postgresql_sql.empty()
                                   ? m->postgresql_sql
                                   : m->sql);
                tx.exec("INSERT INTO schema_migrations (domain, version, applied_ms) VALUES (?, ?, ?)",
                        {m->domain, m->version,
                         static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                       std::chrono::system_clock::now().time_since_epoch())
                                                       .count())});
            });
        }
    }
}

}  // namespace qv::store
