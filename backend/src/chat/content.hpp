// Interview content of the tax years, read from the data files in backend/content.
//
// A task-based year holds tasks; a legacy year holds bots, each one chat split into sections, which the
// same engine walks as it walks a task. A task or bot holds a question graph. Every node shows bot texts
// (German and English) and is one of: a plain statement, a question carrying a request, a client action, the
// task's final message or the "unsupported" end. Edges are conditions over the facts that earlier answers
// set. The loaded content is immutable and shared by all requests; nothing about a user lives here.
#pragma once

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qv::chat {

enum class Lang { de, en };

// Facts of one tax year: name → answer value ("person.church" → true).
using Facts = boost::json::object;

class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LocalText {
    std::string de;
    std::string en;
    const std::string& in(Lang lang) const { return lang == Lang::en ? en : de; }
    bool empty() const { return de.empty() && en.empty(); }
};

struct Say {
    LocalText text;
    std::string level;    // "normal", "tip", "hint", "warn", "important"; empty: not sent
    std::string help_id;  // key of a help text of the year
};

struct Edge {
    boost::json::value when;  // null: always
    std::string to;
};

enum class NodeKind { statement, question, action, final_task, unsupported };

struct Node {
    std::string id;
    NodeKind kind = NodeKind::statement;
    std::vector<Say> say;
    boost::json::object request;  // question only; texts as {"de","en"} pairs
    std::string request_type;     // question only
    std::string fact;             // question only: the fact (or, for forms, fact prefix) its answer sets
    boost::json::array actions;   // action only
    std::vector<Edge> next;
    std::string section;          // legacy bots: the section the node's messages belong to
    boost::json::object states;   // legacy bots' final node: the closing card's texts by the year's state
    int remaining_questions = 0;  // most questions on any path from here to an end, this one included
    std::vector<boost::json::object> rendered[2];  // each message of the node, in German and in English
};

// A part of a legacy bot's chat, shown with its progress.
struct Section {
    std::string id;
    LocalText title;
    LocalText description;
    std::string emoji;
    int estimated_length = 0;  // the fewest messages on a way through the section
};

struct Task {
    std::string id;
    LocalText title;
    LocalText description;
    LocalText details;     // may be empty
    std::string priority;  // "required", "recommended", "optional"
    bool intro = false;
    LocalText mandatory_reason;  // shown for required tasks
    std::vector<std::string> languages;
    std::string sticker;  // JSON text of the artwork, or empty
    std::string start;
    std::vector<Node> nodes;
    std::set<std::string> reads;    // facts the task's conditions look at
    std::set<std::string> writes;   // facts its answers set (form facts as "prefix.line")
    std::vector<Section> sections;  // legacy bots only, in chat order

    std::unordered_map<std::string, std::size_t> node_index;
    // The task's entry in task lists, in German and in English, for the interview to fill in its state.
    boost::json::object listed[2];

    const Node* node(std::string_view id) const;
};

struct HelpText {
    LocalText heading;
    LocalText text;
    std::string url;
};

struct AutocompleteItem {
    std::string value;
    LocalText title;
    LocalText subtitle;
};

struct YearContent {
    int year = 0;
    bool legacy = false;  // a bot chat (version-1 routes); `tasks` then holds its bots
    std::string version;
    LocalText title;
    std::vector<Task> tasks;
    std::map<std::string, HelpText, std::less<>> help;
    std::map<std::string, std::vector<AutocompleteItem>, std::less<>> autocomplete;  // by autocompleteType

    const Task* task(std::string_view id) const;
    std::size_t task_position(std::string_view id) const;  // tasks.size() when unknown
};

// Parses one year's content. Throws ContentError naming the place of a structural fault (unknown node
// kind, an edge to a missing node, a missing text). Deeper checks are in content_problems().
YearContent parse_year(const boost::json::value& json);

// Every year file ("<year>.json") of a folder; throws ContentError for unreadable or faulty files.
class Catalog {
public:
    static Catalog load(const std::filesystem::path& dir);
    static Catalog of(std::vector<YearContent> years);

    const YearContent* year(int year) const;
    const std::map<int, std::shared_ptr<const YearContent>>& years() const { return years_; }
    int newest() const;

private:
    std::map<int, std::shared_ptr<const YearContent>> years_;
};

// Where the content lives: $QV_CONTENT_DIR, else the folder this build was configured with.
std::filesystem::path default_content_dir();

// A copy of `json` with every {"de": ..., "en": ...} text pair replaced by the text of `lang`.
boost::json::value localize(const boost::json::value& json, Lang lang);

// Everything wrong with a year's content that parsing lets through: unreachable nodes, dead ends,
// cycles, malformed requests, unknown help ids, facts written twice, missing translations.
std::vector<std::string> content_problems(const YearContent& year);

}  // namespace qv::chat
