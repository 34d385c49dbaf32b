// Minimal service entry: answers /health. The service core grows from here.
#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <iostream>
#include <string>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

static asio::awaitable<void> serve(asio::ip::tcp::socket socket) {
    beast::tcp_stream stream(std::move(socket));
    beast::flat_buffer buffer;
    for (;;) {
        http::request<http::string_body> req;
        stream.expires_after(std::chrono::seconds(30));
        auto [ec, n] = co_await http::async_read(stream, buffer, req, asio::as_tuple(asio::use_awaitable));
        if (ec) co_return;
        http::response<http::string_body> res{req.target() == "/health" ? http::status::ok : http::status::not_found,
                                              req.version()};
        res.set(http::field::content_type, "application/json");
        res.body() = res.result() == http::status::ok ? R"({"status":"ok"})" : R"({"error":{"message":"not found"}})";
        res.keep_alive(req.keep_alive());
        res.prepare_payload();
        co_await http::async_write(stream, res, asio::as_tuple(asio::use_awaitable));
        if (!res.keep_alive()) co_return;
    }
}

int main(int argc, char** argv) {
    std::string host = "127.0.0.1";
    unsigned short port = 8080;
    if (argc > 2 && std::string(argv[1]) == "--listen") {
        std::string listen = argv[2];
        host = listen.substr(0, listen.rfind(':'));
        port = static_cast<unsigned short>(std::stoi(listen.substr(listen.rfind(':') + 1)));
    }
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor(io, {asio::ip::make_address(host), port});
    asio::co_spawn(
        io,
        [&]() -> asio::awaitable<void> {
            for (;;) asio::co_spawn(io, serve(co_await acceptor.async_accept(asio::use_awaitable)), asio::detached);
        },
        asio::detached);
    asio::signal_set signals(io, SIGINT, SIGTERM);
    signals.async_wait([&](auto, auto) { io.stop(); });
    std::cerr << "quorvanta-backend listening on " << host << ':' << port << '\n';
    io.run();
}
