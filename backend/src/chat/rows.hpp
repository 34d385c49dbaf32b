// The rows of the interview's tables as the operations see them, and their JSON forms. The
// statements that read and write them are in records.hpp.
#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "chat/content.hpp"

namespace qv::chat {

// Facts as stored: a JSON object (empty text reads as no facts).
Facts parse_facts(std::string_view text);
std::string text_of(const Facts& facts);

// What of a task row the year's summary (status, next task, revalidation) depends on.
struct TaskState {
    std::string task_id;
    std::string status;
    bool started = false;  // has answers
    bool needs_revalidation = false;
    std::string revalidation_origin;
    bool replaying = false;  // an edit replays the task
    bool operator==(const TaskState&) const = default;
};

struct YearRow {
    std::string id;
    std::string user_id;
    int year = 0;
    std::string scope = "production";  // other values: test years
    bool variant = false;              // listed only when variants are asked for
    std::string version;
    std::string status = "open";
    std::int64_t refund_cents = 0;
    std::string active_task_id;
    std::string edit_task_id;  // a running edit session started in this task (empty: none)
    Facts context_facts;       // facts known before any answer ("account.anonymous")
    // What the year knows from its tasks, kept so that a change to one task needs only that task's
    // row: every fact (the context's and each task's; a fact belongs to one task), the states of the
    // tasks in the year's order, the task to do next and the task whose change asks for revalidation.
    // No facts or no states: not yet derived (rows of older builds). The facts stay JSON text here:
    // many requests do not need them.
    std::optional<std::string> facts;
    std::optional<std::vector<TaskState>> task_states;
    std::string next_task_id;
    std::string revalidation_origin;
    std::int64_t revision = 0;  // counts changes; a write that read the year at another one is refused
    std::int64_t created_ms = 0;
    std::int64_t changed_ms = 0;
};

struct TaskRow {
    std::string task_id;
    std::string status = "open";  // "open", "editing", "done", "unsupported"
    std::string open_message_id;  // the question waiting for its answer
    std::string open_node_id;     // its node; after an end, the end node
    int answered = 0;             // answers shown in the task
    double progress = 0;
    Facts facts;          // set by the answers shown
    Facts settled_facts;  // facts when the task last reached its end
    bool needs_revalidation = false;
    std::string revalidation_origin;
    std::string edit_start_id;            // a replay runs in the task: first message of its edit area
    std::string edit_end_node;            // the replay ends there (the question open before the edit)
    std::optional<std::string> snapshot;  // the row before an edit session touched it
    std::int64_t next_seq = 0;
    bool dirty = false;

    std::string to_snapshot() const;
    void restore(const std::string& snapshot_json);  // keeps next_seq
};

struct MessageRow {
    std::int64_t seq = 0;
    std::string id;
    std::string role;  // "bot" or "user"
    std::string node_id;
    int part = 0;      // bot: which text of the node
    std::string body;  // user: {"message": ..., "response": ...} as JSON text
    Facts facts;       // user: facts the answer set
    std::int64_t created_ms = 0;
    bool in_edit = false;
    bool replaced = false;  // taken out of the chat by an edit, kept for reuse and for abort
};

// Where a fact was answered: the task and the question (node) of the shown answer that set it.
struct AnswerPlace {
    std::string task_id;
    std::string node_id;
};
using FactAnswers = std::unordered_map<std::string, AnswerPlace>;

TaskState state_of(const TaskRow& task);

// The JSON of a shown message of `task`, as the version-2 routes send it. `body`: the user's message
// body when the caller has it at hand, instead of parsing `m.body`.
boost::json::object message_json(const MessageRow& m, const Task& task, Lang lang,
                                 const boost::json::object* body = nullptr);

// The task states as stored in the year row, and back (none for text of another form).
std::string text_of(const std::vector<TaskState>& states);
std::optional<std::vector<TaskState>> task_states_of(std::string_view text);

}  // namespace qv::chat
