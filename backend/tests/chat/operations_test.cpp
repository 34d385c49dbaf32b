// The interview's operations on a year held in memory: no database, no server.
#include "chat/operations.hpp"

#include <gtest/gtest.h>

#include <map>

#include "fixture_year.hpp"

using namespace qv::chat;
using namespace qv::chat::testing;
namespace json = boost::json;

namespace {

// A year as stored, kept in memory: every operation reads from it and its changes are written back.
class MemoryYear final : public YearSource {
public:
    // Builds the 2024 year of the fixture catalog with one TaskRow per catalog task, only task_id
    // set, and no messages, so the first read of a task is what starts it.
    MemoryYear() : catalog_(fixture_catalog()) {
        year_.id = "year-1";
        year_.user_id = "user-1";
        year_.year = 2024;
        for (const auto& t : catalog_->year(2024)->tasks) {
            TaskRow row;
            row.task_id = t.id;
            tasks_.push_back(std::move(row));
        }
    }

    // Returns a copy; tasks_ changes only through run.
    std::optional<TaskRow> task(const std::string& task_id) override {
        for (const auto& t : tasks_)
            if (t.task_id == task_id) return t;
        return std::nullopt;
    }
    std::vector<TaskRow> tasks() override { return tasks_; }
    std::vector<MessageRow> messages(const std::string& task_id) override { return messages_[task_id]; }
    // Returns false for any list of document ids.
    bool owns_documents(const std::vector<std::int64_t>&) override { return false; }

    // Runs one operation; its changes are stored unless it throws.
    template <class F>
    json::object run(F operation) {
        OperationSettings settings;
        settings.lang = Lang::en;
        // The operation reads through this source; its changes are applied only after operation
        // returns, so a throw leaves year_, tasks_ and messages_ as they were.
        YearOperation op({year_, std::nullopt, nullptr}, *this, *catalog_, settings);
        auto out = operation(op);
        last_changed_ = false;
        if (auto changes = std::move(op).changes()) {
            last_changed_ = true;
            year_ = changes->year;
            // Each stored change raises revision by one, which tests compare to prove that nothing
            // was stored.
            ++year_.revision;
            for (const auto& row : changes->tasks)
                for (auto& t : tasks_)
                    if (t.task_id == row.task_id) t = row;
            // The first pass applies each message change to every task's rows it concerns; the
            // second creates the rows of a task that had none yet, since the first pass only
            // visits tasks already in messages_.
            for (const auto& c : changes->messages)
                for (auto& [task_id, rows] : messages_)
                    if (c.concerns(task_id)) apply_change(c, rows);
            for (const auto& c : changes->messages)  // tasks without messages so far
                if (c.kind == MessageChange::Kind::insert && !messages_.count(c.task_id))
                    apply_change(c, messages_[c.task_id]);
        }
        return out;
    }
    bool last_changed() const { return last_changed_; }
    const YearRow& year() const { return year_; }

    // Reading runs an operation as well, so it can start a task and set last_changed.
    json::array shown(const std::string& task) {
        return run([&](YearOperation& op) { return op.messages(task); }).at("messages").as_array();
    }
    // The open question's id and node.
    std::pair<std::string, std::string> open(const std::string& task) {
        auto list = shown(task);
        const auto& last = list.back().as_object();
        // An empty pair means the last message asks nothing, i.e. the task has no open question.
        if (!last.contains("request")) return {};
        return {std::string(last.at("id").as_string()), std::string(last.at("nodeId").as_string())};
    }
    // Two runs: the first reads the open question's id, the second answers it.
    json::object answer(const std::string& task, const json::value& value) {
        auto [id, node] = open(task);
        return run([&](YearOperation& op) { return op.answer(task, id, answer_message(value)); });
    }
    // Returns the first user answer to node; with none it records a failure and returns an empty
    // id.
    std::string answer_id(const std::string& task, const std::string& node) {
        for (const auto& m : shown(task))
            if (m.at("role") == "user" && m.at("nodeId").as_string() == node)
                return std::string(m.at("id").as_string());
        ADD_FAILURE() << "no answer to " << node;
        return {};
    }
    // Keyed by node, so a later answer to the same node overwrites an earlier one.
    std::map<std::string, json::value> answers(const std::string& task) {
        std::map<std::string, json::value> out;
        for (const auto& m : shown(task))
            if (m.at("role") == "user")
                out[std::string(m.at("nodeId").as_string())] = m.at("response").at("value");
        return out;
    }
    static json::object answer_message(const json::value& value) {
        return {{"response", json::object{{"value", value}}}};
    }

private:
    std::shared_ptr<const Catalog> catalog_;
    YearRow year_;
    std::vector<TaskRow> tasks_;
    std::map<std::string, std::vector<MessageRow>> messages_;
    bool last_changed_ = false;
};

// Returns the kind of the InterviewError f throws; if f returns normally it records a test failure
// and returns not_found.
InterviewError::Kind failure_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const InterviewError& e) {
        return e.kind();
    }
    ADD_FAILURE() << "no InterviewError";
    return InterviewError::Kind::not_found;
}

// Answers the six base questions in order; the tests below show the first four nodes are status,
// car, km and cost and the last amountA.
void finish_base(MemoryYear& y, const char* status = "single") {
    for (const json::value& v : {json::value(status), json::value(true), json::value(10), json::value(50),
                                 json::value(json::array{"a"}), json::value(5)})
        y.answer("base", v);
}

// The first read starts the task and stores a change; the second finds it started and stores none.
TEST(Operations, OpeningATaskStartsItOnceAndReadingItAgainChangesNothing) {
    MemoryYear y;
    EXPECT_EQ(y.open("base").second, "status");
    EXPECT_TRUE(y.last_changed());
    EXPECT_EQ(y.open("base").second, "status");
    EXPECT_FALSE(y.last_changed());
    EXPECT_EQ(y.year().status, "open");
}

TEST(Operations, RefusedAndStaleAnswersChangeNothing) {
    MemoryYear y;
    auto [question, node] = y.open("base");
    const auto revision = y.year().revision;
    struct Case {
        std::string message_id;
        json::value value;
        InterviewError::Kind kind;
    };
    // "divorced" is refused as a bad answer to the open question; an id that is not the open
    // question is a conflict.
    for (const auto& c : {Case{question, "divorced", InterviewError::Kind::bad_answer},
                          Case{"an-older-question", "single", InterviewError::Kind::conflict}})
        EXPECT_EQ(failure_of([&] {
                      y.run([&](YearOperation& op) {
                          return op.answer("base", c.message_id, MemoryYear::answer_message(c.value));
                      });
                  }),
                  c.kind)
            << c.message_id;
    EXPECT_EQ(failure_of([&] { y.run([&](YearOperation& op) { return op.messages("nope"); }); }),
              InterviewError::Kind::not_found);
    // None of the three failures was stored: revision is unchanged and the same question is still
    // open.
    EXPECT_EQ(y.year().revision, revision);
    EXPECT_EQ(y.open("base").first, question);
}

TEST(Operations, AnswersWalkToTheEndAndTheYearBecomesReadyWithItsRequiredTasks) {
    MemoryYear y;
    auto reply = y.answer("base", "single");
    EXPECT_EQ(reply.at("messages").as_array().back().at("nodeId"), "car");
    for (const json::value& v :
         {json::value(true), json::value(10), json::value(50), json::value(json::array{"a"}), json::value(5)})
        reply = y.answer("base", v);
    // Six answers finish the base task with a finalTask message and no open question.
    EXPECT_EQ(reply.at("messages").as_array().back().at("message").at("type"), "finalTask");
    EXPECT_EQ(y.answers("base").size(), 6u);
    EXPECT_EQ(y.open("base").first, "");
    EXPECT_EQ(y.open("partner").first, "");  // single: nothing to ask
    EXPECT_EQ(y.year().status, "ready");
}

TEST(Operations, EditReusesLaterAnswersAndAbortBringsTheOldOnesBack) {
    MemoryYear y;
    finish_base(y);
    // Reading the partner task starts it before the edit, so the edit has a later task to
    // revalidate.
    y.shown("partner");
    auto edited = y.run([&](YearOperation& op) {
        return op.edit("base", y.answer_id("base", "status"), MemoryYear::answer_message("married"));
    });
    EXPECT_EQ(y.answers("base").at("status"), "married");
    EXPECT_EQ(y.answers("base").at("amountA"), 5) << "later answers that still fit are reused";
    EXPECT_EQ(y.year().edit_task_id, "base") << "the partner task must be revalidated first";

    // abort_edit brings back the answers from before the edit and ends edit mode, leaving the year
    // ready.
    y.run([](YearOperation& op) { return op.abort_edit(); });
    EXPECT_EQ(y.answers("base").at("status"), "single");
    EXPECT_EQ(y.answers("base").size(), 6u);
    EXPECT_EQ(y.year().edit_task_id, "");
    EXPECT_EQ(y.year().status, "ready");
}

TEST(Operations, DeletingAnAnswerCutsTheChatAtItsQuestionAndRestartEmptiesTheTask) {
    MemoryYear y;
    finish_base(y);
    // Deleting the cost answer keeps only the answers before it: status, car and km.
    y.run([&](YearOperation& op) { return op.delete_answer("base", y.answer_id("base", "cost")); });
    EXPECT_EQ(y.open("base").second, "cost");
    EXPECT_EQ(y.answers("base").size(), 3u);  // status, car, km

    y.run([](YearOperation& op) { return op.restart_task("base"); });
    EXPECT_TRUE(y.answers("base").empty());
    EXPECT_EQ(y.open("base").second, "status");
    y.answer("base", "single");
    // restart_year empties the tasks' answers and sets the year back to open.
    y.run([](YearOperation& op) { return op.restart_year(); });
    EXPECT_TRUE(y.answers("base").empty());
    EXPECT_EQ(y.year().status, "open");
}

}  // namespace
