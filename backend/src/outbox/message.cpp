/*
 * Formats a Mail as an email message with CRLF line ends, and picks the Outbox implementation from
 * the configuration. Header values are checked for line breaks before they are used. A non-ASCII
 * subject becomes a base64 encoded-word, the Date is built in UTC by hand, and the Message-ID
 * joins a random id with the sender's domain.
 */
#include <sodium.h>

#include <ctime>

#include "auth/crypto.hpp"
#include "outbox/outbox.hpp"

namespace qv::outbox {

namespace {

void check_header_value(std::string_view value, std::string_view what) {
    if (value.find_first_of("\r\n") != std::string_view::npos)
        throw std::invalid_argument(std::string(what) + " must not contain line breaks");
}

bool is_ascii(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

// ASCII text passes through unchanged. Any byte of 0x80 or above causes the whole subject to be
// encoded as "=?UTF-8?B?" + base64 of its bytes + "?=". sodium_base64_encoded_len counts a
// terminating NUL, which the resize removes.
std::string encoded_word(std::string_view text) {
    if (is_ascii(text)) return std::string(text);
    std::string out(sodium_base64_encoded_len(text.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(text.data()),
                      text.size(), sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.find('\0'));
    return "=?UTF-8?B?" + out + "?=";
}

// Fixed English day and month names keep the result independent of the process locale. gmtime_r
// gives UTC, hence the fixed +0000 offset.
std::string rfc5322_date() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[64];
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d +0000", days[tm.tm_wday], tm.tm_mday,
                  months[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

std::string domain_of(std::string_view from) {
    auto at = from.rfind('@');
    if (at == std::string_view::npos) return "localhost";
    auto domain = from.substr(at + 1);
    if (auto close = domain.find('>'); close != std::string_view::npos) domain = domain.substr(0, close);
    return std::string(domain);
}

}  // namespace

std::string format_mail(const Mail& mail, std::string_view from) {
    check_header_value(mail.to, "recipient");
    check_header_value(mail.subject, "subject");
    check_header_value(from, "sender");
    std::string out;
    out += "From: " + std::string(from) + "\r\n";
    out += "To: " + mail.to + "\r\n";
    out += "Subject: " + encoded_word(mail.subject) + "\r\n";
    out += "Date: " + rfc5322_date() + "\r\n";
    out += "Message-ID: <" + auth::random_id() + "@" + domain_of(from) + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: 8bit\r\n\r\n";
    // Normalizes the body to CRLF: each '\n' becomes CRLF and every '\r' is dropped, so
    // "a\r\nb\rc" becomes "a\r\nbc".
    for (char c : mail.text) {
        if (c == '\n')
            out += "\r\n";
        else if (c != '\r')
            out += c;
    }
    // Ensures the message ends with a line break, even when the text is empty.
    if (!out.ends_with("\r\n")) out += "\r\n";
    return out;
}

std::unique_ptr<Outbox> make_outbox(const Config& config) {
    if (!config.smtp_url.empty())
        return make_smtp_outbox(config.smtp_url, config.mail_from, config.sms_gateway);
    return make_folder_outbox(config.outbox_dir, config.mail_from);
}

}  // namespace qv::outbox
