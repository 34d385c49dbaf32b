// The service on loopback with an outbox folder the tests read, parameterised by database engine,
// and helpers to make accounts, call routes as them and follow mailed links.
#pragma once

#include <gtest/gtest.h>

#include <boost/json/object.hpp>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "auth/users.hpp"
#include "outbox_folder.hpp"
#include "test_support.hpp"

namespace qv::test {

// The first link in `text` that starts with `prefix`.
std::string link_in(const std::string& text, const std::string& prefix);
// The decoded value of a query parameter of `url` (empty when absent).
std::string query_value(const std::string& url, const std::string& key);
// "Basic " + Base64 of user ":" password, bytes as given.
std::string basic_header(const std::string& user, const std::string& password);

inline constexpr const char* public_url = "https://app.example.test";

class AccountTest : public ::testing::TestWithParam<store::Engine> {
protected:
    struct Account {
        std::string id;
        std::string email;
        std::string password;
        std::string access_token;
    };

    // A long throttle delay lets a test see the waits without racing the clock.
    explicit AccountTest(std::chrono::milliseconds throttle_base_delay = std::chrono::milliseconds(300));
    ~AccountTest() override;

    // An account with a session on device "device-1". Empty `password`: code-only.
    Account make_account(const std::string& email, const std::string& password,
                         const std::string& state = "active", const std::string& language = "de");
    // An anonymous account made through the API.
    Account make_anonymous();
    // A further session of the account on another device.
    std::string open_session(const Account& account, const std::string& device_id,
                             const std::string& device_name);

    HttpReply call(const std::string& method, const std::string& target, const std::string& body = {},
                   std::vector<std::pair<std::string, std::string>> headers = {});
    HttpReply as(const Account& account, const std::string& method, const std::string& target,
                 const std::string& body = {});
    HttpReply with_password(const std::string& email, const std::string& password, const std::string& method,
                            const std::string& target, const std::string& body = {});
    // The token endpoint's status for a password (or, with `code`, a one-time code) sign-in.
    int sign_in_status(const std::string& email, const std::string& secret, bool code = false);

    std::optional<auth::User> user(const std::string& id);
    // Makes every code of the user expire now.
    void expire_codes(const std::string& user_id);
    // Waits until every queued message had its first delivery attempt.
    void wait_for_outgoing();
    store::Database& db() { return running_->service().db(); }

    std::filesystem::path outbox_dir_;
    OutboxFolder outbox_;
    std::unique_ptr<RunningService> running_;
};

std::string engine_param_name(const ::testing::TestParamInfo<store::Engine>& info);

}  // namespace qv::test
