// Reasons that stop an account from being deleted, placed and released by the domains that own them:
// an unpaid invoice (deletion answers 402) or data that must be kept, such as a return sent to the tax
// office (deletion answers 409 unless the user confirms with `force`).
//
//   account::place_hold(tx, user_id, account::Hold::unpaid, order_id);
//   account::release_hold(tx, user_id, account::Hold::unpaid, order_id);
//
// Deleting an account deletes its users row; tables of other domains that belong to a user should
// reference users(id) ON DELETE CASCADE so their rows go with it.
#pragma once

#include <string>

#include "store/database.hpp"

namespace qv::account {

enum class Hold { unpaid, data_stored };

void place_hold(store::Transaction& tx, const std::string& user_id, Hold hold, const std::string& reference);
void release_hold(store::Transaction& tx, const std::string& user_id, Hold hold,
                  const std::string& reference);
bool has_hold(store::Transaction& tx, const std::string& user_id, Hold hold);

}  // namespace qv::account
