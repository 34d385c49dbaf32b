#include "core/service.hpp"

#include <algorithm>
#include <boost/json/object.hpp>
#include <thread>

#include "auth/crypto.hpp"
#include "http/message.hpp"

namespace qv {

Service::Service(Config config, std::vector<Module> modules) : config_(std::move(config)) {
    auth::init_crypto();
    const unsigned threads =
        config_.threads ? config_.threads : std::max(1u, std::thread::hardware_concurrency());
    config_.threads = threads;
    // Every PostgreSQL statement is a round trip to another process: more requests than there are
    // I/O threads wait on it at a time, each on its own thread and connection. Writes wait for their
    // group commit on both engines: the more of them wait, the more share one commit. With PostgreSQL
    // the writers waiting for a batch fill the next one meanwhile. SQLite has one writer whose commit
    // takes microseconds: a few threads keep it busy, more only cost switches between them.
    const bool local_database = config_.database_url.starts_with("sqlite:");
    handler_threads_ = (local_database ? 2 : 8) * threads;
    db_ = store::open_database(config_.database_url,
                               {.pool_size = static_cast<int>(std::max(threads, handler_threads_)) + 1});

    std::vector<store::Migration> migrations;
    for (const auto& m : modules)
        migrations.insert(migrations.end(), m.migrations.begin(), m.migrations.end());
    store::apply_migrations(*db_, migrations);

    tokens_ = std::make_unique<auth::TokenService>(*db_, config_);
    context_ = std::make_unique<ServiceContext>(ServiceContext{config_, *db_, *tokens_});

    router_.add(
        http::Method::get, "health", http::Access::open,
        [](http::Request&) {
            return http::Response::json(boost::json::object{{"status", "ok"}});
        },
        http::Cost::quick);
    for (const auto& m : modules)
        if (m.register_routes) m.register_routes(router_, *context_);

    pipeline_ = std::make_unique<http::Pipeline>(
        router_, http::PipelineOptions{config_.cors_origins},
        [tokens = tokens_.get()](std::string_view token) { return tokens->authenticate(token); });
}

}  // namespace qv
