// Outgoing mail, SMS and push messages. Production hands mail and SMS to an SMTP server (SMS through
// a mail-to-SMS gateway); the local default writes each message as one file into a folder (mail as
// .eml, SMS as .txt, push as .json), so local runs work offline and tests can read what was sent.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "config/config.hpp"

namespace qv::outbox {

struct Mail {
    std::string to;  // one address
    std::string subject;
    std::string text;  // plain text, UTF-8
};

struct Sms {
    std::string to;  // international form, "+49170..."
    std::string text;
};

struct Push {
    std::string token;    // the device's push token
    std::string payload;  // JSON text
};

// The message could not be handed over; nothing was sent.
class DeliveryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Outbox {
public:
    virtual ~Outbox() = default;
    // Both throw DeliveryError, and std::invalid_argument for a recipient or subject that would
    // break the message's header (line breaks).
    virtual void send(const Mail& mail) = 0;
    virtual void send(const Sms& sms) = 0;
    virtual void send(const Push& push) = 0;
};

// SMTP when the configuration names a server, else the folder `outbox_dir` (created at the first message).
std::unique_ptr<Outbox> make_outbox(const Config& config);

std::unique_ptr<Outbox> make_folder_outbox(std::filesystem::path dir, std::string from);
std::unique_ptr<Outbox> make_smtp_outbox(std::string url, std::string from, std::string sms_gateway);

// The mail as an RFC 5322 message with CRLF line ends (UTF-8 subject encoded per RFC 2047).
std::string format_mail(const Mail& mail, std::string_view from);

}  // namespace qv::outbox
