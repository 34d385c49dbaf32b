/*
 * Works out which tax years an account should have and inserts the ones it lacks. `wanted` turns
 * the catalog's years and today's date into (year, variant) pairs, `missing` drops the pairs the
 * account already has a row for, and `years_missing` and `add_missing_years` both build on that
 * list, so a check and the addition that follows it agree on what is absent. `add_demo_years`
 * loads the catalog itself and runs the addition in its own write transaction.
 */
#include "chat/years.hpp"

#include <algorithm>

#include "auth/users.hpp"
#include "chat/answers.hpp"
#include "chat/ids.hpp"
#include "chat/records.hpp"

namespace qv::chat {

namespace {

struct WantedYear {
    int year;
    bool variant;
};

bool is_anonymous(store::Transaction& tx, const std::string& user_id) {
    auto user = auth::find_user(tx, user_id);
    return user && user->state == "temporary";
}

std::vector<WantedYear> wanted(const Catalog& catalog, std::chrono::sys_days today, bool anonymous,
                               YearSelection selection) {
    // The window is the four calendar years before today's: with today in 2025, content years 2021
    // through 2024 qualify, plus every legacy year, or every content year with
    // `every_content_year`.
    int current = static_cast<int>(std::chrono::year_month_day(today).year());
    std::vector<int> years;
    for (const auto& [year, content] : catalog.years())
        if (selection.every_content_year || content->legacy || (year >= current - 4 && year <= current - 1))
            years.push_back(year);
    std::vector<WantedYear> out;
    // With no qualifying year there is no newest year either, so nothing is wanted, not even a
    // test variant.
    if (years.empty()) return out;
    int newest = *std::max_element(years.begin(), years.end());
    // An anonymous account gets only the newest year, with no test variant.
    if (anonymous) return {{newest, false}};
    for (int y : years) out.push_back({y, false});
    // The test variant is always of the newest year, added after the plain years.
    out.push_back({newest, true});
    return out;
}

std::vector<WantedYear> missing(store::Transaction& tx, const Catalog& catalog, const std::string& user_id,
                                std::chrono::sys_days today, YearSelection selection, bool& anonymous) {
    // Reported through the out-parameter so `add_missing_years` can mark the new rows without a
    // second user lookup.
    anonymous = is_anonymous(tx, user_id);
    auto have = user_years(tx, user_id);
    std::vector<WantedYear> out;
    for (const auto& w : wanted(catalog, today, anonymous, selection)) {
        bool present = std::any_of(have.begin(), have.end(), [&](const YearRow& y) {
            // A row counts only when both year and variant match, so a plain year does not stand
            // in for its test variant.
            return y.year == w.year && y.variant == w.variant;
        });
        if (!present) out.push_back(w);
    }
    return out;
}

}  // namespace

bool years_missing(store::Transaction& tx, const Catalog& catalog, const std::string& user_id,
                   std::chrono::sys_days today, YearSelection selection) {
    bool anonymous = false;
    return !missing(tx, catalog, user_id, today, selection, anonymous).empty();
}

void add_missing_years(store::Transaction& tx, const Catalog& catalog, const std::string& user_id,
                       std::chrono::sys_days today, YearSelection selection) {
    bool anonymous = false;
    for (const auto& w : missing(tx, catalog, user_id, today, selection, anonymous)) {
        // Each missing year came from `catalog.years()`, so the lookup is expected to find its
        // content.
        const YearContent* content = catalog.year(w.year);
        YearRow row;
        row.id = new_id();
        row.user_id = user_id;
        row.year = w.year;
        row.variant = w.variant;
        row.scope = w.variant ? "test" : "production";
        row.version = content->version;
        if (anonymous) row.context_facts["account.anonymous"] = true;
        // Creation and change time start equal.
        row.created_ms = row.changed_ms = now_ms();
        std::vector<std::string> task_ids;
        for (const auto& task : content->tasks) task_ids.push_back(task.id);
        insert_year(tx, row, task_ids);
    }
}

void add_demo_years(store::Database& db, const std::string& email) {
    auto catalog = Catalog::load(default_content_dir());
    db.write([&](store::Transaction& tx) {
        auto user = auth::find_user_by_email(tx, email);
        // An address with no account adds nothing.
        if (user) add_missing_years(tx, catalog, user->id, today_utc(), {.every_content_year = true});
    });
}

}  // namespace qv::chat
