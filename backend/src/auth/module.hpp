// OAuth 2 (token, revoke), anonymous registration and reading the own user record.
#pragma once

#include "config/config.hpp"
#include "core/module.hpp"
#include "store/database.hpp"

namespace qv::auth {

// Purpose of the e-mailed one-time codes that the token endpoint accepts with X-Auth-Method "passwordless".
inline constexpr std::string_view signin_code_purpose = "signin";

Module auth_module();

// Creates the account (or resets its password) so local runs have a known sign-in.
void seed_demo_account(store::Database& db, const DemoAccount& demo);

}  // namespace qv::auth
