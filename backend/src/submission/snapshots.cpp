/*
 * Stores snapshots in the `submissions` table and reads them back. The JSON members are written as
 * serialised text and parsed again when read. One column list serves both the insert and the
 * selects, so its order is the order `snapshot_from` reads by index and the order
 * `insert_snapshot` binds its values. Lookups are scoped to the owner and the year: by submit id,
 * or as the newest snapshot at one revision.
 */
#include "submission/snapshots.hpp"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

namespace qv::submission {

namespace json = boost::json;

namespace {

// Changing the order of these columns also requires changing the indexes in `snapshot_from` and
// the value order in `insert_snapshot`.
#define QV_SNAPSHOT_COLUMNS                                                                             \
    "id, user_id, year_id, year_kind, tax_year, year_revision, status, facts, result, calculation_de, " \
    "calculation_en, created_ms"

Snapshot snapshot_from(const store::Row& row) {
    Snapshot s;
    s.id = row.text(0);
    s.user_id = row.text(1);
    s.year_id = row.text(2);
    s.year_kind = row.text(3);
    s.tax_year = static_cast<int>(row.integer(4));
    s.year_revision = row.integer(5);
    s.status = row.text(6);
    // `as_object` throws when the stored facts text is valid JSON but not an object.
    s.facts = json::parse(row.text(7)).as_object();
    s.result = json::parse(row.text(8));
    s.calculation_de = json::parse(row.text(9));
    s.calculation_en = json::parse(row.text(10));
    s.created_ms = row.integer(11);
    return s;
}

}  // namespace

// Deleting a user removes that user's snapshots through the cascade, and the index on (user_id,
// year_id, year_revision) serves the lookup in `snapshot_at`.
std::vector<store::Migration> snapshot_migrations() {
    return {{"submission", 1, R"(
CREATE TABLE submissions (
    id TEXT PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    year_id TEXT NOT NULL,
    year_kind TEXT NOT NULL,
    tax_year INTEGER NOT NULL,
    year_revision BIGINT NOT NULL,
    status TEXT NOT NULL,
    facts TEXT NOT NULL,
    result TEXT NOT NULL,
    calculation_de TEXT NOT NULL,
    calculation_en TEXT NOT NULL,
    created_ms BIGINT NOT NULL
);
CREATE INDEX submissions_year ON submissions (user_id, year_id, year_revision);
)",
             ""}};
}

// There is no conflict handling, so inserting a snapshot whose id already exists fails on the
// primary key.
void insert_snapshot(store::Transaction& tx, const Snapshot& s) {
    tx.exec("INSERT INTO submissions (" QV_SNAPSHOT_COLUMNS ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {s.id, s.user_id, s.year_id, s.year_kind, s.tax_year, s.year_revision, s.status,
             json::serialize(s.facts), json::serialize(s.result), json::serialize(s.calculation_de),
             json::serialize(s.calculation_en), s.created_ms});
}

std::optional<Snapshot> find_snapshot(store::Transaction& tx, const std::string& user_id,
                                      const std::string& year_id, const std::string& submit_id) {
    // Filtering on `user_id` and `year_id` as well as the id means a submit id belonging to
    // another user or another year finds nothing.
    auto rows = tx.query("SELECT " QV_SNAPSHOT_COLUMNS
                         " FROM submissions WHERE id = ? AND user_id = ? AND year_id = ?",
                         {submit_id, user_id, year_id});
    if (rows.empty()) return std::nullopt;
    return snapshot_from(rows[0]);
}

std::optional<Snapshot> snapshot_at(store::Transaction& tx, const std::string& user_id,
                                    const std::string& year_id, std::int64_t revision) {
    // When several snapshots share one revision, only the newest by `created_ms` is returned.
    auto rows = tx.query("SELECT " QV_SNAPSHOT_COLUMNS
                         " FROM submissions WHERE user_id = ? AND year_id = ? AND year_revision = ? "
                         "ORDER BY created_ms DESC LIMIT 1",
                         {user_id, year_id, revision});
    if (rows.empty()) return std::nullopt;
    return snapshot_from(rows[0]);
}

}  // namespace qv::submission
