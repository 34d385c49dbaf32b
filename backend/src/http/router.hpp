// Route table. Patterns are relative paths whose "{name}" segments become path parameters:
//
//   router.add(Method::get, "users/{uid}/devices", Access::owner, [&](Request& req) { ... });
//
// Access::owner needs a valid bearer token whose user equals the "{uid}" parameter (another user's id
// answers 403); Access::user needs any valid bearer token; Access::open needs none. Literal segments
// win over parameters, so "users/{uid}/pending" and "users/{uid}/{other}" can live side by side.
#pragma once

#include <boost/asio/awaitable.hpp>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "http/message.hpp"

namespace qv::http {

enum class Access { open, user, owner };

// Whether a handler may wait (on a database across the network) or mostly answers from memory. Where
// the server has a handler pool, quick handlers run on the I/O thread: the hop would cost more.
enum class Cost { may_wait, quick };

using Handler = std::function<Response(Request&)>;

// Runs blocking work (password hashing, a read across the network) where it holds up no other
// connection, and resumes once it is done.
using Offload = std::function<boost::asio::awaitable<void>(std::function<void()>)>;
// A handler that runs on the connection's thread and suspends instead of blocking it, e.g. while its
// write waits for the commit (store/async_write.hpp).
using AsyncHandler = std::function<boost::asio::awaitable<Response>(Request&, const Offload&)>;

struct Route {
    Method method;
    std::string pattern;  // also what the access log prints, so secrets in paths never reach a log
    Access access;
    Handler handler;             // exactly one of the two is set
    AsyncHandler async_handler;  // (its route is `Cost::quick`: it never blocks its thread)
    Cost cost;
    std::size_t body_limit = 0;  // 0: the server's limit (see Router::allow_body)
};

struct Match {
    const Route* route = nullptr;  // null: no route for this method
    std::vector<Method> allowed;   // methods the path has (empty: unknown path)
    std::vector<std::pair<std::string, std::string>> params;
};

class Router {
public:
    Router();
    ~Router();
    Router(const Router&) = delete;
    Router& operator=(const Router&) = delete;

    // Throws std::invalid_argument for a duplicate method + pattern or a malformed pattern.
    void add(Method method, std::string_view pattern, Access access, Handler handler,
             Cost cost = Cost::may_wait);
    void add_async(Method method, std::string_view pattern, Access access, AsyncHandler handler);

    // Lets the requests of one route (an upload) carry bodies up to `bytes`; others keep the server's
    // limit. Throws std::invalid_argument when the route does not exist.
    void allow_body(Method method, std::string_view pattern, std::size_t bytes);
    // The largest body any route allows (0 when none raised its limit).
    std::size_t largest_body_limit() const;

    Match match(Method method, const std::vector<std::string>& path) const;

    struct Node;  // internal tree node

private:
    void add_route(Route route);

    std::unique_ptr<Node> root_;
    std::vector<std::unique_ptr<Route>> routes_;
};

}  // namespace qv::http
