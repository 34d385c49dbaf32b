// The pending submissions: each validate keeps what the year said at that moment (its answers, the tax
// result and the calculation in both languages) under a new submit id. A snapshot is written once and
// never changed; a later change of the year makes a new one at the next validate.
#pragma once

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/database.hpp"
#include "store/migrations.hpp"

namespace qv::submission {

struct Snapshot {
    std::string id;  // the submit id
    std::string user_id;
    std::string year_id;
    std::string year_kind = "taskBased";  // or "legacy"
    int tax_year = 0;
    std::int64_t year_revision = 0;  // the year's revision the snapshot was taken at
    std::string status = "pending";
    boost::json::object facts;          // every answer of the year by fact name
    boost::json::value result;          // the tax result (tax::toJson)
    boost::json::value calculation_de;  // the itemised calculation as the client reads it
    boost::json::value calculation_en;
    std::int64_t created_ms = 0;
};

std::vector<store::Migration> snapshot_migrations();

void insert_snapshot(store::Transaction& tx, const Snapshot& snapshot);
// Only the owner's snapshots are found; `year_id` must match too.
std::optional<Snapshot> find_snapshot(store::Transaction& tx, const std::string& user_id,
                                      const std::string& year_id, const std::string& submit_id);
// The snapshot of the year taken at `revision`, if any.
std::optional<Snapshot> snapshot_at(store::Transaction& tx, const std::string& user_id,
                                    const std::string& year_id, std::int64_t revision);

}  // namespace qv::submission
