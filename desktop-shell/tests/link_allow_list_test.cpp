/*
 * Feeds the configured open-link pattern from appConfig to LinkAllowList::allows. Only lower-case
 * mailto, tel, http and https pass, matched from the very first character and followed by at least
 * one word character.
 */
#include "core/link_allow_list.h"

#include <gtest/gtest.h>

#include "core/app_config.h"

namespace qv {
namespace {

TEST(OpenLinkAllowList, AcceptsOnlyMailTelephoneAndWebLinks) {
    const LinkAllowList allowList(appConfig().openLinkPattern);
    const std::pair<const char*, bool> cases[] = {
        {"mailto:a", true},
        {"mailto:support@quorvanta.de", true},
        {"tel:1", true},
        {"tel:+4930123", false},  // a word character must follow the colon
        {"https://x", true},
        {"http://quorvanta.de/hilfe?x=1", true},
        {"mailto:", false},
        {"tel:", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"ftp://files.example", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"HTTPS://x", false},
        {" https://x", false},
        {"", false},
    };
    for (auto [link, allowed] : cases) EXPECT_EQ(allowList.allows(link), allowed) << link;
}

}  // namespace
}  // namespace qv
