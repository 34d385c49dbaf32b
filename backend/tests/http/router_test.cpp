/*
 * Checks how the router matches pre-split request paths against registered patterns: which route
 * wins, which parameters it captures, what a miss reports, and which registrations it refuses. The
 * fixture registers six open GET routes and one owner-only DELETE, so every test starts from the
 * same table.
 */
#include "http/router.hpp"

#include <gtest/gtest.h>

namespace qv::http {
namespace {

// Splits on slashes and drops empty pieces, so leading, trailing and doubled slashes vanish:
// "/users/u1/" gives {"users","u1"} and "" gives an empty list. Nothing is percent-decoded, so
// "d%2F1" reaches the router as one segment.
std::vector<std::string> segments(std::string_view path) {
    std::vector<std::string> out;
    std::string current;
    for (char c : path) {
        if (c == '/') {
            if (!current.empty()) out.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) out.push_back(current);
    return out;
}

class RouterTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* pattern :
             {"health", "users/{uid}", "users/{uid}/devices/{deviceId}", "users/{uid}/pending",
              "users/{uid}/{other}", "v2/years/{yearId}/taxcalc"})
            router.add(Method::get, pattern, Access::open, [p = std::string(pattern)](Request&) {
                Response r;
                r.body = p;
                return r;
            });
        // A second method on an already registered path, which the wrong-method test expects to
        // see listed in allowed.
        router.add(Method::del, "users/{uid}", Access::owner, [](Request&) { return Response(); });
    }
    Router router;
};

TEST_F(RouterTest, MatchesPatternsAndExtractsParameters) {
    struct Case {
        const char* path;
        const char* pattern;
        std::vector<std::pair<std::string, std::string>> params;
    };
    const Case cases[] = {
        {"health", "health", {}},
        {"/users/u1/", "users/{uid}", {{"uid", "u1"}}},
        {"users/u1/devices/d%2F1", "users/{uid}/devices/{deviceId}", {{"uid", "u1"}, {"deviceId", "d%2F1"}}},
        {"users/u1/pending", "users/{uid}/pending", {{"uid", "u1"}}},  // literal beats parameter
        {"users/u1/other", "users/{uid}/{other}", {{"uid", "u1"}, {"other", "other"}}},
        {"v2/years/2024/taxcalc", "v2/years/{yearId}/taxcalc", {{"yearId", "2024"}}},
    };
    for (const auto& c : cases) {
        // match takes segments, not a raw path, so the test supplies the splitting itself.
        auto m = router.match(Method::get, segments(c.path));
        ASSERT_NE(m.route, nullptr) << c.path;
        EXPECT_EQ(m.route->pattern, c.pattern) << c.path;
        EXPECT_EQ(m.params, c.params) << c.path;
    }
}

TEST_F(RouterTest, UnknownPathsAndMethodsAreTold) {
    for (const char* path :
         {"", "nothing", "users", "users/u1/a/b", "users/u1/devices/d1/more", "v2/years/x"}) {
        auto m = router.match(Method::get, segments(path));
        EXPECT_EQ(m.route, nullptr) << path;
        // A path that no route matches under any method leaves allowed empty, unlike a known path
        // asked with the wrong method.
        EXPECT_TRUE(m.allowed.empty()) << path;
    }
    // users/u1 exists only for GET and DELETE, so POST finds no route but reports those two
    // methods.
    auto wrong_method = router.match(Method::post, segments("users/u1"));
    EXPECT_EQ(wrong_method.route, nullptr);
    EXPECT_EQ(wrong_method.allowed, (std::vector<Method>{Method::get, Method::del}));
    // HEAD has no route of its own and is served by the GET route.
    auto head = router.match(Method::head, segments("health"));
    ASSERT_NE(head.route, nullptr);
    EXPECT_EQ(head.route->method, Method::get);
}

TEST_F(RouterTest, RejectsConflictingOrMalformedRoutes) {
    auto noop = [](Request&) { return Response(); };
    // Refused in turn: a duplicate method and pattern, {id} where {uid} already sits at the same
    // position, an empty parameter name, an unclosed brace, and owner access on a pattern without
    // {uid}.
    EXPECT_THROW(router.add(Method::get, "health", Access::open, noop), std::invalid_argument);
    EXPECT_THROW(router.add(Method::get, "users/{id}/x", Access::open, noop), std::invalid_argument);
    EXPECT_THROW(router.add(Method::get, "a/{}", Access::open, noop), std::invalid_argument);
    EXPECT_THROW(router.add(Method::get, "a/{b", Access::open, noop), std::invalid_argument);
    EXPECT_THROW(router.add(Method::get, "things/{id}", Access::owner, noop), std::invalid_argument);
}

}  // namespace
}  // namespace qv::http
