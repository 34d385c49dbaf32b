// One small database interface over SQLite and PostgreSQL.
//
// SQL is written once for both engines: "?" placeholders (the PostgreSQL driver numbers them), values
// only through parameters, flags as INTEGER 0/1, time stamps as BIGINT milliseconds, text ids, and
// "INSERT ... ON CONFLICT ... DO ..." / "RETURNING" where needed (both engines accept them).
//
//   auto name = db.read([&](Transaction& tx) {
//       auto rows = tx.query("SELECT name FROM things WHERE id = ?", {id});
//       return rows.empty() ? std::string() : rows[0].text(0);
//   });
//   db.write([&](Transaction& tx) { tx.exec("UPDATE things SET name = ? WHERE id = ?", {name, id}); });
//
// `read` is for reads only and runs outside a transaction: each statement sees the latest committed
// data (no snapshot across statements; use `write` where several reads must agree).
// `write` commits before it returns, so an answer sent after it describes durable data. Writes that
// arrive together share one transaction and one commit (store/group_commit.hpp), each in a savepoint
// of its own: a write that throws is undone alone and its caller gets the exception. The function may
// therefore run on another caller's thread and must not call `write` itself (it would wait for the
// commit of the batch that is running it): a nested `write` throws std::logic_error. A write that lost a race
// with another process (PostgreSQL serialisation failure or deadlock) is run again, so the function
// must not have side effects outside the transaction. Unique-key violations raise `UniqueViolation`.
//
// Each domain declares its tables as migrations (see migrations.hpp); they are applied at start.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace qv::store {

enum class Engine { sqlite, postgresql };

namespace detail {
// True on a thread while it runs the body of a write (see GroupCommit::run_in_savepoints).
inline thread_local bool running_write_body = false;
}  // namespace detail

class Value {
public:
    Value() : v_(nullptr) {}
    Value(std::nullptr_t) : v_(nullptr) {}
    Value(std::int64_t i) : v_(i) {}
    Value(int i) : v_(std::int64_t{i}) {}
    Value(bool b) : v_(std::int64_t{b ? 1 : 0}) {}
    Value(double d) : v_(d) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(const char* s) : v_(std::string(s)) {}
    template <class T>
    Value(const std::optional<T>& o) : Value(o ? Value(*o) : Value()) {}

    bool is_null() const { return std::holds_alternative<std::nullptr_t>(v_); }
    const std::variant<std::nullptr_t, std::int64_t, double, std::string>& get() const { return v_; }

private:
    std::variant<std::nullptr_t, std::int64_t, double, std::string> v_;
};

class Row {
public:
    explicit Row(std::vector<Value> values) : values_(std::move(values)) {}

    std::size_t size() const { return values_.size(); }
    bool is_null(std::size_t i) const;
    std::string text(std::size_t i) const;  // NULL reads as ""
    std::optional<std::string> optional_text(std::size_t i) const;
    std::int64_t integer(std::size_t i) const;  // NULL reads as 0
    std::optional<std::int64_t> optional_integer(std::size_t i) const;
    bool boolean(std::size_t i) const;
    double real(std::size_t i) const;

private:
    std::vector<Value> values_;
};

using Rows = std::vector<Row>;
using Params = std::vector<Value>;

// The placeholders of a VALUES list of `rows` rows of `columns` values each: "(?, ?), (?, ?)".
inline std::string placeholder_rows(std::size_t rows, std::size_t columns) {
    std::string row = "(?";
    for (std::size_t c = 1; c < columns; ++c) row += ", ?";
    row += ")";
    std::string all;
    for (std::size_t r = 0; r < rows; ++r) all += (r == 0 ? "" : ", ") + row;
    return all;
}

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
class UniqueViolation : public Error {
public:
    using Error::Error;
};
// The transaction lost a race and may be run again.
class RetryableConflict : public Error {
public:
    using Error::Error;
};
// The database did not answer in time (busy, unreachable).
class Unavailable : public Error {
public:
    using Error::Error;
};

// The tables a transaction's statements wrote to.
class WrittenTables {
public:
    void note(std::string_view sql);  // a statement that may write
    void note_everything() { everything_ = true; }
    bool touches(const std::vector<std::string>& tables) const;

private:
    std::vector<std::string> tables_;
    bool everything_ = false;
};

class Transaction {
public:
    virtual ~Transaction() = default;
    virtual Engine engine() const = 0;
    virtual Rows query(std::string_view sql, const Params& params = {}) = 0;
    // Returns the number of rows changed.
    virtual std::int64_t exec(std::string_view sql, const Params& params = {}) = 0;
    // Several statements without parameters (migrations only).
    virtual void exec_script(std::string_view sql) = 0;
};

class Database {
public:
    enum class Mode { read, write };

    virtual ~Database() = default;
    virtual Engine engine() const = 0;
    // Whether reads are served from local files (SQLite) and take microseconds, so a thread serving
    // connections may run them itself instead of handing them to another thread.
    virtual bool reads_are_local() const = 0;

    template <class F>
    auto read(F&& f) {
        return run_typed(Mode::read, std::forward<F>(f));
    }
    template <class F>
    auto write(F&& f) {
        if (detail::running_write_body)
            throw std::logic_error("Database::write called inside the body of another write");
        return run_typed(Mode::write, std::forward<F>(f));
    }

    // Like `write`, but returns at once: `done` runs on a writer thread of the database once the commit
    // made the write durable (with nullptr) or the write failed (with its exception). For threads that
    // must not wait, such as those serving connections; see store/async_write.hpp.
    void write_detached(std::function<void(Transaction&)> body,
                        std::function<void(std::exception_ptr)> done) {
        if (detail::running_write_body)
            throw std::logic_error("Database::write_detached called inside the body of a write");
        run_detached(std::move(body), std::move(done));
    }

    // Runs the detached writes queued so far and ends their writer threads: at shutdown, before the
    // coroutines waiting for them are destroyed with their event loops.
    virtual void finish_writes() = 0;

    // Changes committed by processes sharing the database, as announced on `channel` (PostgreSQL
    // NOTIFY, e.g. from a trigger; this process's own are announced too). `changed` runs on a
    // background thread with the announcement's payload, or with std::nullopt when announcements may
    // have been missed (the listening connection was lost), so whoever caches must drop everything.
    // SQLite serves a single process, whose writes are counted by `writes_to`: nothing is announced.
    using Announcement = std::function<void(std::optional<std::string_view> payload)>;
    virtual void on_announcement(const std::string& /*channel*/, Announcement /*changed*/) {}

    // Counts the write transactions this process ends that wrote to any of `tables` (as named by their
    // statements: INSERT INTO, UPDATE, DELETE FROM; a script counts for every table). Whoever caches
    // what it read from these tables may keep it only while the count has not changed since the read
    // began. Name also the tables whose deletions cascade into them. Called while setting up.
    const std::atomic<std::uint64_t>& writes_to(std::vector<std::string> tables);

protected:
    virtual void run(Mode mode, const std::function<void(Transaction&)>& body) = 0;
    virtual void run_detached(std::function<void(Transaction&)> body,
                              std::function<void(std::exception_ptr)> done) = 0;
    // For the drivers: a write transaction ended (committed or rolled back) after writing `written`;
    // called before its writers return.
    void count_writes(const WrittenTables& written);

private:
    struct Watch {
        std::vector<std::string> tables;
        std::atomic<std::uint64_t> writes{0};
    };
    std::mutex watches_mutex_;
    std::vector<std::unique_ptr<Watch>> watches_;

    template <class F>
    auto run_typed(Mode mode, F&& f) {
        using R = std::invoke_result_t<F&, Transaction&>;
        if constexpr (std::is_void_v<R>) {
            run(mode, [&](Transaction& tx) { f(tx); });
        } else {
            std::optional<R> result;
            run(mode, [&](Transaction& tx) { result.emplace(f(tx)); });
            return std::move(*result);
        }
    }
};

struct OpenOptions {
    int pool_size = 8;  // connections kept open
};

// "sqlite:PATH" (or "sqlite::memory:" for a private in-memory database) or "postgresql://...".
// Throws Error for an unknown scheme or an unreachable database.
std::unique_ptr<Database> open_database(const std::string& url, const OpenOptions& options = {});

}  // namespace qv::store
