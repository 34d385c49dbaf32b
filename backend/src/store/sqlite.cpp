// SQLite driver: WAL journal, synchronous=NORMAL (a commit survives a crash of the process), one
// batch of writes at a time inside the process (group commit) and BEGIN IMMEDIATE against other
// processes.
#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <functional>
#include <mutex>
#include <unordered_map>

#include "store/connection_transaction.hpp"
#include "store/database.hpp"
#include "store/group_commit.hpp"

namespace qv::store {

namespace {

[[noreturn]] void fail(sqlite3* db, int rc) {
    const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    const int primary = rc & 0xFF;
    if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY) throw UniqueViolation(message);
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) throw Unavailable(message);
    throw Error(message);
}

class Connection {
public:
    explicit Connection(const std::string& path) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
        db_ = raw;
        if (rc != SQLITE_OK) {
            std::string message = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
            sqlite3_close(raw);
            db_ = nullptr;
            throw Error("cannot open SQLite database: " + message);
        }
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, 5000);
        // Pages are read with read(), not through a memory map: a connection drops its whole map when it
        // begins a read after another one committed, and under writes every page it then touches faults
        // in again (across threads, with a TLB shootdown), which costs more than the copies saved.
        script("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
    }
    ~Connection() {
        for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
        sqlite3_close(db_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The log's length in pages after each commit goes to `grown`; commits do not copy the log back
    // into the database themselves (see SqliteDatabase::run_batch).
    void report_log_size(std::function<void(int)> grown) {
        script("PRAGMA wal_autocheckpoint=0;");
        wal_grown_ = std::move(grown);
        sqlite3_wal_hook(
            db_,
            [](void* self, sqlite3*, const char*, int pages) {
                static_cast<Connection*>(self)->wal_grown_(pages);
                return SQLITE_OK;
            },
            this);
    }

    // Copies committed log pages back into the database without blocking readers or writers.
    void checkpoint() {
        int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (rc != SQLITE_OK && (rc & 0xFF) != SQLITE_BUSY) fail(db_, rc);
    }

    void script(std::string_view sql) {
        std::string text(sql);
        int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) fail(db_, rc);
    }

    // Runs one statement; rows are appended to `rows` when given. Returns the number of changed rows.
    std::int64_t run(std::string_view sql, const Params& params, Rows* rows) {
        sqlite3_stmt* stmt = prepare(sql);
        struct Reset {
            sqlite3_stmt* s;
            ~Reset() {
                sqlite3_reset(s);
                sqlite3_clear_bindings(s);
            }
        } reset{stmt};
        if (static_cast<std::size_t>(sqlite3_bind_parameter_count(stmt)) != params.size())
            throw Error("wrong number of parameters for statement");
        for (std::size_t i = 0; i < params.size(); ++i) {
            const int index = static_cast<int>(i + 1);
            int rc = std::visit(
                [&](const auto& v) -> int {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, std::nullptr_t>)
                        return sqlite3_bind_null(stmt, index);
                    else if constexpr (std::is_same_v<T, std::int64_t>)
                        return sqlite3_bind_int64(stmt, index, v);
                    else if constexpr (std::is_same_v<T, double>)
                        return sqlite3_bind_double(stmt, index, v);
                    else
                        return sqlite3_bind_text(stmt, index, v.data(), static_cast<int>(v.size()),
                                                 SQLITE_TRANSIENT);
                },
                params[i].get());
            if (rc != SQLITE_OK) fail(db_, rc);
        }
        for (;;) {
            int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) fail(db_, rc);
            if (!rows) continue;
            const int columns = sqlite3_column_count(stmt);
            std::vector<Value> values;
            values.reserve(columns);
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                    case SQLITE_NULL:
                        values.emplace_back();
                        break;
                    case SQLITE_INTEGER:
                        values.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(stmt, c)));
                        break;
                    case SQLITE_FLOAT:
                        values.emplace_back(sqlite3_column_double(stmt, c));
                        break;
                    default: {
                        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                        values.emplace_back(
                            std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, c))));
                    }
                }
            }
            rows->emplace_back(std::move(values));
        }
        return sqlite3_changes64(db_);
    }

    bool in_transaction() const { return sqlite3_get_autocommit(db_) == 0; }

private:
    sqlite3_stmt* prepare(std::string_view sql) {
        auto it = statements_.find(sql);
        if (it != statements_.end()) return it->second;
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                    &stmt, &tail);
        if (rc != SQLITE_OK) fail(db_, rc);
        if (!stmt) throw Error("empty statement");
        statements_.emplace(std::string(sql), stmt);
        return stmt;
    }

    sqlite3* db_ = nullptr;
    std::function<void(int)> wal_grown_;
    struct SqlHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view sql) const { return std::hash<std::string_view>{}(sql); }
    };
    std::unordered_map<std::string, sqlite3_stmt*, SqlHash, std::equal_to<>> statements_;
};

using SqliteTransaction = ConnectionTransaction<Connection, Engine::sqlite>;

class SqliteDatabase final : public Database {
public:
    SqliteDatabase(std::string path, const OpenOptions& options)
        : path_(std::move(path)), pool_size_(path_ == ":memory:" ? 1 : std::max(1, options.pool_size)) {
        release(acquire());  // fail at start, not at the first request
    }

    Engine engine() const override { return Engine::sqlite; }
    bool reads_are_local() const override { return true; }
    void finish_writes() override { commits_.stop(); }

protected:
    void run_detached(std::function<void(Transaction&)> body,
                      std::function<void(std::exception_ptr)> done) override {
        commits_.submit(std::move(body), std::move(done));
    }

    void run(Mode mode, const std::function<void(Transaction&)>& body) override {
        if (mode == Mode::write) {
            commits_.run(body);
            return;
        }
        // Each statement reads the latest committed state, as on PostgreSQL; no BEGIN/COMMIT pair.
        std::unique_lock<std::mutex> writer(writer_, std::defer_lock);
        if (pool_size_ == 1) writer.lock();  // one in-memory connection: serialise all
        auto conn = acquire();
        Return give_back{*this, conn};
        SqliteTransaction tx(*conn);
        body(tx);
    }

private:
    struct Return {
        SqliteDatabase& db;
        std::unique_ptr<Connection>& c;
        ~Return() { db.release(std::move(c)); }
    };

    void run_batch(GroupCommit::Batch& batch) {
        std::lock_guard writer(writer_);
        std::unique_ptr<Connection> conn;
        try {
            conn = acquire();
        } catch (...) {
            GroupCommit::fail_all(batch, std::current_exception(), false);
            return;
        }
        Return give_back{*this, conn};
        auto exec = [&](const char* sql) { conn->run(sql, {}, nullptr); };
        // The log is copied back here, between batches, where no other writer of this process can
        // append to it meanwhile: the copy reaches the log's end, and the BEGIN below starts the log
        // over from its beginning instead of letting it grow without end. Writers arriving meanwhile
        // join the next batch.
        if (log_pages_ >= checkpoint_at_) {
            try {
                conn->checkpoint();
            } catch (const std::exception& e) {
                spdlog::warn("SQLite checkpoint failed: {}", e.what());
            }
            checkpoint_at_ = log_pages_ + checkpoint_pages;
        }
        SqliteTransaction tx(*conn);
        try {
            exec("BEGIN IMMEDIATE");
            GroupCommit::run_in_savepoints(batch, tx, exec);
            exec("COMMIT");
        } catch (const GroupCommit::Rollback&) {
            rollback(conn);
        } catch (...) {
            const auto error = std::current_exception();
            rollback(conn);
            GroupCommit::fail_all(batch, error, false);
        }
        count_writes(tx.written());
    }

    static void rollback(std::unique_ptr<Connection>& conn) {
        if (!conn->in_transaction()) return;  // BEGIN failed
        try {
            conn->run("ROLLBACK", {}, nullptr);
        } catch (const std::exception&) {
            conn.reset();  // unusable: drop it instead of returning it to the pool
        }
    }

    std::unique_ptr<Connection> acquire() {
        {
            std::lock_guard lock(pool_mutex_);
            if (!idle_.empty()) {
                auto c = std::move(idle_.back());
                idle_.pop_back();
                return c;
            }
        }
        auto c = std::make_unique<Connection>(path_);
        c->report_log_size([this](int pages) {                          // called inside run_batch's COMMIT
            if (pages < log_pages_) checkpoint_at_ = checkpoint_pages;  // the log started over
            log_pages_ = pages;
        });
        return c;
    }

    // 4 MB of log. A checkpoint syncs the log and the database and holds up the writes arriving
    // meanwhile, the longer the more pages it copies: at 16 MB the refresh benchmark's p99 was about
    // 20 ms, at 160 MB 100 ms, at 4 MB 7 ms, for the same throughput (checkpoints many times a second).
    static constexpr int checkpoint_pages = 1000;

    void release(std::unique_ptr<Connection> c) {
        if (!c) return;
        std::lock_guard lock(pool_mutex_);
        if (static_cast<int>(idle_.size()) < pool_size_) idle_.push_back(std::move(c));
    }

    std::string path_;
    int pool_size_;
    std::mutex writer_;  // the batch being written; in memory also every read
    // Under `writer_`:
    int log_pages_ = 0;
    int checkpoint_at_ = checkpoint_pages;
    std::mutex pool_mutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
    // Last: its writer threads stop before the members they use go.
    GroupCommit commits_{1, 32, [this](GroupCommit::Batch& batch) { run_batch(batch); }};
};

}  // namespace

std::unique_ptr<Database> open_sqlite(const std::string& path, const OpenOptions& options) {
    if (path.empty()) throw Error("sqlite: needs a file path");
    // Memory statistics take a process-wide lock on every allocation; threads serving requests
    // would queue on it. Must be set before SQLite's first use.
    static std::once_flag configured;
    std::call_once(configured, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
    return std::make_unique<SqliteDatabase>(path, options);
}

}  // namespace qv::store
