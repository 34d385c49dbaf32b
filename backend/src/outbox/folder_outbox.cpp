/*
 * Implements Outbox by writing each mail, SMS and push message as its own file in one folder. Each
 * send formats its message and passes it to write(). write() creates the folder if needed, builds
 * a name from the current time, a per-instance counter and a random fragment, writes the content
 * under a hidden temporary name and then renames it into place.
 */
#include <atomic>
#include <boost/json/serialize.hpp>
#include <fstream>

#include "auth/crypto.hpp"
#include "outbox/outbox.hpp"

namespace qv::outbox {

namespace {

// One file per message, named so that a directory listing sorts by sending order. Written under a
// temporary name and renamed, so readers never see half a message.
class FolderOutbox final : public Outbox {
public:
    FolderOutbox(std::filesystem::path dir, std::string from)
        : dir_(std::move(dir)), from_(std::move(from)) {}

    void send(const Mail& mail) override { write("mail", ".eml", format_mail(mail, from_)); }

    void send(const Sms& sms) override {
        // Only the recipient is checked, because the text comes after the blank line and its line
        // breaks cannot add header lines.
        if (sms.to.find_first_of("\r\n") != std::string::npos)
            throw std::invalid_argument("recipient must not contain line breaks");
        write("sms", ".txt", "To: " + sms.to + "\n\n" + sms.text + "\n");
    }

    void send(const Push& push) override {
        // The token is serialized as a quoted, escaped JSON string. The payload is inserted as it
        // is, so the file is valid JSON only if the payload already is.
        write("push", ".json",
              "{\"to\":" + boost::json::serialize(boost::json::value(push.token)) +
                  ",\"payload\":" + push.payload + "}\n");
    }

private:
    void write(std::string_view kind, std::string_view extension, const std::string& content) {
        std::error_code ec;
        // An empty folder path throws DeliveryError, and so does a folder that cannot be created.
        if (!dir_.empty()) std::filesystem::create_directories(dir_, ec);
        if (dir_.empty() || ec) throw DeliveryError("cannot create the outbox folder " + dir_.string());
        char stamp[32];
        // The fields are zero-padded to fixed widths so names sort by time; for example, now_ms 42
        // with counter 7 gives "000000000000042-000007". The counter, taken modulo one million,
        // orders messages written in the same millisecond, and the 8 random characters keep two
        // names apart even when both of those parts match.
        std::snprintf(stamp, sizeof stamp, "%015lld-%06u", static_cast<long long>(auth::now_ms()),
                      static_cast<unsigned>(counter_++ % 1000000));
        const std::string name =
            std::string(stamp) + "-" + auth::random_id().substr(0, 8) + "-" + std::string(kind);
        const auto final_path = dir_ / (name + std::string(extension));
        const auto temp_path = dir_ / ("." + name + ".tmp");
        {
            std::ofstream out(temp_path, std::ios::binary | std::ios::trunc);
            out << content;
            out.flush();
            if (!out) throw DeliveryError("cannot write to the outbox folder " + dir_.string());
        }
        std::filesystem::rename(temp_path, final_path, ec);
        if (ec) {
            std::filesystem::remove(temp_path, ec);
            throw DeliveryError("cannot write to the outbox folder " + dir_.string());
        }
    }

    std::filesystem::path dir_;
    std::string from_;
    // Atomic, so concurrent send calls each take a distinct value.
    std::atomic<unsigned> counter_{0};
};

}  // namespace

std::unique_ptr<Outbox> make_folder_outbox(std::filesystem::path dir, std::string from) {
    return std::make_unique<FolderOutbox>(std::move(dir), std::move(from));
}

}  // namespace qv::outbox
