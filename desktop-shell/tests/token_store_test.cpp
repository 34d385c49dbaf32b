/*
 * Tests TokenStore against the system credential store. Its store, load and remove report through
 * callbacks, so each is wrapped in a helper that blocks on a local event loop and returns what the
 * callback delivered. A second test, in a process without a reachable service, checks the error
 * reported instead.
 */
#include "core/token_store.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

namespace qv {
namespace {

class TokenStoreTest : public ::testing::Test {
protected:
    // Runs start with a done callback and waits until done runs or 20 s pass; finished covers a
    // callback that fires before exec, which would otherwise leave the loop running until the
    // timer.
    template <typename Start>
    void wait(Start start) {
        QEventLoop loop;
        bool finished = false;
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        start([&] {
            finished = true;
            loop.quit();
        });
        if (!finished) loop.exec();
        ASSERT_TRUE(finished) << "the credential store did not answer";
    }
    QString store(const QString& value) {
        // A sentinel rather than empty, because an empty error means success and a callback that
        // never ran must not look like one.
        QString error = "<none>";
        wait([&](auto done) {
            tokens_.store("oAuth2", value, [&, done](const QString& e) { error = e, done(); });
        });
        return error;
    }
    std::pair<std::optional<QString>, QString> load() {
        std::pair<std::optional<QString>, QString> result;
        wait([&](auto done) {
            tokens_.load("oAuth2", [&, done](const std::optional<QString>& v, const QString& e) {
                result = {v, e}, done();
            });
        });
        return result;
    }
    QString remove() {
        QString error = "<none>";
        wait(
            [&](auto done) { tokens_.remove("oAuth2", [&, done](const QString& e) { error = e, done(); }); });
        return error;
    }

    // Every helper works on one fixed key, so a record left by an earlier run is cleared by the
    // test's first remove.
    TokenStore tokens_{"com.quorvanta.test"};
};

TEST_F(TokenStoreTest, KeepsTheOAuthRecordInTheSystemCredentialStore) {
    const QString record =
        R"({"access_token":"a.b.c","refresh_token":"r-Ünïcode-1","expires_at":1765700000})";
    ASSERT_EQ(remove(), "");
    EXPECT_EQ(load(), (std::pair<std::optional<QString>, QString>{std::nullopt, ""}))
        << "a missing record is not an error";

    ASSERT_EQ(store(record), "");
    EXPECT_EQ(load(), (std::pair<std::optional<QString>, QString>{record, ""}));

    ASSERT_EQ(store("{}"), "");  // a refresh replaces the record
    EXPECT_EQ(load().first, QString("{}"));

    ASSERT_EQ(remove(), "");
    EXPECT_EQ(load().first, std::nullopt);
    EXPECT_EQ(remove(), "") << "removing what is gone leaves the store as asked";
}

// Runs in a process whose session bus leads nowhere (see CMakeLists.txt).
TEST(TokenStoreWithoutService, ReportsThatNoStoreIsAvailable) {
    TokenStore tokens("com.quorvanta.test");
    QString error;
    QEventLoop loop;
    tokens.store("oAuth2", "{}", [&](const QString& e) { error = e, loop.quit(); });
    // The timer is armed after the call; if no answer comes, error stays empty and the first
    // expectation fails.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(error.startsWith("no credential store is available") || error.startsWith("credential store:"))
        << error.toStdString();
}

}  // namespace
}  // namespace qv
