/*
 * Loads the help documents of each language folder into memory and answers lookups from there.
 * load reads every .json file in the "de" and "en" folders, checks that its name is a topic name
 * and that its JSON has the expected shape, and stores it compactly re-serialised under the pair
 * (language, topic). After reading both folders it requires both to hold the same topics. Any
 * fault throws std::runtime_error naming the file; find returns a pointer into the stored map,
 * valid as long as the library lives.
 */
#include "help/library.hpp"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace qv::help {

namespace {

constexpr std::string_view languages[] = {"de", "en"};

bool is_lower_alnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& fault) {
    throw std::runtime_error("help document " + file.string() + ": " + fault);
}

void check_strings(const std::filesystem::path& file, const boost::json::object& object,
                   std::initializer_list<std::string_view> keys) {
    // Only keys that are present are checked; a missing key is accepted here.
    for (auto key : keys)
        if (auto it = object.find(key); it != object.end() && !it->value().is_string())
            fail(file, "\"" + std::string(key) + "\" must be a text");
}

// `data` holds optional texts `title` and `subtitle` and an optional list of texts `tags`.
void check_data(const std::filesystem::path& file, const boost::json::object& node) {
    auto it = node.find("data");
    if (it == node.end()) return;
    if (!it->value().is_object()) fail(file, "\"data\" must be an object");
    const auto& data = it->value().as_object();
    check_strings(file, data, {"title", "subtitle"});
    if (auto tags = data.find("tags"); tags != data.end()) {
        if (!tags->value().is_array()) fail(file, "\"tags\" must be a list");
        for (const auto& tag : tags->value().as_array())
            if (!tag.is_string()) fail(file, "every tag must be a text");
    }
}

void check_document(const std::filesystem::path& file, const boost::json::value& document) {
    if (!document.is_object()) fail(file, "the document must be an object");
    const auto& top = document.as_object();
    check_data(file, top);
    check_strings(file, top, {"content"});
    auto children = top.find("children");
    if (children == top.end()) return;
    if (!children->value().is_array()) fail(file, "\"children\" must be a list");
    std::set<std::string> paths;
    for (const auto& child : children->value().as_array()) {
        if (!child.is_object()) fail(file, "every child must be an object");
        const auto& node = child.as_object();
        check_data(file, node);
        // Must run before the path lookup below, because as_string on a non-text value would not
        // yield a path; here it throws a readable fault instead.
        check_strings(file, node, {"content", "path"});
        auto path = node.find("path");
        if (path == node.end()) fail(file, "every child needs a \"path\"");
        // The client keys the children by path.
        if (!paths.insert(std::string(path->value().as_string())).second)
            fail(file, "the path \"" + std::string(path->value().as_string()) + "\" occurs twice");
    }
}

std::string read_file(const std::filesystem::path& file) {
    // Binary mode keeps the bytes exactly as stored for the JSON parser.
    std::ifstream in(file, std::ios::binary);
    if (!in) fail(file, "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

bool is_topic_name(std::string_view name) {
    if (name.empty() || name.size() > max_topic_length) return false;
    // The front check also keeps the look-back below in range: at i == 0 the character is never
    // '-'.
    if (name.front() == '-' || name.back() == '-') return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '-') {
            // Rejects double hyphens, so "login-faq" passes but "login--faq" fails; upper case and
            // other characters fail in the branch below.
            if (name[i - 1] == '-') return false;
        } else if (!is_lower_alnum(name[i])) {
            return false;
        }
    }
    return true;
}

std::filesystem::path HelpLibrary::shipped_folder() {
    // An empty variable counts as unset.
    if (const char* dir = std::getenv("QV_HELP_DIR"); dir != nullptr && *dir != '\0') return dir;
    return QV_HELP_DIR;
}

HelpLibrary HelpLibrary::load(const std::filesystem::path& folder) {
    HelpLibrary library;
    std::map<std::string, std::set<std::string>> topics_by_language;
    for (auto language : languages) {
        const auto dir = folder / language;
        if (!std::filesystem::is_directory(dir)) fail(dir, "is not a folder");
        auto& topics = topics_by_language[std::string(language)];
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            const auto& file = entry.path();
            // Subfolders and files of other types are skipped silently rather than rejected.
            if (!entry.is_regular_file() || file.extension() != ".json") continue;
            // "login-faq.json" becomes the topic "login-faq".
            const auto topic = file.stem().string();
            if (!is_topic_name(topic)) fail(file, "the file name is no topic name");
            boost::json::value document;
            try {
                document = boost::json::parse(read_file(file));
            } catch (const std::exception& e) {
                fail(file, std::string("is no JSON: ") + e.what());
            }
            check_document(file, document);
            topics.insert(topic);
            // Serialising again drops the file's whitespace, so find returns compact JSON.
            library.documents_.emplace(std::pair{std::string(language), topic},
                                       boost::json::serialize(document));
        }
    }
    // A topic missing in one language would fail for exactly the users of that language.
    if (topics_by_language["de"] != topics_by_language["en"])
        fail(folder, "the languages \"de\" and \"en\" must hold the same topics");
    return library;
}

const std::string* HelpLibrary::find(std::string_view language, std::string_view topic) const {
    auto it = documents_.find(std::pair{std::string(language), std::string(topic)});
    return it == documents_.end() ? nullptr : &it->second;
}

}  // namespace qv::help
