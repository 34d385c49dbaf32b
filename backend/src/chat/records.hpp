// The interview's tables: one row per year of a user, one per task of a year, one per message
// (the row types are in rows.hpp). Every piece of interview state lives here, so any process can
// serve any request of a user.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chat/rows.hpp"
#include "store/database.hpp"
#include "store/migrations.hpp"

namespace qv::chat {

std::vector<store::Migration> interview_migrations();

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

// Every fact of the year as its rows hold them: the context's and each task's.
Facts year_facts(store::Transaction& tx, const YearRow& year);

// Where each fact of the year was answered, from the shown answers (facts of the context have none).
FactAnswers fact_answers(store::Transaction& tx, const std::string& year_id);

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

// Per year of a user: how many tasks are done, of how many (for the years list).
struct TaskCount {
    int done = 0;
    int total = 0;
};
TaskCount count_tasks(store::Transaction& tx, const std::string& year_id);

// Every message of a task, shown and replaced, in chat order.
std::vector<MessageRow> task_messages(store::Transaction& tx, const std::string& year_id,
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

// Pages of a legacy chat (one task of a year), found by the table's key.
// The shown message `message_id` of the task; none when it is not in the chat.
std::optional<MessageRow> shown_message(store::Transaction& tx, const std::string& year_id,
                                        const std::string& task_id, const std::string& message_id);
// Up to `limit` shown messages just before `seq`, and from `seq` on; both in chat order.
std::vector<MessageRow> shown_messages_before(store::Transaction& tx, const std::string& year_id,
                                              const std::string& task_id, std::int64_t seq,
                                              std::int64_t limit);
std::vector<MessageRow> shown_messages_from(store::Transaction& tx, const std::string& year_id,
                                            const std::string& task_id, std::int64_t seq, std::int64_t limit);
// Id and node of every shown message of the task, in chat order (for the sections of a chat).
std::vector<std::pair<std::string, std::string>> shown_message_nodes(store::Transaction& tx,
                                                                     const std::string& year_id,
                                                                     const std::string& task_id);

// The submission state a legacy bot was given; none while it follows its chat ("open" or "editing").
struct BotState {
    std::string status;  // "pendingSubmission"
    std::string submit_id;
};
std::optional<BotState> find_bot_state(store::Transaction& tx, const std::string& year_id);
void put_bot_state(store::Transaction& tx, const std::string& year_id, const BotState& state);
// Back to following the chat: any change to a legacy chat does this.
void clear_bot_state(store::Transaction& tx, const std::string& year_id);

}  // namespace qv::chat
