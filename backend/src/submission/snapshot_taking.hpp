// From the interview's stored year to a snapshot: its answers, its tax result and the calculation.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "chat/content.hpp"
#include "store/database.hpp"
#include "submission/snapshots.hpp"

namespace qv::submission {

// The year's interview is not complete: the tasks still to do, in the year's order.
class NotReady : public std::runtime_error {
public:
    NotReady(int tax_year, std::vector<std::string> task_ids)
        : std::runtime_error("year not ready"), tax_year_(tax_year), task_ids_(std::move(task_ids)) {}
    int tax_year() const { return tax_year_; }
    const std::vector<std::string>& task_ids() const { return task_ids_; }

private:
    int tax_year_;
    std::vector<std::string> task_ids_;
};

// The answers contradict each other so that no tax can be computed; `field` names the engine's field.
class CannotCompute : public std::runtime_error {
public:
    explicit CannotCompute(std::string field)
        : std::runtime_error("cannot compute"), field_(std::move(field)) {}
    const std::string& field() const { return field_; }

private:
    std::string field_;
};

// The snapshot of the year as it stands now: the one already kept at the year's current revision, or
// a new one (not stored; `kept` tells). Nullopt when the user has no such year. With `ready_only`,
// throws NotReady for a year whose interview is not complete. Throws CannotCompute.
struct CurrentSnapshot {
    Snapshot snapshot;
    bool kept = false;
};
std::optional<CurrentSnapshot> current_snapshot(store::Transaction& tx, const chat::Catalog& catalog,
                                                const std::string& user_id, const std::string& year_id,
                                                bool ready_only);

}  // namespace qv::submission
