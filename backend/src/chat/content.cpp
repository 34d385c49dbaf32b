/*
 * Loads the chat content of each year from JSON files, rejecting any malformed structure while
 * parsing, and separately lints the parsed content for softer problems. Catalog::load picks files
 * named as a four-digit year plus ".json", parses each and hands it to parse_year, then keys the
 * results by year. parse_year reads help texts, autocomplete lists and the tasks (or, in a legacy
 * year, bots); for each task it parses nodes with parse_node, indexes them by id, checks edge
 * targets, collects the fact names conditions read and questions write, and then computes question
 * counts and, for legacy years, section lengths. Structural errors throw ContentError with a
 * path-like location, while content_problems returns its findings as a list of messages. localize
 * turns every {"de","en"} pair in a JSON tree into the text of one language.
 */
#include "chat/content.hpp"

#include <algorithm>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "chat/condition.hpp"
#include "chat/formats.hpp"
#include "chat/graph.hpp"

#ifndef QV_CONTENT_DIR
// Build-time fallback folder; default_content_dir prefers a non-empty environment variable of the
// same name over it.
#define QV_CONTENT_DIR "backend/content"
#endif

namespace qv::chat {

namespace json = boost::json;

namespace {

// Every structural error ends here, so each ContentError message starts with its location, e.g.
// "year 2024/taxes: missing \"start\"".
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw ContentError(where + ": " + what);
}

// Returns a reference into `o` and checks only presence, not the value's type; callers that need a
// type check it themselves.
const json::value& need(const json::object& o, std::string_view key, const std::string& where) {
    auto* v = o.if_contains(key);
    if (v == nullptr) fail(where, "missing \"" + std::string(key) + "\"");
    return *v;
}

// Copies the text out, so the result outlives the JSON object it came from.
std::string need_string(const json::object& o, std::string_view key, const std::string& where) {
    const auto& v = need(o, key, where);
    if (!v.is_string()) fail(where, "\"" + std::string(key) + "\" must be a text");
    return std::string(v.as_string());
}

// A pair has exactly the keys "de" and "en", both strings; an object with any third key is not a
// pair, which also decides how localize and check_texts treat it.
bool is_text_pair(const json::value& v) {
    if (!v.is_object()) return false;
    const auto& o = v.as_object();
    return o.size() == 2 && o.contains("de") && o.contains("en") && o.at("de").is_string() &&
           o.at("en").is_string();
}

// Fails unless `v` is an exact pair, then copies both languages into a LocalText, German first.
LocalText local_text(const json::value& v, const std::string& where) {
    if (!is_text_pair(v)) fail(where, "a {\"de\", \"en\"} text pair expected");
    return {std::string(v.at("de").as_string()), std::string(v.at("en").as_string())};
}

// An absent key yields an empty LocalText; a present but malformed value fails with the key
// appended to the location.
LocalText optional_local_text(const json::object& o, std::string_view key, const std::string& where) {
    auto* v = o.if_contains(key);
    return v == nullptr ? LocalText{} : local_text(*v, where + "." + std::string(key));
}

// The closing card's texts: for each end type its emoji and text pairs; only the action text is optional.
json::object parse_end_states(const json::value& v, const std::string& where) {
    // Only validates: the object is returned unchanged, so the closing card keeps exactly the keys
    // the content gave.
    if (!v.is_object()) fail(where, "must be an object");
    static constexpr std::string_view types[] = {"editingPositive", "editingNeutral", "editingAgain",
                                                 "pendingSubmission", "done"};
    const auto& o = v.as_object();
    // Unknown keys are rejected before the required ones are checked, so a misspelt type is
    // reported by its own name rather than as a missing one.
    for (const auto& [type, _] : o)
        if (std::find(std::begin(types), std::end(types), std::string_view(type)) == std::end(types))
            fail(where, "unknown end type " + std::string(type));
    // All five end types must be present, each an object with an emoji string and title, text and
    // buttonText pairs.
    for (auto type : types) {
        std::string at = where + "." + std::string(type);
        auto* state = o.if_contains(type);
        if (state == nullptr || !state->is_object()) fail(at, "missing");
        const auto& so = state->as_object();
        need_string(so, "emoji", at);
        for (auto key : {"title", "text", "buttonText"}) local_text(need(so, key, at), at + "." + key);
        optional_local_text(so, "actionText", at);
    }
    return o;
}

// Builds one Node from its JSON; its kind comes from whichever of "ask", "actions" or "end" is
// present, and at most one of them may be.
Node parse_node(const json::value& v, const std::string& task_where) {
    if (!v.is_object()) fail(task_where, "node must be an object");
    const auto& o = v.as_object();
    Node node;
    node.id = need_string(o, "id", task_where);
    // Node locations read "<task location>/<node id>", so later messages point at the node.
    std::string where = task_where + "/" + node.id;
    if (auto* say = o.if_contains("say")) {
        if (!say->is_array()) fail(where, "\"say\" must be a list");
        for (const auto& s : say->as_array()) {
            if (!s.is_object()) fail(where, "say entries must be objects");
            const auto& so = s.as_object();
            // Level and help id start empty and stay so unless the entry names them.
            Say entry{local_text(need(so, "text", where), where + ".text"), "", ""};
            if (auto* level = so.if_contains("level")) entry.level = std::string(level->as_string());
            if (auto* help = so.if_contains("helpId")) entry.help_id = std::string(help->as_string());
            node.say.push_back(std::move(entry));
        }
    }
    // Counts the kind keys present so that a node naming two of them is rejected after all three
    // have been looked at.
    int kinds = 0;
    if (auto* ask = o.if_contains("ask")) {
        ++kinds;
        if (!ask->is_object()) fail(where, "\"ask\" must be an object");
        node.kind = NodeKind::question;
        node.request = ask->as_object();
        node.request_type = need_string(node.request, "type", where + ".ask");
        // "fact" is only taken from a question node; on any other node it is ignored, so only
        // questions write facts.
        if (auto* fact = o.if_contains("fact")) node.fact = std::string(fact->as_string());
    }
    if (auto* actions = o.if_contains("actions")) {
        ++kinds;
        if (!actions->is_array() || actions->as_array().empty())
            fail(where, "\"actions\" must be a non-empty list");
        node.kind = NodeKind::action;
        node.actions = actions->as_array();
    }
    if (auto* end = o.if_contains("end")) {
        ++kinds;
        // The JSON value is compared with a string literal directly; any other value, including a
        // non-string, fails.
        if (*end == "final")
            node.kind = NodeKind::final_task;
        else if (*end == "unsupported")
            node.kind = NodeKind::unsupported;
        else
            fail(where, "\"end\" must be \"final\" or \"unsupported\"");
    }
    if (kinds > 1) fail(where, "a node is a question, an action or an end, not several");
    // Checked only after the kind is settled, because "states" are allowed on a final node alone.
    if (auto* states = o.if_contains("states")) {
        if (node.kind != NodeKind::final_task) fail(where, "\"states\" belong to a final node");
        node.states = parse_end_states(*states, where + ".states");
    }
    if (auto* section = o.if_contains("section")) {
        if (!section->is_string()) fail(where, "\"section\" must be a section id");
        node.section = std::string(section->as_string());
    }
    // A plain string is one unconditional edge; a list gives edges in order, each with an optional
    // "if" condition.
    if (auto* next = o.if_contains("next")) {
        if (next->is_string()) {
            // A null `when` marks an edge without a condition, which content_problems relies on
            // for a node's last edge.
            node.next.push_back({nullptr, std::string(next->as_string())});
        } else if (next->is_array()) {
            for (const auto& e : next->as_array()) {
                if (!e.is_object()) fail(where, "edges must be objects");
                const auto& eo = e.as_object();
                Edge edge{nullptr, need_string(eo, "to", where)};
                if (auto* when = eo.if_contains("if")) {
                    try {
                        // Conditions are validated here at load time; a ContentError from
                        // check_condition is rethrown with the node's location in front.
                        check_condition(*when);
                    } catch (const ContentError& e) {
                        fail(where, e.what());
                    }
                    edge.when = *when;
                }
                node.next.push_back(std::move(edge));
            }
        } else {
            fail(where, "\"next\" must be a node id or a list of edges");
        }
    }
    return node;
}

// Depth-first walk with memoised results: each node's remaining_questions is the largest count
// among its successors plus one if it is itself a question. E.g. question A to action B to
// question C to final D gives D 0, C 1, B 1, A 2. Any cycle fails, even one through conditional
// edges, so task graphs must be acyclic. Every edge target must already be known to exist, because
// the index is derived from the target pointer's offset in `nodes`.
int count_remaining(Task& task, std::size_t i, std::vector<int>& state) {
    // state: 0 unseen, 1 on the current path, 2 done
    if (state[i] == 2) return task.nodes[i].remaining_questions;
    if (state[i] == 1) fail("task " + task.id, "the graph has a cycle through " + task.nodes[i].id);
    state[i] = 1;
    int most = 0;
    for (const auto& edge : task.nodes[i].next) {
        const Node* target = task.node(edge.to);
        most = std::max(most,
                        count_remaining(task, static_cast<std::size_t>(target - task.nodes.data()), state));
    }
    task.nodes[i].remaining_questions = most + (task.nodes[i].kind == NodeKind::question ? 1 : 0);
    state[i] = 2;
    return task.nodes[i].remaining_questions;
}

// The sections of a legacy bot, each node's section known, and their estimated lengths: the messages of
// the walk that takes every node's last edge (the one without a condition), so that optional questions
// are skipped, counting an answer for each question.
void parse_sections(const json::object& o, Task& bot, const std::string& where) {
    // A legacy bot must list at least one section; each needs an id and a title pair, with
    // optional description and emoji.
    const auto& list = need(o, "sections", where);
    if (!list.is_array() || list.as_array().empty()) fail(where, "\"sections\" must be a non-empty list");
    for (const auto& sv : list.as_array()) {
        if (!sv.is_object()) fail(where, "sections must be objects");
        const auto& so = sv.as_object();
        Section section;
        section.id = need_string(so, "id", where);
        std::string sw = where + "/sections/" + section.id;
        section.title = local_text(need(so, "title", sw), sw + ".title");
        section.description = optional_local_text(so, "description", sw);
        if (auto* emoji = so.if_contains("emoji"); emoji && emoji->is_string())
            section.emoji = std::string(emoji->as_string());
        // Sections are compared with those already accepted, so the second of two equal ids is the
        // one reported.
        for (const auto& known : bot.sections)
            if (known.id == section.id) fail(sw, "duplicate section id");
        bot.sections.push_back(std::move(section));
    }
    // Every node must name a listed section; a node without a "section" key fails here too.
    for (const auto& node : bot.nodes)
        if (std::none_of(bot.sections.begin(), bot.sections.end(),
                         [&](const Section& s) { return s.id == node.section; }))
            fail(where + "/" + node.id, "a node of a bot names one of its sections");
    // A section's length: the fewest messages on a way through it, from a node where the chat enters it
    // to one of another section or the chat's end; an "unsupported" end is no way through.
    constexpr int no_way = std::numeric_limits<int>::max();
    // -1 marks a node whose value is not yet computed.
    std::vector<int> fewest(bot.nodes.size(), -1);
    // The recursion has no cycle guard of its own; it relies on count_remaining having rejected
    // cycles before parse_sections is called.
    std::function<int(std::size_t)> through = [&](std::size_t i) {
        if (fewest[i] >= 0) return fewest[i];
        const Node& n = bot.nodes[i];
        // A final node ends a way through at no extra cost; any other node, including an
        // "unsupported" end or a node with no edges, starts with no way through.
        int rest = n.kind == NodeKind::final_task ? 0 : no_way;
        for (const auto& edge : n.next) {
            auto target = bot.node_index.at(edge.to);
            // An edge that leaves the section ends the way at no further cost; one that stays adds
            // the target's own fewest count.
            rest = std::min(rest, bot.nodes[target].section != n.section ? 0 : through(target));
        }
        // A node's own messages are its say entries plus one for a question's answer or an action.
        // E.g. two say entries and a question whose edge leaves the section give 2 + 1 + 0 = 3.
        const int own =
            static_cast<int>(n.say.size()) + (n.kind == NodeKind::question || n.kind == NodeKind::action);
        // Checking for no_way first keeps own + rest from overflowing the int.
        return fewest[i] = rest == no_way ? no_way : own + rest;
    };
    // Entry nodes are the start node and the target of every edge that crosses from one section
    // into another.
    std::set<std::size_t> entries{bot.node_index.at(bot.start)};
    for (const auto& n : bot.nodes)
        for (const auto& edge : n.next)
            if (auto target = bot.node_index.at(edge.to); bot.nodes[target].section != n.section)
                entries.insert(target);
    // A section's length is the smallest count over its entry nodes; with no entry or no way
    // through it is 0.
    for (auto& section : bot.sections) {
        int length = no_way;
        for (auto i : entries)
            if (bot.nodes[i].section == section.id) length = std::min(length, through(i));
        section.estimated_length = length == no_way ? 0 : length;
    }
}

// Reads the whole file in binary mode, so its bytes reach the JSON parser unchanged.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError("cannot read " + path.string());
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace

// Looks the id up in node_index and returns a pointer into `nodes`, or nullptr for an unknown id.
const Node* Task::node(std::string_view id) const {
    auto it = node_index.find(std::string(id));
    return it == node_index.end() ? nullptr : &nodes[it->second];
}

// Linear search in list order; nullptr when no task has that id.
const Task* YearContent::task(std::string_view id) const {
    for (const auto& t : tasks)
        if (t.id == id) return &t;
    return nullptr;
}

// Returns tasks.size() for an unknown id, a position past every task.
std::size_t YearContent::task_position(std::string_view id) const {
    for (std::size_t i = 0; i < tasks.size(); ++i)
        if (tasks[i].id == id) return i;
    return tasks.size();
}

namespace {

// The state fields come with their defaults, so that they keep their place when the interview sets them.
json::object listing(const Task& task, Lang lang) {
    // The status starts "open" and both flags start false; these are the values a task is listed
    // with before any interview state changes them.
    json::object o{{"id", task.id},
                   {"title", task.title.in(lang)},
                   {"description", task.description.in(lang)},
                   {"status", "open"},
                   {"priority", task.priority},
                   {"intro", task.intro},
                   {"needsRevalidation", false},
                   {"inEditMode", false},
                   {"stickerConfig", task.sticker}};
    // Details are only listed when the content gave them.
    if (!task.details.empty()) o["details"] = task.details.in(lang);
    json::array languages;
    // Languages are listed as given, or as "de" and "en" when the task named none.
    for (const auto& l : task.languages) languages.push_back(json::string(l));
    o["languages"] = std::move(languages);
    return o;
}

}  // namespace

// Turns one year's JSON into a YearContent, failing on the first structural error; every task is
// fully checked and derived before the next is read.
YearContent parse_year(const json::value& json) {
    if (!json.is_object()) fail("year", "must be an object");
    const auto& o = json.as_object();
    YearContent year;
    // The year must be a signed integer; it also forms the location of every later message.
    const auto& y = need(o, "year", "year");
    if (!y.is_int64()) fail("year", "\"year\" must be a number");
    year.year = static_cast<int>(y.as_int64());
    std::string where = "year " + std::to_string(year.year);
    year.version = need_string(o, "version", where);
    year.title = local_text(need(o, "title", where), where + ".title");
    if (auto* help = o.if_contains("help")) {
        // Each help entry needs a text pair and may give a heading and a url, stored under its id.
        for (const auto& [id, h] : help->as_object()) {
            std::string hw = where + ".help." + std::string(id);
            if (!h.is_object()) fail(hw, "must be an object");
            HelpText text{optional_local_text(h.as_object(), "heading", hw),
                          local_text(need(h.as_object(), "text", hw), hw), ""};
            if (auto* url = h.as_object().if_contains("url")) text.url = std::string(url->as_string());
            year.help.emplace(std::string(id), std::move(text));
        }
    }
    if (auto* lists = o.if_contains("autocomplete")) {
        // Each autocomplete type maps to items with a value, a title pair and an optional
        // subtitle.
        for (const auto& [type, items] : lists->as_object()) {
            std::string lw = where + ".autocomplete." + std::string(type);
            auto& list = year.autocomplete[std::string(type)];
            for (const auto& item : items.as_array()) {
                const auto& io = item.as_object();
                list.push_back({need_string(io, "value", lw), local_text(need(io, "title", lw), lw),
                                optional_local_text(io, "subTitle", lw)});
            }
        }
    }
    if (auto* legacy = o.if_contains("legacy")) {
        if (!legacy->is_bool()) fail(where, "\"legacy\" must be true or false");
        year.legacy = legacy->as_bool();
    }
    // A legacy year's bots have the form of tasks, with sections.
    const char* list_key = year.legacy ? "bots" : "tasks";
    const auto& tasks = need(o, list_key, where);
    if (!tasks.is_array() || tasks.as_array().empty())
        fail(where, "\"" + std::string(list_key) + "\" must be a non-empty list");
    for (const auto& tv : tasks.as_array()) {
        if (!tv.is_object()) fail(where, "tasks must be objects");
        const auto& to = tv.as_object();
        Task task;
        task.id = need_string(to, "id", where);
        std::string tw = where + "/" + task.id;
        // Duplicates are found against the tasks already accepted, since each task joins
        // year.tasks only once fully parsed.
        if (year.task(task.id) != nullptr) fail(tw, "duplicate task id");
        // Task ids also name tasks in stored lists and in URL paths.
        if (task.id.empty() || !std::all_of(task.id.begin(), task.id.end(), [](unsigned char c) {
                return std::isalnum(c) || c == '-' || c == '_' || c == '.';
            }))
            fail(tw, "task ids consist of letters, digits, '-', '_' and '.'");
        task.title = local_text(need(to, "title", tw), tw + ".title");
        task.description = local_text(need(to, "description", tw), tw + ".description");
        task.details = optional_local_text(to, "details", tw);
        task.priority = need_string(to, "priority", tw);
        if (task.priority != "required" && task.priority != "recommended" && task.priority != "optional")
            fail(tw, "unknown priority " + task.priority);
        // Defaults to whatever Task::intro starts as when absent; content_problems later demands
        // exactly one intro task per year.
        if (auto* intro = to.if_contains("intro")) task.intro = intro->as_bool();
        task.mandatory_reason = optional_local_text(to, "mandatoryReason", tw);
        if (auto* languages = to.if_contains("languages"))
            for (const auto& l : languages->as_array()) task.languages.emplace_back(l.as_string());
        else
            task.languages = {"de", "en"};
        // The sticker is kept as serialized JSON text, and that text is what the listing passes on
        // as "stickerConfig".
        if (auto* sticker = to.if_contains("sticker")) task.sticker = json::serialize(*sticker);
        task.start = need_string(to, "start", tw);
        const auto& nodes = need(to, "nodes", tw);
        if (!nodes.is_array()) fail(tw, "\"nodes\" must be a list");
        // Each node's index is recorded before it is appended, so node_index maps an id to its
        // position in `nodes`.
        for (const auto& nv : nodes.as_array()) {
            Node node = parse_node(nv, tw);
            if (task.node_index.count(node.id)) fail(tw, "duplicate node id " + node.id);
            task.node_index.emplace(node.id, task.nodes.size());
            task.nodes.push_back(std::move(node));
        }
        // Checked after all nodes are read, so the start node may appear anywhere in the list.
        if (task.node(task.start) == nullptr) fail(tw, "start node " + task.start + " does not exist");
        for (const auto& node : task.nodes) {
            for (const auto& edge : node.next) {
                // Edge targets are checked here, before count_remaining, which depends on every
                // target existing.
                if (task.node(edge.to) == nullptr)
                    fail(tw + "/" + node.id, "edge to missing node " + edge.to);
                // `reads` gathers the fact names that any edge condition of the task looks at.
                collect_facts(edge.when, task.reads);
            }
            if (node.kind == NodeKind::question && !node.fact.empty()) {
                // A form writes one fact per input line, named fact plus "." plus the line id;
                // lines with a "type" (static lines) write nothing. E.g. fact "partner" and line
                // "firstName" give "partner.firstName".
                if (node.request_type == "form") {
                    if (auto* lines = node.request.if_contains("lines"); lines && lines->is_array())
                        for (const auto& line : lines->as_array())
                            if (line.is_object() && line.as_object().contains("id") &&
                                line.as_object().if_contains("type") == nullptr)
                                task.writes.insert(node.fact + "." + std::string(line.at("id").as_string()));
                } else {
                    task.writes.insert(node.fact);
                }
            }
        }
        // count_remaining runs from every node, not only the start, so unreachable nodes also get
        // counts and any cycle is found.
        std::vector<int> state(task.nodes.size(), 0);
        for (std::size_t i = 0; i < task.nodes.size(); ++i) count_remaining(task, i, state);
        // parse_sections runs after the cycle check, which its own recursion needs.
        if (year.legacy) parse_sections(to, task, tw);
        for (auto& node : task.nodes) render_parts(node, year.legacy);
        // listed[0] holds the German listing and listed[1] the English one.
        for (Lang lang : {Lang::de, Lang::en}) task.listed[lang == Lang::en] = listing(task, lang);
        year.tasks.push_back(std::move(task));
    }
    return year;
}

// Fails when the folder is missing, when any chosen file cannot be read or parsed, or when no year
// file is found.
Catalog Catalog::load(const std::filesystem::path& dir) {
    std::vector<YearContent> years;
    if (!std::filesystem::is_directory(dir))
        throw ContentError("content folder " + dir.string() + " not found");
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        auto name = entry.path().filename().string();
        // Only names of nine characters, the first four digits, ending in ".json" are read, e.g.
        // "2024.json"; other files are skipped silently.
        if (entry.path().extension() != ".json" || name.size() != 9 ||
            !std::all_of(name.begin(), name.begin() + 4, [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        json::value parsed;
        try {
            // Read and parse errors become ContentErrors prefixed with the file's path.
            parsed = json::parse(read_file(entry.path()));
        } catch (const std::exception& e) {
            throw ContentError(entry.path().string() + ": " + e.what());
        }
        years.push_back(parse_year(parsed));
        // The name is compared after parsing, so "2024.json" holding "year": 2023 fails only once
        // its content has parsed.
        if (std::to_string(years.back().year) + ".json" != name)
            throw ContentError(entry.path().string() + ": file name and year differ");
    }
    if (years.empty()) throw ContentError("no year content in " + dir.string());
    return of(std::move(years));
}

// Keys each year by its number; if two entries share a year, the later one replaces the earlier.
Catalog Catalog::of(std::vector<YearContent> years) {
    Catalog catalog;
    for (auto& y : years) {
        int number = y.year;
        // Years are held as shared pointers to const content, so handed-out YearContent pointers
        // stay valid as long as the catalog holds them.
        catalog.years_[number] = std::make_shared<const YearContent>(std::move(y));
    }
    return catalog;
}

// nullptr for a year that was not loaded.
const YearContent* Catalog::year(int year) const {
    auto it = years_.find(year);
    return it == years_.end() ? nullptr : it->second.get();
}

int Catalog::newest() const {
    // 0 when no year is loaded, otherwise the last key of years_.
    return years_.empty() ? 0 : years_.rbegin()->first;
}

std::filesystem::path default_content_dir() {
    // A non-empty environment variable wins over the build-time folder.
    if (const char* dir = std::getenv("QV_CONTENT_DIR"); dir != nullptr && *dir != '\0') return dir;
    return QV_CONTENT_DIR;
}

// Recursively copies `v`, replacing each exact text pair by its English or German string; other
// objects and arrays are rebuilt and scalars copied. E.g.
// {"title":{"de":"Hallo","en":"Hello"},"n":3} in English gives {"title":"Hello","n":3}.
json::value localize(const json::value& v, Lang lang) {
    if (is_text_pair(v)) return v.at(lang == Lang::en ? "en" : "de");
    if (v.is_object()) {
        json::object out;
        for (const auto& [k, inner] : v.as_object()) out.emplace(k, localize(inner, lang));
        return out;
    }
    if (v.is_array()) {
        json::array out;
        for (const auto& inner : v.as_array()) out.push_back(localize(inner, lang));
        return out;
    }
    return v;
}

// ---- content lint ----

namespace {

// The request types that check_request accepts; any other type is reported and not checked
// further.
constexpr std::string_view request_types[] = {"text",    "number",       "date",           "timespan",
                                              "address", "autocomplete", "multipleChoice", "multiSelect",
                                              "yesNo",   "form",         "document"};
constexpr std::string_view text_formats[] = {
    "iban", "bic", "phone", "socialNumber", "email", "zip", "taxIdentificationNumber"};
// The only action types that content_problems accepts on an action node.
constexpr std::string_view client_actions[] = {"client-register",        "client-end",
                                               "client-change-bot",      "client-vast",
                                               "client-push-permission", "client-survey"};
// Keys whose values the user reads: they must come in both languages.
constexpr std::string_view text_keys[] = {"text",        "title",         "shortTitle", "description",
                                          "placeholder", "formHeader",    "formTitle",  "formSubTitle",
                                          "unit",        "reactionPrompt"};

template <class Range>
bool contains(const Range& range, std::string_view value) {
    return std::find(std::begin(range), std::end(range), value) != std::end(range);
}

// Reports empty translations in every pair and, under any of the text keys, any value that is not
// a pair; it then still descends into that value. Array elements keep the location of their array.
void check_texts(const json::value& v, const std::string& where, std::vector<std::string>& problems) {
    if (is_text_pair(v)) {
        if (v.at("de").as_string().empty() || v.at("en").as_string().empty())
            problems.push_back(where + ": empty translation");
        return;
    }
    if (v.is_object()) {
        for (const auto& [k, inner] : v.as_object()) {
            if (contains(text_keys, k) && !is_text_pair(inner))
                problems.push_back(where + "." + std::string(k) + ": text without German and English");
            check_texts(inner, where + "." + std::string(k), problems);
        }
    } else if (v.is_array()) {
        for (const auto& inner : v.as_array()) check_texts(inner, where, problems);
    }
}

bool is_number(const json::value* v) {
    // Any JSON number counts: signed, unsigned or floating point.
    return v != nullptr && (v->is_int64() || v->is_uint64() || v->is_double());
}

void check_date_bound(const json::object& r, std::string_view key, const DatePattern& pattern,
                      const std::string& where, std::vector<std::string>& problems) {
    // An absent bound or an integer (a day count) passes; anything else must be a string that
    // read_date accepts in the given pattern, with 1960 passed along.
    auto* v = r.if_contains(key);
    if (v == nullptr || v->is_int64()) return;
    if (!v->is_string() || !read_date(v->as_string(), pattern, 1960))
        problems.push_back(where + ": " + std::string(key) +
                           " is neither a day count nor a date in the format");
}

void check_options(const json::value* options, const std::string& where, std::vector<std::string>& problems,
                   bool multi) {
    // A missing, non-list or empty option list is one problem, and the options are then not looked
    // at.
    if (options == nullptr || !options->is_array() || options->as_array().empty()) {
        problems.push_back(where + ": options missing");
        return;
    }
    std::set<std::string> values;
    int empty_choices = 0;
    for (const auto& option : options->as_array()) {
        const auto* o = option.if_object();
        if (o == nullptr || !o->contains("text") || !o->contains("value")) {
            problems.push_back(where + ": option without text or value");
            continue;
        }
        // Values are compared in serialized form, so 1 and "1" count as different values.
        if (!values.insert(json::serialize(o->at("value"))).second)
            problems.push_back(where + ": duplicate option value " + json::serialize(o->at("value")));
        if (auto* e = o->if_contains("emptyChoice"); e && e->is_bool() && e->as_bool()) ++empty_choices;
    }
    // A single choice allows no option marked emptyChoice; a multiple selection allows at most
    // one.
    if (empty_choices > (multi ? 1 : 0)) problems.push_back(where + ": misplaced emptyChoice");
}

void check_request(const YearContent& year, const Node& node, const std::string& where,
                   std::vector<std::string>& problems) {
    // Checks one question's request object by its type and appends problems instead of throwing,
    // so every issue of a node is reported.
    const auto& r = node.request;
    const auto& type = node.request_type;
    if (!contains(request_types, type)) {
        problems.push_back(where + ": request type \"" + type + "\" has no answer widget");
        return;
    }
    // Reported but not final: the type-specific checks still run.
    if (node.fact.empty()) problems.push_back(where + ": the answer sets no fact");
    if (type == "text") {
        if (auto* f = r.if_contains("format");
            f && !(f->is_string() && contains(text_formats, f->as_string())))
            problems.push_back(where + ": unknown text format");
    } else if (type == "number") {
        auto* decimals = r.if_contains("decimals");
        // Decimals, when given, must be an integer from 0 to 4.
        if (decimals && (!decimals->is_int64() || decimals->as_int64() < 0 || decimals->as_int64() > 4))
            problems.push_back(where + ": decimals must be a whole number from 0 to 4");
        auto* min = r.if_contains("minimum");
        auto* max = r.if_contains("maximum");
        // Both bounds are required numbers, with the minimum not above the maximum; e.g. minimum
        // 10 and maximum 5 is reported.
        if ((min && !is_number(min)) || (max && !is_number(max)))
            problems.push_back(where + ": bounds must be numbers");
        else if (!min || !max)
            problems.push_back(where + ": a number needs both bounds");
        else if (min->to_number<double>() > max->to_number<double>())
            problems.push_back(where + ": minimum above maximum");
    } else if (type == "date") {
        auto* f = r.if_contains("format");
        // Without a valid format the bounds cannot be read, so they are only checked once a
        // pattern parses.
        auto pattern = f && f->is_string() ? parse_date_pattern(f->as_string()) : std::nullopt;
        if (!pattern)
            problems.push_back(where + ": date without a valid format");
        else {
            check_date_bound(r, "minimum", *pattern, where, problems);
            check_date_bound(r, "maximum", *pattern, where, problems);
        }
    } else if (type == "timespan") {
        // A time span has a "from" and a "to" side, each an object with its own format and
        // optional bounds.
        for (std::string_view side : {"from", "to"}) {
            auto* s = r.if_contains(side);
            auto* f = s && s->is_object() ? s->as_object().if_contains("format") : nullptr;
            auto pattern = f && f->is_string() ? parse_date_pattern(f->as_string()) : std::nullopt;
            if (!pattern)
                problems.push_back(where + ": time span side " + std::string(side) +
                                   " without a valid format");
            else {
                check_date_bound(s->as_object(), "minimum", *pattern, where, problems);
                check_date_bound(s->as_object(), "maximum", *pattern, where, problems);
            }
        }
    } else if (type == "address") {
        if (auto* v = r.if_contains("addressValidation"); v && *v != "strict" && *v != "tolerant")
            problems.push_back(where + ": addressValidation must be strict or tolerant");
    } else if (type == "autocomplete") {
        auto* t = r.if_contains("autocompleteType");
        if (!t || !t->is_string())
            problems.push_back(where + ": autocompleteType missing");
        else if (auto it = year.autocomplete.find(t->as_string());
                 it == year.autocomplete.end() || it->second.empty())
            problems.push_back(where + ": no items for autocompleteType " + std::string(t->as_string()));
        else
            for (const auto& item : it->second)
                if (item.value.empty()) problems.push_back(where + ": autocomplete item without value");
    } else if (type == "multipleChoice") {
        check_options(r.if_contains("options"), where, problems, false);
    } else if (type == "multiSelect") {
        check_options(r.if_contains("options"), where, problems, true);
    } else if (type == "yesNo") {
        for (std::string_view side : {"yes", "no"}) {
            auto* o = r.if_contains(side);
            if (!o || !o->is_object() || !o->as_object().contains("text") ||
                !o->as_object().contains("value"))
                problems.push_back(where + ": " + std::string(side) + " option missing");
        }
        // Two answers with equal values could not be told apart, so the values of yes and no must
        // differ.
        if (r.contains("yes") && r.contains("no") && r.at("yes").as_object().if_contains("value") &&
            r.at("no").as_object().if_contains("value") && r.at("yes").at("value") == r.at("no").at("value"))
            problems.push_back(where + ": yes and no share a value");
    } else if (type == "form") {
        auto* lines = r.if_contains("lines");
        if (!lines || !lines->is_array() || lines->as_array().empty())
            problems.push_back(where + ": form without lines");
        else {
            std::set<std::string> ids;
            int inputs = 0;
            for (const auto& line : lines->as_array()) {
                const auto* o = line.if_object();
                if (!o || !o->contains("id") || !o->contains("title")) {
                    problems.push_back(where + ": form line without id or title");
                    continue;
                }
                // Line ids must be unique within a form, since each input line also names a
                // written fact.
                if (!ids.insert(std::string(o->at("id").as_string())).second)
                    problems.push_back(where + ": duplicate form line " +
                                       std::string(o->at("id").as_string()));
                // A typed line must be "static" and carry a value; a line without a type is an
                // input line.
                if (auto* t = o->if_contains("type")) {
                    if (*t != "static" || !o->contains("value"))
                        problems.push_back(where + ": malformed static line");
                } else {
                    ++inputs;
                }
            }
            if (inputs == 0) problems.push_back(where + ": form without an input line");
        }
        if (!r.contains("formHeader") || !r.contains("formTitle"))
            problems.push_back(where + ": form without header or title");
        if (auto* s = r.if_contains("subtype"); s && *s != "payslip")
            problems.push_back(where + ": unknown form subtype");
    }
}

}  // namespace

// Lints a parsed year and returns every problem found as text, rather than stopping at the first;
// an empty result means nothing was found.
std::vector<std::string> content_problems(const YearContent& year) {
    std::vector<std::string> problems;
    std::string yw = "year " + std::to_string(year.year);
    if (year.title.de.empty() || year.title.en.empty())
        problems.push_back(yw + ": title needs German and English");
    // Counted over all tasks, since a year must have exactly one intro task.
    int intro_tasks = 0;
    for (const auto& task : year.tasks) {
        std::string tw = yw + "/" + task.id;
        intro_tasks += task.intro ? 1 : 0;
        for (const auto* text : {&task.title, &task.description})
            if (text->de.empty() || text->en.empty())
                problems.push_back(tw + ": title or description untranslated");
        if (!task.details.empty() && (task.details.de.empty() || task.details.en.empty()))
            problems.push_back(tw + ": details untranslated");
        // Required tasks must say why, in both languages.
        if (task.priority == "required" &&
            (task.mandatory_reason.de.empty() || task.mandatory_reason.en.empty()))
            problems.push_back(tw + ": a required task explains why in both languages");
        // Reachability from the start node.
        std::set<std::string> reached;
        // Depth-first search from the start node with an explicit stack; edge targets were
        // verified at load time, so each pointer pushed refers to a node.
        std::vector<const Node*> todo{task.node(task.start)};
        while (!todo.empty()) {
            const Node* n = todo.back();
            todo.pop_back();
            // A node already reached is skipped, so a node with several incoming edges is expanded
            // once.
            if (!reached.insert(n->id).second) continue;
            for (const auto& e : n->next) todo.push_back(task.node(e.to));
        }
        bool has_final = false;
        for (const auto& node : task.nodes) {
            std::string nw = tw + "/" + node.id;
            if (!reached.count(node.id)) problems.push_back(nw + ": unreachable");
            bool is_end = node.kind == NodeKind::final_task || node.kind == NodeKind::unsupported;
            has_final = has_final || node.kind == NodeKind::final_task;
            // End nodes must have no edges.
            if (is_end && !node.next.empty()) problems.push_back(nw + ": an end has no way on");
            // Every other node needs at least one edge, and its last edge must be unconditional so
            // the chat always has a way on. E.g. edges [{"to":"a","if":...},{"to":"b"}] pass,
            // while the reverse order is reported.
            if (!is_end && (node.next.empty() || !node.next.back().when.is_null()))
                problems.push_back(nw + ": may run into a dead end (the last edge needs no condition)");
            // Action nodes may be silent; every other node must say something.
            if (node.say.empty() && node.kind != NodeKind::action) problems.push_back(nw + ": says nothing");
            for (const auto& say : node.say) {
                if (say.text.de.empty() || say.text.en.empty())
                    problems.push_back(nw + ": text untranslated");
                // A help id must name an entry in the year's help texts.
                if (!say.help_id.empty() && !year.help.count(say.help_id))
                    problems.push_back(nw + ": unknown help id " + say.help_id);
            }
            if (node.kind == NodeKind::question) {
                check_request(year, node, nw, problems);
                // Beyond the type checks, every user-visible text in the request must be a filled
                // pair.
                check_texts(node.request, nw, problems);
            }
            if (node.kind == NodeKind::action)
                for (const auto& action : node.actions) {
                    const auto* a = action.if_object();
                    const auto* type = a ? a->if_contains("type") : nullptr;
                    // Each action must be an object whose "type" is one of the client actions.
                    if (!type || !type->is_string() || !contains(client_actions, type->as_string()))
                        problems.push_back(nw + ": unknown client action");
                }
        }
        // A task needs at least one final node, not only unsupported ends.
        if (!has_final) problems.push_back(tw + ": no final message");
    }
    if (intro_tasks != 1) problems.push_back(yw + ": exactly one intro task expected");
    // Help texts are checked once per year, whether or not any node refers to them.
    for (const auto& [id, help] : year.help)
        if (help.text.de.empty() || help.text.en.empty())
            problems.push_back(yw + ": help " + id + " untranslated");
    return problems;
}

}  // namespace qv::chat
