/*
 * Tests two outboxes behind one send interface. One writes each mail or SMS as a file into a
 * folder, read back through OutboxFolder; the other hands them to an SMTP server. The folder tests
 * cover ordering, subject encoding, refusal of line breaks that would add header lines, and a
 * folder replaced by a file. The SMTP tests start a Python aiosmtpd process as a local sink, read
 * what it stored, and expect DeliveryError when no server listens.
 */
#include "outbox/outbox.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include "outbox_folder.hpp"
#include "test_support.hpp"

namespace qv::test {
namespace {

// The pid and a steady-clock tick count make the name unique, so parallel or repeated runs never
// share a folder.
std::filesystem::path temp_dir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() /
               (name + "-" + std::to_string(::getpid()) + "-" +
                std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(FolderOutbox, WritesEachMessageAsOneFileInSendingOrder) {
    auto dir = temp_dir("qv-outbox");
    auto box = outbox::make_folder_outbox(dir, "Quorvanta <noreply@example.test>");
    box->send(
        outbox::Mail{"a@example.test", "Bestätige deine Adresse", "Zeile 1\nhttps://x.test/a?code=1\n"});
    box->send(outbox::Sms{"+491701234567", "Dein Code: 123456"});
    box->send(outbox::Mail{"b@example.test", "Second", "text"});

    // Mails and SMS are read back separately. Each list keeps sending order, even though the SMS
    // was sent between the two mails.
    OutboxFolder folder(dir);
    auto mails = folder.mails();
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[0].to, "a@example.test");
    EXPECT_EQ(mails[0].subject, "=?UTF-8?B?QmVzdMOkdGlnZSBkZWluZSBBZHJlc3Nl?=");
    EXPECT_EQ(mails[0].body, "Zeile 1\nhttps://x.test/a?code=1\n");
    EXPECT_EQ(mails[1].to, "b@example.test");
    EXPECT_EQ(mails[1].subject, "Second");
    auto sms = folder.sms();
    ASSERT_EQ(sms.size(), 1u);
    EXPECT_EQ(sms[0].to, "+491701234567");
    // The stored SMS text gains a trailing newline.
    EXPECT_EQ(sms[0].text, "Dein Code: 123456\n");
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_NE(entry.path().extension(), ".tmp") << "no half-written files are left";
}

TEST(FolderOutbox, RefusesRecipientsAndSubjectsThatWouldAddHeaders) {
    auto dir = temp_dir("qv-outbox");
    auto box = outbox::make_folder_outbox(dir, "noreply@example.test");
    // A CR LF or bare LF in a recipient, subject or phone number would start a new header line.
    // Each such send must throw before any file is written, as the empty-folder check below
    // confirms.
    EXPECT_THROW(box->send(outbox::Mail{"a@example.test\r\nBcc: x@evil.test", "s", "t"}),
                 std::invalid_argument);
    EXPECT_THROW(box->send(outbox::Mail{"a@example.test", "s\nBcc: x@evil.test", "t"}),
                 std::invalid_argument);
    EXPECT_THROW(box->send(outbox::Sms{"+49\n170", "t"}), std::invalid_argument);
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST(FolderOutbox, AnUnwritableFolderIsADeliveryError) {
    auto dir = temp_dir("qv-outbox");
    auto box = outbox::make_folder_outbox(dir, "noreply@example.test");
    // Puts a regular file where the folder was, so the outbox made earlier cannot write there. The
    // file is removed afterwards.
    std::filesystem::remove_all(dir);
    std::ofstream(dir) << "a file where the folder was";
    EXPECT_THROW(box->send(outbox::Mail{"a@example.test", "s", "t"}), outbox::DeliveryError);
    std::filesystem::remove(dir);
}

// A local SMTP sink that stores what it receives as a Maildir.
class SmtpSink {
public:
    // The sink creates the Maildir itself; it refuses an existing folder without its layout.
    SmtpSink() : maildir_(temp_dir("qv-smtp") / "maildir"), port_(free_port()) {
        // In the child, execl replaces the process with the SMTP server on the chosen loopback
        // port. If exec fails the child exits with 127 instead of running the test code a second
        // time.
        pid_ = ::fork();
        if (pid_ == 0) {
            const auto listen = "127.0.0.1:" + std::to_string(port_);
            // Debian's interpreter, which has the aiosmtpd package (another python3 may come first on PATH).
            ::execl("/usr/bin/python3", "python3", "-m", "aiosmtpd", "-n", "-l", listen.c_str(), "-c",
                    "aiosmtpd.handlers.Mailbox", maildir_.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Polls up to 100 times at 50 ms, about five seconds, until a connection succeeds. If it
        // never does, the constructor returns anyway.
        for (int i = 0; i < 100 && !accepting(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ~SmtpSink() {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    unsigned short port() const { return port_; }
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        const auto dir = maildir_ / "new";
        // A missing new folder yields an empty list.
        if (!std::filesystem::exists(dir)) return out;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            out.push_back(s.str());
        }
        return out;
    }

private:
    // The sink counts as up once a connection and a QUIT go through. Any exception from send_raw
    // means it is not up yet.
    bool accepting() const {
        try {
            send_raw(port_, "QUIT\r\n");
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    std::filesystem::path maildir_;
    unsigned short port_;
    pid_t pid_ = -1;
};

TEST(SmtpOutbox, HandsMailAndSmsToTheServer) {
    SmtpSink sink;
    auto box = outbox::make_smtp_outbox("smtp://127.0.0.1:" + std::to_string(sink.port()),
                                        "Quorvanta <noreply@example.test>", "sms.example.test");
    box->send(outbox::Mail{"user@example.test", "Dein Anmeldecode", "Code: 123456\n"});
    box->send(outbox::Sms{"+491701234567", "Dein Quorvanta-Code: 654321"});
    auto messages = sink.messages();
    ASSERT_EQ(messages.size(), 2u);
    // Reading the Maildir does not give sending order, so the message holding the first code is
    // moved to the front.
    std::partition(messages.begin(), messages.end(),
                   [](const auto& m) { return m.find("Code: 123456") != std::string::npos; });
    EXPECT_NE(messages[0].find("To: user@example.test"), std::string::npos);
    EXPECT_NE(messages[0].find("Code: 123456"), std::string::npos);
    EXPECT_NE(messages[1].find("To: 491701234567@sms.example.test"), std::string::npos);
    EXPECT_NE(messages[1].find("654321"), std::string::npos);
}

TEST(SmtpOutbox, AnUnreachableServerIsADeliveryError) {
    // free_port yields a port that nothing listens on, so the connection fails.
    auto box = outbox::make_smtp_outbox("smtp://127.0.0.1:" + std::to_string(free_port()),
                                        "noreply@example.test", "sms.example.test");
    EXPECT_THROW(box->send(outbox::Mail{"user@example.test", "s", "t"}), outbox::DeliveryError);
}

}  // namespace
}  // namespace qv::test
