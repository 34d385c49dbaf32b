// Mail and SMS that announce a change are written in the change's own transaction and sent after it
// commits by a thread of the queue, so a request never waits for an SMTP server and a message is never
// sent for a change that was rolled back. A failed delivery stays queued and is tried again after a
// growing pause; each failure is logged, and a message still undelivered when its links have expired
// is dropped with an error in the log.
//
//   auto mail = db.write([&](store::Transaction& tx) { ...; queue.add(tx, mail); });
//   queue.wake();  // after the commit: send now instead of at the next poll
//
// Rows live in the table of `queue_migration()`. Several processes may share the table: each message
// is claimed by one of them before it is sent.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

#include "outbox/outbox.hpp"
#include "store/database.hpp"
#include "store/migrations.hpp"

namespace qv::outbox {

// The queue's table. Every module that queues messages lists it among its migrations.
store::Migration queue_migration();

struct QueueOptions {
    // Pause after the first failed delivery; it doubles with each further failure, up to `max_retry_delay`.
    std::chrono::milliseconds retry_delay{10'000};
    std::chrono::milliseconds max_retry_delay{3'600'000};
    // The longest any mailed link is valid: an older message is of no use any more.
    std::chrono::milliseconds give_up_after{7 * 24 * 3'600'000LL};
    // How often the sender looks for messages of other processes and for retries that fell due.
    std::chrono::milliseconds poll_interval{2'000};
    // A claimed message whose sender died is taken up again after this long.
    std::chrono::milliseconds claim_timeout{60'000};
};

class Queue {
public:
    // Starts the sending thread; `outbox` does the actual delivery.
    Queue(store::Database& db, std::shared_ptr<Outbox> outbox, QueueOptions options = {});
    ~Queue();  // stops the thread after the message it is sending
    Queue(const Queue&) = delete;
    Queue& operator=(const Queue&) = delete;

    // Inside the write whose commit the message announces. Throws std::invalid_argument for a recipient
    // or subject that would break the message's header, so such a change is refused, not half-sent.
    void add(store::Transaction& tx, const Mail& mail) const;
    void add(store::Transaction& tx, const Sms& sms) const;

    // Has the thread look for due messages now.
    void wake();

    // Sends every message that is due, on the calling thread; answers how many went out.
    std::size_t send_due();

private:
    void run();

    store::Database& db_;
    std::shared_ptr<Outbox> outbox_;
    QueueOptions options_;
    std::mutex mutex_;
    std::condition_variable wakeup_;
    bool woken_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace qv::outbox
