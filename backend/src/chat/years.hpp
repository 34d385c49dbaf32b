// Which tax years an account has. A new account gets the four tax years before the current one and
// every legacy year the content has (an anonymous account only the newest, to start with), plus a test
// variant of the newest that is listed only on request. Years are added, never removed: a user who registers
// later gets the rest.
#pragma once

#include <chrono>
#include <string>

#include "chat/content.hpp"
#include "store/database.hpp"

namespace qv::chat {

struct YearSelection {
    bool every_content_year = false;  // the demo account: all years the content has
};

// True when the account misses a year it should have (a read transaction is enough to ask).
bool years_missing(store::Transaction& tx, const Catalog& catalog, const std::string& user_id,
                   std::chrono::sys_days today, YearSelection selection = {});

// Adds the missing years inside the caller's write transaction.
void add_missing_years(store::Transaction& tx, const Catalog& catalog, const std::string& user_id,
                       std::chrono::sys_days today, YearSelection selection = {});

// For `make run`: every content year for the demo account with this e-mail address.
void add_demo_years(store::Database& db, const std::string& email);

}  // namespace qv::chat
