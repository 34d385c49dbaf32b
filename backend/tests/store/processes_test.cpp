// The real binary as separate processes: state shared through PostgreSQL, and durability of every
// acknowledged write across kill -9.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "auth/crypto.hpp"
#include "test_support.hpp"

namespace qv {
namespace {

using namespace std::chrono_literals;

// Sends a password grant with the given password for the demo account to the process on this port,
// asking for the offline and owner scopes and authenticating with the client's Basic header.
test::HttpReply sign_in(unsigned short port, const std::string& password) {
    return test::send(port, {"POST",
                             "/token",
                             test::form({{"grant_type", "password"},
                                         {"password", password},
                                         {"scope", "offline owner"},
                                         {"username", "anna@example.de"}}),
                             {{"Authorization", test::client_basic_header()},
                              {"Content-Type", "application/x-www-form-urlencoded"}}});
}

// Exchanges a refresh token for a new token pair at the given process; the tests pass tokens
// issued by one process to the other.
test::HttpReply refresh(unsigned short port, const std::string& token) {
    return test::send(port, {"POST",
                             "/token",
                             test::form({{"grant_type", "refresh_token"}, {"refresh_token", token}}),
                             {{"Authorization", test::client_basic_header()},
                              {"Content-Type", "application/x-www-form-urlencoded"}}});
}

// Yields an empty string instead of throwing when the body is not a JSON object or lacks the
// member, so a failed step shows up as a later failing request.
std::string field(const test::HttpReply& reply, const char* name) {
    auto v = reply.json();
    return v.is_object() && v.as_object().contains(name) ? std::string(v.at(name).as_string())
                                                         : std::string();
}

TEST(TwoProcesses, ShareSessionsAndThrottlingThroughOnePostgreSQL) {
    const auto url = test::fresh_database_url(store::Engine::postgresql);
    // Both processes get the same database and throttle delay, so the only thing that can tell
    // them apart is their port.
    const std::vector<std::string> common = {"--database", url, "--throttle-delay-ms", "5000"};
    auto with_demo = common;
    with_demo.insert(with_demo.end(), {"--demo-account", "anna@example.de:richtig-geheim"});
    test::BackendProcess a(with_demo), b(with_demo);  // both seed and migrate the same database

    auto signed_in = sign_in(a.port(), "richtig-geheim");
    ASSERT_EQ(signed_in.status, 200) << signed_in.body;
    const auto uid = field(signed_in, "user_id");

    // The refresh token was issued by A; B can only accept it if it reads the session from the
    // shared database.
    auto r2 = refresh(b.port(), field(signed_in, "refresh_token"));
    ASSERT_EQ(r2.status, 200) << r2.body;
    auto read = test::send(
        b.port(), {"GET", "/users/" + uid, "", {{"Authorization", "Bearer " + field(r2, "access_token")}}});
    EXPECT_EQ(read.status, 200);
    EXPECT_EQ(read.json().at("user").at("email"), "anna@example.de");

    // A record B has served (and may keep) is answered anew once A changed it.
    const auto bearer =
        std::pair<std::string, std::string>{"Authorization", "Bearer " + field(r2, "access_token")};
    // This read lets B serve, and possibly keep, the user record before A changes it.
    ASSERT_EQ(test::send(b.port(), {"GET", "/users/" + uid, "", {bearer}}).status, 200);
    ASSERT_EQ(test::send(a.port(), {"PATCH", "/users/" + uid + "?forename=Annika", "", {bearer}}).status,
              200);
    std::string forename;
    // Polls B up to 40 times, 50 ms apart (about two seconds), and stops as soon as B reports the
    // new forename.
    for (int i = 0; i < 40 && forename != "Annika"; ++i, std::this_thread::sleep_for(50ms))
        forename = test::send(b.port(), {"GET", "/users/" + uid, "", {bearer}})
                       .json()
                       .at("user")
                       .at("forename")
                       .as_string();
    EXPECT_EQ(forename, "Annika");

    // Rotation seen by both: replaying the first token through A after B and A rotated revokes the family.
    auto r3 = refresh(a.port(), field(r2, "refresh_token"));
    ASSERT_EQ(r3.status, 200);
    // The first refresh token was already rotated by B, so presenting it again counts as a replay
    // and is answered 401.
    EXPECT_EQ(refresh(a.port(), field(signed_in, "refresh_token")).status, 401);
    // The replay revoked the whole family, so even r3's token, issued just before, is refused by
    // the other process.
    EXPECT_EQ(refresh(b.port(), field(r3, "refresh_token")).status, 401);
    // B may still remember the revoked family's access token, but for a second at most.
    std::this_thread::sleep_for(1100ms);
    // After waiting past that second, B must refuse r2's access token as well.
    auto after = test::send(
        b.port(), {"GET", "/users/" + uid, "", {{"Authorization", "Bearer " + field(r2, "access_token")}}});
    EXPECT_EQ(after.status, 401);

    // Failed attempts through either process count together.
    EXPECT_EQ(sign_in(a.port(), "falsch").status, 401);
    EXPECT_EQ(sign_in(b.port(), "falsch").status, 401);
    EXPECT_EQ(sign_in(a.port(), "falsch").status, 401);
    EXPECT_EQ(sign_in(b.port(), "richtig-geheim").status, 429);
    EXPECT_EQ(sign_in(a.port(), "richtig-geheim").status, 429);

    // SIGTERM ends a process cleanly; the other keeps serving.
    EXPECT_EQ(a.terminate(), 0);
    EXPECT_EQ(test::send(b.port(), {"GET", "/health"}).status, 200);
}

// Parameterised by engine so the crash test runs on both SQLite and PostgreSQL.
class CrashSafety : public ::testing::TestWithParam<store::Engine> {};

TEST_P(CrashSafety, EveryAcknowledgedWriteSurvivesKill9) {
    const auto url = test::fresh_database_url(GetParam());
    // Holds only ids whose creation was answered with 200, that is, the writes acknowledged before
    // the kill.
    std::vector<std::string> acknowledged;
    {
        // Scoped so this process object is gone before the restart below.
        test::BackendProcess server({"--database", url});
        std::mutex mutex;
        std::atomic<bool> stop{false};
        std::vector<std::thread> clients;
        // Four client threads keep creating users until stop is set, recording each acknowledged
        // id under the mutex.
        for (int c = 0; c < 4; ++c)
            clients.emplace_back([&] {
                while (!stop) {
                    try {
                        auto reply = test::send(
                            server.port(),
                            {"POST", "/user", R"({"oauth":{"clientId":"vxwfpvqxs-gsrszsk-dumkoj"}})"});
                        // A non-200 reply is not counted as acknowledged and the loop simply tries
                        // again.
                        if (reply.status != 200) continue;
                        std::lock_guard lock(mutex);
                        acknowledged.emplace_back(reply.json().at("user").at("id").as_string());
                    } catch (const std::exception&) {
                        // the server is gone: whatever was answered before counts
                    }
                }
            });
        // Lets the clients write for 1.5 s so the kill lands in the middle of the load.
        std::this_thread::sleep_for(1500ms);
        server.kill_hard();
        // Set after the kill: clients keep failing against the dead server until they see stop and
        // leave their loops.
        stop = true;
        for (auto& t : clients) t.join();
    }
    // With 20 or fewer acknowledged writes the check would prove too little.
    ASSERT_GT(acknowledged.size(), 20u);

    // A new process is started on the same database first, then a single-connection handle checks
    // every acknowledged id directly.
    test::BackendProcess restarted({"--database", url});
    auto db = store::open_database(url, {.pool_size = 1});
    std::size_t missing = 0;
    db->read([&](store::Transaction& tx) {
        for (const auto& id : acknowledged)
            if (tx.query("SELECT 1 FROM users WHERE id = ?", {id}).empty()) ++missing;
        // On SQLite the database file itself must also pass the integrity check after the kill.
        if (tx.engine() == store::Engine::sqlite) {
            EXPECT_EQ(tx.query("PRAGMA integrity_check").at(0).text(0), "ok");
        }
    });
    EXPECT_EQ(missing, 0u) << "of " << acknowledged.size() << " acknowledged accounts";
}

// Names each instance after its engine.
INSTANTIATE_TEST_SUITE_P(Engines, CrashSafety,
                         ::testing::Values(store::Engine::sqlite, store::Engine::postgresql),
                         [](const auto& info) { return test::engine_name(info.param); });

}  // namespace
}  // namespace qv
