/*
 * Keeps routes in a trie of path segments: each Node has literal children keyed by segment text,
 * at most one parameter child with a single name, and its routes by method. add and add_async
 * build Route objects owned by routes_ and register raw pointers to them in the trie. match walks
 * the trie depth-first, collecting parameter values, and reports the methods allowed at the node
 * it reaches. Registration errors throw invalid_argument while routes are being set up.
 */
#include "http/router.hpp"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace qv::http {

struct Router::Node {
    std::map<std::string, std::unique_ptr<Node>, std::less<>> literals;
    // Only one parameter child exists per node, so "{id}" and "{uid}" cannot both appear at the
    // same position.
    std::unique_ptr<Node> parameter;
    std::string parameter_name;
    std::map<Method, const Route*> routes;
};

Router::Router() : root_(std::make_unique<Node>()) {}
Router::~Router() = default;

namespace {
// Empty pieces are skipped, so "/users/{uid}/" splits into ["users","{uid}"].
std::vector<std::string_view> split(std::string_view pattern) {
    std::vector<std::string_view> parts;
    while (!pattern.empty()) {
        auto slash = pattern.find('/');
        auto part = pattern.substr(0, slash);
        if (!part.empty()) parts.push_back(part);
        if (slash == std::string_view::npos) break;
        pattern.remove_prefix(slash + 1);
    }
    return parts;
}
}  // namespace

void Router::add(Method method, std::string_view pattern, Access access, Handler handler, Cost cost) {
    add_route(Route{method, std::string(pattern), access, std::move(handler), {}, cost});
}

void Router::add_async(Method method, std::string_view pattern, Access access, AsyncHandler handler) {
    add_route(Route{method, std::string(pattern), access, {}, std::move(handler), Cost::quick});
}

void Router::add_route(Route route) {
    const std::string_view pattern = route.pattern;
    Node* node = root_.get();
    for (auto part : split(pattern)) {
        if (part.front() == '{') {
            // A parameter needs at least one name character between the braces, so "{}" is
            // rejected.
            if (part.size() < 3 || part.back() != '}')
                throw std::invalid_argument("malformed route: " + std::string(pattern));
            std::string name(part.substr(1, part.size() - 2));
            if (!node->parameter) {
                node->parameter = std::make_unique<Node>();
                node->parameter_name = name;
            } else if (node->parameter_name != name) {
                throw std::invalid_argument("route parameter named differently at the same place: " +
                                            std::string(pattern));
            }
            node = node->parameter.get();
        } else {
            auto& child = node->literals[std::string(part)];
            if (!child) child = std::make_unique<Node>();
            node = child.get();
        }
    }
    // Owner routes must name {uid}, because the pipeline compares that parameter with the
    // signed-in user.
    if (route.access == Access::owner && pattern.find("{uid}") == std::string_view::npos)
        throw std::invalid_argument("owner route without {uid}: " + std::string(pattern));
    if (node->routes.count(route.method))
        throw std::invalid_argument("duplicate route: " + std::string(pattern));
    // Each Route sits in its own unique_ptr so the pointer stored in the trie stays valid as
    // routes_ grows.
    routes_.push_back(std::make_unique<Route>(std::move(route)));
    node->routes[routes_.back()->method] = routes_.back().get();
}

// Finds the route by exact pattern text, so it must be called after that route was added.
void Router::allow_body(Method method, std::string_view pattern, std::size_t bytes) {
    for (auto& route : routes_)
        if (route->method == method && route->pattern == pattern) {
            route->body_limit = bytes;
            return;
        }
    throw std::invalid_argument("no route to allow a larger body: " + std::string(pattern));
}

std::size_t Router::largest_body_limit() const {
    std::size_t largest = 0;
    for (const auto& route : routes_) largest = std::max(largest, route->body_limit);
    return largest;
}

namespace {
// Depth-first: literal children before the parameter child; the first node reached with any route wins.
const Router::Node* find(const Router::Node* node, const std::vector<std::string>& path, std::size_t i,
                         std::vector<std::pair<std::string, std::string>>& params) {
    // A node reached at the end of the path without routes returns null, so the search backtracks
    // and tries the parameter branch. Example: with GET /a/b and GET /{x}/c, the path /a/c fails
    // under literal a, then matches through x=a; pop_back removes the binding of a failed branch.
    if (i == path.size()) return node->routes.empty() ? nullptr : node;
    if (auto it = node->literals.find(path[i]); it != node->literals.end())
        if (auto* found = find(it->second.get(), path, i + 1, params)) return found;
    if (node->parameter) {
        params.emplace_back(node->parameter_name, path[i]);
        if (auto* found = find(node->parameter.get(), path, i + 1, params)) return found;
        params.pop_back();
    }
    return nullptr;
}
}  // namespace

Match Router::match(Method method, const std::vector<std::string>& path) const {
    Match m;
    const Node* node = find(root_.get(), path, 0, m.params);
    if (!node) return m;
    // Allowed methods are listed in enum order, as the std::map keeps them.
    for (const auto& [allowed, route] : node->routes) m.allowed.push_back(allowed);
    if (auto it = node->routes.find(method); it != node->routes.end())
        m.route = it->second;
    else if (method == Method::head) {
        if (auto get = node->routes.find(Method::get); get != node->routes.end()) m.route = get->second;
    }
    return m;
}

}  // namespace qv::http
