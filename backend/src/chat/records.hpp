// The interview's tables: one row per year of a user, one per task of a year, one per message.
// Every piece of interview state lives here, so any process can serve any request of a user.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chat/content.hpp"
#include "store/database.hpp"
#include "store/migrations.hpp"

namespace qv::chat {

std::vector<store::Migration> interview_migrations();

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
};

// Year rows.
void insert_year(store::Transaction& tx, const YearRow& year, const std::vector<std::string>& task_ids);
std::vector<YearRow> user_years(store::Transaction& tx, const std::string& user_id);
// Reads the year of `user_id`; with `lock`, first takes the year's write lock so that every change
// to one year runs strictly one after another, whatever process serves it.
std::optional<YearRow> find_year(store::Transaction& tx, const std::string& user_id,
                                 const std::string& year_id, bool lock);
// Writes the year and counts the change, only while the stored revision is still `year.revision`
// (false: another change came first, nothing was written).
bool update_year(store::Transaction& tx, const YearRow& year);

// Task rows of a year, in the year's order.
std::vector<TaskRow> year_tasks(store::Transaction& tx, const std::string& year_id);
std::optional<TaskRow> year_task(store::Transaction& tx, const std::string& year_id,
                                 const std::string& task_id);
// find_year with one of the year's task rows, in one statement; none when either is missing. A year
// still at revision `facts_at` comes without its facts (the caller has them).
std::optional<std::pair<YearRow, TaskRow>> find_year_task(store::Transaction& tx, const std::string& user_id,
                                                          const std::string& year_id,
                                                          const std::string& task_id, bool lock,
                                                          std::int64_t facts_at = -1);
void update_task(store::Transaction& tx, const std::string& year_id, const TaskRow& task);
TaskState state_of(const TaskRow& task);

// Per year of a user: how many tasks are done, of how many (for the years list).
struct TaskCount {
    int done = 0;
    int total = 0;
};
TaskCount count_tasks(store::Transaction& tx, const std::string& year_id);

// Messages shown in a task, in chat order.
std::vector<MessageRow> shown_messages(store::Transaction& tx, const std::string& year_id,
                                       const std::string& task_id);
std::optional<MessageRow> find_shown_message(store::Transaction& tx, const std::string& year_id,
                                             const std::string& task_id, const std::string& message_id);
// The answers an edit replaced (kept for reuse and for abort), latest per node.
std::vector<MessageRow> replaced_answers(store::Transaction& tx, const std::string& year_id,
                                         const std::string& task_id);
void insert_messages(store::Transaction& tx, const std::string& year_id, const std::string& task_id,
                     const std::vector<MessageRow>& messages);

// Takes the shown messages from `from_seq` on out of the chat: kept as replaced while `keep` (an
// edit session may bring them back), else removed. Messages written during the session go in any case.
void cut_messages(store::Transaction& tx, const std::string& year_id, const std::string& task_id,
                  std::int64_t from_seq, bool keep);
void delete_task_messages(store::Transaction& tx, const std::string& year_id, const std::string& task_id);
void delete_replaced(store::Transaction& tx, const std::string& year_id, const std::string& task_id);
// Ends an edit session: replaced messages go, messages of the session become ordinary ones.
void commit_session_messages(store::Transaction& tx, const std::string& year_id);
// Undoes a task's part of an edit session: its new messages go, replaced ones come back.
void roll_back_session_messages(store::Transaction& tx, const std::string& year_id,
                                const std::string& task_id);
void delete_year_messages(store::Transaction& tx, const std::string& year_id);

}  // namespace qv::chat
