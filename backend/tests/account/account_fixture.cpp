/*
 * Runs the service against a fresh database for the engine of each test instance and a fresh
 * outbox folder, and gives tests helpers that reach it over HTTP on its port or directly through
 * database transactions. The constructor builds the config, starts the service and registers
 * wait_for_outgoing as the outbox's settle step; the destructor stops the service before removing
 * the folder. Accounts made in the database get a session token from the service's token issuer in
 * the same transaction, so a test can call routes as them at once.
 */
#include "account_fixture.hpp"

#include <sodium.h>
#include <unistd.h>

#include <algorithm>
#include <boost/json/parse.hpp>
#include <boost/url/decode_view.hpp>
#include <boost/url/encode.hpp>
#include <boost/url/parse.hpp>
#include <boost/url/rfc/unreserved_chars.hpp>
#include <fstream>
#include <sstream>

#include "auth/crypto.hpp"
#include "auth/tokens.hpp"

namespace qv::test {

namespace {

// The name joins kind, the process id, a counter kept across calls in this process and six
// characters of a random id, so concurrent test processes and repeated fixtures in one process get
// separate folders.
std::filesystem::path fresh_dir(const std::string& kind) {
    static int counter = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("qv-" + kind + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                auth::random_id().substr(0, 6));
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

// The link ends at the first space or newline after the prefix, or at the end of the text; when
// the prefix is absent the test is marked failed but goes on with an empty string.
std::string link_in(const std::string& text, const std::string& prefix) {
    auto start = text.find(prefix);
    if (start == std::string::npos) {
        ADD_FAILURE() << "no link starting with " << prefix << " in:\n" << text;
        return {};
    }
    auto end = text.find_first_of(" \n", start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Returns the value of the first parameter with that key; a URL that does not parse also gives an
// empty string, the same as an absent key.
std::string query_value(const std::string& url, const std::string& key) {
    auto parsed = boost::urls::parse_uri(url);
    if (!parsed) return {};
    for (auto param : parsed->params())
        if (param.key == key) return param.value;
    return {};
}

std::string basic_header(const std::string& user, const std::string& password) {
    const std::string plain = user + ":" + password;
    // sodium_base64_encoded_len counts the terminating NUL, so the buffer is one byte longer than
    // the encoding and the resize at the first NUL trims it off.
    std::string out(sodium_base64_encoded_len(plain.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(plain.data()),
                      plain.size(), sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.find('\0'));
    return "Basic " + out;
}

std::string engine_param_name(const ::testing::TestParamInfo<store::Engine>& info) {
    return engine_name(info.param);
}

// outbox_dir_ is declared before outbox_, so it is set first and outbox_ can be built from it;
// GetParam supplies the engine of the instantiation.
AccountTest::AccountTest(std::chrono::milliseconds throttle_base_delay)
    : outbox_dir_(fresh_dir("outbox")), outbox_(outbox_dir_) {
    auto config = test_config(fresh_database_url(GetParam()));
    config.throttle_base_delay = throttle_base_delay;
    config.outbox_dir = outbox_dir_.string();
    config.public_base_url = public_url;
    running_ = std::make_unique<RunningService>(config);
    outbox_.settle_with([this] { wait_for_outgoing(); });
}

// Polls every 5 ms for up to 5 s until no row of outgoing_messages still has attempts = 0; it
// waits only for a first attempt, not for a successful one, and on timeout marks the test failed
// and returns.
void AccountTest::wait_for_outgoing() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        auto waiting = db().read([](store::Transaction& tx) {
            return tx.query("SELECT COUNT(*) FROM outgoing_messages WHERE attempts = 0").at(0).integer(0);
        });
        if (waiting == 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ADD_FAILURE() << "queued messages were not sent within 5 s";
}

// The service is stopped first so nothing writes into the folder while it is removed; the
// error_code overload keeps a failed removal from throwing out of the destructor.
AccountTest::~AccountTest() {
    running_.reset();
    std::error_code ec;
    std::filesystem::remove_all(outbox_dir_, ec);
}

AccountTest::Account AccountTest::make_account(const std::string& email, const std::string& password,
                                               const std::string& state, const std::string& language) {
    auth::User user;
    user.state = state;
    user.email = email;
    user.language = language;
    user.forename = "Erika";
    // With an empty password no hash is set, which gives the code-only account the header
    // describes.
    if (!password.empty()) user.password_hash = auth::hash_password(password);
    auto& service = running_->service();
    // The user and its first token are made in one write transaction; the returned Account keeps
    // the plain password so later calls can sign in with it.
    auto [created, tokens] = db().write([&](store::Transaction& tx) {
        auto u = auth::create_user(tx, user);
        auto t = service.context().tokens.issue(tx, u.id,
                                                auth::DeviceRecord{"device-1", "Laptop", "desktop", "{}"});
        return std::make_pair(u, t);
    });
    return {created.id, created.email, password, tokens.access_token};
}

AccountTest::Account AccountTest::make_anonymous() {
    // Goes through the public POST /user route rather than the database, so the email and password
    // of the returned Account stay empty.
    auto reply = call(
        "POST", "/user",
        R"({"device":{"id":"device-a","name":"Browser","type":"desktop"},"oauth":{"clientId":"vxwfpvqxs-gsrszsk-dumkoj","scope":"offline owner"}})");
    EXPECT_EQ(reply.status, 200) << reply.body;
    auto json = reply.json();
    return {std::string(json.at("user").at("id").as_string()), "", "",
            std::string(json.at("credentials").at("access_token").as_string())};
}

std::string AccountTest::open_session(const Account& account, const std::string& device_id,
                                      const std::string& device_name) {
    auto& service = running_->service();
    return db().write([&](store::Transaction& tx) {
        return service.context()
            .tokens
            .issue(tx, account.id, auth::DeviceRecord{device_id, device_name, "phone", R"({"os":"Android"})"})
            .access_token;
    });
}

HttpReply AccountTest::call(const std::string& method, const std::string& target, const std::string& body,
                            std::vector<std::pair<std::string, std::string>> headers) {
    return send(running_->port(), HttpCall(method, target, body, std::move(headers)));
}

HttpReply AccountTest::as(const Account& account, const std::string& method, const std::string& target,
                          const std::string& body) {
    return call(method, target, body, {{"Authorization", "Bearer " + account.access_token}});
}

HttpReply AccountTest::with_password(const std::string& email, const std::string& password,
                                     const std::string& method, const std::string& target,
                                     const std::string& body) {
    return call(method, target, body, {{"Authorization", basic_header(email, password)}});
}

// Sends an OAuth password grant as a form body with the client's Basic header; only the header
// decides whether the secret is sent as a one-time code, and only the status is returned.
int AccountTest::sign_in_status(const std::string& email, const std::string& secret, bool code) {
    std::vector<std::pair<std::string, std::string>> headers = {
        {"Authorization", client_basic_header()}, {"Content-Type", "application/x-www-form-urlencoded"}};
    if (code) headers.emplace_back("X-Auth-Method", "passwordless");
    return call("POST", "/token",
                form({{"grant_type", "password"},
                      {"password", secret},
                      {"scope", "offline owner"},
                      {"username", email}}),
                headers)
        .status;
}

std::optional<auth::User> AccountTest::user(const std::string& id) {
    return db().read([&](store::Transaction& tx) { return auth::find_user(tx, id); });
}

// Codes are moved one millisecond into the past rather than deleted, so they still exist but are
// expired.
void AccountTest::expire_codes(const std::string& user_id) {
    db().write([&](store::Transaction& tx) {
        tx.exec("UPDATE one_time_codes SET expires_ms = ? WHERE user_id = ?", {auth::now_ms() - 1, user_id});
    });
}

}  // namespace qv::test
