// The messages the folder outbox (outbox/outbox.hpp) wrote, for tests to read.
#pragma once

#include <boost/json/object.hpp>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::test {

struct SentMail {
    std::string to;
    std::string subject;  // as written in the header (RFC 2047 words kept)
    std::string body;
};

struct SentSms {
    std::string to;
    std::string text;
};

// Reads what the folder outbox wrote, in sending order.
class OutboxFolder {
public:
    explicit OutboxFolder(std::filesystem::path dir) : dir_(std::move(dir)) {}
    // Runs before each reading, e.g. to let queued messages go out first.
    void settle_with(std::function<void()> settle) { settle_ = std::move(settle); }
    std::vector<SentMail> mails() const;
    std::vector<SentSms> sms() const;
    std::vector<boost::json::object> pushes() const;  // {"to": token, "payload": {...}}
    // The last mail to `address`; fails the test when there is none.
    SentMail last_mail_to(const std::string& address) const;
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::vector<std::filesystem::path> files(std::string_view extension) const;
    std::filesystem::path dir_;
    std::function<void()> settle_;
};

}  // namespace qv::test
