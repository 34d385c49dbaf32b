// The stored interview: loads a year for the operations of operations.hpp, stores what they changed
// and arbitrates between requests that change one year at the same time. Operations run inside the
// caller's transaction and first take the year's lock (see find_year), so two requests for one year
// never interleave. An answer (reply) and a task restart are the exceptions: they are worked out from
// a read and written only if the year did not change meanwhile.
#pragma once

#include <boost/asio/awaitable.hpp>
#include <boost/json/object.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "chat/content.hpp"
#include "chat/facts_cache.hpp"
#include "chat/operations.hpp"
#include "chat/records.hpp"
#include "chat/year_turns.hpp"
#include "store/database.hpp"

namespace qv::chat {

// Registers the anonymous account with the e-mail address it gave in the chat, inside the transaction
// that writes the answer (its failure undoes the answer).
using Registrar = std::function<void(store::Transaction& tx, const std::string& email)>;

class Interview {
public:
    explicit Interview(std::shared_ptr<const Catalog> catalog,
                       std::function<std::chrono::sys_days()> today = nullptr);

    const Catalog& catalog() const { return *catalog_; }
    std::chrono::sys_days today() const { return today_(); }

    // GET v2/years: gives the user the years it should have first (see years.hpp).
    boost::json::object years(store::Transaction& tx, const std::string& user_id, bool include_variants,
                              Lang lang) const;
    boost::json::object year(store::Transaction& tx, const std::string& user_id, const std::string& year_id,
                             Lang lang) const;

    // GET messages. Starting a task that was never opened, and re-running one that needs
    // revalidation, write; without `may_write` such a call answers nothing and the caller retries
    // in a write transaction.
    std::optional<boost::json::object> messages(store::Transaction& tx, const std::string& user_id,
                                                const std::string& year_id, const std::string& task_id,
                                                Lang lang, bool may_write) const;

    // POST reply: `message` is the client's answer message ({"response": {"value": ...}, "message": ...}).
    // Runs its own transactions: of two answers to one question exactly one is written, the other
    // gets a conflict. A coroutine for the thread serving the connection: it waits for the commit
    // without blocking it, and reads through `run_blocking` unless the database is local.
    using RunBlocking = std::function<boost::asio::awaitable<void>(std::function<void()>)>;
    boost::asio::awaitable<boost::json::object> reply(store::Database& db, const std::string& user_id,
                                                      const std::string& year_id, const std::string& task_id,
                                                      const std::string& message_id,
                                                      const boost::json::object& message, Lang lang,
                                                      const Registrar& registrar,
                                                      const RunBlocking& run_blocking) const;
    // PATCH: replaces an earlier answer and replays the rest of the task.
    boost::json::object edit(store::Transaction& tx, const std::string& user_id, const std::string& year_id,
                             const std::string& task_id, const std::string& message_id,
                             const boost::json::object& message, Lang lang,
                             const Registrar& registrar = {}) const;
    // The legacy edit: takes an earlier answer back so that the next reply to its question replaces it.
    boost::json::object reopen(store::Transaction& tx, const std::string& user_id, const std::string& year_id,
                               const std::string& task_id, const std::string& message_id, Lang lang) const;
    boost::json::object delete_answer(store::Transaction& tx, const std::string& user_id,
                                      const std::string& year_id, const std::string& task_id,
                                      const std::string& message_id, Lang lang) const;
    // DELETE task: starts the task over. A coroutine like reply, and for the same reason.
    boost::asio::awaitable<boost::json::object> restart_task(store::Database& db, const std::string& user_id,
                                                             const std::string& year_id,
                                                             const std::string& task_id, Lang lang,
                                                             const RunBlocking& run_blocking) const;
    boost::json::object restart_year(store::Transaction& tx, const std::string& user_id,
                                     const std::string& year_id, Lang lang) const;
    boost::json::object abort_edit(store::Transaction& tx, const std::string& user_id,
                                   const std::string& year_id, Lang lang) const;

    // Help text of the year's content (newest year when `year_id` is empty).
    boost::json::object help(store::Transaction& tx, const std::string& user_id, const std::string& year_id,
                             const std::string& help_id, Lang lang) const;

private:
    // Runs `work` (json::object(YearOperation&)) on one task of a year. The work is done on a plain
    // read, so the writer is held only to check that the year is unchanged and to write the new rows.
    // A year that changed meanwhile is read again (a racing answer to the same question then finds it
    // answered: 409); after a few lost races the work is done inside the write. Operations on one year
    // within this process take turns, so that only other processes and other requests can make one
    // start over.
    template <class Work>
    boost::asio::awaitable<boost::json::object> optimistically(
        store::Database& db, const std::string& user_id, const std::string& year_id,
        const std::string& task_id, Lang lang, const Registrar* registrar, const RunBlocking& run_blocking,
        Work work) const;
    // Runs `work` on the year locked in `tx` and stores its changes there.
    template <class Work>
    boost::json::object locked(store::Transaction& tx, const std::string& user_id, const std::string& year_id,
                               const std::string* task_id, Lang lang, const Registrar* registrar,
                               Work work) const;

    std::shared_ptr<const Catalog> catalog_;
    std::function<std::chrono::sys_days()> today_;
    mutable FactsCache facts_cache_;  // the facts of the years answered last
    mutable YearTurns year_turns_;    // answers to one year take turns
};

}  // namespace qv::chat
