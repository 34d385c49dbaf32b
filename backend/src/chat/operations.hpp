// The interview's operations on one year, worked out in memory: the messages of a task, an answer,
// an edit, deleting an answer, restarting a task or the year, aborting an edit. No SQL and no threads:
// a YearSource hands over the stored rows an operation needs when it first needs them, and the
// operation hands back what it changed (YearChanges). interview.hpp loads and stores years and
// arbitrates between requests that change one year at the same time.
#pragma once

#include <boost/json/object.hpp>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "chat/content.hpp"
#include "chat/records.hpp"

namespace qv::chat {

// Failures the HTTP layer turns into statuses; messages are in the request's language.
class InterviewError : public std::runtime_error {
public:
    enum class Kind { not_found, conflict, bad_answer };
    InterviewError(Kind kind, std::string message) : std::runtime_error(std::move(message)), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// The year or task does not exist for the user.
InterviewError not_found(Lang lang);
// The client's view of the chat is out of date (a stale question, a year changed meanwhile).
InterviewError out_of_sync(Lang lang);

// The stored rows of one year beyond the year row, read when an operation first needs them: most
// operations touch one task.
class YearSource {
public:
    virtual ~YearSource() = default;
    virtual std::optional<TaskRow> task(const std::string& task_id) = 0;
    virtual std::vector<TaskRow> tasks() = 0;  // in the year's order
    // Every message of the task, shown and replaced, in chat order.
    virtual std::vector<MessageRow> messages(const std::string& task_id) = 0;
    // Whether every id names an uploaded document of the year's user.
    virtual bool owns_documents(const std::vector<std::int64_t>& ids) = 0;
};

// A change to the stored messages of a year, in the terms of records.hpp.
struct MessageChange {
    enum class Kind {
        insert,           // `rows`, shown
        cut,              // cut_messages(from_seq, keep)
        delete_task,      // every message of the task
        delete_replaced,  // the task's replaced messages
        commit_session,   // every task: see commit_session_messages
        roll_back,        // the task's part of the edit session
        delete_year,      // every message of every task
    };
    Kind kind;
    std::string task_id;  // empty for the kinds that concern every task
    std::int64_t from_seq = 0;
    bool keep = false;
    std::vector<MessageRow> rows;

    bool concerns(const std::string& task) const { return task_id.empty() || task_id == task; }
};

// Applies `change` to the messages of a task it concerns, as held in memory (chat order kept).
void apply_change(const MessageChange& change, std::vector<MessageRow>& messages);

// What an operation changed, for its caller to store in one transaction.
struct YearChanges {
    YearRow year;                         // as it is to be written; `revision` is the one read
    std::vector<TaskRow> tasks;           // the rows that changed
    std::vector<MessageChange> messages;  // in the order made
    std::string registering_email;        // the anonymous account registers with this address
    bool legacy = false;                  // a legacy chat changed: its bot follows its chat again
    Facts facts;                          // every fact of the year after the change
};

// Where an operation starts: the year row, the row of the task it concerns when that was read with it,
// and the year's facts when the caller knows them for the row's revision (the row then may come
// without them).
struct YearStart {
    YearRow year;
    std::optional<TaskRow> task;
    std::shared_ptr<const Facts> facts;
};

struct OperationSettings {
    std::chrono::sys_days today{};
    Lang lang = Lang::de;
    bool may_register = false;  // an answer may register the anonymous account (see registering_email)
};

// The JSON of a year in the years list.
boost::json::object year_record_json(const YearRow& year, const YearContent& content, Lang lang, int done,
                                     int total);

// One operation on one year; each of its functions is one request's work.
class YearOperation {
public:
    // Throws InterviewError(not_found) when the catalogue has no content for the year.
    YearOperation(YearStart start, YearSource& source, const Catalog& catalog, OperationSettings settings);
    ~YearOperation();
    YearOperation(const YearOperation&) = delete;
    YearOperation& operator=(const YearOperation&) = delete;

    const YearRow& year() const;
    boost::json::object year_json();

    // The shown messages of a task. Starting a task never opened, and re-running one that needs
    // revalidation, change the year (see changes()).
    boost::json::object messages(const std::string& task_id);
    // Answers the open question of the task; `message` is the client's answer message
    // ({"response": {"value": ...}, "message": ...}). 409 when `message_id` is not the open question.
    boost::json::object answer(const std::string& task_id, const std::string& message_id,
                               const boost::json::object& message);
    // Replaces an earlier answer and replays the rest of the task.
    boost::json::object edit(const std::string& task_id, const std::string& message_id,
                             const boost::json::object& message);
    // Takes an earlier answer back so that the next answer to its question replaces it (the legacy
    // edit: the new answer follows as an ordinary one, and the rest of the chat is replayed).
    boost::json::object reopen(const std::string& task_id, const std::string& message_id);
    boost::json::object delete_answer(const std::string& task_id, const std::string& message_id);
    boost::json::object restart_task(const std::string& task_id);
    boost::json::object restart_year();
    boost::json::object abort_edit();

    // What the operation changed; none when it only read.
    std::optional<YearChanges> changes() &&;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace qv::chat
