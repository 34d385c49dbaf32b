// The request pipeline without sockets: errors, CORS, language, debug parameters, access rules.
#include "http/pipeline.hpp"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include "http/errors.hpp"

namespace qv::http {
namespace {

class PipelineTest : public ::testing::Test {
protected:
    // The pipeline gets the router, one allowed CORS origin, and a token check that knows only
    // "token-of-u1", as user u1. router is declared before pipeline, so it is constructed first.
    // Routes are added only after the pipeline exists, and the tests expect the pipeline to find
    // them.
    PipelineTest()
        : pipeline(router, {{"http://127.0.0.1:4200"}},
                   [](std::string_view token) -> std::optional<std::string> {
                       if (token == "token-of-u1") return "u1";
                       return std::nullopt;
                   }) {
        // An open route that returns the query as the handler sees it, plus a text chosen by the
        // request's language.
        router.add(Method::get, "echo", Access::open, [](Request& req) {
            boost::json::object query;
            for (const auto& [k, v] : req.query) query[k] = v;
            return Response::json({{"query", query}, {"text", req.text("Hallo", "Hello")}});
        });
        // Owner access: the tests expect a token whose user matches {uid}.
        router.add(Method::get, "users/{uid}", Access::owner, [](Request& req) {
            return Response::json({{"user", req.authenticated_user()}});
        });
        // User access: any valid token is enough.
        router.add(Method::get, "mine", Access::user, [](Request& req) {
            return Response::json({{"user", req.authenticated_user()}});
        });
        // Each branch throws a different kind of failure, to check how the pipeline turns it into
        // a response.
        router.add(Method::post, "fail/{how}", Access::open, [](Request& req) -> Response {
            if (req.param("how") == "conflict") throw conflict("Schon vorhanden");
            if (req.param("how") == "wait") throw too_many_requests("Warte", 7);
            throw std::runtime_error("database exploded: secret detail");
        });
    }

    // Builds the request directly from the target, with no socket involved; a target that
    // parse_target refuses fails the test at once.
    Response call(Method method, std::string target,
                  std::vector<std::pair<std::string, std::string>> headers = {}) {
        Request req;
        req.method = method;
        EXPECT_TRUE(parse_target(target, req)) << target;
        for (auto& [k, v] : headers) req.headers.add(k, v);
        return pipeline.handle(req);
    }

    // Every error body has the form {"error":{"message":...}}.
    static std::string message(const Response& res) {
        return std::string(boost::json::parse(res.body).at("error").at("message").as_string());
    }

    Router router;
    Pipeline pipeline;
};

TEST_F(PipelineTest, FailuresCarryStatusAndMessageInTheErrorBody) {
    auto unknown = call(Method::get, "/nowhere");
    EXPECT_EQ(unknown.status, 404);
    EXPECT_FALSE(message(unknown).empty());

    // A known path called with an unregistered method gives 405, with Allow listing the registered
    // methods.
    auto wrong_method = call(Method::del, "/echo");
    EXPECT_EQ(wrong_method.status, 405);
    EXPECT_EQ(wrong_method.headers.get("Allow"), "GET");

    auto conflict = call(Method::post, "/fail/conflict");
    EXPECT_EQ(conflict.status, 409);
    EXPECT_EQ(message(conflict), "Schon vorhanden");

    auto wait = call(Method::post, "/fail/wait");
    EXPECT_EQ(wait.status, 429);
    EXPECT_EQ(wait.headers.get("Retry-After"), "7");

    // An unexpected exception becomes a 500 that does not include the exception's text.
    auto crash = call(Method::post, "/fail/crash");
    EXPECT_EQ(crash.status, 500);
    EXPECT_EQ(crash.body.find("secret detail"), std::string::npos);  // internals stay in the log
}

TEST_F(PipelineTest, AccessRulesNeedAValidTokenAndTheOwnUserId) {
    struct Case {
        const char* target;
        std::vector<std::pair<std::string, std::string>> headers;
        int status;
    };
    // The header name and the "Bearer" scheme match without regard to case. A valid token for
    // another user gives 403. No token, an unknown token, another scheme or an empty token give
    // 401.
    const Case cases[] = {
        {"/users/u1", {{"Authorization", "Bearer token-of-u1"}}, 200},
        {"/users/u1", {{"authorization", "bearer token-of-u1"}}, 200},
        {"/users/u2", {{"Authorization", "Bearer token-of-u1"}}, 403},
        {"/users/u1", {}, 401},
        {"/users/u1", {{"Authorization", "Bearer wrong"}}, 401},
        {"/users/u1", {{"Authorization", "Basic dTE6cHc="}}, 401},
        {"/users/u1", {{"Authorization", "Bearer "}}, 401},
        {"/mine", {{"Authorization", "Bearer token-of-u1"}}, 200},
        {"/mine", {}, 401},
    };
    for (const auto& c : cases) {
        auto res = call(Method::get, c.target, c.headers);
        EXPECT_EQ(res.status, c.status) << c.target << " " << (c.headers.empty() ? "" : c.headers[0].second);
        // Every 401 names Bearer as the scheme to use.
        if (res.status == 401) {
            EXPECT_EQ(res.headers.get("WWW-Authenticate"), "Bearer");
        }
    }
}

TEST_F(PipelineTest, DebugParametersAreAcceptedAndHiddenFromHandlers) {
    auto res = call(Method::get, "/echo?debug=true&debug_editor=x&debug_version=3&keep=1&name=a%20b");
    ASSERT_EQ(res.status, 200);
    // debug, debug_editor and debug_version are removed before the handler runs. Other parameters
    // arrive percent-decoded, so "a%20b" becomes "a b".
    EXPECT_EQ(boost::json::parse(res.body).at("query"), boost::json::parse(R"({"keep":"1","name":"a b"})"));
    // A path ending in "?" directly followed by the debug parameter.
    EXPECT_EQ(call(Method::get, "/echo??debug=false").status, 200);
}

TEST_F(PipelineTest, TextsFollowAcceptLanguage) {
    // German answers when the header is missing, malformed, or names only unsupported languages.
    // Otherwise the supported language with the highest q wins: "en;q=0.3, de;q=0.8" gives German,
    // and "fr, en;q=0.5" gives English. Tags match without regard to case or region.
    const std::pair<const char*, const char*> cases[] = {
        {"", "Hallo"},      {"en", "Hello"},           {"en-US,en;q=0.9", "Hello"},
        {"de-DE", "Hallo"}, {"fr, en;q=0.5", "Hello"}, {"en;q=0.3, de;q=0.8", "Hallo"},
        {"fr", "Hallo"},    {"EN", "Hello"},           {"en;q=bad", "Hallo"},
    };
    for (const auto& [header, text] : cases) {
        std::vector<std::pair<std::string, std::string>> headers;
        if (*header) headers.emplace_back("Accept-Language", header);
        EXPECT_EQ(boost::json::parse(call(Method::get, "/echo", headers).body).at("text"), text) << header;
    }
}

TEST_F(PipelineTest, CorsIsGrantedOnlyToConfiguredOrigins) {
    // The Origin is echoed back only when it is in the configured list; any other origin gets no
    // CORS header at all.
    auto allowed = call(Method::get, "/echo", {{"Origin", "http://127.0.0.1:4200"}});
    EXPECT_EQ(allowed.headers.get("Access-Control-Allow-Origin"), "http://127.0.0.1:4200");
    auto other = call(Method::get, "/echo", {{"Origin", "https://evil.example"}});
    EXPECT_FALSE(other.headers.get("Access-Control-Allow-Origin"));

    // The preflight targets an owner route without a token and still gets 204.
    auto preflight = call(Method::options, "/users/u1",
                          {{"Origin", "http://127.0.0.1:4200"}, {"Access-Control-Request-Method", "DELETE"}});
    EXPECT_EQ(preflight.status, 204);  // no token needed for the preflight itself
    EXPECT_EQ(preflight.headers.get("Access-Control-Allow-Origin"), "http://127.0.0.1:4200");
    auto allow_headers = std::string(preflight.headers.get("Access-Control-Allow-Headers").value_or(""));
    for (const char* h :
         {"Authorization", "Content-Type", "Accept-Language", "X-Request-ID", "X-Auth-Method"})
        EXPECT_NE(allow_headers.find(h), std::string::npos) << h;

    // Error answers carry the CORS headers too, so the page can read the status.
    auto failed = call(Method::get, "/users/u1", {{"Origin", "http://127.0.0.1:4200"}});
    EXPECT_EQ(failed.status, 401);
    EXPECT_EQ(failed.headers.get("Access-Control-Allow-Origin"), "http://127.0.0.1:4200");
}

TEST_F(PipelineTest, RequestIdsAreKeptWhenPlainAndReplacedOtherwise) {
    // A plain id is echoed back unchanged.
    EXPECT_EQ(call(Method::get, "/echo", {{"X-Request-ID", "3f1c-aa"}}).headers.get("X-Request-ID"),
              "3f1c-aa");
    // An id containing a space or a line break is replaced by a generated 24-character id, and
    // requests without an id get distinct ids.
    auto replaced = call(Method::get, "/echo", {{"X-Request-ID", "bad id\nwith newline"}});
    auto id = std::string(replaced.headers.get("X-Request-ID").value_or(""));
    EXPECT_EQ(id.size(), 24u);
    EXPECT_NE(call(Method::get, "/echo").headers.get("X-Request-ID"),
              call(Method::get, "/echo").headers.get("X-Request-ID"));
}

TEST(ParseTarget, RejectsMalformedTargetsAndInvalidUtf8) {
    // Refused: a target without a leading "/", a raw space, a bad escape, bytes that decode to
    // invalid UTF-8 in the path or the query, and an absolute URL.
    for (const char* target : {"no-slash", "/a b", "/%ZZ", "/%FF", "/a?x=%C3", "http://host/x"}) {
        Request req;
        EXPECT_FALSE(parse_target(target, req)) << target;
    }
    Request req;
    // Empty segments from "//" are dropped and segments are percent-decoded; a query name without
    // "=" gets an empty value.
    ASSERT_TRUE(parse_target("/a/%C3%BC//b?x=1&y", req));
    EXPECT_EQ(req.path, (std::vector<std::string>{"a", "ü", "b"}));
    EXPECT_EQ(req.query_param("y"), "");
}

}  // namespace
}  // namespace qv::http
