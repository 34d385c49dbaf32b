// PostgreSQL driver (libpq). Statements are prepared once per connection; "?" placeholders become
// $1, $2, ... Write transactions run at READ COMMITTED, in batches (group commit); serialisation
// failures and deadlocks are retried.
#include <libpq-fe.h>
#include <poll.h>
#include <spdlog/spdlog.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

#include "store/connection_transaction.hpp"
#include "store/database.hpp"
#include "store/group_commit.hpp"

namespace qv::store {

namespace {

constexpr Oid bool_oid = 16, int8_oid = 20, int2_oid = 21, int4_oid = 23, float4_oid = 700, float8_oid = 701;

std::string number_placeholders(std::string_view sql) {
    std::string out;
    out.reserve(sql.size() + 8);
    int n = 0;
    char quote = 0;
    for (char c : sql) {
        if (quote) {
            if (c == quote) quote = 0;
            out += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
            out += c;
        } else if (c == '?') {
            out += '$' + std::to_string(++n);
        } else {
            out += c;
        }
    }
    return out;
}

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

class Connection {
public:
    explicit Connection(const std::string& url) : conn_(PQconnectdb(url.c_str())) {
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
            std::string message = conn_ ? PQerrorMessage(conn_) : "out of memory";
            PQfinish(conn_);
            conn_ = nullptr;
            throw Unavailable("cannot connect to PostgreSQL: " + message);
        }
        check(Result(PQexec(conn_, "SET client_min_messages = warning")));
    }
    ~Connection() { PQfinish(conn_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool healthy() const { return !broken_ && PQstatus(conn_) == CONNECTION_OK; }
    bool in_transaction() const { return PQtransactionStatus(conn_) != PQTRANS_IDLE; }

    void script(std::string_view sql) {
        flush_deferred();
        check(Result(PQexec(conn_, std::string(sql).c_str())));
    }

    // Statements whose result only needs checking (BEGIN, savepoints) wait here and go out together
    // with the next statement, in one round trip.
    void defer(std::string_view sql) { deferred_.emplace_back(sql); }
    void discard_deferred() { deferred_.clear(); }

    // PostgreSQL answers COMMIT of a failed transaction with ROLLBACK, not with an error.
    void commit() {
        Result result = execute(prepare("COMMIT", 0), 0, nullptr);
        check(result);
        if (std::string_view(PQcmdStatus(result.get())) != "COMMIT")
            throw Error("the transaction failed and was rolled back");
    }

    std::int64_t run(std::string_view sql, const Params& params, Rows* rows) {
        const std::string& name = prepare(sql, static_cast<int>(params.size()));
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size(), nullptr);
        for (std::size_t i = 0; i < params.size(); ++i) {
            const auto& v = params[i].get();
            if (std::holds_alternative<std::nullptr_t>(v)) continue;
            if (auto* s = std::get_if<std::string>(&v))
                texts[i] = *s;
            else if (auto* n = std::get_if<std::int64_t>(&v))
                texts[i] = std::to_string(*n);
            else
                texts[i] = std::to_string(std::get<double>(v));
            values[i] = texts[i].c_str();
        }
        Result result = execute(name, static_cast<int>(params.size()), values.data());
        check(result);
        PGresult* r = result.get();
        if (rows) {
            const int nrows = PQntuples(r), ncols = PQnfields(r);
            for (int row = 0; row < nrows; ++row) {
                std::vector<Value> out;
                out.reserve(ncols);
                for (int col = 0; col < ncols; ++col) {
                    if (PQgetisnull(r, row, col)) {
                        out.emplace_back();
                        continue;
                    }
                    std::string text(PQgetvalue(r, row, col),
                                     static_cast<std::size_t>(PQgetlength(r, row, col)));
                    switch (PQftype(r, col)) {
                        case int2_oid:
                        case int4_oid:
                        case int8_oid:
                            out.emplace_back(static_cast<std::int64_t>(std::stoll(text)));
                            break;
                        case bool_oid:
                            out.emplace_back(text == "t");
                            break;
                        case float4_oid:
                        case float8_oid:
                            out.emplace_back(std::stod(text));
                            break;
                        default:
                            out.emplace_back(std::move(text));
                    }
                }
                rows->emplace_back(std::move(out));
            }
        }
        const char* changed = PQcmdTuples(r);
        return changed && *changed ? std::stoll(changed) : 0;
    }

private:
    // Runs a prepared statement, after the deferred ones: all in one pipeline, one round trip. The
    // result is the first failure, or the statement's.
    Result execute(const std::string& name, int nparams, const char* const* values) {
        if (deferred_.empty())
            return Result(PQexecPrepared(conn_, name.c_str(), nparams, values, nullptr, nullptr, 0));
        // Sent unprepared: preparing them now could happen in a failed transaction that the
        // deferred "ROLLBACK TO SAVEPOINT" has not repaired yet, and the server refuses that.
        const auto before = std::exchange(deferred_, {});
        bool sent = PQenterPipelineMode(conn_) == 1;
        for (const auto& d : before)
            sent = sent && PQsendQueryParams(conn_, d.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
        sent = sent && PQsendQueryPrepared(conn_, name.c_str(), nparams, values, nullptr, nullptr, 0) == 1 &&
               PQpipelineSync(conn_) == 1;
        Result failed, last;
        for (std::size_t i = 0; sent && i <= before.size(); ++i) {
            Result result(PQgetResult(conn_));
            Result end(PQgetResult(conn_));  // each statement's results end with a null one
            if (!result || end) {
                sent = false;
                break;
            }
            const auto status = PQresultStatus(result.get());
            if (i == before.size())
                last = std::move(result);
            else if (!failed && status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
                failed = std::move(result);
        }
        Result sync(sent ? PQgetResult(conn_) : nullptr);
        if (!sync || PQresultStatus(sync.get()) != PGRES_PIPELINE_SYNC || PQexitPipelineMode(conn_) != 1) {
            broken_ = true;  // out of step with the server: never used again
            throw Unavailable(std::string("PostgreSQL pipeline failed: ") + PQerrorMessage(conn_));
        }
        return failed ? std::move(failed) : std::move(last);
    }

    const std::string& prepare(std::string_view sql, int nparams) {
        auto it = statements_.find(sql);
        if (it != statements_.end()) return it->second;
        // A new statement is parsed on its own, after the deferred ones repaired the transaction.
        flush_deferred();
        std::string name = "q" + std::to_string(statements_.size() + 1);
        check(Result(PQprepare(conn_, name.c_str(), number_placeholders(sql).c_str(), nparams, nullptr)));
        return statements_.emplace(std::string(sql), std::move(name)).first->second;
    }

    void flush_deferred() {
        for (const auto& d : std::exchange(deferred_, {})) check(Result(PQexec(conn_, d.c_str())));
    }

    void check(const Result& result) {
        auto status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
        if (!result || !healthy())
            throw Unavailable(std::string("PostgreSQL connection lost: ") + PQerrorMessage(conn_));
        const char* state = PQresultErrorField(result.get(), PG_DIAG_SQLSTATE);
        const char* primary = PQresultErrorField(result.get(), PG_DIAG_MESSAGE_PRIMARY);
        // Only the primary message: the detail line may quote stored values.
        std::string message = primary ? primary : "PostgreSQL error";
        std::string code = state ? state : "";
        if (code == "23505") throw UniqueViolation(message);
        if (code == "40001" || code == "40P01") throw RetryableConflict(message);
        if (code.starts_with("08") || code == "57P01" || code == "53300") throw Unavailable(message);
        throw Error(message + " (" + code + ")");
    }

    PGconn* conn_;
    bool broken_ = false;
    std::vector<std::string> deferred_;
    struct SqlHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view sql) const { return std::hash<std::string_view>{}(sql); }
    };
    std::unordered_map<std::string, std::string, SqlHash, std::equal_to<>> statements_;
};

using PgTransaction = ConnectionTransaction<Connection, Engine::postgresql>;

// One connection of its own that LISTENs on the subscribed channels and hands each NOTIFY to the
// subscribers; reconnects after a loss, telling every subscriber it may have missed announcements.
class Listener {
public:
    explicit Listener(std::string url) : url_(std::move(url)), wake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
        if (wake_ < 0) throw Error("cannot create an event descriptor for PostgreSQL announcements");
    }
    ~Listener() {
        stop_ = true;
        wake();
        if (thread_.joinable()) thread_.join();
        close(wake_);
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    void add(const std::string& channel, Database::Announcement changed) {
        {
            std::lock_guard lock(mutex_);
            subscribers_.push_back({channel, std::move(changed)});
        }
        if (thread_.joinable())
            wake();
        else
            thread_ = std::thread([this] { run(); });
    }

private:
    struct Subscriber {
        std::string channel;
        Database::Announcement changed;
    };

    void wake() {
        const std::uint64_t one = 1;
        [[maybe_unused]] auto ignored = write(wake_, &one, sizeof one);
    }

    void run() {
        while (!stop_) {
            PGconn* conn = PQconnectdb(url_.c_str());
            if (PQstatus(conn) == CONNECTION_OK)
                serve(conn);
            else
                spdlog::warn("PostgreSQL announcements: cannot connect: {}", PQerrorMessage(conn));
            PQfinish(conn);
            pollfd wait{wake_, POLLIN, 0};
            if (!stop_) poll(&wait, 1, 1000);  // then connect again
        }
    }

    // Until the connection fails or the listener stops.
    void serve(PGconn* conn) {
        std::size_t listening = 0;
        for (;;) {
            if (!listen_to_new_channels(conn, listening)) return;
            pollfd fds[2] = {{PQsocket(conn), POLLIN, 0}, {wake_, POLLIN, 0}};
            if (poll(fds, 2, -1) < 0 && errno != EINTR) return;
            if (stop_) return;
            if (fds[1].revents) {
                std::uint64_t count;
                [[maybe_unused]] auto ignored = read(wake_, &count, sizeof count);
            }
            if (fds[0].revents && !PQconsumeInput(conn)) {
                spdlog::warn("PostgreSQL announcements: connection lost: {}", PQerrorMessage(conn));
                return;
            }
            while (PGnotify* n = PQnotifies(conn)) {
                deliver(n->relname, n->extra);
                PQfreemem(n);
            }
        }
    }

    // LISTENs for the subscribers added since `listening`; they may have missed what came before.
    bool listen_to_new_channels(PGconn* conn, std::size_t& listening) {
        std::vector<Subscriber*> added;
        {
            std::lock_guard lock(mutex_);
            for (; listening < subscribers_.size(); ++listening) added.push_back(&subscribers_[listening]);
        }
        for (auto* s : added) {
            char* name = PQescapeIdentifier(conn, s->channel.data(), s->channel.size());
            if (!name) return false;
            Result result(PQexec(conn, ("LISTEN " + std::string(name)).c_str()));
            PQfreemem(name);
            if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) return false;
            s->changed(std::nullopt);
        }
        return true;
    }

    void deliver(std::string_view channel, std::string_view payload) {
        std::lock_guard lock(mutex_);
        for (const auto& s : subscribers_)
            if (s.channel == channel) s.changed(payload);
    }

    const std::string url_;
    const int wake_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::deque<Subscriber> subscribers_;  // stable addresses: the thread keeps pointers while LISTENing
    std::thread thread_;
};

class PgDatabase final : public Database {
public:
    PgDatabase(std::string url, const OpenOptions& options)
        : url_(std::move(url)), pool_size_(std::max(1, options.pool_size)) {
        release(acquire());
    }
    Engine engine() const override { return Engine::postgresql; }
    bool reads_are_local() const override { return false; }
    void finish_writes() override { commits_.stop(); }

    void on_announcement(const std::string& channel, Announcement changed) override {
        listener_.add(channel, std::move(changed));
    }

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
        // At READ COMMITTED every statement sees its own snapshot even inside a transaction, so reads
        // run without one and save two round trips.
        auto conn = acquire();
        try {
            PgTransaction tx(*conn);
            body(tx);
        } catch (const Unavailable&) {
            throw;  // the broken connection is dropped with `conn`
        } catch (...) {
            release(std::move(conn));
            throw;
        }
        release(std::move(conn));
    }

private:
    // A job that lost a race (serialisation failure, deadlock) is run again in a later batch, after
    // this one released its locks.
    void run_batch(GroupCommit::Batch& batch) {
        std::unique_ptr<Connection> conn;
        try {
            conn = acquire();
        } catch (...) {
            GroupCommit::fail_all(batch, std::current_exception(), false);
            return;
        }
        auto exec = [&](const char* sql) { conn->defer(sql); };
        auto rollback = [&] {
            conn->discard_deferred();
            try {
                if (conn->healthy() && conn->in_transaction()) conn->script("ROLLBACK");
            } catch (const Error&) {
                conn.reset();
            }
        };
        PgTransaction tx(*conn);
        try {
            exec("BEGIN");
            GroupCommit::run_in_savepoints(batch, tx, exec);
            conn->commit();
        } catch (const GroupCommit::Rollback&) {
            rollback();
        } catch (const RetryableConflict&) {
            const auto error = std::current_exception();
            rollback();
            GroupCommit::fail_all(batch, error, true);
        } catch (...) {
            const auto error = std::current_exception();
            rollback();
            GroupCommit::fail_all(batch, error, false);
        }
        count_writes(tx.written());
        release(std::move(conn));
    }

    std::unique_ptr<Connection> acquire() {
        {
            std::lock_guard lock(mutex_);
            if (!idle_.empty()) {
                auto c = std::move(idle_.back());
                idle_.pop_back();
                return c;
            }
        }
        return std::make_unique<Connection>(url_);
    }
    void release(std::unique_ptr<Connection> c) {
        if (!c || !c->healthy()) return;
        std::lock_guard lock(mutex_);
        if (static_cast<int>(idle_.size()) < pool_size_) idle_.push_back(std::move(c));
    }

    std::string url_;
    int pool_size_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
    // Two transactions at a time: one commits while the next one runs (only one of them holds several
    // jobs, see GroupCommit). More would split the waiting writers into smaller batches, each with its
    // own commit, and leave fewer connections for reads.
    // At most 32 jobs share a transaction: beyond 64 savepoints every other session's snapshots get
    // slower.
    // Its writer threads stop before the members they use go.
    GroupCommit commits_{static_cast<std::size_t>(std::min(2, pool_size_)), 32,
                         [this](GroupCommit::Batch& batch) { run_batch(batch); }};
    Listener listener_{url_};  // last: its thread stops before the rest goes
};

}  // namespace

std::unique_ptr<Database> open_postgresql(const std::string& url, const OpenOptions& options) {
    return std::make_unique<PgDatabase>(url, options);
}

}  // namespace qv::store
