// `write` for coroutines on a connection's thread: the coroutine is suspended instead of the thread
// while the write waits for its group commit, and resumes on its own executor afterwards.
//
//   auto name = co_await store::write_async(db, [&](Transaction& tx) { ...; return name; });
//
// The body runs on a writer thread of the database, maybe more than once (see Database::write); what
// it captures by reference lives in the suspended coroutine's frame.
#pragma once

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/associated_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "store/database.hpp"

namespace qv::store {

template <class F>
auto write_async(Database& db, F body) -> boost::asio::awaitable<std::invoke_result_t<F&, Transaction&>> {
    namespace asio = boost::asio;
    using R = std::invoke_result_t<F&, Transaction&>;
    using Stored = std::conditional_t<std::is_void_v<R>, bool, R>;
    std::optional<Stored> result;
    co_await asio::async_initiate<decltype(asio::use_awaitable), void(std::exception_ptr)>(
        [&](auto handler) {
            // Shared: the database keeps its callbacks copyable, the coroutine's handler is move-only.
            auto resume = std::make_shared<decltype(handler)>(std::move(handler));
            auto work = asio::make_work_guard(asio::get_associated_executor(*resume));
            db.write_detached(
                [&](Transaction& tx) {
                    if constexpr (std::is_void_v<R>) {
                        body(tx);
                        result.emplace(true);
                    } else {
                        result.emplace(body(tx));
                    }
                },
                [resume, work](std::exception_ptr error) mutable {
                    asio::post(work.get_executor(),
                               [resume, error]() mutable { std::move (*resume)(error); });
                    work.reset();
                });
        },
        asio::use_awaitable);
    if constexpr (!std::is_void_v<R>) co_return std::move(*result);
}

// Runs `read` (reads only) on this thread when the database's reads are local, else through
// `offload`, which runs blocking work where it holds up no other connection and resumes once done.
template <class Offload, class F>
boost::asio::awaitable<void> read_nearby(Database& db, const Offload& offload, F read) {
    if (db.reads_are_local())
        read();
    else
        co_await offload(read);
}

}  // namespace qv::store
