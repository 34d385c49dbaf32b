/*
 * Gives tests throwaway databases, configurations, a blocking loopback HTTP client and running
 * services, both in process and as a child process of the real binary. Every temporary folder goes
 * through one process-wide registry that deletes them all when static objects are destroyed at
 * exit. unique_name supplies the suffix for folder and schema names, so parallel test processes do
 * not collide. send and send_raw open one connection per call. RunningService serves on its own
 * thread. BackendProcess forks the binary and polls /health until it answers.
 */
#include "test_support.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sodium.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/json/parse.hpp>
#include <boost/url/encode.hpp>
#include <boost/url/rfc/unreserved_chars.hpp>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace qv::test {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = beast::http;

namespace {
// Temporary folders made by this test process, removed when it ends.
struct TemporaryFolders {
    // The mutex guards only the list; make takes it just around push_back, after the folder
    // already exists.
    std::mutex mutex;
    std::vector<std::filesystem::path> paths;
    // Runs at static destruction and removes each recorded folder recursively. Errors are ignored
    // so that a folder already gone cannot throw during exit.
    ~TemporaryFolders() {
        std::error_code ignored;
        for (const auto& p : paths) std::filesystem::remove_all(p, ignored);
    }
    // create_directories throws on failure, and an existing folder is reused silently, so callers
    // must pass a unique name.
    std::filesystem::path make(const std::string& name) {
        auto path = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(path);
        std::lock_guard lock(mutex);
        paths.push_back(path);
        return path;
    }
};
// A function-local static, built on first use and destroyed at process exit, which is when the
// folders are removed.
TemporaryFolders& temporary_folders() {
    static TemporaryFolders folders;
    return folders;
}
}  // namespace

std::string engine_name(store::Engine engine) {
    return engine == store::Engine::sqlite ? "SQLite" : "PostgreSQL";
}

namespace {
// The pid separates concurrent test processes and the atomic counter separates calls within one
// process; the clock residue only adds variation, e.g. "4711_3_52873".
std::string unique_name() {
    static std::atomic<int> counter{0};
    return std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" +
           std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() % 1000000007);
}
}  // namespace

// SQLite yields "sqlite:<temp>/qv-test-<unique>/test.db" without creating the file. PostgreSQL
// gets a new schema named after the same suffix.
std::string fresh_database_url(store::Engine engine) {
    const auto unique = unique_name();
    if (engine == store::Engine::sqlite) {
        auto dir = temporary_folders().make("qv-test-" + unique);
        return "sqlite:" + (dir / "test.db").string();
    }
    const char* base = std::getenv("QV_TEST_POSTGRES");
    // A null variable and an empty one are both treated as unset. ADD_FAILURE records the reason
    // and the throw stops the caller.
    if (!base || !*base) {
        ADD_FAILURE()
            << "QV_TEST_POSTGRES is not set: the PostgreSQL cases need a cluster. `make test` starts one; "
               "by hand: scripts/postgres-cluster.sh start /tmp/pg 55433 and export the URL it prints.";
        throw std::runtime_error("no PostgreSQL for tests");
    }
    const std::string schema = "t_" + unique;
    // A separate one-connection handle exists only to create the schema and is discarded after the
    // write.
    store::open_database(base, {.pool_size = 1})->write([&](store::Transaction& tx) {
        tx.exec_script("CREATE SCHEMA " + schema);
    });
    std::string url = base;
    url += (url.find('?') == std::string::npos ? "?" : "&");
    url += "options=-csearch_path%3D" + schema;
    return url;
}

Config test_config(const std::string& database_url) {
    Config config;
    config.listen_host = "127.0.0.1";
    // Port 0 lets the operating system pick a free port, which RunningService reads back from the
    // server.
    config.listen_port = 0;
    config.database_url = database_url;
    config.outbox_dir = temporary_folders().make("qv-outbox-" + unique_name()).string();
    config.threads = 2;
    config.throttle_base_delay = std::chrono::milliseconds(300);
    config.cors_origins = {"http://127.0.0.1:4200"};
    config.log_level = "warn";
    return config;
}

// A parse error gives a null value instead of throwing, so callers test for null.
boost::json::value HttpReply::json() const {
    boost::system::error_code ec;
    auto v = boost::json::parse(body, ec);
    return ec ? boost::json::value() : v;
}

// Connect and read use the throwing overloads, so a refused connection or a 20 s timeout surfaces
// as an exception.
HttpReply send(unsigned short port, const HttpCall& call) {
    asio::io_context io;
    beast::tcp_stream stream(io);
    stream.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
    stream.expires_after(std::chrono::seconds(20));
    bhttp::request<bhttp::string_body> req{bhttp::string_to_verb(call.method), call.target, 11};
    req.set(bhttp::field::host, "127.0.0.1");
    bool has_type = false;
    // Caller headers are set after Host, so a caller's Host replaces it. set replaces a repeated
    // name, so the last one wins.
    for (const auto& [name, value] : call.headers) {
        req.set(name, value);
        if (beast::iequals(name, "content-type")) has_type = true;
    }
    // The JSON default applies only to non-empty bodies that carry no content type of their own.
    if (!call.body.empty() && !has_type) req.set(bhttp::field::content_type, "application/json");
    req.body() = call.body;
    // keep_alive(false) asks the server to close after one reply. prepare_payload then fills in
    // Content-Length from the body.
    req.keep_alive(false);
    req.prepare_payload();
    boost::system::error_code write_ec;
    bhttp::write(stream, req, write_ec);  // a server may answer (413) before taking the whole body
    beast::flat_buffer buffer;
    bhttp::response_parser<bhttp::string_body> parser;
    // Raised to 64 MiB so that large replies are read whole and do not fail in the parser.
    parser.body_limit(64 * 1024 * 1024);
    bhttp::read(stream, buffer, parser);
    auto res = parser.release();
    HttpReply reply;
    reply.status = res.result_int();
    // Names are lower-cased for lookup. The map keeps only the last value of a repeated header.
    for (const auto& field : res) {
        std::string name(field.name_string());
        for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        reply.headers[name] = std::string(field.value());
    }
    reply.body = res.body();
    return reply;
}

// The bytes go out without any HTTP framing. Whatever error ends the loop (close, reset or the 2 s
// deadline) is swallowed, and everything received so far is returned.
std::string send_raw(unsigned short port, const std::string& bytes) {
    asio::io_context io;
    beast::tcp_stream stream(io);
    stream.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
    stream.expires_after(std::chrono::seconds(2));
    asio::write(stream.socket(), asio::buffer(bytes));
    std::string out;
    char buf[4096];
    boost::system::error_code ec;
    for (;;) {
        auto n = stream.read_some(asio::buffer(buf), ec);
        // The chunk is appended before ec is tested, so bytes from the final read are kept.
        out.append(buf, n);
        if (ec) break;
    }
    return out;
}

// make_server binds before the thread starts, so port() is valid as soon as the constructor
// returns.
RunningService::RunningService(Config config) {
    service_ = std::make_unique<Service>(std::move(config));
    server_ = service_->make_server();
    port_ = server_->port();
    thread_ = std::thread([this] { server_->run(); });
}

// stop lets run return so the join finishes. Members then go in reverse order: server_ is
// destroyed before service_.
RunningService::~RunningService() {
    server_->stop();
    thread_.join();
}

// The acceptor is closed on return, leaving the port unbound for the child process to take.
unsigned short free_port() {
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
    return acceptor.local_endpoint().port();
}

// The child receives the fixed listen, log and outbox options followed by the caller's args. If
// execv fails it exits with 127. The parent polls up to 200 times at 50 ms.
BackendProcess::BackendProcess(const std::vector<std::string>& args) {
    port_ = free_port();
    const auto outbox = temporary_folders().make("qv-outbox-" + unique_name());
    std::vector<std::string> all = {QV_BACKEND_BINARY, "--listen", "127.0.0.1:" + std::to_string(port_),
                                    "--log-level",     "warn",     "--outbox",
                                    outbox.string()};
    all.insert(all.end(), args.begin(), args.end());
    pid_ = ::fork();
    if (pid_ == 0) {
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // Ready when /health answers.
    for (int i = 0; i < 200; ++i) {
        // While nothing listens, send throws; that attempt simply counts as not ready.
        try {
            if (send(port_, {"GET", "/health"}).status == 200) return;
        } catch (const std::exception&) {
        }
        int status = 0;
        // With WNOHANG, waitpid returns the pid only if the child has already exited. Having
        // reaped it, pid_ is reset so no stale pid is signalled later.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("the back end exited at start");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    throw std::runtime_error("the back end did not answer /health");
}

BackendProcess::~BackendProcess() {
    if (pid_ > 0) kill_hard();
}

// Does nothing when no child is held, so calling it twice, or after terminate, is harmless.
void BackendProcess::kill_hard() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

// Blocks until the child exits. The result is the exit code of a normal exit, or -1 when a signal
// ended it.
int BackendProcess::terminate() {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every byte outside A–Z, a–z, 0–9 and "-._~" is percent-encoded, so a space becomes %20, never
// '+'.
std::string url_encode(const std::string& text) {
    return boost::urls::encode(text, boost::urls::unreserved_chars);
}

// Keeps the field order and encodes both sides: {{"a","b c"},{"d","e"}} gives "a=b%20c&d=e". An
// empty list gives "".
std::string form(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (const auto& [key, value] : fields) {
        if (!out.empty()) out += '&';
        out += url_encode(key) + "=" + url_encode(value);
    }
    return out;
}

// Encodes "id:" with an empty secret. The encoded length includes a terminating NUL, which the
// resize trims, so "ab" yields "Basic YWI6".
std::string client_basic_header(const std::string& client_id) {
    const std::string plain = client_id + ":";
    std::string out(sodium_base64_encoded_len(plain.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(plain.data()),
                      plain.size(), sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.find('\0'));
    return "Basic " + out;
}

}  // namespace qv::test
