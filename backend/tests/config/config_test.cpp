/*
 * Tests parse_config on command-line flags and environment variables: the defaults taken from
 * HOME, flags winning over QV_ variables, error messages that name the rejected option, the help
 * text, and the production guard on the demo account. Every case goes through the local parse
 * helper, which builds the argv and null-terminated envp arrays that parse_config expects.
 */
#include "config/config.hpp"

#include <gtest/gtest.h>

namespace qv {
namespace {

// The vectors are taken by value, so the program name, a fixed HOME and the terminating nullptr
// are added to copies. argc counts the prepended argv[0], and HOME is pinned so the default paths
// below can be predicted.
ConfigResult parse(std::vector<const char*> args, std::vector<const char*> env = {}) {
    args.insert(args.begin(), "quorvanta-backend");
    env.push_back("HOME=/home/tester");
    env.push_back(nullptr);
    return parse_config(static_cast<int>(args.size()), args.data(), env.data());
}

TEST(Config, DefaultsRunOnOneMachineWithoutSetUp) {
    auto r = parse({});
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.config.listen_host, "127.0.0.1");
    EXPECT_EQ(r.config.listen_port, 8080);
    // With neither QV_DATABASE nor XDG_DATA_HOME set, the data root is
    // $HOME/.local/share/quorvanta, which gives /home/tester/.local/share/quorvanta here.
    EXPECT_EQ(r.config.database_url, "sqlite:/home/tester/.local/share/quorvanta/quorvanta.db");
    EXPECT_EQ(r.config.outbox_dir, "/home/tester/.local/share/quorvanta/outbox");
    // The desktop shell's private origin and the local web build.
    EXPECT_EQ(r.config.cors_origins, (std::vector<std::string>{"qvapp://quorvanta", "http://127.0.0.1:4200",
                                                               "http://localhost:4200"}));
    EXPECT_FALSE(r.config.demo_account);
    EXPECT_EQ(r.config.oauth_client_id, "vxwfpvqxs-gsrszsk-dumkoj");
}

TEST(Config, FlagsOverrideEnvironmentVariables) {
    auto r = parse({"--listen", "0.0.0.0:9000", "--cors-origin", "http://a", "--cors-origin=http://b"},
                   {"QV_LISTEN=127.0.0.1:7000", "QV_DATABASE=postgresql://db/x", "QV_OUTBOX=/tmp/out",
                    "QV_CORS_ORIGINS=http://c, http://d"});
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.config.listen_host, "0.0.0.0");
    EXPECT_EQ(r.config.listen_port, 9000);
    EXPECT_EQ(r.config.database_url, "postgresql://db/x");
    EXPECT_EQ(r.config.outbox_dir, "/tmp/out");
    EXPECT_EQ(r.config.cors_origins, (std::vector<std::string>{"http://a", "http://b"}));

    // With no flags, QV_CORS_ORIGINS is split on commas with the spaces after them dropped.
    // XDG_DATA_HOME replaces $HOME/.local/share as the root, giving /data/quorvanta/quorvanta.db.
    auto env_only = parse({}, {"QV_CORS_ORIGINS=http://c, http://d", "XDG_DATA_HOME=/data"});
    EXPECT_EQ(env_only.config.cors_origins, (std::vector<std::string>{"http://c", "http://d"}));
    EXPECT_EQ(env_only.config.database_url, "sqlite:/data/quorvanta/quorvanta.db");
}

TEST(Config, RejectsBadValuesWithTheOptionNamed) {
    const std::vector<std::vector<const char*>> bad = {
        {"--listen", "nohost"}, {"--listen", "h:99999"},        {"--database", "mysql://x"},
        {"--threads", "lots"},  {"--log-level", "loud"},        {"--unknown"},
        {"--listen"},           {"--demo-account", "no-colon"}, {"--access-token-ttl", "0"},
    };
    // Each error must contain args[0], the option's name. This holds for an unknown flag, for
    // --listen with no value, and for a port above 65535.
    for (const auto& args : bad) {
        auto r = parse(args);
        EXPECT_FALSE(r.error.empty()) << args[0];
        EXPECT_NE(r.error.find(args[0]), std::string::npos) << r.error;
    }
}

TEST(Config, HelpListsEveryFlagWithItsVariable) {
    auto r = parse({"--help"});
    EXPECT_TRUE(r.help);
    for (const char* text : {"--listen", "QV_LISTEN", "--database", "QV_DATABASE", "--outbox", "QV_OUTBOX",
                             "--cors-origin", "QV_CORS_ORIGINS"})
        EXPECT_NE(r.usage.find(text), std::string::npos) << text;
}

TEST(Config, DemoAccountIsRefusedInProduction) {
    // The value splits at the first colon only, so the email ends there and the password keeps its
    // own colons.
    auto local = parse({"--demo-account", "demo@x.de:pw:with:colons"});
    ASSERT_TRUE(local.error.empty());
    EXPECT_EQ(local.config.demo_account->email, "demo@x.de");
    EXPECT_EQ(local.config.demo_account->password, "pw:with:colons");
    // The same flag that works locally becomes an error once QV_ENV is production.
    EXPECT_FALSE(parse({"--demo-account", "demo@x.de:pw"}, {"QV_ENV=production"}).error.empty());
}

}  // namespace
}  // namespace qv
