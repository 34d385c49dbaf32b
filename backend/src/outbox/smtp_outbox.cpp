/*
 * Delivers mail over SMTP through libcurl, with one easy handle per message and the message text
 * streamed to curl from memory by a read callback. An SMS becomes a mail to the recipient's digits
 * at the gateway domain, with the subject "SMS". Push messages are refused with a DeliveryError.
 * Every curl failure is rethrown as a DeliveryError, so the caller decides whether to retry. Code
 * outside this file reaches the class only through make_smtp_outbox.
 */
#include <curl/curl.h>

#include <cstring>
#include <mutex>

#include "outbox/outbox.hpp"

namespace qv::outbox {

namespace {

// Read cursor for one upload. `data` is a view, so the message it points to must outlive
// curl_easy_perform; in deliver that message is the `message` parameter.
struct Upload {
    std::string_view data;
    std::size_t offset = 0;
};

// curl calls this until it returns 0, which ends the upload. It copies at most size*count bytes
// from the cursor. For a 100-byte message and a 64-byte buffer it returns 64, then 36, then 0.
std::size_t read_chunk(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto* upload = static_cast<Upload*>(user);
    const auto n = std::min(size * count, upload->data.size() - upload->offset);
    std::memcpy(buffer, upload->data.data() + upload->offset, n);
    upload->offset += n;
    return n;
}

// The bare address of "Name <addr>" or "addr".
std::string bare_address(std::string_view from) {
    auto open = from.find('<');
    auto close = from.rfind('>');
    if (open != std::string_view::npos && close != std::string_view::npos && close > open)
        return std::string(from.substr(open + 1, close - open - 1));
    return std::string(from);
}

class SmtpOutbox final : public Outbox {
public:
    SmtpOutbox(std::string url, std::string from, std::string sms_gateway)
        : url_(std::move(url)), from_(std::move(from)), sms_gateway_(std::move(sms_gateway)) {
        // curl_global_init must run once per process before any handle is created; call_once keeps
        // that true even if several outboxes are built at once.
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    }

    void send(const Mail& mail) override { deliver(mail.to, format_mail(mail, from_)); }

    void send(const Sms& sms) override {
        // Only the digits are kept: "+49 170 12" gives "4917012" as the local part at the gateway.
        std::string digits;
        for (char c : sms.to)
            if (c >= '0' && c <= '9') digits += c;
        if (digits.empty()) throw std::invalid_argument("the SMS recipient has no digits");
        const Mail mail{digits + "@" + sms_gateway_, "SMS", sms.text};
        deliver(mail.to, format_mail(mail, from_));
    }

    // Mail servers carry no push messages; a service that must push needs its own channel for it.
    void send(const Push&) override { throw DeliveryError("no push channel is configured"); }

private:
    void deliver(const std::string& recipient, const std::string& message) {
        // A fresh handle per delivery; the unique_ptr frees it on every path, including the throws
        // below.
        std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
        if (!curl) throw DeliveryError("cannot start the mail client");
        Upload upload{message};
        // The SMTP envelope needs the bare address in angle brackets, so any display name in
        // `from_` is stripped here.
        const auto from = "<" + bare_address(from_) + ">";
        const auto to = "<" + recipient + ">";
        curl_slist* recipients = curl_slist_append(nullptr, to.c_str());
        std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> recipients_guard(recipients,
                                                                                     &curl_slist_free_all);
        char error[CURL_ERROR_SIZE] = {0};
        curl_easy_setopt(curl.get(), CURLOPT_URL, url_.c_str());
        curl_easy_setopt(curl.get(), CURLOPT_MAIL_FROM, from.c_str());
        curl_easy_setopt(curl.get(), CURLOPT_MAIL_RCPT, recipients);
        curl_easy_setopt(curl.get(), CURLOPT_READFUNCTION, &read_chunk);
        curl_easy_setopt(curl.get(), CURLOPT_READDATA, &upload);
        curl_easy_setopt(curl.get(), CURLOPT_UPLOAD, 1L);
        // smtps:// is TLS from the start; plain smtp:// upgrades with STARTTLS when the server offers it.
        curl_easy_setopt(curl.get(), CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
        // Timeouts are in seconds. NOSIGNAL keeps curl from using signals for its timeouts, which
        // a multithreaded process requires.
        curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, 10L);
        curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 30L);
        curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
        // curl writes a detailed text here only on failure; when it stays empty,
        // curl_easy_strerror gives the generic text.
        curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, error);
        const auto rc = curl_easy_perform(curl.get());
        // The error text names the server's answer, never the message or the URL's credentials.
        if (rc != CURLE_OK)
            throw DeliveryError(std::string("SMTP delivery failed: ") +
                                (*error ? error : curl_easy_strerror(rc)));
    }

    std::string url_;
    std::string from_;
    std::string sms_gateway_;
};

}  // namespace

std::unique_ptr<Outbox> make_smtp_outbox(std::string url, std::string from, std::string sms_gateway) {
    return std::make_unique<SmtpOutbox>(std::move(url), std::move(from), std::move(sms_gateway));
}

}  // namespace qv::outbox
