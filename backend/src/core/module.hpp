// How a domain plugs into the service. Each domain exposes one function returning its Module, e.g.
//
//   // tax/module.hpp
//   qv::Module tax_module();
//
//   // tax/module.cpp
//   qv::Module tax_module() {
//       return {"tax", tax_migrations(), [](qv::http::Router& router, qv::ServiceContext& ctx) {
//                   router.add(qv::http::Method::get, "v2/years/{yearId}/taxcalc", qv::http::Access::user,
//                              [&ctx](qv::http::Request& req) { return ...; });
//               }};
//   }
//
// and adds one line to the list in core/modules.cpp. Migrations of all modules are applied at start
// (store/migrations.hpp); then every module registers its routes.
//
// Handlers: read the user with `req.authenticated_user()`, path parameters with `req.param("uid")`,
// bodies with the helpers of http/body.hpp, and fail by throwing the errors of http/errors.hpp
// (`throw http::conflict(req.text("...", "..."))`). Answer with `http::Response::json(...)`.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/context.hpp"
#include "http/router.hpp"
#include "store/migrations.hpp"

namespace qv {

struct Module {
    std::string name;
    std::vector<store::Migration> migrations;
    std::function<void(http::Router&, ServiceContext&)> register_routes;
};

// Every module of the service, in start order.
std::vector<Module> all_modules();

}  // namespace qv
