// The server over real loopback sockets: limits, malformed requests, keep-alive, graceful stop.
#include <gtest/gtest.h>

#include <boost/asio.hpp>
#include <chrono>
#include <future>
#include <thread>

#include "test_support.hpp"

namespace qv {
namespace {

using namespace std::chrono_literals;

class ServerTest : public ::testing::Test {
protected:
    // Each test gets its own SQLite database and a 4096-byte body limit. It also gets a route that
    // sleeps 600 ms, so a stop can land while a request is in flight.
    ServerTest() {
        auto config = test::test_config(test::fresh_database_url(store::Engine::sqlite));
        config.body_limit = 4096;
        service = std::make_unique<Service>(config);
        service->router().add(http::Method::get, "slow", http::Access::open, [](http::Request&) {
            std::this_thread::sleep_for(600ms);
            return http::Response::json(boost::json::object{{"done", true}});
        });
        server = service->make_server();
        // run blocks, so the server gets its own thread. The destructor stops it and joins.
        thread = std::thread([this] { server->run(); });
    }
    ~ServerTest() override {
        server->stop();
        // The stop test has already joined the thread, so the destructor joins only when the
        // thread is still joinable.
        if (thread.joinable()) thread.join();
    }
    unsigned short port() const { return server->port(); }

    std::unique_ptr<Service> service;
    std::unique_ptr<http::Server> server;
    std::thread thread;
};

TEST_F(ServerTest, OversizedBodiesAreRefusedWith413) {
    // 5000 bytes is over the fixture's 4096-byte limit. The 413 answer still carries a JSON error
    // object.
    auto reply = test::send(port(), {"POST", "/user", std::string(5000, 'x')});
    EXPECT_EQ(reply.status, 413);
    EXPECT_NE(reply.body.find("\"error\""), std::string::npos);
    // Announced too large before any body byte arrives.
    auto raw = test::send_raw(port(), "POST /user HTTP/1.1\r\nHost: x\r\nContent-Length: 100000000\r\n\r\n");
    EXPECT_TRUE(raw.starts_with("HTTP/1.1 413")) << raw;
}

TEST_F(ServerTest, MalformedRequestsGet400AndTheConnectionCloses) {
    // Each string goes on its own connection: an unparseable request line, a header line without a
    // colon, a path with the escape %FF, and an absolute-form target with the invalid escape %ZZ.
    for (const char* bytes :
         {"GARBAGE\r\n\r\n", "GET /health HTTP/1.1\r\nBad Header\r\n\r\n",
          "GET /%FF HTTP/1.1\r\nHost: x\r\n\r\n", "GET http://x/%ZZ HTTP/1.1\r\nHost: x\r\n\r\n"}) {
        auto raw = test::send_raw(port(), bytes);
        EXPECT_TRUE(raw.starts_with("HTTP/1.1 400")) << bytes << " -> " << raw;
    }
    auto huge_header = "GET /health HTTP/1.1\r\nX-Big: " + std::string(20000, 'a') + "\r\n\r\n";
    // A 20000-byte header value gets 431 rather than the 400 used for malformed requests.
    EXPECT_TRUE(test::send_raw(port(), huge_header).starts_with("HTTP/1.1 431"));
}

TEST_F(ServerTest, KeepAliveServesSeveralRequestsOnOneConnection) {
    // Three requests are pipelined in one write. The last carries Connection: close, so the stream
    // ends after its answer.
    auto raw = test::send_raw(port(),
                              "GET /health HTTP/1.1\r\nHost: x\r\n\r\n"
                              "HEAD /health HTTP/1.1\r\nHost: x\r\n\r\n"
                              "GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    std::size_t answers = 0;
    // Counts status lines by searching again from one past each hit.
    for (auto pos = raw.find("HTTP/1.1 200"); pos != std::string::npos;
         pos = raw.find("HTTP/1.1 200", pos + 1))
        ++answers;
    EXPECT_EQ(answers, 3u) << raw;
    // The HEAD answer has no body: exactly two bodies in the stream.
    std::size_t bodies = 0;
    for (auto pos = raw.find("{\"status\":\"ok\"}"); pos != std::string::npos;
         pos = raw.find("{\"status\":\"ok\"}", pos + 1))
        ++bodies;
    EXPECT_EQ(bodies, 2u);
}

TEST_F(ServerTest, StopLetsTheRequestInFlightFinishAndClosesIdleConnections) {
    boost::asio::io_context io;
    // Connects but never sends, so this connection stays idle through the stop.
    boost::asio::ip::tcp::socket idle(io);
    idle.connect({boost::asio::ip::make_address("127.0.0.1"), port()});

    // The slow request starts on another thread. The 200 ms sleep lets it reach the 600 ms handler
    // before stop is called.
    auto slow = std::async(std::launch::async, [this] { return test::send(port(), {"GET", "/slow"}); });
    std::this_thread::sleep_for(200ms);
    const auto stop_started = std::chrono::steady_clock::now();
    server->stop();
    // join returns only once run has returned on the server thread.
    thread.join();
    EXPECT_LT(std::chrono::steady_clock::now() - stop_started, 5s);  // idle connection did not hold it up
    auto reply = slow.get();
    EXPECT_EQ(reply.status, 200);
    EXPECT_NE(reply.body.find("done"), std::string::npos);
    // After stop nothing listens on the port, so sending throws.
    EXPECT_THROW(test::send(port(), {"GET", "/health"}), std::exception);
}

}  // namespace
}  // namespace qv
