// The assembled service: database opened and migrated, every module's routes registered, the
// request pipeline ready. main() serves it over HTTP; tests drive it in-process or over loopback.
#pragma once

#include <memory>

#include "auth/tokens.hpp"
#include "config/config.hpp"
#include "core/context.hpp"
#include "core/module.hpp"
#include "http/pipeline.hpp"
#include "http/router.hpp"
#include "http/server.hpp"
#include "store/database.hpp"

namespace qv {

class Service {
public:
    // Opens the database, applies the migrations of `modules` (default: all) and registers their routes.
    explicit Service(Config config, std::vector<Module> modules = all_modules());

    const Config& config() const { return config_; }
    store::Database& db() { return *db_; }
    http::Router& router() { return router_; }
    http::Pipeline& pipeline() { return *pipeline_; }
    ServiceContext& context() { return *context_; }

    // A server for this service (not yet running); port 0 in the configuration picks a free port.
    std::unique_ptr<http::Server> make_server() const;

private:
    Config config_;
    unsigned handler_threads_ = 0;  // see http::ServerOptions
    std::unique_ptr<store::Database> db_;
    std::unique_ptr<auth::TokenService> tokens_;
    std::unique_ptr<ServiceContext> context_;
    http::Router router_;
    std::unique_ptr<http::Pipeline> pipeline_;
};

}  // namespace qv
