// The HTTP/1.1 server: one io_context per thread, each with its own SO_REUSEPORT acceptor on the same
// port, so the kernel spreads connections without locks between threads. Requests are handed to a
// Pipeline; the server only converts between the wire and http::Request/Response.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "http/pipeline.hpp"

namespace qv::http {

struct ServerOptions {
    std::string host = "127.0.0.1";
    std::uint16_t port = 8080;  // 0 picks a free port (see Server::port)
    unsigned threads = 1;
    // When not 0, requests are handled on a separate pool of this many threads, so that handlers
    // waiting on a database across the network do not hold up the connections of their I/O thread.
    unsigned handler_threads = 0;
    // Requests for which this answers true are handled on the I/O thread all the same: cheap ones
    // (the hop to the pool would cost more than the work) and those whose handlers suspend instead of
    // blocking (Router::add_async).
    std::function<bool(const Request&)> handle_inline;
    std::size_t body_limit = 1024 * 1024;
    // Routes that take larger bodies (uploads): the limit for a request whose header was read, at
    // most `largest_body_limit`. Unset: `body_limit` for every request.
    std::function<std::size_t(const Request&)> body_limit_for;
    std::size_t largest_body_limit = 0;
    std::chrono::seconds request_timeout{30};  // for reading one request and writing its answer
    std::chrono::seconds idle_timeout{60};     // keep-alive connection without a request
    std::chrono::seconds shutdown_grace{10};   // in-flight requests may finish this long after stop()
};

class Server {
public:
    virtual ~Server() = default;
    virtual std::uint16_t port() const = 0;
    // Serves until stop(); SIGTERM and SIGINT call stop().
    virtual void run() = 0;
    // Stops accepting, lets requests in flight finish, closes idle connections. Thread-safe.
    virtual void stop() = 0;
};

// Binds immediately (throws std::system_error when the address is taken).
std::unique_ptr<Server> make_server(const ServerOptions& options, const Pipeline& pipeline);

}  // namespace qv::http
