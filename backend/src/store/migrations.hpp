// Versioned schema changes, kept per domain so each domain owns its tables:
//
//   const std::vector<qv::store::Migration> migrations = {
//       {"tax", 1, "CREATE TABLE tax_results (user_id TEXT NOT NULL, year INTEGER NOT NULL, ...)"},
//       {"tax", 2, "ALTER TABLE tax_results ADD COLUMN note TEXT"},
//   };
//
// `apply_migrations` runs every migration whose (domain, version) is not yet recorded, each in its
// own write transaction, in version order per domain. Several processes starting at once on one
// PostgreSQL database apply each migration exactly once. Where the engines need different SQL
// (auto-numbered keys, for example) give `postgresql_sql` as well.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/database.hpp"

namespace qv::store {

struct Migration {
    std::string domain;
    std::int64_t version;
    std::string sql;             // one or more statements
    std::string postgresql_sql;  // optional: replaces `sql` on PostgreSQL
};

// Throws std::invalid_argument for non-positive versions and for two different migrations under one
// version of a domain; the same migration listed by several modules is applied once.
void apply_migrations(Database& db, const std::vector<Migration>& migrations);

}  // namespace qv::store
