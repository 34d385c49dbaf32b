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

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::filesystem::path fresh_dir(const std::string& kind) {
    static int counter = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("qv-" + kind + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                auth::random_id().substr(0, 6));
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

std::vector<std::filesystem::path> OutboxFolder::files(std::string_view extension) const {
    if (settle_) settle_();
    std::vector<std::filesystem::path> out;
    if (!std::filesystem::exists(dir_)) return out;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
        if (entry.path().extension() == extension) out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<SentMail> OutboxFolder::mails() const {
    std::vector<SentMail> out;
    for (const auto& file : files(".eml")) {
        auto text = read_file(file);
        SentMail mail;
        auto split = text.find("\r\n\r\n");
        std::istringstream head(text.substr(0, split));
        for (std::string line; std::getline(head, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.starts_with("To: ")) mail.to = line.substr(4);
            if (line.starts_with("Subject: ")) mail.subject = line.substr(9);
        }
        mail.body = split == std::string::npos ? std::string() : text.substr(split + 4);
        std::erase(mail.body, '\r');
        out.push_back(std::move(mail));
    }
    return out;
}

std::vector<SentSms> OutboxFolder::sms() const {
    std::vector<SentSms> out;
    for (const auto& file : files(".txt")) {
        auto text = read_file(file);
        auto split = text.find("\n\n");
        SentSms sms{text.substr(4, text.find('\n') - 4),
                    split == std::string::npos ? std::string() : text.substr(split + 2)};
        out.push_back(std::move(sms));
    }
    return out;
}

std::vector<boost::json::object> OutboxFolder::pushes() const {
    std::vector<boost::json::object> out;
    for (const auto& file : files(".json")) out.push_back(boost::json::parse(read_file(file)).as_object());
    return out;
}

SentMail OutboxFolder::last_mail_to(const std::string& address) const {
    auto all = mails();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (it->to == address) return *it;
    ADD_FAILURE() << "no mail to " << address << " in " << dir_;
    return {};
}

std::string link_in(const std::string& text, const std::string& prefix) {
    auto start = text.find(prefix);
    if (start == std::string::npos) {
        ADD_FAILURE() << "no link starting with " << prefix << " in:\n" << text;
        return {};
    }
    auto end = text.find_first_of(" \n", start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string query_value(const std::string& url, const std::string& key) {
    auto parsed = boost::urls::parse_uri(url);
    if (!parsed) return {};
    for (auto param : parsed->params())
        if (param.key == key) return param.value;
    return {};
}

std::string basic_header(const std::string& user, const std::string& password) {
    const std::string plain = user + ":" + password;
    std::string out(sodium_base64_encoded_len(plain.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(plain.data()),
                      plain.size(), sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.find('\0'));
    return "Basic " + out;
}

std::string engine_param_name(const ::testing::TestParamInfo<store::Engine>& info) {
    return engine_name(info.param);
}

AccountTest::AccountTest(std::chrono::milliseconds throttle_base_delay)
    : outbox_dir_(fresh_dir("outbox")), outbox_(outbox_dir_) {
    auto config = test_config(fresh_database_url(GetParam()));
    config.throttle_base_delay = throttle_base_delay;
    config.outbox_dir = outbox_dir_.string();
    config.public_base_url = public_url;
    running_ = std::make_unique<RunningService>(config);
    outbox_.settle_with([this] { wait_for_outgoing(); });
}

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
    if (!password.empty()) user.password_hash = auth::hash_password(password);
    auto& service = running_->service();
    auto [created, tokens] = db().write([&](store::Transaction& tx) {
        auto u = auth::create_user(tx, user);
        auto t = service.context().tokens.issue(tx, u.id,
                                                auth::DeviceRecord{"device-1", "Laptop", "desktop", "{}"});
        return std::make_pair(u, t);
    });
    return {created.id, created.email, password, tokens.access_token};
}

AccountTest::Account AccountTest::make_anonymous() {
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

void AccountTest::expire_codes(const std::string& user_id) {
    db().write([&](store::Transaction& tx) {
        tx.exec("UPDATE one_time_codes SET expires_ms = ? WHERE user_id = ?", {auth::now_ms() - 1, user_id});
    });
}

}  // namespace qv::test
