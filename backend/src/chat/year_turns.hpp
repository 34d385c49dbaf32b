// Answers to one year within this process take turns. Each answer rewrites the year row and is
// refused when the year changed since it was read, so answers to one year running side by side would
// make each other start over. A coroutine waiting for its turn is suspended, not its thread.
#pragma once

#include <boost/asio/associated_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

namespace qv::chat {

class YearTurns {
public:
    // The turn ends when it goes: the next answer waiting for the year goes on.
    class Turn {
    public:
        Turn(YearTurns& turns, std::string year_id) : turns_(&turns), year_id_(std::move(year_id)) {}
        Turn(Turn&& other) noexcept
            : turns_(std::exchange(other.turns_, nullptr)), year_id_(std::move(other.year_id_)) {}
        Turn& operator=(Turn&&) = delete;
        ~Turn() {
            if (turns_) turns_->pass_on(year_id_);
        }

    private:
        YearTurns* turns_;
        std::string year_id_;
    };

    boost::asio::awaitable<Turn> wait(const std::string& year_id) {
        namespace asio = boost::asio;
        {
            std::lock_guard lock(mutex_);
            if (waiting_.try_emplace(year_id).second) co_return Turn(*this, year_id);
        }
        co_await asio::async_initiate<decltype(asio::use_awaitable), void()>(
            [&](auto handler) {
                // Shared: the queue keeps copyable functions, the coroutine's handler is move-only.
                auto resume = std::make_shared<decltype(handler)>(std::move(handler));
                auto go_on = [resume, work = asio::make_work_guard(asio::get_associated_executor(*resume))] {
                    asio::post(work.get_executor(), [resume] { std::move (*resume)(); });
                };
                std::lock_guard lock(mutex_);
                auto [it, free] = waiting_.try_emplace(year_id);  // the turn may have ended meanwhile
                if (free)
                    go_on();
                else
                    it->second.push_back(std::move(go_on));
            },
            asio::use_awaitable);
        co_return Turn(*this, year_id);
    }

private:
    void pass_on(const std::string& year_id) {
        std::function<void()> next;
        {
            std::lock_guard lock(mutex_);
            auto it = waiting_.find(year_id);
            if (it->second.empty()) {
                waiting_.erase(it);
                return;
            }
            next = std::move(it->second.front());
            it->second.pop_front();
        }
        next();
    }

    std::mutex mutex_;
    // The years whose turn is taken, each with the answers waiting for it in order.
    std::unordered_map<std::string, std::deque<std::function<void()>>> waiting_;
};

}  // namespace qv::chat
