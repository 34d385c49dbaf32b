/*
 * Records account holds as rows of account_holds, keyed by user, kind name and reference. Each
 * call runs inside the caller's transaction, so a hold commits or rolls back together with the
 * work that placed or released it.
 */
#include "account/holds.hpp"

#include "auth/crypto.hpp"

namespace qv::account {

namespace {
const char* name_of(Hold hold) {
    // Every kind other than unpaid maps to "data_stored". These names are what the kind column
    // stores and matches.
    return hold == Hold::unpaid ? "unpaid" : "data_stored";
}
}  // namespace

void place_hold(store::Transaction& tx, const std::string& user_id, Hold hold, const std::string& reference) {
    // The conflict clause makes placing the same hold twice a no-op, so callers may repeat it.
    // added_ms is the server clock at the first placement.
    tx.exec(
        "INSERT INTO account_holds (user_id, kind, reference, added_ms) VALUES (?, ?, ?, ?) "
        "ON CONFLICT (user_id, kind, reference) DO NOTHING",
        {user_id, name_of(hold), reference, auth::now_ms()});
}

void release_hold(store::Transaction& tx, const std::string& user_id, Hold hold,
                  const std::string& reference) {
    tx.exec("DELETE FROM account_holds WHERE user_id = ? AND kind = ? AND reference = ?",
            {user_id, name_of(hold), reference});
}

// True when any reference of this kind exists for the user, so one unpaid order is enough. The
// reference plays no part here.
bool has_hold(store::Transaction& tx, const std::string& user_id, Hold hold) {
    return !tx.query("SELECT 1 FROM account_holds WHERE user_id = ? AND kind = ? LIMIT 1",
                     {user_id, name_of(hold)})
                .empty();
}

}  // namespace qv::account
