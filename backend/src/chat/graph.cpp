/*
 * Walks a task's node graph and turns nodes into the message bodies the client receives. A node
 * shows part_count parts: one per say text, plus one more for an action node carrying its actions.
 * build_part makes one part; render_parts builds every part in both languages into the node, and
 * render_part copies from there. walk emits parts from a node along the first edge whose condition
 * holds until a question or an end, and task_progress turns the answers given and the stop's
 * remaining_questions into a fraction.
 */
#include "chat/graph.hpp"

#include "chat/condition.hpp"

namespace qv::chat {

namespace json = boost::json;

namespace {

json::object build_part(const Node& node, int part, Lang lang, bool legacy) {
    json::object out{{"nodeId", node.id}};
    bool last = part == part_count(node) - 1;
    // The extra last part of an action node carries only the request, with no message.
    if (node.kind == NodeKind::action && last) {
        out["request"] = json::object{{"type", "action"}, {"actions", node.actions}};
        return out;
    }
    // A part outside the say texts yields an empty text message.
    if (part < 0 || part >= static_cast<int>(node.say.size())) {
        out["message"] = json::object{{"type", "text"}, {"text", ""}};
        return out;
    }
    const Say& say = node.say[static_cast<std::size_t>(part)];
    std::string type = "text";
    // Only the last part gets the end type; earlier say texts of an end node stay plain text.
    if (last && node.kind == NodeKind::final_task) type = legacy ? "final" : "finalTask";
    if (last && node.kind == NodeKind::unsupported) type = "unsupported";
    json::object message{{"type", type}, {"text", say.text.in(lang)}};
    if (!say.level.empty()) message["level"] = say.level;
    if (!say.help_id.empty()) message["helpId"] = say.help_id;
    if (type == "final" && !node.states.empty()) {
        message["states"] = localize(node.states, lang);
        message["fallbackState"] = "editingNeutral";
    }
    out["message"] = std::move(message);
    if (last && node.kind == NodeKind::question) out["request"] = localize(node.request, lang);
    return out;
}

}  // namespace

bool is_end(const Node& node) {
    return node.kind == NodeKind::final_task || node.kind == NodeKind::unsupported;
}

int part_count(const Node& node) {
    return static_cast<int>(node.say.size()) + (node.kind == NodeKind::action ? 1 : 0);
}

const Node* follow(const Task& task, const Node& from, const Facts& facts) {
    // Edge order matters: the first matching edge wins, so later edges serve as fallbacks.
    for (const auto& edge : from.next)
        if (holds(edge.when, facts)) return task.node(edge.to);
    return nullptr;
}

Walk walk(const Task& task, const Node& from, const Facts& facts) {
    Walk result;
    const Node* node = &from;
    // The graph is acyclic (checked when loading), so this ends within the node count.
    for (std::size_t steps = 0; node != nullptr && steps <= task.nodes.size(); ++steps) {
        for (int p = 0; p < part_count(*node); ++p) result.messages.push_back({node, p});
        if (node->kind == NodeKind::question || is_end(*node)) {
            result.stop = node;
            return result;
        }
        node = follow(task, *node, facts);
    }
    throw ContentError("task " + task.id + ": walk ran into a dead end");
}

void render_parts(Node& node, bool legacy) {
    for (Lang lang : {Lang::de, Lang::en}) {
        // The bool indexes the array: 0 German, 1 English.
        auto& parts = node.rendered[lang == Lang::en];
        parts.clear();
        for (int part = 0; part < part_count(node); ++part)
            parts.push_back(build_part(node, part, lang, legacy));
    }
}

json::object render_part(const Node& node, int part, Lang lang) {
    const auto& parts = node.rendered[lang == Lang::en];
    if (part >= 0 && static_cast<std::size_t>(part) < parts.size())
        return parts[static_cast<std::size_t>(part)];
    // Parts not found in the rendered store are built with legacy false, so an end node here gives
    // "finalTask".
    return build_part(node, part, lang, false);
}

// With 3 answers and at most 1 question ahead the result is 0.75; with no answers and none ahead
// it is 0.
double task_progress(int answered, const Node* open) {
    if (open == nullptr || is_end(*open)) return 1.0;
    int ahead = open->remaining_questions;
    return answered + ahead == 0 ? 0.0 : static_cast<double>(answered) / (answered + ahead);
}

}  // namespace qv::chat
