/*
 * Implements the server declared in server.hpp. The constructor binds one listening socket per
 * Worker, and each Worker has its own single-threaded io_context; run() drives worker 0 on the
 * calling thread and the other workers on threads of their own. Each accepted socket gets a
 * session coroutine that reads the header, then reads the body under the limit of the route that
 * header names, hands the request to the Pipeline (on the handler pool or inline) and writes the
 * answer, looping while keep-alive holds. stop() posts to every worker to close its acceptor and
 * cancel idle reads, and a watchdog stops the io_contexts if run() has not returned within the
 * grace period. A Worker's idle set and stopping flag are only touched by coroutines and posted
 * handlers on that Worker's io_context.
 */
#include "http/server.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/json/serialize.hpp>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace qv::http {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = beast::http;
using asio::ip::tcp;

namespace {

using reuse_port = asio::detail::socket_option::boolean<SOL_SOCKET, SO_REUSEPORT>;

// Every verb not listed here, such as TRACE or CONNECT, maps to Method::other.
Method method_of(bhttp::verb verb) {
    switch (verb) {
        case bhttp::verb::get:
            return Method::get;
        case bhttp::verb::post:
            return Method::post;
        case bhttp::verb::put:
            return Method::put;
        case bhttp::verb::patch:
            return Method::patch;
        case bhttp::verb::delete_:
            return Method::del;
        case bhttp::verb::options:
            return Method::options;
        case bhttp::verb::head:
            return Method::head;
        default:
            return Method::other;
    }
}

// Builds the body {"error":{"message":...}} for answers the server gives without reaching the
// pipeline. It marks the connection as closing, and the session does end its loop after each of
// these answers.
bhttp::response<bhttp::string_body> plain_error(unsigned version, int status, std::string_view message) {
    bhttp::response<bhttp::string_body> res{static_cast<bhttp::status>(status), version};
    res.set(bhttp::field::content_type, "application/json");
    res.body() =
        boost::json::serialize(boost::json::object{{"error", boost::json::object{{"message", message}}}});
    res.keep_alive(false);
    res.prepare_payload();
    return res;
}

// The io_context gets a concurrency hint of 1 because only one thread ever runs it. `idle` holds
// pointers to streams that live in session coroutine frames; each session inserts its stream just
// before a header read and erases it right after.
struct Worker {
    std::set<beast::tcp_stream*> idle;  // connections waiting for their next request
    bool stopping = false;
    asio::io_context io{1};
    tcp::acceptor acceptor{io};
};

class ServerImpl final : public Server {
public:
    // Every acceptor binds here, so a taken address throws from make_server rather than from
    // run(). With port 0, worker 0 gets a port from the kernel and `endpoint` is rewritten to it,
    // so the remaining workers bind that same port through SO_REUSEPORT.
    ServerImpl(const ServerOptions& options, const Pipeline& pipeline)
        : options_(options), pipeline_(pipeline) {
        if (options.handler_threads > 0) handlers_.emplace(options.handler_threads);
        // Without a handler pool, `work` runs on the calling I/O thread and blocks it. With a
        // pool, it runs on a pool thread while the awaiting coroutine suspends. The inner lambda
        // may hold `work` by reference because the outer coroutine waits for it to finish.
        offload_ = [this](std::function<void()> work) -> asio::awaitable<void> {
            if (!handlers_) {
                work();
                co_return;
            }
            co_await asio::co_spawn(
                *handlers_,
                [&]() -> asio::awaitable<void> {
                    work();
                    co_return;
                },
                asio::use_awaitable);
        };
        // A thread count of 0 is treated as 1.
        const auto threads = std::max(1u, options.threads);
        tcp::endpoint endpoint(asio::ip::make_address(options.host), options.port);
        for (unsigned i = 0; i < threads; ++i) {
            auto worker = std::make_unique<Worker>();
            auto& acceptor = worker->acceptor;
            acceptor.open(endpoint.protocol());
            acceptor.set_option(asio::socket_base::reuse_address(true));
            acceptor.set_option(reuse_port(true));
            acceptor.bind(endpoint);
            acceptor.listen(asio::socket_base::max_listen_connections);
            // Only worker 0 can have received a kernel-chosen port; reading it back makes the
            // later binds, and port_, use it.
            if (i == 0) endpoint.port(acceptor.local_endpoint().port());
            workers_.push_back(std::move(worker));
        }
        port_ = endpoint.port();
    }

    // The watchdog thread exists only once stop() has been called. Joining it here keeps it from
    // outliving the members it reads.
    ~ServerImpl() override {
        if (watchdog_.joinable()) watchdog_.join();
    }

    std::uint16_t port() const override { return port_; }

    // The accept loops are spawned before any io_context runs, so each io_context has work and
    // does not return at once. run() returns only after every io_context has run out of work or
    // been stopped by the watchdog, and after the handler pool has joined. It then sets finished_,
    // which lets the watchdog end early.
    void run() override {
        for (auto& worker : workers_) asio::co_spawn(worker->io, accept_loop(*worker), asio::detached);
        // The pending signal wait keeps worker 0's io_context busy, which is why stop() cancels
        // it.
        signals_.emplace(workers_[0]->io, SIGTERM, SIGINT);
        signals_->async_wait([this](const boost::system::error_code& ec, int) {
            if (!ec) {
                spdlog::info("stopping on signal");
                stop();
            }
        });
        std::vector<std::thread> threads;
        for (std::size_t i = 1; i < workers_.size(); ++i)
            threads.emplace_back([w = workers_[i].get()] { w->io.run(); });
        workers_[0]->io.run();
        for (auto& t : threads) t.join();
        // Blocks until the pool has no outstanding work, so no handler is still using the pipeline
        // when run() returns.
        if (handlers_) handlers_->join();
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
    }

    // The exchange lets only the first call do the work, even when a signal and a direct call
    // race. All changes to worker state are posted to that worker's io_context, because stop() may
    // run on any thread.
    void stop() override {
        if (stopping_.exchange(true)) return;
        asio::post(workers_[0]->io, [this] {
            if (signals_) signals_->cancel();
        });
        for (auto& worker : workers_) {
            asio::post(worker->io, [w = worker.get()] {
                w->stopping = true;
                boost::system::error_code ignored;
                w->acceptor.close(ignored);
                // Cancelling an idle stream makes its pending header read fail, and that session
                // then ends without an answer. Streams in the middle of a request are not in
                // `idle`, so they finish their current request; its answer turns keep-alive off
                // because `stopping` is now set.
                for (auto* stream : w->idle) stream->cancel();
            });
        }
        // Requests that do not finish within the grace period are cut off.
        watchdog_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            // If run() sets finished_ within shutdown_grace, the wait returns true and nothing is
            // stopped. Otherwise io.stop() abandons whatever sessions are still running.
            if (!done_.wait_for(lock, options_.shutdown_grace, [this] { return finished_; }))
                for (auto& worker : workers_) worker->io.stop();
        });
    }

private:
    // The loop ends when stop() closes the acceptor (the pending accept fails with
    // operation_aborted) or on any error once stopping is set. The session's completion handler
    // ignores the exception_ptr it receives, so an exception from one connection ends only that
    // session.
    asio::awaitable<void> accept_loop(Worker& worker) {
        for (;;) {
            auto [ec, socket] = co_await worker.acceptor.async_accept(asio::as_tuple(asio::use_awaitable));
            if (ec) {
                if (worker.stopping || ec == asio::error::operation_aborted) co_return;
                continue;  // e.g. too many open files: keep serving the connections we have
            }
            socket.set_option(tcp::no_delay(true));
            asio::co_spawn(worker.io, session(worker, std::move(socket)), [](std::exception_ptr) {});
        }
    }

    // Serves one connection's requests in order until a read or write error, an answer without
    // keep-alive, or shutdown. The flat_buffer persists across rounds because it may already hold
    // bytes of the next pipelined request.
    asio::awaitable<void> session(Worker& worker, tcp::socket socket) {
        boost::system::error_code ec;
        auto peer = socket.remote_endpoint(ec);
        // The peer address is read before the socket moves into the stream. If it cannot be read,
        // the session goes on with an empty address.
        const std::string client = ec ? std::string() : peer.address().to_string();
        beast::tcp_stream stream(std::move(socket));
        beast::flat_buffer buffer;
        for (;;) {
            if (worker.stopping) break;
            bhttp::request_parser<bhttp::string_body> parser;
            // Header size is capped at 16 KiB. Before the header names a route, the body cap is
            // the larger of the server limit and the largest route limit; for example, with 1 MiB
            // and 50 MiB it is 50 MiB until the route is known.
            parser.header_limit(16 * 1024);
            // The header names the route, and with it the body limit; until then the largest holds.
            parser.body_limit(std::max(options_.body_limit, options_.largest_body_limit));

            // An empty buffer means the next request has not begun, so the idle timeout applies;
            // leftover bytes mean a request is already under way. A timeout error comes from
            // Beast's core category, not the HTTP one, so it closes the connection without an
            // answer.
            stream.expires_after(buffer.size() == 0 ? options_.idle_timeout : options_.request_timeout);
            // A stream is registered only for the header read, so stop() cancels the wait even if
            // part of a header has arrived. Erasing it right after the read keeps finished and
            // cancelled streams out of the set before the stream is destroyed.
            worker.idle.insert(&stream);
            auto [read_ec, n] = co_await bhttp::async_read_header(stream, buffer, parser,
                                                                  asio::as_tuple(asio::use_awaitable));
            worker.idle.erase(&stream);
            Request req;
            bool target_ok = true;
            if (!read_ec) {
                req.method = method_of(parser.get().method());
                target_ok = parse_target(parser.get().target(), req);
            }
            // is_done() right after the header means no body follows, so the route's limit is only
            // looked up when there is one. A declared Content-Length above the limit is refused
            // before any body byte is read: with a 1 MiB limit and a Content-Length of 5 MiB,
            // read_ec becomes body_limit and the 413 path below runs. A chunked body has no
            // declared length and is stopped by the parser's limit while it is read.
            if (!read_ec && target_ok && !parser.is_done()) {  // a body follows: its route sets the limit
                const std::size_t limit =
                    options_.body_limit_for ? options_.body_limit_for(req) : options_.body_limit;
                parser.body_limit(limit);
                if (parser.content_length() && *parser.content_length() > limit)
                    read_ec = bhttp::error::body_limit;
            }
            if (!read_ec && target_ok && !parser.is_done()) {
                stream.expires_after(options_.request_timeout);
                std::tie(read_ec, n) =
                    co_await bhttp::async_read(stream, buffer, parser, asio::as_tuple(asio::use_awaitable));
            }
            // Only body_limit, header_limit and other HTTP parse errors get an answer.
            // end_of_stream, partial_message and socket errors such as cancellation close the
            // connection silently. Every read error ends the session.
            if (read_ec) {
                if (read_ec == bhttp::error::body_limit) {
                    co_await write_error(stream, 413, "The body is too large.");
                    co_await drain(stream);
                } else if (read_ec == bhttp::error::header_limit)
                    co_await write_error(stream, 431, "The request headers are too large.");
                else if (read_ec.category() == bhttp::make_error_code(bhttp::error::bad_target).category() &&
                         read_ec != bhttp::error::end_of_stream && read_ec != bhttp::error::partial_message)
                    co_await write_error(stream, 400, "The request is malformed.");
                break;
            }

            if (!target_ok) {
                co_await write_error(stream, 400, "The request target is malformed.");
                break;
            }
            // Takes the parsed message out of the parser, then copies its header fields into req
            // one by one, in the order they arrived.
            auto message = parser.release();
            req.client_address = client;
            for (const auto& field : message)
                req.headers.add(std::string(field.name_string()), std::string(field.value()));
            req.body = std::move(message.body());

            Response res;
            // With no pool, or when handle_inline accepts the request, the async pipeline path
            // runs on this I/O thread and uses offload_ for blocking work. Otherwise the
            // synchronous handle() runs on a pool thread. Capturing `req` by reference holds
            // because this coroutine waits for the result.
            if (handlers_ &&
                !(options_.handle_inline &&
                  options_.handle_inline(
                      req)))  // (not "?:": GCC 12 miscompiles co_await inside a conditional expression)
                res = co_await asio::co_spawn(
                    *handlers_, [&]() -> asio::awaitable<Response> { co_return pipeline_.handle(req); },
                    asio::use_awaitable);
            else
                res = co_await pipeline_.handle_async(req, offload_);

            // The answer keeps the request's HTTP version. Keep-alive is dropped once the worker
            // is stopping, so a request that was in flight at stop() is the last one on its
            // connection.
            bhttp::response<bhttp::string_body> out{static_cast<bhttp::status>(res.status),
                                                    message.version()};
            for (const auto& [name, value] : res.headers.all()) out.set(name, value);
            out.body() = std::move(res.body);
            out.keep_alive(message.keep_alive() && !worker.stopping);
            out.prepare_payload();
            // prepare_payload has already run, so a HEAD answer keeps the Content-Length of the
            // full body while sending no body.
            if (req.method == Method::head) out.body().clear();
            stream.expires_after(options_.request_timeout);
            auto [write_ec, written] =
                co_await bhttp::async_write(stream, out, asio::as_tuple(asio::use_awaitable));
            // Otherwise the next round reads from the same buffer.
            if (write_ec || !out.keep_alive()) break;
        }
        // Half-closes the connection so the client sees the end of the stream. The socket itself
        // closes when the stream is destroyed along with the coroutine frame.
        stream.socket().shutdown(tcp::socket::shutdown_send, ec);
    }

    // After refusing a request whose body is still arriving, reads and drops what follows for a short
    // while, so closing does not reset the connection before the client has read the refusal.
    asio::awaitable<void> drain(beast::tcp_stream& stream) {
        // Shutting down the send side first marks the end of the refusal while reads go on. A
        // single 2-second deadline covers all the reads, and the loop also stops after 64 MiB, at
        // end of stream, or on any error, including the deadline.
        boost::system::error_code ec;
        stream.socket().shutdown(tcp::socket::shutdown_send, ec);
        stream.expires_after(std::chrono::seconds(2));
        std::array<char, 16 * 1024> scratch;
        for (std::size_t total = 0; total < 64 * 1024 * 1024;) {
            auto [read_ec, n] =
                co_await stream.async_read_some(asio::buffer(scratch), asio::as_tuple(asio::use_awaitable));
            if (read_ec) break;
            total += n;
        }
    }

    asio::awaitable<void> write_error(beast::tcp_stream& stream, int status, std::string_view message) {
        // Always answers as HTTP/1.1, which Beast encodes as 11, because the request's version may
        // not have been parsed. Write errors are ignored, since the caller ends the session either
        // way.
        auto res = plain_error(11, status, message);
        stream.expires_after(options_.request_timeout);
        co_await bhttp::async_write(stream, res, asio::as_tuple(asio::use_awaitable));
    }

    ServerOptions options_;
    // Not owned: the Pipeline passed to make_server must outlive the server.
    const Pipeline& pipeline_;
    std::vector<std::unique_ptr<Worker>> workers_;
    // Present only when handler_threads > 0. Both session and offload_ decide where work runs by
    // testing it.
    std::optional<asio::thread_pool> handlers_;
    Offload offload_;  // to `handlers_`, or in place without them
    std::uint16_t port_ = 0;
    std::optional<asio::signal_set> signals_;
    // Only makes stop() run once; each Worker keeps its own plain flag, which is set on that
    // Worker's thread.
    std::atomic<bool> stopping_{false};
    std::thread watchdog_;
    // mutex_, done_ and finished_ together let run() tell the watchdog that serving has ended.
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
};

}  // namespace

std::unique_ptr<Server> make_server(const ServerOptions& options, const Pipeline& pipeline) {
    return std::make_unique<ServerImpl>(options, pipeline);
}

}  // namespace qv::http
