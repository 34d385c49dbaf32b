// The request pipeline around the router: request id, language, CORS, debug parameters, bearer
// authentication, error mapping and the access log. `handle` is pure (no sockets), so tests and the
// fuzz target call it directly; the server only converts between the wire and these types.
#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "http/message.hpp"
#include "http/router.hpp"

namespace qv::http {

// Resolves a bearer token to its user id; empty for an unknown, expired or revoked token.
using Authenticator = std::function<std::optional<std::string>(std::string_view token)>;

struct PipelineOptions {
    std::vector<std::string> cors_origins;  // exact origins allowed to call from a browser
};

class Pipeline {
public:
    Pipeline(const Router& router, PipelineOptions options, Authenticator authenticator);

    Response handle(Request& req) const;
    // For the thread serving the connection: asynchronous handlers suspend instead of blocking it and
    // hand blocking work to `offload`.
    boost::asio::awaitable<Response> handle_async(Request& req, const Offload& offload) const;

private:
    std::chrono::steady_clock::time_point begin(Request& req) const;
    // Matches the route, checks access and runs a synchronous handler: the answer, or empty when the
    // route's handler is asynchronous.
    std::optional<Response> answer_in_place(Request& req, const Route*& route) const;
    Response failure(const Request& req, const Route* route, std::exception_ptr error) const;
    Response finish(const Request& req, const Route* route, Response res,
                    std::chrono::steady_clock::time_point started) const;
    static Response run_here(Request& req, const Route& route);
    void add_cors(const Request& req, Response& res) const;

    const Router& router_;
    PipelineOptions options_;
    Authenticator authenticator_;
};

// Parses an origin-form request target ("/a/b?x=1") into decoded path segments and query pairs.
// Returns false for a target that is not a valid origin form or whose parts are not valid UTF-8.
bool parse_target(std::string_view target, Request& req);

// Query keys every client call may carry; handlers never see them.
bool is_debug_parameter(std::string_view key);

}  // namespace qv::http
