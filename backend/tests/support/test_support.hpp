// Shared test fixtures: fresh databases of both engines, the service on a loopback port, a small
// blocking HTTP client and child processes of the real binary.
#pragma once

#include <boost/json/value.hpp>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "config/config.hpp"
#include "core/service.hpp"
#include "store/database.hpp"

namespace qv::test {

// A fresh, empty database. SQLite: a file in a new temporary folder. PostgreSQL: a new schema in the
// cluster named by QV_TEST_POSTGRES; without that variable the test fails with an explanation.
std::string fresh_database_url(store::Engine engine);
std::string engine_name(store::Engine engine);

// A configuration for tests: free port, quick throttling, no outbox outside a temporary folder.
Config test_config(const std::string& database_url);

struct HttpReply {
    int status = 0;
    std::map<std::string, std::string> headers;  // lower-case names
    std::string body;
    boost::json::value json() const;  // null when the body is not JSON
};

struct HttpCall {
    HttpCall(std::string method, std::string target, std::string body = {},
             std::vector<std::pair<std::string, std::string>> headers = {})
        : method(std::move(method)),
          target(std::move(target)),
          body(std::move(body)),
          headers(std::move(headers)) {}
    std::string method;
    std::string target;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

HttpReply send(unsigned short port, const HttpCall& call);
// Sends raw bytes and returns the raw answer (until the server closes or 2 s pass).
std::string send_raw(unsigned short port, const std::string& bytes);

// The service with every module, served on a free loopback port until destroyed.
class RunningService {
public:
    explicit RunningService(Config config);
    ~RunningService();
    unsigned short port() const { return port_; }
    Service& service() { return *service_; }

private:
    std::unique_ptr<Service> service_;
    std::unique_ptr<http::Server> server_;
    std::thread thread_;
    unsigned short port_ = 0;
};

// The real service binary as a child process.
class BackendProcess {
public:
    BackendProcess(const std::vector<std::string>& args);
    ~BackendProcess();
    void kill_hard();  // SIGKILL, waits
    int terminate();   // SIGTERM, returns the exit status
    unsigned short port() const { return port_; }

private:
    int pid_ = -1;
    unsigned short port_ = 0;
};
unsigned short free_port();

// Percent-encoding of one path segment or form value.
std::string url_encode(const std::string& text);
// Form encoding for OAuth bodies.
std::string form(const std::vector<std::pair<std::string, std::string>>& fields);
std::string client_basic_header(const std::string& client_id = "vxwfpvqxs-gsrszsk-dumkoj");

}  // namespace qv::test
