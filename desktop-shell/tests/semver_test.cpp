/*
 * Pins SemVer precedence and parsing. order dereferences parse results directly, so every string
 * used with it must parse. Each pair is checked in both directions for a mirrored result.
 */
#include "core/semver.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

int order(const char* a, const char* b) {
    return compare(*SemVer::parse(a), *SemVer::parse(b));
}

TEST(SemVer, OrdersByPrecedence) {
    const std::tuple<const char*, const char*, int> cases[] = {
        {"3.2.2", "3.2.2", 0},         {"3.2.3", "3.2.2", 1},         {"3.10.0", "3.9.9", 1},
        {"10.0.0", "9.99.99", 1},      {"3.3.0-beta.1", "3.3.0", -1}, {"3.3.0-beta.2", "3.3.0-beta.11", -1},
        {"3.3.0-alpha", "3.3.0-1", 1}, {"3.3.0-rc.1", "3.3.0-rc", 1}, {"3.2.2+build.7", "3.2.2", 0},
        {"v3.2.2", "3.2.2", 0},
    };
    for (auto [a, b, expected] : cases) {
        EXPECT_EQ(order(a, b), expected) << a << " vs " << b;
        EXPECT_EQ(order(b, a), -expected) << b << " vs " << a;
    }
}

TEST(SemVer, RefusesWhatIsNotAVersion) {
    for (const char* text :
         {"", "3", "3.2", "3.2.2.1", "03.2.2", "3.2.x", "3.2.2-", "latest", "3.2.2 beta"}) {
        EXPECT_FALSE(SemVer::parse(text).has_value()) << text;
    }
}

}  // namespace
}  // namespace qv
