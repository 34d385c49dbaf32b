// What every domain's handlers may use. Built once in main before any route is registered and alive
// until the service stops, so handlers may capture it by reference.
#pragma once

#include "config/config.hpp"
#include "store/database.hpp"

namespace qv::auth {
class TokenService;
}

namespace qv {

struct ServiceContext {
    const Config& config;
    store::Database& db;
    auth::TokenService& tokens;
};

}  // namespace qv
