/*
 * Tests the database-backed outgoing message queue on SQLite and on PostgreSQL. Messages are added
 * inside a write transaction, and send_due hands the ones that are due to an Outbox and removes
 * each delivered row from outgoing_messages. FlakyOutbox takes the delivery side: it records each
 * message as one joined string and throws DeliveryError for its first N deliveries. The
 * OutgoingQueue fixture builds a fresh database for each test, applies only the queue's migration,
 * and makes queues whose thread never sends on its own, so each test drives sending through
 * send_due or wake. QueuedDelivery runs the whole service instead and breaks its outbox folder to
 * check retries end to end.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

#include "account_fixture.hpp"
#include "outbox/queue.hpp"
#include "store/migrations.hpp"

namespace qv::test {
namespace {

using namespace std::chrono_literals;

// Records what it was handed; the first `failures` deliveries fail as an unreachable server would.
class FlakyOutbox final : public outbox::Outbox {
public:
    // failures_ is how many deliveries throw before any succeeds; 0 means every delivery is
    // recorded.
    explicit FlakyOutbox(int failures) : failures_(failures) {}
    // A mail is flattened to "to|subject|text" so tests can compare whole messages, in send order,
    // as plain strings.
    void send(const outbox::Mail& mail) override { take(mail.to + "|" + mail.subject + "|" + mail.text); }
    void send(const outbox::Sms& sms) override { take(sms.to + "|" + sms.text); }
    // Push messages are neither recorded nor counted against failures_.
    void send(const outbox::Push&) override {}
    // Returns a copy taken under the lock, so a test can read it while a queue thread may still be
    // delivering.
    std::vector<std::string> sent() const {
        std::lock_guard lock(mutex_);
        return sent_;
    }

private:
    // The failure count is checked and lowered under the same lock as the recording, so concurrent
    // senders each use up one failure; a failed delivery records nothing.
    void take(std::string message) {
        std::lock_guard lock(mutex_);
        if (failures_ > 0) {
            --failures_;
            throw outbox::DeliveryError("connection refused");
        }
        sent_.push_back(std::move(message));
    }
    // mutable so that the const sent() can lock it.
    mutable std::mutex mutex_;
    int failures_;
    std::vector<std::string> sent_;
};

// Parameterized on the storage engine; the instantiations below run every test once per engine.
class OutgoingQueue : public ::testing::TestWithParam<store::Engine> {
protected:
    // Every test gets a new database from fresh_database_url, so no rows carry over between tests.
    OutgoingQueue() : db_(store::open_database(fresh_database_url(GetParam()))) {
        store::apply_migrations(*db_, {outbox::queue_migration()});
    }

    // The thread only runs when woken, so the test decides when messages go out.
    std::unique_ptr<outbox::Queue> queue(std::shared_ptr<FlakyOutbox> out,
                                         outbox::QueueOptions options = {}) {
        // Any poll_interval the caller passed is overwritten, while retry_delay and give_up_after
        // pass through unchanged.
        options.poll_interval = 1h;
        return std::make_unique<outbox::Queue>(*db_, std::move(out), options);
    }

    // Counts the rows still in outgoing_messages in its own read transaction, so delivered or
    // dropped messages no longer count.
    std::int64_t queued() {
        return db_->read([](store::Transaction& tx) {
            return tx.query("SELECT COUNT(*) FROM outgoing_messages").at(0).integer(0);
        });
    }

    std::unique_ptr<store::Database> db_;
};

// The first write throws inside its callback, so its transaction rolls back and its mail must
// never reach the outbox; only the two messages of the committed write go out, in the order they
// were added.
TEST_P(OutgoingQueue, AMessageGoesOutOnlyWhenItsWriteCommits) {
    auto out = std::make_shared<FlakyOutbox>(0);
    auto q = queue(out);
    EXPECT_THROW(db_->write([&](store::Transaction& tx) {
        q->add(tx, outbox::Mail{"a@example.test", "Rolled back", "text"});
        throw std::runtime_error("the change failed");
    }),
                 std::runtime_error);
    db_->write([&](store::Transaction& tx) {
        q->add(tx, outbox::Mail{"b@example.test", "Betreff", "Link: https://x.test/?code=1"});
        q->add(tx, outbox::Sms{"+491701234567", "Code: 123456"});
    });
    // send_due returns how many messages this call delivered.
    EXPECT_EQ(q->send_due(), 2u);
    EXPECT_EQ(out->sent(), (std::vector<std::string>{"b@example.test|Betreff|Link: https://x.test/?code=1",
                                                     "+491701234567|Code: 123456"}));
    EXPECT_EQ(queued(), 0);
}

// With two failures and retry_delay 200 ms, the pauses are 200 ms and then 400 ms. The first try
// fails at once. The retry after 250 ms fails. 250 ms later, which is under 400, nothing is due.
// After 200 ms more, 450 in all, the third try succeeds.
TEST_P(OutgoingQueue, AFailedDeliveryStaysQueuedAndIsTriedAgainAfterAGrowingPause) {
    auto out = std::make_shared<FlakyOutbox>(2);
    auto q = queue(out, {.retry_delay = 200ms});
    db_->write([&](store::Transaction& tx) { q->add(tx, outbox::Mail{"a@example.test", "s", "t"}); });

    EXPECT_EQ(q->send_due(), 0u);
    EXPECT_EQ(queued(), 1);
    EXPECT_EQ(q->send_due(), 0u) << "not due again before its pause";
    std::this_thread::sleep_for(250ms);
    EXPECT_EQ(q->send_due(), 0u) << "the second attempt fails too";
    std::this_thread::sleep_for(250ms);
    EXPECT_EQ(q->send_due(), 0u) << "the second pause is twice as long";
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(q->send_due(), 1u);
    EXPECT_EQ(out->sent().size(), 1u);
    EXPECT_EQ(queued(), 0);
}

// With give_up_after at 0 ms the message is already too old when its first try fails, so it is
// removed instead of rescheduled, and send_due still reports 0 delivered.
TEST_P(OutgoingQueue, AMessageOlderThanItsLinksIsDroppedAfterAFailure) {
    auto out = std::make_shared<FlakyOutbox>(1);
    auto q = queue(out, {.give_up_after = 0ms});
    db_->write([&](store::Transaction& tx) { q->add(tx, outbox::Mail{"a@example.test", "s", "t"}); });
    EXPECT_EQ(q->send_due(), 0u);
    EXPECT_EQ(queued(), 0);
}

// A CR or LF in a mail recipient, a mail subject or an SMS number makes add throw before anything
// is stored; EXPECT_THROW catches it inside the callback, the write commits, and queued() shows no
// row.
TEST_P(OutgoingQueue, RefusesRecipientsAndSubjectsThatWouldAddHeaders) {
    auto q = queue(std::make_shared<FlakyOutbox>(0));
    db_->write([&](store::Transaction& tx) {
        EXPECT_THROW(q->add(tx, outbox::Mail{"a@example.test\r\nBcc: x@evil.test", "s", "t"}),
                     std::invalid_argument);
        EXPECT_THROW(q->add(tx, outbox::Mail{"a@example.test", "s\nBcc: x@evil.test", "t"}),
                     std::invalid_argument);
        EXPECT_THROW(q->add(tx, outbox::Sms{"+49\n170", "t"}), std::invalid_argument);
    });
    EXPECT_EQ(queued(), 0);
}

// Both queues share one database and one outbox. The second sends on its own thread while the
// first sends here, and a combined count of 20 with 20 recorded sends shows each row went to only
// one of them.
TEST_P(OutgoingQueue, TwoSendersOnOneDatabaseSendEachMessageOnce) {
    auto out = std::make_shared<FlakyOutbox>(0);
    auto first = queue(out);
    auto second = queue(out);
    db_->write([&](store::Transaction& tx) {
        for (int i = 0; i < 20; ++i) first->add(tx, outbox::Mail{"a@example.test", std::to_string(i), "t"});
    });
    std::size_t by_second = 0;
    // by_second is written by the other thread and read only after join, which orders the write
    // before the read.
    std::thread other([&] { by_second = second->send_due(); });
    const auto by_first = first->send_due();
    other.join();
    EXPECT_EQ(by_first + by_second, 20u);
    EXPECT_EQ(out->sent().size(), 20u);
}

// wake makes the thread send at once despite the hour-long poll interval; the loop checks every 5
// ms for up to 5 s rather than sleeping a fixed time.
TEST_P(OutgoingQueue, WakingTheThreadSendsAtOnce) {
    auto out = std::make_shared<FlakyOutbox>(0);
    auto q = queue(out);
    db_->write([&](store::Transaction& tx) { q->add(tx, outbox::Mail{"a@example.test", "s", "t"}); });
    q->wake();
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (out->sent().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(out->sent().size(), 1u);
}

// Runs the full service from AccountTest, whose outbox uses the folder at outbox_dir_; attempts
// reads the attempts column of the first queued row, or -1 once the queue is empty.
class QueuedDelivery : public AccountTest {
protected:
    std::int64_t attempts() {
        return db().read([](store::Transaction& tx) {
            auto rows = tx.query("SELECT attempts FROM outgoing_messages");
            return rows.empty() ? std::int64_t{-1} : rows[0].integer(0);
        });
    }
};

TEST_P(QueuedDelivery, AMailTheOutboxRefusesIsKeptAndDeliveredByALaterAttempt) {
    make_account("code@example.test", "");
    // A file where the outbox folder should be: every delivery fails until it is gone.
    std::filesystem::remove_all(outbox_dir_);
    std::ofstream(outbox_dir_) << "not a folder";

    EXPECT_EQ(call("POST", "/login", R"({"email":"code@example.test"})").status, 200)
        << "the request does not wait for the delivery";
    // Waits up to 5 s for the service's own thread to record the first failed attempt on the
    // queued login mail.
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (attempts() < 1 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
    ASSERT_EQ(attempts(), 1) << "the failed mail stays queued";

    // Removing the file lets deliveries succeed, and setting due_ms to 0 makes the message due now
    // instead of after its retry pause.
    std::filesystem::remove(outbox_dir_);
    db().write([](store::Transaction& tx) { tx.exec("UPDATE outgoing_messages SET due_ms = 0"); });
    deadline = std::chrono::steady_clock::now() + 5s;
    while (attempts() != -1 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(attempts(), -1) << "the sender looks again by itself";
    // The delivered mail carries the sign-in link that the POST /login above asked for.
    EXPECT_NE(outbox_.last_mail_to("code@example.test").body.find("/login/confirm/"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Engines, QueuedDelivery,
                         ::testing::Values(store::Engine::sqlite, store::Engine::postgresql),
                         engine_param_name);

// Each TEST_P of the suite runs once per engine, and engine_param_name names each instance.
INSTANTIATE_TEST_SUITE_P(Engines, OutgoingQueue,
                         ::testing::Values(store::Engine::sqlite, store::Engine::postgresql),
                         engine_param_name);

}  // namespace
}  // namespace qv::test
