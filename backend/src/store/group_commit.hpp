// Group commit, the write path of both drivers. Writers queue their jobs; one of them, the leader,
// takes every job waiting at that moment and runs them in one transaction, each inside a savepoint of
// its own, and commits once. Each job still succeeds or fails on its own, and its writer returns only
// after the commit that made it durable. Under load a commit (a log write, and a sync where the engine
// syncs) is shared by many jobs; a lone writer runs its job at once, on its own thread, as before.
// A detached job (`submit`) has no thread waiting for it: writer threads of its own lead its batch and
// report the end to a callback.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "store/database.hpp"

namespace qv::store {

class GroupCommit {
public:
    struct Job {
        std::function<void(Transaction&)> body;
        // Set for a detached job (see `submit`): called once the job has ended, instead of waking a waiting
        // writer.
        std::function<void(std::exception_ptr)> done{};
        std::exception_ptr error = nullptr;  // set by the batch runner when the job failed
        bool retry = false;                  // ... and it lost a race with another process: it may run again
        int attempts = 0;
        bool finished = false;
        std::condition_variable wake{};  // finished, or this job's writer is to lead the next batch
    };
    using Batch = std::vector<Job*>;
    // Runs one batch in one transaction (see `run_in_savepoints`); must not throw.
    using RunBatch = std::function<void(Batch&)>;

    // `leaders`: batches that may run at once (one per connection; SQLite has a single writer).
    GroupCommit(std::size_t leaders, std::size_t max_batch, RunBatch run_batch)
        : max_leaders_(leaders), max_batch_(max_batch), run_batch_(std::move(run_batch)) {}
    ~GroupCommit() { stop(); }

    // Runs `body` in the next batch and returns after its commit.
    void run(std::function<void(Transaction&)> body) {
        Job job{std::move(body)};
        std::unique_lock lock(mutex_);
        queue_.push_back(&job);
        while (!job.finished) {
            if (leaders_ >= max_leaders_ || queue_.empty()) {
                job.wake.wait(lock);
                continue;
            }
            lead(lock);
        }
        lock.unlock();
        if (job.error) std::rethrow_exception(job.error);
    }

    // Queues `body` for the next batch and returns at once; `done` is called on a writer thread once the
    // commit made it durable (nullptr) or with the job's error. For callers that must not wait, such as
    // the threads serving connections. Batches of detached jobs are led by writer threads of this object.
    void submit(std::function<void(Transaction&)> body, std::function<void(std::exception_ptr)> done) {
        auto* job = new Job{std::move(body), std::move(done)};
        std::lock_guard lock(mutex_);
        if (writers_.empty())
            for (std::size_t i = 0; i < max_leaders_; ++i)
                writers_.emplace_back([this] { write_detached(); });
        queue_.push_back(job);
        if (leaders_ < max_leaders_) detached_.notify_one();
    }

    // Ends the writer threads after the jobs queued so far. Owners call it before their members go.
    void stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        detached_.notify_all();
        for (auto& writer : writers_) writer.join();
        writers_.clear();
    }

    // The body of a batch runner between BEGIN and COMMIT: runs each job in a savepoint of its own
    // (a lone job needs none: the transaction is its own). A failed job is rolled back to its savepoint
    // and keeps its error; the batch goes on. Throws when a savepoint statement fails: the caller then
    // rolls back the whole transaction and fails every job with `fail_all`.
    template <class Exec>
    static void run_in_savepoints(Batch& batch, Transaction& tx, Exec&& exec) {
        const bool alone = batch.size() == 1;
        for (auto* job : batch) {
            if (!alone) exec("SAVEPOINT job");
            try {
                struct Running {
                    Running() { detail::running_write_body = true; }
                    ~Running() { detail::running_write_body = false; }
                } running;
                job->body(tx);
            } catch (const RetryableConflict&) {
                job->error = std::current_exception();
                job->retry = true;
            } catch (...) {
                job->error = std::current_exception();
            }
            if (alone) {
                if (job->error) throw Rollback{};
                return;
            }
            if (job->error) exec("ROLLBACK TO SAVEPOINT job");
            exec("RELEASE SAVEPOINT job");
        }
    }

    // A lone job failed: its transaction is rolled back, its own error kept.
    struct Rollback {};

    // The transaction failed as a whole (begin, a savepoint or the commit): every job fails with it,
    // also those whose body had succeeded.
    static void fail_all(Batch& batch, std::exception_ptr error, bool retry) {
        for (auto* job : batch) {
            job->error = error;
            job->retry = retry;
        }
    }

    static constexpr int max_attempts = 5;

private:
    // Runs the batch at the front of the queue; `lock` holds `mutex_` before and after.
    void lead(std::unique_lock<std::mutex>& lock) {
        ++leaders_;
        // Only one batch of several jobs runs at a time: two would take the rows of unrelated
        // jobs in any order and could deadlock each other (the engine notices only after a
        // wait). Further leaders run one job each, like a plain transaction.
        const std::size_t limit = grouping_ ? 1 : max_batch_;
        Batch batch;
        while (!queue_.empty() && batch.size() < limit) {
            batch.push_back(queue_.front());
            queue_.pop_front();
        }
        const bool grouped = batch.size() > 1;
        if (grouped) grouping_ = true;
        lock.unlock();
        run_batch_(batch);
        lock.lock();
        if (grouped) grouping_ = false;
        std::vector<Job*> detached_done;
        for (auto* j : batch) {
            if (j->retry && ++j->attempts < max_attempts) {
                j->retry = false;
                j->error = nullptr;
                queue_.push_back(j);  // after this batch's commit released its locks
            } else if (j->done) {
                detached_done.push_back(j);
            } else {
                j->finished = true;
                j->wake.notify_one();
            }
        }
        --leaders_;
        // The writer waiting longest leads next (unless this one, still waiting, takes it first).
        if (!queue_.empty()) {
            if (queue_.front()->done)
                detached_.notify_one();
            else
                queue_.front()->wake.notify_one();
        }
        if (detached_done.empty()) return;
        lock.unlock();
        for (auto* j : detached_done) {
            j->done(j->error);
            delete j;
        }
        lock.lock();
    }

    // A writer thread: leads batches while detached jobs wait at the front of the queue.
    void write_detached() {
        std::unique_lock lock(mutex_);
        for (;;) {
            const bool front_detached = !queue_.empty() && queue_.front()->done;
            if (front_detached && leaders_ < max_leaders_) {
                lead(lock);
                continue;
            }
            if (stopping_ && queue_.empty()) return;
            detached_.wait(lock);
        }
    }

    const std::size_t max_leaders_;
    const std::size_t max_batch_;
    const RunBatch run_batch_;
    std::mutex mutex_;
    std::deque<Job*> queue_;
    std::size_t leaders_ = 0;
    bool grouping_ = false;  // a batch of several jobs is running
    bool stopping_ = false;
    std::condition_variable detached_;  // a detached job waits at the front, or stop
    std::vector<std::thread> writers_;
};

}  // namespace qv::store
