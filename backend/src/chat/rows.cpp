/*
 * Converts the interview's rows to and from their stored and sent forms: facts as JSON object
 * text, the year's task states as one text line per task, a task row as a JSON snapshot that
 * restore reads back, and a message as the JSON object a route sends. task_states_of accepts only
 * the exact line layout text_of writes, so the two must change together. message_json builds bot
 * messages from the task's content node and user messages from their stored body.
 */
#include "chat/rows.hpp"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include "chat/graph.hpp"
#include "chat/ids.hpp"

namespace qv::chat {

namespace json = boost::json;

Facts parse_facts(std::string_view text) {
    // Empty text is read as no facts without parsing; json::parse throws on malformed text.
    if (text.empty()) return {};
    auto v = json::parse(text);
    // Valid JSON that is not an object, such as an array or a number, also yields empty facts.
    return v.is_object() ? v.as_object() : Facts{};
}

std::string text_of(const Facts& facts) {
    return json::serialize(facts);
}

// Column `task_states` of a year: a line per task, "TASK STATUS FLAGS ORIGIN", FLAGS being three
// digits 0/1 (started, needs revalidation, replaying). Task ids and statuses hold no blanks.
std::string text_of(const std::vector<TaskState>& states) {
    // Example: task "t1", status "done", started, not flagged, not replaying, no origin gives the
    // line "t1 done 100 \n"; with an empty origin the line ends in the blank.
    std::string out;
    for (const auto& t : states) {
        out += t.task_id;
        out += ' ';
        out += t.status;
        out += ' ';
        out += t.started ? '1' : '0';
        out += t.needs_revalidation ? '1' : '0';
        out += t.replaying ? '1' : '0';
        out += ' ';
        out += t.revalidation_origin;
        out += '\n';
    }
    return out;
}

// None for text not written by text_of: the states are then derived anew from the task rows.
std::optional<std::vector<TaskState>> task_states_of(std::string_view text) {
    std::vector<TaskState> out;
    while (!text.empty()) {
        auto end = text.find('\n');
        // A last line without its newline rejects the whole text, not just that line.
        if (end == std::string_view::npos) return std::nullopt;
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        // a, b and c are the first three blanks; everything after c is the origin, so the origin
        // may itself hold blanks.
        auto a = line.find(' '), b = line.find(' ', a + 1), c = line.find(' ', b + 1);
        // A gap of 4 between the second and third blank leaves room for exactly the three flag
        // digits.
        if (c == std::string_view::npos || c - b != 4) return std::nullopt;
        auto flag = [&](std::size_t i) { return line[b + 1 + i] == '1'; };
        // The flags are in column order started, needs revalidation, replaying, but TaskState
        // holds replaying last, after the origin, so flag(2) goes at the end.
        out.push_back({std::string(line.substr(0, a)), std::string(line.substr(a + 1, b - a - 1)), flag(0),
                       flag(1), std::string(line.substr(c + 1)), flag(2)});
    }
    return out;
}

std::string TaskRow::to_snapshot() const {
    // The snapshot leaves out task_id, next_seq, snapshot and dirty, so restore keeps those fields
    // as they are.
    json::object o{{"status", status},
                   {"open_message_id", open_message_id},
                   {"open_node_id", open_node_id},
                   {"answered", answered},
                   {"progress", progress},
                   {"facts", facts},
                   {"settled_facts", settled_facts},
                   {"needs_revalidation", needs_revalidation},
                   {"revalidation_origin", revalidation_origin},
                   {"edit_start_id", edit_start_id},
                   {"edit_end_node", edit_end_node}};
    return json::serialize(o);
}

void TaskRow::restore(const std::string& snapshot_json) {
    // as_object, at and the as_ accessors throw when the text is not an object or a key is missing
    // or of another kind.
    auto o = json::parse(snapshot_json).as_object();
    status = o.at("status").as_string();
    open_message_id = o.at("open_message_id").as_string();
    open_node_id = o.at("open_node_id").as_string();
    answered = static_cast<int>(o.at("answered").as_int64());
    progress = o.at("progress").to_number<double>();
    facts = o.at("facts").as_object();
    settled_facts = o.at("settled_facts").as_object();
    needs_revalidation = o.at("needs_revalidation").as_bool();
    revalidation_origin = o.at("revalidation_origin").as_string();
    edit_start_id = o.at("edit_start_id").as_string();
    edit_end_node = o.at("edit_end_node").as_string();
    // The restored row is no longer inside an edit session, and it is marked dirty so that it gets
    // written back.
    snapshot.reset();
    dirty = true;
}

TaskState state_of(const TaskRow& t) {
    // started means at least one answer is shown; replaying means a replay start is set.
    return {t.task_id,
            t.status,
            t.answered > 0,
            t.needs_revalidation,
            t.revalidation_origin,
            !t.edit_start_id.empty()};
}

json::object message_json(const MessageRow& m, const Task& task, Lang lang, const json::object* body) {
    json::object o;
    if (m.role == "user") {
        // The user's stored body is the base; its nodeId is then overwritten with the row's node.
        o = body ? *body : json::parse(m.body).as_object();
        o["nodeId"] = m.node_id;
    } else if (const Node* node = task.node(m.node_id)) {
        o = render_part(*node, m.part, lang);
    } else {
        // The node left the content since; the message stays in the chat as an empty text.
        o = json::object{{"nodeId", m.node_id}, {"message", json::object{{"type", "text"}, {"text", ""}}}};
    }
    // id, timestamp and role are set last, so they replace any keys of the same name in the body
    // or the rendered part.
    o["id"] = m.id;
    o["timestamp"] = iso_timestamp(m.created_ms);
    o["role"] = m.role;
    return o;
}

}  // namespace qv::chat
