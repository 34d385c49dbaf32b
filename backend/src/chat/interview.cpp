/*
 * Runs every interview operation against the stored rows of a year. Each public method loads the
 * year (load_year), lets a YearOperation work on it through StoredYear, and writes back the
 * YearChanges it produced (store_changes). locked does so holding the year's write lock in the
 * caller's transaction; optimistically, used by reply and restart_task, reads without a lock, one
 * operation per year at a time in this process, tries the write three times and then falls back to
 * locked. The facts cache lets a read reuse facts this process wrote when the year row still has
 * the revision they were stored at.
 */
#include "chat/interview.hpp"

#include "chat/answers.hpp"
#include "chat/ids.hpp"
#include "documents/documents.hpp"
#include "store/async_write.hpp"

namespace qv::chat {

namespace json = boost::json;
using Kind = InterviewError::Kind;

namespace {

// The stored rows of one year, read in the caller's transaction.
class StoredYear final : public YearSource {
public:
    // Holds a reference to the transaction, so it must not outlive it; every query is scoped to
    // the year, document ownership to the user.
    StoredYear(store::Transaction& tx, std::string user_id, std::string year_id)
        : tx_(tx), user_id_(std::move(user_id)), year_id_(std::move(year_id)) {}

    std::optional<TaskRow> task(const std::string& task_id) override {
        return year_task(tx_, year_id_, task_id);
    }
    std::vector<TaskRow> tasks() override { return year_tasks(tx_, year_id_); }
    std::vector<MessageRow> messages(const std::string& task_id) override {
        return task_messages(tx_, year_id_, task_id);
    }
    bool owns_documents(const std::vector<std::int64_t>& ids) override {
        return documents::owns_documents(tx_, user_id_, ids);
    }

private:
    store::Transaction& tx_;
    std::string user_id_;
    std::string year_id_;
};

// Reads the year (with `task_id`, that task's row in the same statement). With `lock`, first takes the
// year's write lock. `facts_cache`: the facts of years as this process wrote them last, used while the
// year is still at that revision.
YearStart load_year(store::Transaction& tx, const std::string& user_id, const std::string& year_id,
                    const std::string* task_id, bool lock, const FactsCache* facts_cache, Lang lang) {
    // A cache entry at revision 7 is expected at 8 on a locked read and at 7 otherwise; -1 marks
    // that no entry exists.
    std::optional<FactsCache::Entry> known;
    if (facts_cache) known = facts_cache->find(year_id);
    // A locked read has moved the revision on by one.
    const std::int64_t known_revision = known ? known->revision + (lock ? 1 : 0) : -1;
    YearStart start;
    if (task_id) {
        auto rows = find_year_task(tx, user_id, year_id, *task_id, lock, known_revision);
        if (!rows) throw not_found(lang);
        start.year = std::move(rows->first);
        start.task = std::move(rows->second);
    } else {
        auto row = find_year(tx, user_id, year_id, lock);
        if (!row) throw not_found(lang);
        start.year = std::move(*row);
    }
    // Cached facts are used only on an exact revision match; otherwise start.facts stays unset.
    if (known && start.year.revision == known_revision) start.facts = known->facts;
    return start;
}

void store_messages(store::Transaction& tx, const std::string& year_id, const MessageChange& c) {
    using K = MessageChange::Kind;
    switch (c.kind) {
        case K::insert:
            insert_messages(tx, year_id, c.task_id, c.rows);
            break;
        case K::cut:
            cut_messages(tx, year_id, c.task_id, c.from_seq, c.keep);
            break;
        case K::delete_task:
            delete_task_messages(tx, year_id, c.task_id);
            break;
        case K::delete_replaced:
            delete_replaced(tx, year_id, c.task_id);
            break;
        case K::commit_session:
            commit_session_messages(tx, year_id);
            break;
        case K::roll_back:
            roll_back_session_messages(tx, year_id, c.task_id);
            break;
        case K::delete_year:
            delete_year_messages(tx, year_id);
            break;
    }
}

// Writes what an operation changed; false when the year moved on since it was read (nothing written).
bool store_changes(store::Transaction& tx, const YearChanges& changes, const Registrar* registrar) {
    // The year row goes first, so a stale write stops before any message or task row is touched.
    if (!update_year(tx, changes.year)) return false;
    if (changes.legacy) clear_bot_state(tx, changes.year.id);  // a changed chat is no longer submitted
    for (const auto& c : changes.messages) store_messages(tx, changes.year.id, c);
    for (const auto& t : changes.tasks) update_task(tx, changes.year.id, t);
    // The registrar runs only when it is given and holds a callable.
    if (!changes.registering_email.empty() && registrar && *registrar)
        (*registrar)(tx, changes.registering_email);
    return true;
}

}  // namespace

Interview::Interview(std::shared_ptr<const Catalog> catalog, std::function<std::chrono::sys_days()> today)
    : catalog_(std::move(catalog)),
      today_(today ? std::move(today) : std::function<std::chrono::sys_days()>(today_utc)) {}

// Loads with the lock, runs the work and writes its changes in the same transaction; out_of_sync
// is thrown when the year's revision moved anyway.
template <class Work>
json::object Interview::locked(store::Transaction& tx, const std::string& user_id, const std::string& year_id,
                               const std::string* task_id, Lang lang, const Registrar* registrar,
                               Work work) const {
    StoredYear source(tx, user_id, year_id);
    YearOperation op(load_year(tx, user_id, year_id, task_id, true, &facts_cache_, lang), source, *catalog_,
                     {today(), lang, registrar && *registrar});
    auto out = work(op);
    // changes() consumes the operation; an operation that changed nothing writes nothing.
    if (auto changes = std::move(op).changes())
        if (!store_changes(tx, *changes, registrar)) throw out_of_sync(lang);
    return out;
}

// Each attempt re-reads the year and reruns the work from scratch, so the work must not act
// outside the operation it is given.
template <class Work>
boost::asio::awaitable<json::object> Interview::optimistically(
    store::Database& db, const std::string& user_id, const std::string& year_id, const std::string& task_id,
    Lang lang, const Registrar* registrar, const RunBlocking& run_blocking, Work work) const {
    // The turn is held until the coroutine returns; writers in other processes can still
    // interleave, which the revision check in store_changes catches.
    auto turn = co_await year_turns_.wait(year_id);
    constexpr int optimistic_attempts = 3;
    for (int attempt = 0; attempt < optimistic_attempts; ++attempt) {
        std::optional<YearChanges> changes;
        json::object out;
        co_await store::read_nearby(db, run_blocking, [&] {
            db.read([&](store::Transaction& tx) {
                StoredYear source(tx, user_id, year_id);
                YearOperation op(load_year(tx, user_id, year_id, &task_id, false, &facts_cache_, lang),
                                 source, *catalog_, {today(), lang, registrar && *registrar});
                out = work(op);
                changes = std::move(op).changes();
            });
        });
        // A read-only outcome returns at once and leaves the facts cache untouched.
        if (!changes) co_return out;
        if (co_await store::write_async(
                db, [&](store::Transaction& tx) { return store_changes(tx, *changes, registrar); })) {
            // A successful write moves the revision on by one, so the facts are cached at the
            // written revision plus one, matching what load_year expects.
            facts_cache_.put(year_id, changes->year.revision + 1, std::move(changes->facts));
            co_return out;
        }
    }
    // After three failed attempts the work runs under the write lock, where out_of_sync can still
    // be thrown.
    co_return co_await store::write_async(db, [&](store::Transaction& tx) {
        return locked(tx, user_id, year_id, &task_id, lang, registrar, work);
    });
}

json::object Interview::years(store::Transaction& tx, const std::string& user_id, bool include_variants,
                              Lang lang) const {
    json::array list;
    const YearRow* active = nullptr;
    auto rows = user_years(tx, user_id);
    for (const auto& y : rows) {
        // Variant years are left out unless asked for, and years without content in the catalog
        // are always left out.
        if (y.variant && !include_variants) continue;
        const YearContent* content = catalog_->year(y.year);
        if (content == nullptr) continue;
        auto count = count_tasks(tx, y.id);
        auto o = year_record_json(y, *content, lang, count.done, count.total);
        list.push_back(std::move(o));
        // The active year is the one changed most recently, counting only years changed after
        // their creation; on a tie the earlier row stays.
        if (y.changed_ms > y.created_ms && (active == nullptr || y.changed_ms > active->changed_ms))
            active = &y;
    }
    json::object out{{"years", std::move(list)}};
    if (active) out["activeYearId"] = active->id;
    return out;
}

json::object Interview::year(store::Transaction& tx, const std::string& user_id, const std::string& year_id,
                             Lang lang) const {
    StoredYear source(tx, user_id, year_id);
    // Reads without lock and without the facts cache.
    YearOperation op(load_year(tx, user_id, year_id, nullptr, false, nullptr, lang), source, *catalog_,
                     {today(), lang});
    return {{"year", op.year_json()}};
}

std::optional<json::object> Interview::messages(store::Transaction& tx, const std::string& user_id,
                                                const std::string& year_id, const std::string& task_id,
                                                Lang lang, bool may_write) const {
    if (may_write)
        return locked(tx, user_id, year_id, &task_id, lang, nullptr,
                      [&](YearOperation& op) { return op.messages(task_id); });
    StoredYear source(tx, user_id, year_id);
    YearOperation op(load_year(tx, user_id, year_id, &task_id, false, &facts_cache_, lang), source, *catalog_,
                     {today(), lang});
    auto out = op.messages(task_id);
    // A read-only call answers none when the operation would have to write, so the caller can
    // repeat it with may_write.
    if (std::move(op).changes()) return std::nullopt;  // starting or re-running the task writes
    return out;
}

boost::asio::awaitable<json::object> Interview::reply(store::Database& db, const std::string& user_id,
                                                      const std::string& year_id, const std::string& task_id,
                                                      const std::string& message_id,
                                                      const json::object& message, Lang lang,
                                                      const Registrar& registrar,
                                                      const RunBlocking& run_blocking) const {
    co_return co_await optimistically(
        db, user_id, year_id, task_id, lang, &registrar, run_blocking,
        [&](YearOperation& op) { return op.answer(task_id, message_id, message); });
}

json::object Interview::edit(store::Transaction& tx, const std::string& user_id, const std::string& year_id,
                             const std::string& task_id, const std::string& message_id,
                             const json::object& message, Lang lang, const Registrar& registrar) const {
    return locked(tx, user_id, year_id, &task_id, lang, &registrar,
                  [&](YearOperation& op) { return op.edit(task_id, message_id, message); });
}

json::object Interview::reopen(store::Transaction& tx, const std::string& user_id, const std::string& year_id,
                               const std::string& task_id, const std::string& message_id, Lang lang) const {
    return locked(tx, user_id, year_id, &task_id, lang, nullptr,
                  [&](YearOperation& op) { return op.reopen(task_id, message_id); });
}

json::object Interview::delete_answer(store::Transaction& tx, const std::string& user_id,
                                      const std::string& year_id, const std::string& task_id,
                                      const std::string& message_id, Lang lang) const {
    return locked(tx, user_id, year_id, &task_id, lang, nullptr,
                  [&](YearOperation& op) { return op.delete_answer(task_id, message_id); });
}

boost::asio::awaitable<json::object> Interview::restart_task(store::Database& db, const std::string& user_id,
                                                             const std::string& year_id,
                                                             const std::string& task_id, Lang lang,
                                                             const RunBlocking& run_blocking) const {
    co_return co_await optimistically(db, user_id, year_id, task_id, lang, nullptr, run_blocking,
                                      [&](YearOperation& op) { return op.restart_task(task_id); });
}

json::object Interview::restart_year(store::Transaction& tx, const std::string& user_id,
                                     const std::string& year_id, Lang lang) const {
    return locked(tx, user_id, year_id, nullptr, lang, nullptr,
                  [](YearOperation& op) { return op.restart_year(); });
}

json::object Interview::abort_edit(store::Transaction& tx, const std::string& user_id,
                                   const std::string& year_id, Lang lang) const {
    return locked(tx, user_id, year_id, nullptr, lang, nullptr,
                  [](YearOperation& op) { return op.abort_edit(); });
}

json::object Interview::help(store::Transaction& tx, const std::string& user_id, const std::string& year_id,
                             const std::string& help_id, Lang lang) const {
    // Without a year id the newest year's help texts are used; with one, that year's own content,
    // and an unknown year or one without content is not found.
    const YearContent* content = catalog_->year(catalog_->newest());
    if (!year_id.empty()) {
        auto y = find_year(tx, user_id, year_id, false);
        if (!y || catalog_->year(y->year) == nullptr) throw not_found(lang);
        content = catalog_->year(y->year);
    }
    auto it = content->help.find(help_id);
    if (it == content->help.end())
        throw InterviewError(Kind::not_found, lang == Lang::en ? "No help text of this name."
                                                               : "Keinen Hilfetext dieses Namens gefunden.");
    json::object info{{"heading", it->second.heading.in(lang)}, {"text", it->second.text.in(lang)}};
    if (!it->second.url.empty()) info["url"] = it->second.url;
    return {{"help", std::move(info)}};
}

}  // namespace qv::chat
