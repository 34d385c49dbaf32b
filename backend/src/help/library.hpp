// The help documents (FAQ topics) shipped in backend/content/help/<language>/<topic>.json, read and
// checked once at start and then answered from memory, so a request never touches the file system.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace qv::help {

// Topic names are lower-case words joined by single hyphens ("login-faq"), at most this long.
constexpr std::size_t max_topic_length = 64;
bool is_topic_name(std::string_view name);

class HelpLibrary {
public:
    // Every topic must exist in each of the languages "de" and "en" and hold a valid document;
    // otherwise this throws std::runtime_error naming the file and the fault.
    static HelpLibrary load(const std::filesystem::path& folder);
    // $QV_HELP_DIR, else the folder this build was configured with.
    static std::filesystem::path shipped_folder();

    // The document as serialised JSON; nothing for an unknown topic.
    const std::string* find(std::string_view language, std::string_view topic) const;
    std::size_t topic_count() const { return documents_.size() / 2; }

private:
    std::map<std::pair<std::string, std::string>, std::string> documents_;
};

}  // namespace qv::help
