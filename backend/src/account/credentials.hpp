// Who may act on "users/{uid}" routes that are not plain bearer routes.
//
// Password-checked operations (e-mail change, password change, account deletion) carry Basic
// credentials of e-mail address and password instead of a bearer token. They count against the same
// throttle as password sign-in, and the account must be the one named by "{uid}".
#pragma once

#include "account/context.hpp"
#include "auth/users.hpp"
#include "http/message.hpp"

namespace qv::account {

bool has_basic_credentials(const http::Request& req);

// 401 for missing or wrong credentials (429 while throttled), 403 when they belong to another account.
auth::User password_checked_user(const http::Request& req, const AccountContext& ctx);

// For routes that accept either kind: the user of the bearer token, which must own "{uid}" (401, 403).
std::string bearer_owner(const http::Request& req, const AccountContext& ctx);

}  // namespace qv::account
