// Writes of one kind that many coroutines ask for at once, run as a group: the requests arriving while
// a group is being written form the next group, which is one job of the group commit and can send one
// statement for all of its members instead of one each. Groups of one kind run one after the other, so
// under load they grow instead of splitting between writers. Every caller resumes on its own executor
// with its own result after the commit; when the job fails, each member fails with its error.
//
//   CoalescedWrites<Rotation, Rotated> rotations{db, [](Transaction& tx, auto& members) { ... }};
//   Rotated r = co_await rotations.run(rotation);
#pragma once

#include <algorithm>
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/associated_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "store/database.hpp"

namespace qv::store {

template <class Request, class Result>
class CoalescedWrites {
public:
    struct Member {
        const Request& request;
        std::optional<Result> result{};
        boost::asio::any_io_executor executor{};
        // Resumes the caller; to be called on `executor`.
        std::function<void(std::exception_ptr)> resume{};
    };
    using Group = std::vector<Member*>;
    // Runs a group inside the job's transaction and sets every member's result. Like any write body it
    // may run again (a lost race with another process), with the results of the failed run cleared.
    using RunGroup = std::function<void(Transaction&, Group&)>;

    CoalescedWrites(Database& db, RunGroup run_group) : db_(db), run_group_(std::move(run_group)) {}

    boost::asio::awaitable<Result> run(Request request) {
        namespace asio = boost::asio;
        Member member{request};  // lives in the suspended coroutine's frame until it resumes
        co_await asio::async_initiate<decltype(asio::use_awaitable), void(std::exception_ptr)>(
            [&](auto handler) {
                auto resume = std::make_shared<decltype(handler)>(std::move(handler));
                auto work = asio::make_work_guard(asio::get_associated_executor(*resume));
                member.executor = work.get_executor();
                member.resume = [resume, work](std::exception_ptr error) mutable {
                    std::move (*resume)(error);
                    work.reset();
                };
                bool start = false;
                {
                    std::lock_guard lock(mutex_);
                    pending_.push_back(&member);
                    start = !writing_;
                    writing_ = true;
                }
                if (start) schedule();
            },
            asio::use_awaitable);
        co_return std::move(member.result.value());
    }

private:
    // Queues the job that takes every request pending when it starts to run; once it has ended, the
    // requests that arrived meanwhile get the next one.
    void schedule() {
        auto group = std::make_shared<Group>();
        db_.write_detached(
            [this, group](Transaction& tx) {
                if (group->empty()) take_pending(*group);
                for (auto* member : *group) member->result.reset();
                run_group_(tx, *group);
            },
            [this, group](std::exception_ptr error) {
                // A job that failed before its body ran (the transaction could not begin) still answers
                // the requests that were waiting for it.
                if (group->empty()) take_pending(*group);
                bool more = false;
                {
                    std::lock_guard lock(mutex_);
                    more = !pending_.empty();
                    writing_ = more;
                }
                // The next group starts before this one's callers resume: they are not needed for it.
                // A resumed caller may end the life of this object, so `this` is not used after that.
                if (more) schedule();
                resume_all(*group, error);
            });
    }

    // One task per thread of callers instead of one per caller: each post may have to wake its thread.
    // Each member's callback is moved out first: the member is gone as soon as its coroutine resumes.
    static void resume_all(Group& group, std::exception_ptr error) {
        using Resume = std::function<void(std::exception_ptr)>;
        std::vector<std::pair<boost::asio::any_io_executor, std::vector<Resume>>> by_executor;
        for (auto* member : group) {
            auto same = std::find_if(by_executor.begin(), by_executor.end(),
                                     [&](const auto& entry) { return entry.first == member->executor; });
            if (same == by_executor.end())
                same = by_executor.insert(by_executor.end(), {member->executor, {}});
            same->second.push_back(std::exchange(member->resume, {}));
        }
        for (auto& [executor, resumes] : by_executor)
            boost::asio::post(executor, [resumes = std::move(resumes), error]() mutable {
                for (auto& resume : resumes) resume(error);
            });
    }

    void take_pending(Group& group) {
        std::lock_guard lock(mutex_);
        group.swap(pending_);
    }

    Database& db_;
    const RunGroup run_group_;
    std::mutex mutex_;
    Group pending_;
    bool writing_ = false;  // a job of this kind is queued or running
};

}  // namespace qv::store
