/*
 * Keeps outgoing mail and SMS in the outgoing_messages table and sends them from a background
 * thread. add() inserts a row inside the caller's transaction, so a message is queued only if that
 * transaction commits. A wake() call or the poll interval makes run() call send_due(), which reads
 * up to 50 due rows, claims each one by moving its due time forward, hands it to the Outbox, and
 * then deletes it or schedules a retry with a growing delay. The constructor starts the thread and
 * the destructor stops and joins it, so the Database the Queue refers to must outlive it.
 */
#include "outbox/queue.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <stdexcept>

#include "auth/crypto.hpp"

namespace qv::outbox {

namespace {

constexpr std::string_view mail_kind = "mail";
constexpr std::string_view sms_kind = "sms";
// At most this many rows are read per send_due call; the rest wait for the next round.
constexpr std::int64_t batch_size = 50;

void refuse_line_breaks(std::string_view value, std::string_view what) {
    if (value.find_first_of("\r\n") != std::string_view::npos)
        throw std::invalid_argument(std::string(what) + " must not contain line breaks");
}

// Each new row starts with 0 attempts and is due immediately, so the next send_due picks it up.
void insert(store::Transaction& tx, std::string_view kind, const std::string& to, const std::string& subject,
            const std::string& body) {
    const auto now = auth::now_ms();
    tx.exec(
        "INSERT INTO outgoing_messages (id, kind, recipient, subject, body, attempts, due_ms, created_ms) "
        "VALUES (?, ?, ?, ?, ?, 0, ?, ?)",
        {auth::random_id(), kind, to, subject, body, now, now});
}

struct Queued {
    std::string id;
    std::string kind;
    std::string recipient;
    std::string subject;
    std::string body;
    std::int64_t attempts;
    std::int64_t due_ms;
    std::int64_t created_ms;
};

}  // namespace

// The index on due_ms serves send_due's range filter and ordering.
store::Migration queue_migration() {
    return {"outbox", 1, R"(
CREATE TABLE outgoing_messages (
    id TEXT PRIMARY KEY,
    kind TEXT NOT NULL,
    recipient TEXT NOT NULL,
    subject TEXT NOT NULL,
    body TEXT NOT NULL,
    attempts INTEGER NOT NULL,
    due_ms BIGINT NOT NULL,
    created_ms BIGINT NOT NULL
);
CREATE INDEX outgoing_messages_due ON outgoing_messages (due_ms);
)",
            ""};
}

Queue::Queue(store::Database& db, std::shared_ptr<Outbox> outbox, QueueOptions options)
    : db_(db), outbox_(std::move(outbox)), options_(options), thread_([this] { run(); }) {}

// stopping_ is set under the mutex so run() cannot miss it between checking and waiting. A
// send_due round already in progress finishes before join returns.
Queue::~Queue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wakeup_.notify_all();
    thread_.join();
}

// Only header values are checked; the text becomes the message body.
void Queue::add(store::Transaction& tx, const Mail& mail) const {
    refuse_line_breaks(mail.to, "recipient");
    refuse_line_breaks(mail.subject, "subject");
    insert(tx, mail_kind, mail.to, mail.subject, mail.text);
}

void Queue::add(store::Transaction& tx, const Sms& sms) const {
    refuse_line_breaks(sms.to, "recipient");
    insert(tx, sms_kind, sms.to, "", sms.text);
}

// woken_ keeps a wakeup that arrives while run() is sending, so the next wait returns at once
// instead of after poll_interval.
void Queue::wake() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    wakeup_.notify_all();
}

// The mutex is held only while waiting and is released around send_due, so add, wake and the
// destructor never wait for a delivery. A round runs on a wakeup and also when poll_interval
// passes without one.
void Queue::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        wakeup_.wait_for(lock, options_.poll_interval, [this] { return woken_ || stopping_; });
        if (stopping_) break;
        woken_ = false;
        lock.unlock();
        try {
            send_due();
        } catch (const std::exception& e) {
            // The database is away for a moment: the messages stay queued for the next round.
            spdlog::error("outgoing messages not read: {}", e.what());
        }
        lock.lock();
    }
}

// Returns how many messages were delivered. Due rows are selected against a single `now` taken at
// the start; the claim, the delivery and the final delete are separate steps.
std::size_t Queue::send_due() {
    const auto now = auth::now_ms();
    auto rows = db_.read([&](store::Transaction& tx) {
        return tx.query(
            "SELECT id, kind, recipient, subject, body, attempts, due_ms, created_ms FROM outgoing_messages "
            "WHERE due_ms <= ? ORDER BY due_ms LIMIT ?",
            {now, batch_size});
    });
    std::size_t sent = 0;
    for (const auto& row : rows) {
        const Queued message{row.text(0), row.text(1),    row.text(2),    row.text(3),
                             row.text(4), row.integer(5), row.integer(6), row.integer(7)};
        // Another process may have read the same row: whoever moves its due time first sends it.
        const bool claimed = db_.write([&](store::Transaction& tx) {
            // The claim moves due_ms to now + claim_timeout, so if this process stops before
            // deleting or rescheduling the row, it becomes due again after that timeout. Matching
            // on the old due_ms makes the UPDATE touch 0 rows when another reader has already
            // moved it.
            return tx.exec("UPDATE outgoing_messages SET due_ms = ? WHERE id = ? AND due_ms = ?",
                           {auth::now_ms() + options_.claim_timeout.count(), message.id, message.due_ms}) ==
                   1;
        });
        if (!claimed) continue;
        try {
            if (message.kind == sms_kind)
                outbox_->send(Sms{message.recipient, message.body});
            else
                outbox_->send(Mail{message.recipient, message.subject, message.body});
        } catch (const std::invalid_argument& e) {
            // A message the Outbox refuses as malformed would fail every time, so it is deleted
            // rather than retried.
            spdlog::error("{} {} dropped, it cannot be sent: {}", message.kind, message.id, e.what());
            db_.write([&](store::Transaction& tx) {
                tx.exec("DELETE FROM outgoing_messages WHERE id = ?", {message.id});
            });
            continue;
        } catch (const std::exception& e) {
            const auto attempts = message.attempts + 1;
            const auto failed_at = auth::now_ms();
            // Giving up depends on the time since the row was created, not on the number of
            // attempts.
            if (failed_at - message.created_ms >= options_.give_up_after.count()) {
                spdlog::error("{} {} given up after {} failed deliveries: {}", message.kind, message.id,
                              attempts, e.what());
                db_.write([&](store::Transaction& tx) {
                    tx.exec("DELETE FROM outgoing_messages WHERE id = ?", {message.id});
                });
                continue;
            }
            // The delay doubles with each failure: retry_delay shifted left by attempts-1 (the
            // shift capped at 20), then capped at max_retry_delay. With 30000 ms and a cap of
            // 3600000 ms, attempts 1, 2 and 3 wait 30, 60 and 120 s; attempt 8 would give 3840 s
            // and is capped at 3600 s.
            const auto delay = std::min<std::int64_t>(options_.retry_delay.count()
                                                          << std::min<std::int64_t>(attempts - 1, 20),
                                                      options_.max_retry_delay.count());
            spdlog::error("{} {} not delivered (attempt {}), trying again in {} s: {}", message.kind,
                          message.id, attempts, delay / 1000, e.what());
            db_.write([&](store::Transaction& tx) {
                tx.exec("UPDATE outgoing_messages SET attempts = ?, due_ms = ? WHERE id = ?",
                        {attempts, failed_at + delay, message.id});
            });
            continue;
        }
        // Because the delete follows the send, a stop between the two sends the message again once
        // its claim expires.
        db_.write([&](store::Transaction& tx) {
            tx.exec("DELETE FROM outgoing_messages WHERE id = ?", {message.id});
        });
        ++sent;
    }
    return sent;
}

}  // namespace qv::outbox
