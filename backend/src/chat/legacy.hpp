// The legacy years as bot chats (version-1 routes). A legacy year has one bot whose id is the year's id;
// its chat is the messages of the year's bot task, asked and answered by the same operations as a task
// (interview.hpp). This adapter finds the bot of a user, turns the operations' messages into the
// version-1 records (sender and receiver, section, response id, edit marker, refund) and pages a chat
// by the table's key, so that a page costs the same in a long chat as in a short one.
#pragma once

#include <boost/asio/awaitable.hpp>
#include <boost/json/object.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "chat/interview.hpp"
#include "outbox/outbox.hpp"

namespace qv::chat {

// GET messages: a page around, before or after `message_id` (the message itself only with `include`
// or when both limits are given), else the newest `count` messages with the chat's sections.
struct PageQuery {
    std::string bot_id;
    std::optional<std::string> message_id;
    std::optional<std::int64_t> limit_before;
    std::optional<std::int64_t> limit_after;
    std::optional<std::int64_t> count;
    bool include = false;
};

// What the client names of the answer it edits or deletes: each, when given, must still fit.
struct AnswerRef {
    std::optional<std::int64_t> version;
    std::optional<std::string> response_id;
};

class LegacyChats {
public:
    explicit LegacyChats(std::shared_ptr<const Interview> interview) : iv_(std::move(interview)) {}

    // GET bots: the user's legacy bots (with `scope`, only those of that scope) and the active one.
    boost::json::object bots(store::Transaction& tx, const std::string& user_id,
                             const std::optional<std::string>& scope, Lang lang) const;
    boost::json::object bot_status(store::Transaction& tx, const std::string& user_id,
                                   const std::string& bot_id, Lang lang) const;
    // A chat never opened is started first, which writes: without `may_write` such a call answers
    // nothing and the caller retries in a write transaction.
    std::optional<boost::json::object> page(store::Transaction& tx, const std::string& user_id,
                                            const PageQuery& query, Lang lang, bool may_write) const;
    // POST chat: `message` is the client's answer ({"botId", "response": {"id", "value"}, "message"}).
    boost::asio::awaitable<boost::json::object> answer(store::Database& db, const std::string& user_id,
                                                       const boost::json::object& message, Lang lang,
                                                       const Interview::RunBlocking& run_blocking) const;
    // PATCH messages/{id}: the answer's question is asked again; the next answer replaces it.
    boost::json::object reopen(store::Transaction& tx, const std::string& user_id, const std::string& bot_id,
                               const std::string& message_id, const AnswerRef& ref, Lang lang) const;
    boost::json::object delete_answer(store::Transaction& tx, const std::string& user_id,
                                      const std::string& bot_id, const std::string& message_id,
                                      const AnswerRef& ref, Lang lang) const;
    // DELETE messages: the chat starts over.
    void delete_chat(store::Transaction& tx, const std::string& user_id, const std::string& bot_id,
                     Lang lang) const;
    // Ids of the shown messages whose text contains `query` (letters compared case-insensitively).
    boost::json::object search(store::Transaction& tx, const std::string& user_id, const std::string& bot_id,
                               const std::string& query, Lang lang) const;
    // PATCH users/{uid}/bots/{id}/state: "editing" or, for a chat at its end, "pendingSubmission".
    void set_state(store::Transaction& tx, const std::string& user_id, const std::string& bot_id,
                   const std::string& status, const std::string& submit_id, Lang lang) const;
    // GET users/{uid}/extra: the facts the chat's answers set.
    boost::json::object extra(store::Transaction& tx, const std::string& user_id, const std::string& bot_id,
                              Lang lang) const;
    // GET users/{uid}/resend: the mail that tells the user the chat is complete (a chat at its end only).
    outbox::Mail completion_mail(store::Transaction& tx, const std::string& user_id,
                                 const std::string& bot_id, Lang lang) const;
    // GET years/{id}/tasks and PATCH years/{id}/tasks/{taskId} ("start" opens the bot's chat, "finish"
    // is accepted for a chat at its end): the legacy year's bots as tasks.
    boost::json::object tasks(store::Transaction& tx, const std::string& user_id, const std::string& year_id,
                              Lang lang) const;
    boost::json::object task_action(store::Transaction& tx, const std::string& user_id,
                                    const std::string& year_id, const std::string& task_id,
                                    const std::string& action, Lang lang) const;

private:
    std::shared_ptr<const Interview> iv_;
};

}  // namespace qv::chat
