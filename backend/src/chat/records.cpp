/*
 * Stores the interview in three tables (years, their tasks and the tasks' messages) plus a table
 * of legacy bot states, and converts rows to and from YearRow, TaskRow and MessageRow. Each read
 * selects its columns in a fixed order that year_from, task_from and message_from take apart by
 * index, so a column list and its reader must change together. A year's revision guards writes to
 * it: lock_year and update_year both raise it, and update_year matches the row only while the
 * revision is still the one read. Each message carries a state (shown or replaced) and an in_edit
 * flag, and the cut, commit and roll-back functions move messages between these during an edit
 * session.
 */
#include "chat/records.hpp"

#include <algorithm>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include "chat/ids.hpp"

namespace qv::chat {

namespace json = boost::json;
using store::Row;

namespace {

// Column `state` of a message: 0 shown in the chat, 1 replaced by a running edit (kept for reuse
// and abort). The statements below write the numbers out.

YearRow year_from(const Row& r) {
    // Indexes follow QV_YEAR_COLUMNS; index 13 is whatever expression the caller put in the facts
    // slot.
    YearRow y;
    y.id = r.text(0);
    y.user_id = r.text(1);
    y.year = static_cast<int>(r.integer(2));
    y.scope = r.text(3);
    y.variant = r.boolean(4);
    y.version = r.text(5);
    y.status = r.text(6);
    y.refund_cents = r.integer(7);
    y.active_task_id = r.text(8);
    y.edit_task_id = r.text(9);
    y.context_facts = parse_facts(r.text(10));
    y.created_ms = r.integer(11);
    y.changed_ms = r.integer(12);
    // Can be absent: migration 4 added the column with no default, and find_year_task selects NULL
    // here when the caller already holds the facts.
    y.facts = r.optional_text(13);
    y.next_task_id = r.text(14);
    y.revalidation_origin = r.text(15);
    y.revision = r.integer(16);
    // NULL in rows written before migration 5 or by insert_year; task_states then stays unset.
    if (auto states = r.optional_text(17)) y.task_states = task_states_of(*states);
    return y;
}

// The column lists are string literals, so that every statement's text is one constant: each
// connection prepares it once. `t` is the table's alias with its dot, or nothing.
// `facts` is the expression of the facts column.
#define QV_YEAR_COLUMNS(t, facts)                                                                     \
    t "id, " t "user_id, " t "year, " t "scope, " t "variant, " t "version, " t "status, " t          \
      "refund_cents, " t "active_task_id, " t "edit_task_id, " t "context_facts, " t "created_ms, " t \
      "changed_ms, " facts ", " t "next_task_id, " t "revalidation_origin, " t "revision, " t "task_states"
// The number of names in QV_YEAR_COLUMNS. find_year_task reads the joined task columns from this
// offset, so adding a year column means raising it.
constexpr std::size_t year_column_count = 18;

// The task's columns start at `at`.
TaskRow task_from(const Row& r, std::size_t at = 0) {
    // Indexes follow QV_TASK_COLUMNS, shifted by `at` when the task columns come after the year's
    // in a joined row.
    TaskRow t;
    t.task_id = r.text(at);
    t.status = r.text(at + 1);
    t.open_message_id = r.text(at + 2);
    t.open_node_id = r.text(at + 3);
    t.answered = static_cast<int>(r.integer(at + 4));
    t.progress = r.real(at + 5);
    t.facts = parse_facts(r.text(at + 6));
    t.settled_facts = parse_facts(r.text(at + 7));
    t.needs_revalidation = r.boolean(at + 8);
    t.revalidation_origin = r.text(at + 9);
    t.edit_start_id = r.text(at + 10);
    t.edit_end_node = r.text(at + 11);
    t.snapshot = r.optional_text(at + 12);
    t.next_seq = r.integer(at + 13);
    return t;
}

// Must list the columns in task_from's order: index 0 is task_id, 13 is next_seq.
#define QV_TASK_COLUMNS(t)                                                                                   \
    t "task_id, " t "status, " t "open_message_id, " t "open_node_id, " t "answered, " t "progress, " t      \
      "facts, " t "settled_facts, " t "needs_revalidation, " t "revalidation_origin, " t "edit_start_id, " t \
      "edit_end_node, " t "snapshot, " t "next_seq"

MessageRow message_from(const Row& r) {
    MessageRow m;
    m.seq = r.integer(0);
    m.id = r.text(1);
    m.role = r.text(2);
    m.node_id = r.text(3);
    m.part = static_cast<int>(r.integer(4));
    m.body = r.text(5);
    m.facts = parse_facts(r.text(6));
    m.created_ms = r.integer(7);
    m.in_edit = r.boolean(8);
    // Only state 1 counts as replaced; any other stored value reads as shown.
    m.replaced = r.integer(9) == 1;
    return m;
}

// State is read last (index 9) here, although the table stores it before in_edit; message_from
// follows this list, not the table.
#define QV_MESSAGE_COLUMNS "seq, id, role, node_id, part, body, facts, created_ms, in_edit, state"

// Deletes messages and tasks whose year is missing or whose year's user is gone, then years of
// missing users. Both migration 3 scripts run it first so that no remaining row breaks the foreign
// keys they add.
constexpr std::string_view drop_orphans = R"(
DELETE FROM interview_messages WHERE year_id NOT IN
  (SELECT y.id FROM interview_years y JOIN users u ON u.id = y.user_id);
DELETE FROM interview_tasks WHERE year_id NOT IN
  (SELECT y.id FROM interview_years y JOIN users u ON u.id = y.user_id);
DELETE FROM interview_years WHERE user_id NOT IN (SELECT id FROM users);
)";

}  // namespace

// Steps are identified by schema name and number. Versions 3 and 6 carry a second script for
// PostgreSQL: there the foreign keys are added with ALTER TABLE, and step 6 only drops the message
// index instead of rebuilding the tables.
std::vector<store::Migration> interview_migrations() {
    // Step 6 copies with SELECT *, which relies on the new tables listing their columns in the old
    // tables' order.
    return {{"interview", 1, R"(
CREATE TABLE interview_years (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL,
  year INTEGER NOT NULL,
  scope TEXT NOT NULL,
  variant INTEGER NOT NULL,
  version TEXT NOT NULL,
  status TEXT NOT NULL,
  refund_cents BIGINT NOT NULL,
  active_task_id TEXT NOT NULL,
  edit_task_id TEXT NOT NULL,
  context_facts TEXT NOT NULL,
  revision BIGINT NOT NULL DEFAULT 0,
  created_ms BIGINT NOT NULL,
  changed_ms BIGINT NOT NULL
);
CREATE INDEX interview_years_user ON interview_years (user_id, year);
CREATE TABLE interview_tasks (
  year_id TEXT NOT NULL,
  task_id TEXT NOT NULL,
  position INTEGER NOT NULL,
  status TEXT NOT NULL,
  open_message_id TEXT NOT NULL,
  open_node_id TEXT NOT NULL,
  answered INTEGER NOT NULL,
  progress DOUBLE PRECISION NOT NULL,
  facts TEXT NOT NULL,
  settled_facts TEXT NOT NULL,
  needs_revalidation INTEGER NOT NULL,
  revalidation_origin TEXT NOT NULL,
  edit_start_id TEXT NOT NULL,
  edit_end_node TEXT NOT NULL,
  snapshot TEXT,
  next_seq BIGINT NOT NULL,
  PRIMARY KEY (year_id, task_id)
);
CREATE TABLE interview_messages (
  year_id TEXT NOT NULL,
  task_id TEXT NOT NULL,
  seq BIGINT NOT NULL,
  id TEXT NOT NULL,
  role TEXT NOT NULL,
  node_id TEXT NOT NULL,
  part INTEGER NOT NULL,
  body TEXT NOT NULL,
  facts TEXT NOT NULL,
  created_ms BIGINT NOT NULL,
  state INTEGER NOT NULL,
  in_edit INTEGER NOT NULL,
  PRIMARY KEY (year_id, task_id, seq)
);
CREATE UNIQUE INDEX interview_messages_id ON interview_messages (year_id, task_id, id);
)",
             ""},
            // Two first requests of a new account at once must not give it every year twice.
            {"interview", 2,
             "CREATE UNIQUE INDEX interview_years_once ON interview_years (user_id, year, variant)", ""},
            // A deleted account takes its interview with it. Rows an earlier deletion left behind go
            // first; SQLite adds a foreign key only by building the table anew.
            {"interview", 3, std::string(drop_orphans) + R"(
CREATE TABLE interview_years_new (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  year INTEGER NOT NULL,
  scope TEXT NOT NULL,
  variant INTEGER NOT NULL,
  version TEXT NOT NULL,
  status TEXT NOT NULL,
  refund_cents BIGINT NOT NULL,
  active_task_id TEXT NOT NULL,
  edit_task_id TEXT NOT NULL,
  context_facts TEXT NOT NULL,
  revision BIGINT NOT NULL DEFAULT 0,
  created_ms BIGINT NOT NULL,
  changed_ms BIGINT NOT NULL
);
INSERT INTO interview_years_new (id, user_id, year, scope, variant, version, status, refund_cents,
  active_task_id, edit_task_id, context_facts, revision, created_ms, changed_ms)
  SELECT id, user_id, year, scope, variant, version, status, refund_cents, active_task_id, edit_task_id,
  context_facts, revision, created_ms, changed_ms FROM interview_years;
DROP TABLE interview_years;
ALTER TABLE interview_years_new RENAME TO interview_years;
CREATE INDEX interview_years_user ON interview_years (user_id, year);
CREATE UNIQUE INDEX interview_years_once ON interview_years (user_id, year, variant);
CREATE TABLE interview_tasks_new (
  year_id TEXT NOT NULL REFERENCES interview_years(id) ON DELETE CASCADE,
  task_id TEXT NOT NULL,
  position INTEGER NOT NULL,
  status TEXT NOT NULL,
  open_message_id TEXT NOT NULL,
  open_node_id TEXT NOT NULL,
  answered INTEGER NOT NULL,
  progress DOUBLE PRECISION NOT NULL,
  facts TEXT NOT NULL,
  settled_facts TEXT NOT NULL,
  needs_revalidation INTEGER NOT NULL,
  revalidation_origin TEXT NOT NULL,
  edit_start_id TEXT NOT NULL,
  edit_end_node TEXT NOT NULL,
  snapshot TEXT,
  next_seq BIGINT NOT NULL,
  PRIMARY KEY (year_id, task_id)
);
INSERT INTO interview_tasks_new (year_id, task_id, position, status, open_message_id, open_node_id,
  answered, progress, facts, settled_facts, needs_revalidation, revalidation_origin, edit_start_id,
  edit_end_node, snapshot, next_seq)
  SELECT year_id, task_id, position, status, open_message_id, open_node_id, answered, progress, facts,
  settled_facts, needs_revalidation, revalidation_origin, edit_start_id, edit_end_node, snapshot, next_seq
  FROM interview_tasks;
DROP TABLE interview_tasks;
ALTER TABLE interview_tasks_new RENAME TO interview_tasks;
CREATE TABLE interview_messages_new (
  year_id TEXT NOT NULL REFERENCES interview_years(id) ON DELETE CASCADE,
  task_id TEXT NOT NULL,
  seq BIGINT NOT NULL,
  id TEXT NOT NULL,
  role TEXT NOT NULL,
  node_id TEXT NOT NULL,
  part INTEGER NOT NULL,
  body TEXT NOT NULL,
  facts TEXT NOT NULL,
  created_ms BIGINT NOT NULL,
  state INTEGER NOT NULL,
  in_edit INTEGER NOT NULL,
  PRIMARY KEY (year_id, task_id, seq)
);
INSERT INTO interview_messages_new (year_id, task_id, seq, id, role, node_id, part, body, facts,
  created_ms, state, in_edit)
  SELECT year_id, task_id, seq, id, role, node_id, part, body, facts, created_ms, state, in_edit
  FROM interview_messages;
DROP TABLE interview_messages;
ALTER TABLE interview_messages_new RENAME TO interview_messages;
CREATE UNIQUE INDEX interview_messages_id ON interview_messages (year_id, task_id, id);
)",
             std::string(drop_orphans) + R"(
ALTER TABLE interview_years ADD CONSTRAINT interview_years_user
  FOREIGN KEY (user_id) REFERENCES users(id) ON DELETE CASCADE;
ALTER TABLE interview_tasks ADD CONSTRAINT interview_tasks_year
  FOREIGN KEY (year_id) REFERENCES interview_years(id) ON DELETE CASCADE;
ALTER TABLE interview_messages ADD CONSTRAINT interview_messages_year
  FOREIGN KEY (year_id) REFERENCES interview_years(id) ON DELETE CASCADE;
)"},
            {"interview", 4, R"(
ALTER TABLE interview_years ADD COLUMN facts TEXT;
ALTER TABLE interview_years ADD COLUMN next_task_id TEXT NOT NULL DEFAULT '';
ALTER TABLE interview_years ADD COLUMN revalidation_origin TEXT NOT NULL DEFAULT '';
)",
             ""},
            // The states of the year's tasks, so that a change of one task's state needs no other row.
            {"interview", 5, "ALTER TABLE interview_years ADD COLUMN task_states TEXT", ""},
            // Tasks and messages are found by their key; messages by id only within their task, and only
            // when an answer is edited or deleted. SQLite keeps both tables in the key's own tree, so a
            // task's messages lie together, and messages lose their index by id: each message written
            // or deleted changes one tree instead of three. PostgreSQL keeps its heaps and drops the index.
            {"interview", 6, R"(
CREATE TABLE interview_tasks_new (
  year_id TEXT NOT NULL REFERENCES interview_years(id) ON DELETE CASCADE,
  task_id TEXT NOT NULL,
  position INTEGER NOT NULL,
  status TEXT NOT NULL,
  open_message_id TEXT NOT NULL,
  open_node_id TEXT NOT NULL,
  answered INTEGER NOT NULL,
  progress DOUBLE PRECISION NOT NULL,
  facts TEXT NOT NULL,
  settled_facts TEXT NOT NULL,
  needs_revalidation INTEGER NOT NULL,
  revalidation_origin TEXT NOT NULL,
  edit_start_id TEXT NOT NULL,
  edit_end_node TEXT NOT NULL,
  snapshot TEXT,
  next_seq BIGINT NOT NULL,
  PRIMARY KEY (year_id, task_id)
) WITHOUT ROWID;
INSERT INTO interview_tasks_new SELECT * FROM interview_tasks;
DROP TABLE interview_tasks;
ALTER TABLE interview_tasks_new RENAME TO interview_tasks;
CREATE TABLE interview_messages_new (
  year_id TEXT NOT NULL REFERENCES interview_years(id) ON DELETE CASCADE,
  task_id TEXT NOT NULL,
  seq BIGINT NOT NULL,
  id TEXT NOT NULL,
  role TEXT NOT NULL,
  node_id TEXT NOT NULL,
  part INTEGER NOT NULL,
  body TEXT NOT NULL,
  facts TEXT NOT NULL,
  created_ms BIGINT NOT NULL,
  state INTEGER NOT NULL,
  in_edit INTEGER NOT NULL,
  PRIMARY KEY (year_id, task_id, seq)
) WITHOUT ROWID;
INSERT INTO interview_messages_new SELECT * FROM interview_messages;
DROP TABLE interview_messages;
ALTER TABLE interview_messages_new RENAME TO interview_messages;
)",
             "DROP INDEX interview_messages_id"},
            // The submission state a legacy bot was given (none: it follows its chat).
            {"interview", 7, R"(
CREATE TABLE interview_bot_states (
  year_id TEXT PRIMARY KEY REFERENCES interview_years(id) ON DELETE CASCADE,
  status TEXT NOT NULL,
  submit_id TEXT NOT NULL,
  changed_ms BIGINT NOT NULL
);
)",
             ""}};
}

// Writes only the columns the year had at migration 1. facts and task_states stay NULL,
// next_task_id and revalidation_origin take '' and revision takes 0, so a fresh row says its facts
// are still to be derived. Each task starts 'open' with no open question, empty fact sets, no
// snapshot and next_seq 0.
void insert_year(store::Transaction& tx, const YearRow& y, const std::vector<std::string>& task_ids) {
    // The year's facts and summary are derived when it is first read.
    tx.exec(
        "INSERT INTO interview_years (id, user_id, year, scope, variant, version, status, refund_cents, "
        "active_task_id, edit_task_id, context_facts, created_ms, changed_ms) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {y.id, y.user_id, y.year, y.scope, y.variant, y.version, y.status, y.refund_cents, y.active_task_id,
         y.edit_task_id, text_of(y.context_facts), y.created_ms, y.changed_ms});
    // Positions count from 0 in task_ids' order; year_tasks sorts on them.
    int position = 0;
    for (const auto& task_id : task_ids)
        tx.exec(
            "INSERT INTO interview_tasks (year_id, task_id, position, status, open_message_id, open_node_id, "
            "answered, "
            "progress, facts, settled_facts, needs_revalidation, revalidation_origin, edit_start_id, "
            "edit_end_node, "
            "snapshot, next_seq) VALUES (?, ?, ?, 'open', '', '', 0, 0, '{}', '{}', 0, '', '', '', NULL, 0)",
            {y.id, task_id, position++});
}

// Newest year first; variant and then id order years of one number, so the list comes back in the
// same order each time.
std::vector<YearRow> user_years(store::Transaction& tx, const std::string& user_id) {
    std::vector<YearRow> out;
    for (const auto& r :
         tx.query("SELECT " QV_YEAR_COLUMNS(
                      "", "facts") " FROM interview_years WHERE user_id = ? ORDER BY year DESC, variant, id",
                  {user_id}))
        out.push_back(year_from(r));
    return out;
}

namespace {

// Raising the revision is an UPDATE, which takes the write lock on the year for the rest of the
// transaction, so two locking transactions on one year run one after the other. It returns false
// when no row has this id for this user.
bool lock_year(store::Transaction& tx, const std::string& user_id, const std::string& year_id) {
    return tx.exec("UPDATE interview_years SET revision = revision + 1 WHERE id = ? AND user_id = ?",
                   {year_id, user_id}) == 1;
}

}  // namespace

std::optional<YearRow> find_year(store::Transaction& tx, const std::string& user_id,
                                 const std::string& year_id, bool lock) {
    // When locking, the row is read after the raise, so its revision is the one a later
    // update_year in this transaction has to match.
    if (lock && !lock_year(tx, user_id, year_id)) return std::nullopt;
    auto rows =
        tx.query("SELECT " QV_YEAR_COLUMNS("", "facts") " FROM interview_years WHERE id = ? AND user_id = ?",
                 {year_id, user_id});
    if (rows.empty()) return std::nullopt;
    return year_from(rows[0]);
}

// Reads the year and one of its tasks in one query. facts_at is the revision for which the caller
// already knows the year's facts. When the row's revision (after any lock raise) equals it, the
// facts column comes back NULL and is not transferred; for example, facts_at 7 with revision 7
// gives no facts, and revision 8 gives the stored text. A missing year, a year of another user or
// a missing task all give nullopt.
std::optional<std::pair<YearRow, TaskRow>> find_year_task(store::Transaction& tx, const std::string& user_id,
                                                          const std::string& year_id,
                                                          const std::string& task_id, bool lock,
                                                          std::int64_t facts_at) {
    if (lock && !lock_year(tx, user_id, year_id)) return std::nullopt;
    // facts_at comes first among the parameters because its placeholder sits in the select list,
    // ahead of those in WHERE.
    auto rows = tx.query(
        "SELECT " QV_YEAR_COLUMNS("y.", "CASE WHEN y.revision = ? THEN NULL ELSE y.facts END") ", " QV_TASK_COLUMNS(
            "t.") " FROM interview_years y JOIN interview_tasks t ON t.year_id = y.id "
                  "WHERE y.id = ? AND y.user_id = ? AND t.task_id = ?",
        {facts_at, year_id, user_id, task_id});
    if (rows.empty()) return std::nullopt;
    // The task's columns follow the 18 year columns in the joined row.
    return std::pair{year_from(rows[0]), task_from(rows[0], year_column_count)};
}

// Writes only when the stored revision still equals y.revision, raising it by one; false means the
// year was changed or removed since it was read, and nothing is written. id, user, year, scope,
// variant and created_ms are never rewritten, and an unset task_states stores NULL.
bool update_year(store::Transaction& tx, const YearRow& y) {
    std::optional<std::string> states;
    if (y.task_states) states = text_of(*y.task_states);
    return tx.exec(
               "UPDATE interview_years SET version = ?, status = ?, refund_cents = ?, active_task_id = ?, "
               "edit_task_id = ?, context_facts = ?, changed_ms = ?, facts = ?, task_states = ?, "
               "next_task_id = ?, "
               "revalidation_origin = ?, revision = revision + 1 WHERE id = ? AND revision = ?",
               {y.version, y.status, y.refund_cents, y.active_task_id, y.edit_task_id,
                text_of(y.context_facts), y.changed_ms, y.facts, states, y.next_task_id,
                y.revalidation_origin, y.id, y.revision}) == 1;
}

// Sorted by position, the order insert_year gave; a year with no tasks gives an empty list.
std::vector<TaskRow> year_tasks(store::Transaction& tx, const std::string& year_id) {
    std::vector<TaskRow> out;
    for (const auto& r :
         tx.query("SELECT " QV_TASK_COLUMNS("") " FROM interview_tasks WHERE year_id = ? ORDER BY position",
                  {year_id}))
        out.push_back(task_from(r));
    return out;
}

std::optional<TaskRow> year_task(store::Transaction& tx, const std::string& year_id,
                                 const std::string& task_id) {
    auto rows =
        tx.query("SELECT " QV_TASK_COLUMNS("") " FROM interview_tasks WHERE year_id = ? AND task_id = ?",
                 {year_id, task_id});
    if (rows.empty()) return std::nullopt;
    return task_from(rows[0]);
}

// Matches on year and task id and writes every mutable column; position is left as inserted. The
// number of rows changed is not checked.
void update_task(store::Transaction& tx, const std::string& year_id, const TaskRow& t) {
    tx.exec(
        "UPDATE interview_tasks SET status = ?, open_message_id = ?, open_node_id = ?, answered = ?, "
        "progress = ?, "
        "facts = ?, settled_facts = ?, needs_revalidation = ?, revalidation_origin = ?, edit_start_id = ?, "
        "edit_end_node = ?, snapshot = ?, next_seq = ? WHERE year_id = ? AND task_id = ?",
        {t.status, t.open_message_id, t.open_node_id, t.answered, t.progress, text_of(t.facts),
         text_of(t.settled_facts), t.needs_revalidation, t.revalidation_origin, t.edit_start_id,
         t.edit_end_node, t.snapshot, t.next_seq, year_id, t.task_id});
}

// The first value is the number of tasks with status 'done' and the second the number of all tasks
// of the year, which is the reverse of the column order in the SELECT.
TaskCount count_tasks(store::Transaction& tx, const std::string& year_id) {
    auto rows = tx.query(
        "SELECT COUNT(*), SUM(CASE WHEN status = 'done' THEN 1 ELSE 0 END) FROM interview_tasks WHERE "
        "year_id = ?",
        {year_id});
    return {static_cast<int>(rows[0].integer(1)), static_cast<int>(rows[0].integer(0))};
}

// Returns all of the task's messages, shown and replaced, in seq order, as YearSource::messages
// promises.
std::vector<MessageRow> task_messages(store::Transaction& tx, const std::string& year_id,
                                      const std::string& task_id) {
    std::vector<MessageRow> out;
    for (const auto& r : tx.query("SELECT " QV_MESSAGE_COLUMNS
                                  " FROM interview_messages WHERE year_id = ? AND task_id = ? ORDER BY seq",
                                  {year_id, task_id}))
        out.push_back(message_from(r));
    return out;
}

// Up to 32 rows go into one multi-row INSERT with 12 parameters each, so 384 placeholders at most.
// For example, 70 messages give statements of 32, 32 and 6 rows, and an empty vector runs none.
// Every row is written as shown (state 0) whatever its `replaced` says; in_edit is kept as given.
void insert_messages(store::Transaction& tx, const std::string& year_id, const std::string& task_id,
                     const std::vector<MessageRow>& messages) {
    constexpr std::size_t rows_per_statement = 32;
    for (std::size_t first = 0; first < messages.size(); first += rows_per_statement) {
        const auto last = std::min(messages.size(), first + rows_per_statement);
        const std::string sql =
            "INSERT INTO interview_messages (year_id, task_id, seq, id, role, node_id, part, body, facts, "
            "created_ms, state, in_edit) VALUES " +
            store::placeholder_rows(last - first, 12);
        store::Params params;
        for (auto i = first; i < last; ++i) {
            const auto& m = messages[i];
            params.insert(params.end(), {year_id, task_id, m.seq, m.id, m.role, m.node_id, m.part, m.body,
                                         text_of(m.facts), m.created_ms, std::int64_t{0}, m.in_edit});
        }
        tx.exec(sql, params);
    }
}

// Cuts the shown messages from from_seq on. Without keep, all of them are deleted. With keep, only
// those made in the running edit (in_edit 1) are deleted and the rest become replaced, kept for
// reuse and abort. Example: shown seqs 5 to 9, 8 and 9 in_edit, from_seq 6 with keep: 8 and 9 go,
// 6 and 7 become state 1, 5 stays. The delete runs first, so that the update marks no in_edit row
// as replaced.
void cut_messages(store::Transaction& tx, const std::string& year_id, const std::string& task_id,
                  std::int64_t from_seq, bool keep) {
    tx.exec(
        "DELETE FROM interview_messages WHERE year_id = ? AND task_id = ? AND state = 0 AND seq >= ? AND "
        "(in_edit = 1 OR ? = 0)",
        {year_id, task_id, from_seq, keep});
    if (keep)
        tx.exec(
            "UPDATE interview_messages SET state = 1 WHERE year_id = ? AND task_id = ? AND state = 0 AND seq "
            ">= ?",
            {year_id, task_id, from_seq});
}

// Both shown and replaced messages of the task go.
void delete_task_messages(store::Transaction& tx, const std::string& year_id, const std::string& task_id) {
    tx.exec("DELETE FROM interview_messages WHERE year_id = ? AND task_id = ?", {year_id, task_id});
}

// Shown messages stay; only those set aside by a cut with keep go.
void delete_replaced(store::Transaction& tx, const std::string& year_id, const std::string& task_id) {
    tx.exec("DELETE FROM interview_messages WHERE year_id = ? AND task_id = ? AND state = 1",
            {year_id, task_id});
}

// Ends an edit session in every task of the year at once: the replaced rows are dropped, then the
// session's own messages lose their in_edit mark and become ordinary shown ones.
void commit_session_messages(store::Transaction& tx, const std::string& year_id) {
    tx.exec("DELETE FROM interview_messages WHERE year_id = ? AND state = 1", {year_id});
    tx.exec("UPDATE interview_messages SET in_edit = 0 WHERE year_id = ? AND in_edit = 1", {year_id});
}

// Undoes the session in one task only: first the messages made during the session go, then every
// replaced message of the task is shown again.
void roll_back_session_messages(store::Transaction& tx, const std::string& year_id,
                                const std::string& task_id) {
    tx.exec("DELETE FROM interview_messages WHERE year_id = ? AND task_id = ? AND in_edit = 1",
            {year_id, task_id});
    tx.exec("UPDATE interview_messages SET state = 0 WHERE year_id = ? AND task_id = ? AND state = 1",
            {year_id, task_id});
}

// Removes the messages of every task; tasks and the year row stay.
void delete_year_messages(store::Transaction& tx, const std::string& year_id) {
    tx.exec("DELETE FROM interview_messages WHERE year_id = ?", {year_id});
}

// Starts from the year's context facts and lays each task's facts over them in position order, so
// the later of two tasks wins a name and any task wins over the context. Example: context x=1 and
// a task with x=2 give x=2.
Facts year_facts(store::Transaction& tx, const YearRow& year) {
    Facts facts = year.context_facts;
    for (const auto& t : year_tasks(tx, year.id))
        for (const auto& [k, v] : t.facts) facts[k] = v;
    return facts;
}

// For each fact name, the task and node of the shown user message that last set it. Rows come by
// task id, then seq, so within a task the latest answer wins, and across tasks the task whose id
// sorts last wins. Replaced messages are ignored.
FactAnswers fact_answers(store::Transaction& tx, const std::string& year_id) {
    FactAnswers out;
    for (const auto& r :
         tx.query("SELECT task_id, node_id, facts FROM interview_messages WHERE year_id = ? AND "
                  "role = 'user' AND state = 0 ORDER BY task_id, seq",
                  {year_id}))
        for (const auto& [name, value] : parse_facts(r.text(2))) out[name] = {r.text(0), r.text(1)};
    return out;
}

// Only shown messages are found. When seq_of_message yields a seq, the lookup goes through the
// primary key and still requires the id to match, so an id whose seq points at another message
// gives nullopt.
std::optional<MessageRow> shown_message(store::Transaction& tx, const std::string& year_id,
                                        const std::string& task_id, const std::string& message_id) {
    // Ids name their place; ids of another form (rows of older builds) are looked for in the whole chat.
    auto seq = seq_of_message(message_id);
    auto rows = seq ? tx.query("SELECT " QV_MESSAGE_COLUMNS
                               " FROM interview_messages WHERE year_id = ? AND task_id = ? AND seq = ? AND "
                               "id = ? AND state = 0",
                               {year_id, task_id, *seq, message_id})
                    : tx.query("SELECT " QV_MESSAGE_COLUMNS
                               " FROM interview_messages WHERE year_id = ? AND task_id = ? AND id = ? AND "
                               "state = 0",
                               {year_id, task_id, message_id});
    if (rows.empty()) return std::nullopt;
    return message_from(rows[0]);
}

// The `limit` shown messages just before seq (exclusive). They are read newest first so that LIMIT
// keeps the nearest ones, then reversed into chat order. Example: seq 10, limit 3, all shown:
// reads 9, 8, 7 and returns 7, 8, 9.
std::vector<MessageRow> shown_messages_before(store::Transaction& tx, const std::string& year_id,
                                              const std::string& task_id, std::int64_t seq,
                                              std::int64_t limit) {
    std::vector<MessageRow> out;
    for (const auto& r :
         tx.query("SELECT " QV_MESSAGE_COLUMNS
                  " FROM interview_messages WHERE year_id = ? AND task_id = ? AND seq < ? AND "
                  "state = 0 ORDER BY seq DESC LIMIT ?",
                  {year_id, task_id, seq, limit}))
        out.push_back(message_from(r));
    std::reverse(out.begin(), out.end());
    return out;
}

// Shown messages from seq on, seq included, in chat order; at most `limit` of them.
std::vector<MessageRow> shown_messages_from(store::Transaction& tx, const std::string& year_id,
                                            const std::string& task_id, std::int64_t seq,
                                            std::int64_t limit) {
    std::vector<MessageRow> out;
    for (const auto& r :
         tx.query("SELECT " QV_MESSAGE_COLUMNS
                  " FROM interview_messages WHERE year_id = ? AND task_id = ? AND seq >= ? AND "
                  "state = 0 ORDER BY seq LIMIT ?",
                  {year_id, task_id, seq, limit}))
        out.push_back(message_from(r));
    return out;
}

// Ids with their node ids for the task's shown messages, in chat order, without the bodies.
std::vector<std::pair<std::string, std::string>> shown_message_nodes(store::Transaction& tx,
                                                                     const std::string& year_id,
                                                                     const std::string& task_id) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& r :
         tx.query("SELECT id, node_id FROM interview_messages WHERE year_id = ? AND task_id = ? "
                  "AND state = 0 ORDER BY seq",
                  {year_id, task_id}))
        out.emplace_back(r.text(0), r.text(1));
    return out;
}

// changed_ms is written but not read back here.
std::optional<BotState> find_bot_state(store::Transaction& tx, const std::string& year_id) {
    auto rows = tx.query("SELECT status, submit_id FROM interview_bot_states WHERE year_id = ?", {year_id});
    if (rows.empty()) return std::nullopt;
    return BotState{rows[0].text(0), rows[0].text(1)};
}

// Inserts the year's row, or overwrites status and submit id when one exists, since year_id is the
// key; changed_ms takes the current time.
void put_bot_state(store::Transaction& tx, const std::string& year_id, const BotState& state) {
    tx.exec(
        "INSERT INTO interview_bot_states (year_id, status, submit_id, changed_ms) VALUES (?, ?, ?, ?) "
        "ON CONFLICT (year_id) DO UPDATE SET status = excluded.status, submit_id = excluded.submit_id, "
        "changed_ms = excluded.changed_ms",
        {year_id, state.status, state.submit_id, now_ms()});
}

// Without a row the bot follows its chat again; deleting when none exists changes nothing.
void clear_bot_state(store::Transaction& tx, const std::string& year_id) {
    tx.exec("DELETE FROM interview_bot_states WHERE year_id = ?", {year_id});
}

}  // namespace qv::chat
