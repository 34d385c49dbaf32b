// The service with sign-in and the interview module over real HTTP on loopback, a signed-in user,
// and small helpers to talk to the interview endpoints.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <boost/json.hpp>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "auth/module.hpp"
#include "auth/users.hpp"
#include "chat/module.hpp"
#include "core/service.hpp"
#include "test_support.hpp"

namespace qv::chat::testing {

namespace json = boost::json;

// Passed to chat_module as its clock, so the interview always sees the same constant day and
// date-dependent behaviour stays reproducible between runs.
inline std::chrono::sys_days fixed_today() {
    using namespace std::chrono;
    return sys_days(2026y / December / 14);
}

// Runs the service with the sign-in and interview modules on a loopback port from a background
// thread for as long as the object lives. The constructor starts serving and the destructor stops
// it, so tests only need to keep an instance in scope.
class ServedInterview {
public:
    // Delegates to the URL constructor with a fresh database for the given engine, so this form
    // always starts without rows.
    ServedInterview(store::Engine engine, std::shared_ptr<const Catalog> catalog)
        : ServedInterview(test::fresh_database_url(engine), std::move(catalog)) {}
    // On a database that may hold data already.
    ServedInterview(const std::string& database_url, std::shared_ptr<const Catalog> catalog)
        : service_(test::test_config(database_url),
                   std::vector<Module>{auth::auth_module(), chat_module(std::move(catalog), fixed_today)}) {
        // The server is made in the body, after service_ exists in the initialiser list, because
        // it is built from that service.
        server_ = service_.make_server();
        // The port is cached so tests can hand it to Api without touching the server object.
        port_ = server_->port();
        // The thread captures this and uses server_, which is already set on the line above when
        // the thread starts.
        thread_ = std::thread([this] { server_->run(); });
    }
    ~ServedInterview() {
        // Stop must come before join: the thread is inside server_->run(), and join waits for that
        // call to return.
        server_->stop();
        thread_.join();
    }

    unsigned short port() const { return port_; }
    Service& service() { return service_; }

    // A signed-in user ("active", or "temporary" for an anonymous one); returns its access token.
    std::string sign_in(const std::string& state = "active") {
        // Creating the user and issuing its token share one write transaction, so the token is
        // issued for a user row written in the same transaction.
        return service_.db().write([&](store::Transaction& tx) {
            auth::User user;
            user.state = state;
            // Temporary users get no email. Others get a distinct address from the per-instance
            // counter: the first call gives user1@…, the second user2@…
            if (state != "temporary") user.email = "user" + std::to_string(++users_) + "@example.de";
            auto created = auth::create_user(tx, user);
            return token_of(tx, created.id);
        });
    }
    std::string token_of(store::Transaction& tx, const std::string& user_id) {
        // Issues a token with no value for the optional third argument and keeps only the access
        // token.
        return service_.context().tokens.issue(tx, user_id, std::nullopt).access_token;
    }

    // Rows of the year in each interview table: years, tasks, messages.
    std::array<std::int64_t, 3> interview_rows(const std::string& year_id) {
        return service_.db().read([&](store::Transaction& tx) {
            std::array<std::int64_t, 3> out{};
            int i = 0;
            // The order of the queries fixes the meaning of the result: index 0 counts years, 1
            // tasks, 2 messages.
            for (const char* sql : {"SELECT COUNT(*) FROM interview_years WHERE id = ?",
                                    "SELECT COUNT(*) FROM interview_tasks WHERE year_id = ?",
                                    "SELECT COUNT(*) FROM interview_messages WHERE year_id = ?"})
                out[i++] = tx.query(sql, {year_id})[0].integer(0);
            return out;
        });
    }

private:
    Service service_;
    std::unique_ptr<http::Server> server_;
    std::thread thread_;
    unsigned short port_ = 0;
    // Counter used only to make each signed-in user's email unique within this instance.
    int users_ = 0;
};

// Calls of one user.
struct Api {
    unsigned short port;
    std::string token;
    std::string language = "de";

    test::HttpReply call(const std::string& method, const std::string& path,
                         const std::string& body = {}) const {
        std::vector<std::pair<std::string, std::string>> headers{{"Authorization", "Bearer " + token},
                                                                 {"Accept-Language", language}};
        // The JSON content type is added only when there is a body, so GETs carry no Content-Type
        // header.
        if (!body.empty()) headers.emplace_back("Content-Type", "application/json");
        // Paths are given without a leading slash; it is added here.
        return test::send(port, test::HttpCall(method, "/" + path, body, headers));
    }
    // A non-200 status records a non-fatal failure, and the test goes on. A reply that is not a
    // JSON object becomes an empty object, so a later .at() in a caller throws, and gtest reports
    // that throw.
    json::object ok(const std::string& method, const std::string& path, const std::string& body = {}) const {
        auto reply = call(method, path, body);
        EXPECT_EQ(reply.status, 200) << method << " " << path << ": " << reply.body;
        auto v = reply.json();
        return v.is_object() ? v.as_object() : json::object{};
    }

    json::array years(bool variants = false) const {
        return ok("GET", std::string("v2/years?include_variants=") + (variants ? "true" : "false"))
            .at("years")
            .as_array();
    }
    // Only years whose scope is "production" match. If none match, a failure is recorded and an
    // empty id is returned.
    std::string year_id(int number) const {
        for (const auto& y : years())
            if (y.at("year").as_int64() == number && y.at("scope") == "production")
                return std::string(y.at("id").as_string());
        ADD_FAILURE() << "no year " << number;
        return {};
    }
    json::object year(const std::string& id) const {
        return ok("GET", "v2/years/" + id).at("year").as_object();
    }
    // Loads the whole year and scans its task list, because there is no single-task request here.
    json::object task(const std::string& year_id, const std::string& task_id) const {
        auto tasks = year(year_id).at("tasks").as_array();
        for (const auto& t : tasks)
            if (t.at("id").as_string() == task_id) return t.as_object();
        ADD_FAILURE() << "no task " << task_id;
        return {};
    }
    json::object messages(const std::string& year_id, const std::string& task_id) const {
        return ok("GET", "v2/years/" + year_id + "/tasks/" + task_id + "/messages");
    }

    // Builds a user message whose response holds the value. The optional text adds a text part
    // under "message", for example answer_body(5, "hi") gives a response of 5 plus a text part
    // "hi".
    static std::string answer_body(const json::value& value, const std::string& text = {}) {
        json::object message{{"id", "00000000-0000-4000-8000-000000000000"},
                             {"role", "user"},
                             {"response", json::object{{"value", value}}}};
        if (!text.empty()) message["message"] = json::object{{"type", "text"}, {"text", text}};
        return json::serialize(json::object{{"message", std::move(message)}});
    }
    test::HttpReply reply(const std::string& year_id, const std::string& task_id,
                          const std::string& message_id, const json::value& value) const {
        // Answers a message by POSTing to its /reply sub-path, while patch below sends the same
        // body with PATCH to the message itself.
        return call("POST",
                    "v2/years/" + year_id + "/tasks/" + task_id + "/messages/" + message_id + "/reply",
                    answer_body(value));
    }
    test::HttpReply patch(const std::string& year_id, const std::string& task_id,
                          const std::string& message_id, const json::value& value) const {
        return call("PATCH", "v2/years/" + year_id + "/tasks/" + task_id + "/messages/" + message_id,
                    answer_body(value));
    }
};

// The last message carrying a request other than a client action: the open question.
inline const json::object* open_question(const json::array& messages) {
    // Scans from the newest message. A user message reached first means the last question was
    // already answered, so the result is null. Action requests are skipped and the scan goes on.
    // For example, [question, answer] gives null, while [question, answer, question2] gives
    // question2.
    for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
        const auto& m = it->as_object();
        if (m.at("role") == "user") return nullptr;
        if (auto* r = m.if_contains("request"); r && r->at("type") != "action") return &m;
    }
    return nullptr;
}

inline bool has_final(const json::array& messages) {
    for (const auto& m : messages)
        if (auto* c = m.as_object().if_contains("message"); c && c->at("type") == "finalTask") return true;
    return false;
}

// The answers shown in a task, node → response value.
inline std::map<std::string, json::value> shown_answers(const json::array& messages) {
    std::map<std::string, json::value> out;
    for (const auto& m : messages)
        if (m.at("role") == "user")
            out[std::string(m.at("nodeId").as_string())] = m.at("response").at("value");
    return out;
}

}  // namespace qv::chat::testing
