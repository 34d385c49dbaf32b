// Accounts: sign-in requests, profile, e-mail and password flows, deletion, devices and push tokens,
// SMS verification and the client information endpoints.
#pragma once

#include "core/module.hpp"

namespace qv::account {

Module account_module();

}  // namespace qv::account
