/*
 * Implements the request pipeline: begin assigns a request id and a language, then answer_in_place
 * matches the route. It answers CORS preflights, rejects unknown paths and methods, resolves the
 * bearer token, checks access and runs a synchronous handler. An asynchronous handler runs either
 * on a private io_context (handle through run_here) or by co_await (handle_async). failure turns
 * any std::exception into a JSON error answer; finish adds CORS headers, echoes X-Request-ID and
 * writes one access-log line. parse_target turns a raw target into decoded path segments and query
 * pairs, dropping debug parameters.
 */
#include "http/pipeline.hpp"

#include <sodium.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/use_future.hpp>
#include <boost/json/object.hpp>
#include <boost/url/parse.hpp>
#include <chrono>

#include "http/body.hpp"
#include "http/errors.hpp"

namespace qv::http {

namespace {

// Twelve random bytes become 24 lowercase hex characters; sodium_bin2hex needs one more byte for
// the terminating NUL, hence the 25-byte buffer.
std::string new_request_id() {
    std::array<unsigned char, 12> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    std::array<char, 25> hex{};
    sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
    return std::string(hex.data(), 24);
}

// A client's request id is kept when it is short and plain (it goes into logs); otherwise a new one.
std::string request_id_of(const Request& req) {
    if (auto id = req.headers.get("X-Request-ID")) {
        // Only 1 to 64 letters, digits, '-' or '_' are kept, so a client id cannot add spaces or
        // line breaks to a log line.
        if (!id->empty() && id->size() <= 64 && std::all_of(id->begin(), id->end(), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
            }))
            return std::string(*id);
    }
    return new_request_id();
}

// The first of "de"/"en" by preference weight; German when neither is named.
Language language_of(const Request& req) {
    // Example: "en-US,de;q=0.8" picks en (q 1 beats 0.8). "fr, de;q=0.5" ignores fr and picks de.
    // Because only a strictly larger q replaces the best, the first of two equal weights wins.
    auto header = req.headers.get("Accept-Language");
    if (!header) return Language::de;
    Language best = Language::de;
    double best_q = -1;
    std::string_view rest = *header;
    while (!rest.empty()) {
        auto comma = rest.find(',');
        auto item = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        auto semi = item.find(';');
        auto tag = item.substr(0, semi);
        while (!tag.empty() && tag.front() == ' ') tag.remove_prefix(1);
        while (!tag.empty() && tag.back() == ' ') tag.remove_suffix(1);
        double q = 1.0;
        if (semi != std::string_view::npos) {
            auto qpos = item.find("q=", semi);
            if (qpos != std::string_view::npos) {
                try {
                    // stod reads the leading number and ignores trailing text. Unparseable text
                    // throws and counts as q=0, which excludes the tag, just like an explicit q=0.
                    q = std::stod(std::string(item.substr(qpos + 2)));
                } catch (const std::exception&) {
                    q = 0;
                }
            }
        }
        // Only the primary subtag counts, compared lowercased, so "EN-gb" is treated as en.
        auto primary = tag.substr(0, tag.find('-'));
        std::string lower(primary);
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if ((lower == "de" || lower == "en") && q > 0 && q > best_q) {
            best_q = q;
            best = lower == "en" ? Language::en : Language::de;
        }
    }
    return best;
}

// Produces the body {"error":{"message":...}} with the given status.
Response error_response(int status, const std::string& message) {
    boost::json::object error;
    error["message"] = message;
    return Response::json(boost::json::object{{"error", std::move(error)}}, status);
}

// The request headers a browser may send cross-origin, announced in answers to preflights.
constexpr std::string_view allowed_headers =
    "Authorization, Content-Type, Accept, Accept-Language, Cache-Control, User-Agent, X-Request-ID, "
    "X-Auth-Method";

}  // namespace

bool is_debug_parameter(std::string_view key) {
    return key == "debug" || key == "debug_editor" || key == "debug_version";
}

// Segments and parameters come decoded from Boost.URL. Empty segments are dropped, so "/a//b/"
// gives ["a","b"]. On a false return, path and query may hold part of the target.
bool parse_target(std::string_view target, Request& req) {
    auto url = boost::urls::parse_origin_form(target);
    if (!url) return false;
    req.path.clear();
    req.query.clear();
    for (auto segment : url->segments()) {
        if (segment.empty()) continue;
        if (!is_valid_utf8(segment)) return false;
        req.path.push_back(std::move(segment));
    }
    for (auto param : url->params()) {
        if (!is_valid_utf8(param.key) || !is_valid_utf8(param.value)) return false;
        if (is_debug_parameter(param.key)) continue;
        req.query.emplace_back(std::move(param.key), std::move(param.value));
    }
    return true;
}

Pipeline::Pipeline(const Router& router, PipelineOptions options, Authenticator authenticator)
    : router_(router), options_(std::move(options)), authenticator_(std::move(authenticator)) {}

// CORS headers are added only when Origin exactly equals a configured origin; otherwise the
// browser withholds the answer from the calling page. Vary: Origin is set because the answer
// depends on that header.
void Pipeline::add_cors(const Request& req, Response& res) const {
    auto origin = req.headers.get("Origin");
    if (!origin) return;
    if (std::find(options_.cors_origins.begin(), options_.cors_origins.end(), *origin) ==
        options_.cors_origins.end())
        return;
    res.headers.set("Access-Control-Allow-Origin", std::string(*origin));
    res.headers.set("Vary", "Origin");
    res.headers.set("Access-Control-Expose-Headers", "X-Request-ID, Retry-After");
}

std::optional<Response> Pipeline::answer_in_place(Request& req, const Route*& route) const {
    // No allowed methods means the path reached no node with routes, so any method gets a 404.
    auto match = router_.match(req.method, req.path);
    if (match.allowed.empty())
        throw not_found(req.text("Diese Adresse gibt es nicht.", "There is no such path."));

    // Preflights are answered here with a 204 before authentication, since browsers send them
    // without credentials. Max-Age lets the browser reuse the result for 600 seconds.
    if (req.method == Method::options && req.headers.get("Access-Control-Request-Method")) {
        Response res = Response::no_content();
        std::string methods;
        for (auto m : match.allowed) methods += (methods.empty() ? "" : ", ") + std::string(method_name(m));
        res.headers.set("Access-Control-Allow-Methods", methods);
        res.headers.set("Access-Control-Allow-Headers", std::string(allowed_headers));
        res.headers.set("Access-Control-Max-Age", "600");
        return res;
    }
    // The path exists but not for this method, so the answer is a 405 whose Allow header lists the
    // methods that do exist.
    if (!match.route) {
        std::string methods;
        for (auto m : match.allowed) methods += (methods.empty() ? "" : ", ") + std::string(method_name(m));
        throw Error(405,
                    req.text("Diese Methode ist hier nicht erlaubt.", "This method is not allowed here."),
                    {{"Allow", methods}});
    }
    route = match.route;
    for (auto& [name, value] : match.params) req.params.insert_or_assign(name, std::move(value));

    // Open routes skip authentication. The scheme is matched case-insensitively, and the header
    // must be longer than "Bearer " so an empty token never reaches the authenticator. Example:
    // "bearer abc" passes "abc".
    if (route->access != Access::open) {
        auto header = req.headers.get("Authorization");
        constexpr std::string_view scheme = "Bearer ";
        if (header && header->size() > scheme.size() &&
            std::equal(scheme.begin(), scheme.end(), header->begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            }))
            req.user_id = authenticator_(header->substr(scheme.size()));
        if (!req.user_id)
            throw unauthorized(req.text("Die Anmeldung ist abgelaufen oder ungültig.",
                                        "The sign-in has expired or is invalid."));
        // Owner routes also require the {uid} path segment to equal the signed-in user, which the
        // router guarantees such patterns contain.
        if (route->access == Access::owner && req.param("uid") != *req.user_id)
            throw forbidden(req.text("Kein Zugriff auf dieses Konto.", "No access to this account."));
    }
    // An empty result tells the caller to run the route's asynchronous handler.
    if (route->handler) return route->handler(req);
    return std::nullopt;
}

std::chrono::steady_clock::time_point Pipeline::begin(Request& req) const {
    req.request_id = request_id_of(req);
    req.language = language_of(req);
    return std::chrono::steady_clock::now();
}

// Rethrowing lets catch clauses sort by type: an Error keeps its status, message and headers. Any
// other std::exception is logged with id, method and pattern and answered with a generic 500 that
// does not include its text.
Response Pipeline::failure(const Request& req, const Route* route, std::exception_ptr error) const {
    try {
        std::rethrow_exception(error);
    } catch (const Error& e) {
        Response res = error_response(e.status(), e.what());
        for (const auto& [name, value] : e.headers()) res.headers.set(name, value);
        return res;
    } catch (const std::exception& e) {
        spdlog::error("{} {} {}: {}", req.request_id, method_name(req.method), route ? route->pattern : "-",
                      e.what());
        return error_response(
            500, req.text("Ein interner Fehler ist aufgetreten.", "An internal error occurred."));
    }
}

Response Pipeline::finish(const Request& req, const Route* route, Response res,
                          std::chrono::steady_clock::time_point started) const {
    // Runs for every answer, including errors, so error answers get CORS headers and the request
    // id as well.
    add_cors(req, res);
    res.headers.set("X-Request-ID", req.request_id);
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started)
            .count();
    // The pattern, never the concrete path: paths may carry codes and tokens.
    spdlog::log(res.status >= 500 ? spdlog::level::err : spdlog::level::info, "{} {} {} {} {}us",
                req.request_id, method_name(req.method), route ? route->pattern : "(no route)", res.status,
                micros);
    return res;
}

// route is filled by answer_in_place before access checks can throw, so failure and finish can
// still log the pattern.
Response Pipeline::handle(Request& req) const {
    const auto started = begin(req);
    const Route* route = nullptr;
    Response res;
    try {
        auto answer = answer_in_place(req, route);
        res = answer ? std::move(*answer) : run_here(req, *route);
    } catch (...) {
        res = failure(req, route, std::current_exception());
    }
    return finish(req, route, std::move(res), started);
}

boost::asio::awaitable<Response> Pipeline::handle_async(Request& req, const Offload& offload) const {
    const auto started = begin(req);
    const Route* route = nullptr;
    Response res;
    // The exception is kept and handled after the try block because co_await is not allowed inside
    // a catch handler, and failure is handled there too for the same reason.
    std::exception_ptr error;
    try {
        auto answer = answer_in_place(req, route);
        if (answer)
            res = std::move(*answer);
        else
            res = co_await route->async_handler(req, offload);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) res = failure(req, route, error);
    co_return finish(req, route, std::move(res), started);
}

// io.run returns once the handler's coroutine finishes. get then yields its Response, or rethrows
// its exception into handle's catch.
Response Pipeline::run_here(Request& req, const Route& route) {
    // Callers without an event loop (tests, the fuzz target): the handler runs to its end on one of
    // its own, and blocking work runs in place.
    boost::asio::io_context io;
    const Offload in_place = [](std::function<void()> work) -> boost::asio::awaitable<void> {
        work();
        co_return;
    };
    auto answer = boost::asio::co_spawn(io, route.async_handler(req, in_place), boost::asio::use_future);
    io.run();
    return answer.get();
}

}  // namespace qv::http
