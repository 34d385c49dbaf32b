/*
 * Reads back what a folder outbox wrote. Each reader first runs the optional settle callback, then
 * lists the folder's files of one extension, sorted by path, so order comes only from how file
 * names sort. .eml files become recipient, subject and body; .txt files become SMS recipient and
 * text; .json files become push objects. last_mail_to searches the parsed mails from the newest.
 */
#include "outbox_folder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json/parse.hpp>
#include <fstream>
#include <sstream>

namespace qv::test {

namespace {

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

std::vector<std::filesystem::path> OutboxFolder::files(std::string_view extension) const {
    if (settle_) settle_();
    std::vector<std::filesystem::path> out;
    // A folder that does not exist means nothing was written yet, so the result is empty.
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
        // Headers end at the first CRLF blank line. Without one, the whole file is header and the
        // body is empty. A repeated To or Subject line overwrites the earlier one.
        auto split = text.find("\r\n\r\n");
        std::istringstream head(text.substr(0, split));
        for (std::string line; std::getline(head, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.starts_with("To: ")) mail.to = line.substr(4);
            if (line.starts_with("Subject: ")) mail.subject = line.substr(9);
        }
        mail.body = split == std::string::npos ? std::string() : text.substr(split + 4);
        // Removing CR lets tests compare bodies with plain \n text.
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
        // Skips the first four characters of the first line and takes the rest as the recipient;
        // the text follows the first blank line. For example, "To: x\n\nhi" gives "x" and "hi". A
        // file shorter than four characters makes substr throw.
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
    // Walks backwards so the latest mail to the address wins. If none matches, the test is marked
    // failed without stopping, and an empty mail is returned.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (it->to == address) return *it;
    ADD_FAILURE() << "no mail to " << address << " in " << dir_;
    return {};
}

}  // namespace qv::test
