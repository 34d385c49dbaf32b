// Walking a task's question graph: which bot messages come next and where the walk stops.
#pragma once

#include <boost/json/object.hpp>
#include <string>
#include <vector>

#include "chat/content.hpp"

namespace qv::chat {

// One bot message of a node: its say texts in order; a question's request rides on the last text,
// an action node adds one more message carrying its client actions.
struct BotPart {
    const Node* node;
    int part;
};

struct Walk {
    std::vector<BotPart> messages;
    const Node* stop = nullptr;  // the question to answer next, or the end (final or unsupported)
};

// Emits `from` and everything after it until a question or an end; action nodes pass on by
// themselves, so their message is always followed by the next question in the same answer.
Walk walk(const Task& task, const Node& from, const Facts& facts);

// The node after `from` by the first edge whose condition holds; null when none does.
const Node* follow(const Task& task, const Node& from, const Facts& facts);

bool is_end(const Node& node);

// Number of messages a node shows.
int part_count(const Node& node);

// The message body (without id, timestamp and role) of one part of a node, in `lang`:
// "nodeId", "message" (absent for an action) and "request" (question and action).
boost::json::object render_part(const Node& node, int part, Lang lang);
// Renders every part of the node once, in both languages, for render_part to copy. A legacy chat ends
// with a "final" message, a task with "finalTask".
void render_parts(Node& node, bool legacy);

// Share of the task answered, from 0 to 1: answers given against those still ahead at most.
double task_progress(int answered, const Node* open);

}  // namespace qv::chat
