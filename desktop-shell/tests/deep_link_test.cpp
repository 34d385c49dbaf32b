/*
 * Checks that pageLinkFromSchemeLink replaces the registered scheme, matched regardless of case,
 * with the page scheme followed by "//". This holds whether zero, two or three slashes followed
 * the colon. Other schemes, including a longer one that starts with the same word, pass unchanged.
 * linkForLog cuts everything after "?".
 */
#include "core/deep_link.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(PageLink, RewritesTheRegisteredSchemeSoThePageSeesThePath) {
    const std::pair<const char*, const char*> cases[] = {
        {"quorvanta://i/ABC", "com.quorvanta.mac://i/ABC"},
        {"quorvanta:///c/XYZ?x=1", "com.quorvanta.mac://c/XYZ?x=1"},
        {"QUORVANTA://debug/on", "com.quorvanta.mac://debug/on"},
        {"quorvanta:steuerjahr-2024", "com.quorvanta.mac://steuerjahr-2024"},
        {"quorvanta://", "com.quorvanta.mac://"},
        {"", ""},
        {"com.quorvanta.mac://i/ABC", "com.quorvanta.mac://i/ABC"},
        {"quorvanta-app://i/ABC", "quorvanta-app://i/ABC"},
        {"https://app.quorvanta.de/i/ABC", "https://app.quorvanta.de/i/ABC"},
    };
    for (auto [link, expected] : cases) {
        EXPECT_EQ(pageLinkFromSchemeLink(link, "quorvanta", "com.quorvanta.mac"), QString(expected)) << link;
    }
}

TEST(PageLink, KeepsQueriesOutOfLogs) {
    EXPECT_EQ(linkForLog("quorvanta://login/confirm/de?code=123456&email=a@b.de"),
              "quorvanta://login/confirm/de?…");
    EXPECT_EQ(linkForLog("quorvanta://i/ABC"), "quorvanta://i/ABC");
}

}  // namespace
}  // namespace qv
