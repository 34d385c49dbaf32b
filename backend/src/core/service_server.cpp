// Kept apart from service.cpp so that targets without sockets (the fuzz target) need not build the
// server.
#include "core/service.hpp"

namespace qv {

std::unique_ptr<http::Server> Service::make_server() const {
    http::ServerOptions options;
    options.host = config_.listen_host;
    options.port = config_.listen_port;
    options.threads = config_.threads;
    options.handler_threads = handler_threads_;
    // SQLite reads are local and short, and most GET requests only read: the hop to the pool would
    // cost more than they wait.
    const bool local_reads = config_.database_url.starts_with("sqlite:");
    options.handle_inline = [this, local_reads](const http::Request& req) {
        if (local_reads && (req.method == http::Method::get || req.method == http::Method::head)) return true;
        const auto* route = router_.match(req.method, req.path).route;
        return route && route->cost == http::Cost::quick;
    };
    options.body_limit = config_.body_limit;
    options.largest_body_limit = router_.largest_body_limit();
    options.body_limit_for = [this](const http::Request& req) {
        const auto* route = router_.match(req.method, req.path).route;
        return route && route->body_limit ? route->body_limit : config_.body_limit;
    };
    options.request_timeout = config_.request_timeout;
    return http::make_server(options, *pipeline_);
}

}  // namespace qv
