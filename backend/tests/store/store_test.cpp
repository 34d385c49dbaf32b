// The storage suite, run against both engines.
#include <gtest/gtest.h>

#include <atomic>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <mutex>
#include <set>
#include <thread>

#include "store/async_write.hpp"
#include "store/coalesced_writes.hpp"
#include "store/database.hpp"
#include "store/migrations.hpp"
#include "store/read_cache.hpp"
#include "test_support.hpp"

namespace qv::store {
namespace {

// Gives each engine a fresh database, a four-connection pool and a test schema: items with text,
// integer, real and note columns, and counter with the single row id 1 at 0.
class StoreTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        url_ = test::fresh_database_url(GetParam());
        db_ = open_database(url_, {.pool_size = 4});
        apply_migrations(
            *db_, {{"test", 1,
                    "CREATE TABLE items (id TEXT PRIMARY KEY, n BIGINT, x DOUBLE PRECISION, note TEXT);"
                    "CREATE TABLE counter (id INTEGER PRIMARY KEY, value BIGINT NOT NULL);"
                    "INSERT INTO counter (id, value) VALUES (1, 0);",
                    ""}});
    }
    // Starts a write of the row 'first' that holds the writer for a while and returns once it runs:
    // the writes started meanwhile queue behind it and share the next batch. Join the thread.
    static std::thread hold_the_writer(Database& db) {
        // started lives on this function's stack; the thread touches it only before the wait loop
        // below ends, so returning afterwards leaves no dangling use.
        std::atomic<bool> started{false};
        std::thread first([&db, &started] {
            db.write([&](Transaction& tx) {
                tx.exec("INSERT INTO items (id) VALUES ('first')");
                started = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            });
        });
        while (!started) std::this_thread::yield();
        return first;
    }

    std::string url_;
    std::unique_ptr<Database> db_;
};

TEST_P(StoreTest, StoresAndReadsBackEveryValueKindUnchanged) {
    // Quotes with SQL, non-ASCII text and emoji, the empty string, and the placeholder tokens '?'
    // and '$1' check that bound values are never read as SQL or as placeholders.
    const std::vector<std::string> texts = {"plain", "O'Brien\"; DROP TABLE items; --", "Grüße 😀", "", "?",
                                            "$1"};
    db_->write([&](Transaction& tx) {
        for (std::size_t i = 0; i < texts.size(); ++i)
            tx.exec("INSERT INTO items (id, n, x, note) VALUES (?, ?, ?, ?)",
                    {"id" + std::to_string(i), std::int64_t{1} << 40, 2.5, texts[i]});
        // nullptr binds SQL NULL in every value column.
        tx.exec("INSERT INTO items (id, n, x, note) VALUES (?, ?, ?, ?)",
                {"null", nullptr, nullptr, nullptr});
    });
    db_->read([&](Transaction& tx) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            auto rows = tx.query("SELECT n, x, note FROM items WHERE id = ?", {"id" + std::to_string(i)});
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows[0].integer(0), std::int64_t{1} << 40);
            EXPECT_DOUBLE_EQ(rows[0].real(1), 2.5);
            EXPECT_EQ(rows[0].text(2), texts[i]);
        }
        auto nulls = tx.query("SELECT n, x, note FROM items WHERE id = ?", {"null"});
        EXPECT_TRUE(nulls[0].is_null(0));
        // The optional getters return no value for NULL rather than throwing.
        EXPECT_FALSE(nulls[0].optional_integer(0).has_value());
        EXPECT_FALSE(nulls[0].optional_text(2).has_value());
        // Six text rows plus the NULL row make 7.
        EXPECT_EQ(tx.query("SELECT COUNT(*) FROM items").at(0).integer(0),
                  static_cast<std::int64_t>(texts.size() + 1));
    });
}

TEST_P(StoreTest, AFailedTransactionLeavesNoTrace) {
    // The body's own exception comes out of write unchanged, and its insert is rolled back.
    EXPECT_THROW(db_->write([&](Transaction& tx) {
        tx.exec("INSERT INTO items (id) VALUES (?)", {"a"});
        throw std::runtime_error("abort");
    }),
                 std::runtime_error);
    // A statement on a missing table raises the store's Error.
    EXPECT_THROW(db_->write([&](Transaction& tx) { tx.exec("INSERT INTO nowhere (id) VALUES (?)", {"a"}); }),
                 Error);
    // Neither failed write left row 'a' behind.
    db_->read([&](Transaction& tx) { EXPECT_TRUE(tx.query("SELECT id FROM items").empty()); });
    // The pool still works after the failures.
    db_->write([&](Transaction& tx) { tx.exec("INSERT INTO items (id) VALUES (?)", {"b"}); });
    db_->read([&](Transaction& tx) { EXPECT_EQ(tx.query("SELECT id FROM items").size(), 1u); });
}

// A write inside a write would wait for the commit of the batch running it: it fails instead.
TEST_P(StoreTest, AWriteInsideAWriteFailsInsteadOfWaiting) {
    // The nested write throws logic_error; escaping the outer body, it also rolls back 'outer'.
    EXPECT_THROW(db_->write([&](Transaction& tx) {
        tx.exec("INSERT INTO items (id) VALUES (?)", {"outer"});
        db_->write([&](Transaction& inner) { inner.exec("INSERT INTO items (id) VALUES (?)", {"inner"}); });
    }),
                 std::logic_error);
    db_->read([&](Transaction& tx) { EXPECT_TRUE(tx.query("SELECT id FROM items").empty()); });
    // The failure leaves the database usable for the next write.
    db_->write([&](Transaction& tx) { tx.exec("INSERT INTO items (id) VALUES (?)", {"after"}); });
    db_->read([&](Transaction& tx) { EXPECT_EQ(tx.query("SELECT id FROM items").size(), 1u); });
}

TEST_P(StoreTest, DuplicateKeysRaiseUniqueViolation) {
    db_->write([&](Transaction& tx) { tx.exec("INSERT INTO items (id) VALUES (?)", {"k"}); });
    // A second write of the same key raises UniqueViolation.
    EXPECT_THROW(db_->write([&](Transaction& tx) { tx.exec("INSERT INTO items (id) VALUES (?)", {"k"}); }),
                 UniqueViolation);
}

TEST_P(StoreTest, ExecReportsChangedRowsAndReturningRows) {
    db_->write([&](Transaction& tx) {
        // Rows 'a' and 'b' get n 1 and 2; both are below 5, so the update below reports 2 changed
        // rows.
        tx.exec("INSERT INTO items (id, n) VALUES (?, ?), (?, ?)", {"a", 1, "b", 2});
        EXPECT_EQ(tx.exec("UPDATE items SET n = n + 10 WHERE n < ?", {5}), 2);
        EXPECT_EQ(tx.exec("UPDATE items SET n = 0 WHERE id = ?", {"none"}), 0);
        // query is used to get the RETURNING rows: 'a' went 1 to 11 to 12.
        auto rows = tx.query("UPDATE items SET n = n + 1 WHERE id = ? RETURNING n", {"a"});
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].integer(0), 12);
    });
}

TEST_P(StoreTest, ConcurrentWritersLoseNoUpdate) {
    constexpr int threads = 4, increments = 50;
    std::vector<std::thread> workers;
    // Four threads each run 50 read-then-write increments, 200 in all.
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (int i = 0; i < increments; ++i)
                db_->write([](Transaction& tx) {
                    auto v = tx.query("SELECT value FROM counter WHERE id = 1").at(0).integer(0);
                    tx.exec("UPDATE counter SET value = ? WHERE id = 1", {v + 1});
                });
        });
    for (auto& w : workers) w.join();
    // PostgreSQL at READ COMMITTED would lose updates in this read-then-write pattern; SQLite's one
    // writer does not. The atomic form below is what code must use to be right on both.
    if (GetParam() == Engine::sqlite)
        db_->read([](Transaction& tx) {
            EXPECT_EQ(tx.query("SELECT value FROM counter WHERE id = 1").at(0).integer(0),
                      threads * increments);
        });

    // Resets the counter before the atomic round.
    db_->write([](Transaction& tx) { tx.exec("UPDATE counter SET value = 0 WHERE id = 1"); });
    workers.clear();
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            // value = value + 1 reads and writes in one statement, so all 200 increments survive
            // on either engine.
            for (int i = 0; i < increments; ++i)
                db_->write(
                    [](Transaction& tx) { tx.exec("UPDATE counter SET value = value + 1 WHERE id = 1"); });
        });
    for (auto& w : workers) w.join();
    db_->read([](Transaction& tx) {
        EXPECT_EQ(tx.query("SELECT value FROM counter WHERE id = 1").at(0).integer(0), threads * increments);
    });
}

// After a write in a batch failed inside the engine, the next write of the batch may use a statement
// the connection has never seen: it must run, not be refused because the transaction was still failed.
TEST_P(StoreTest, AWriteAfterAFailedOneInTheSameBatchRunsItsNewStatements) {
    auto db = open_database(url_, {.pool_size = 1});  // one connection: the queued writes share a batch
    // The held write keeps the only connection busy, so the two writes below queue behind it.
    std::thread first = hold_the_writer(*db);
    std::exception_ptr duplicate_error, next_error;
    std::thread duplicate([&] {
        try {
            // Duplicates 'first', which the held write commits, so it fails with UniqueViolation
            // inside the following batch.
            db->write([](Transaction& tx) { tx.exec("INSERT INTO items (id) VALUES ('first')"); });
        } catch (...) {
            duplicate_error = std::current_exception();
        }
    });
    // Gives the duplicate time to queue first, so in the shared batch it fails before next runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // queued in this order
    std::thread next([&] {
        try {
            // This statement text has never run on this connection before, which is what the test
            // depends on.
            db->write([](Transaction& tx) { tx.exec("UPDATE counter SET value = value + 7 WHERE id = 1"); });
        } catch (...) {
            next_error = std::current_exception();
        }
    });
    first.join();
    duplicate.join();
    next.join();
    EXPECT_THROW(std::rethrow_exception(duplicate_error), UniqueViolation);
    // next must succeed despite the earlier failure in its batch, leaving the counter at 7.
    EXPECT_FALSE(next_error);
    db->read([](Transaction& tx) {
        EXPECT_EQ(tx.query("SELECT value FROM counter WHERE id = 1").at(0).integer(0), 7);
    });
}

// Concurrent batches must not lock the rows of unrelated writes in opposite orders: on PostgreSQL
// that deadlocks, the engine breaks it only after a wait, and the broken batch runs again — so a body
// that runs more than once shows a deadlock.
TEST_P(StoreTest, ConcurrentWritesToFewRowsNeverDeadlock) {
    // Rows 2 to 4 join row 1, so the writes spread over four rows.
    db_->write([](Transaction& tx) {
        for (int id = 2; id <= 4; ++id) tx.exec("INSERT INTO counter (id, value) VALUES (?, 0)", {id});
    });
    constexpr int threads = 16, writes = 40;
    std::atomic<int> runs = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int i = 0; i < writes; ++i)
                db_->write([&runs, row = 1 + (t + i) % 4](Transaction& tx) {
                    // Counts every run of a body, reruns included.
                    ++runs;
                    tx.exec("UPDATE counter SET value = value + 1 WHERE id = ?", {row});
                });
        });
    for (auto& w : workers) w.join();
    db_->read([](Transaction& tx) {
        // 16 threads × 40 writes make 640 increments.
        EXPECT_EQ(tx.query("SELECT SUM(value) FROM counter").at(0).integer(0), threads * writes);
    });
    // Any rerun after a broken deadlock pushes runs above 640.
    EXPECT_EQ(runs.load(), threads * writes) << "writes ran again after a deadlock";
}

// Writes queued behind a running one share the next transaction; each still succeeds or fails alone.
TEST_P(StoreTest, WritesCommittedTogetherStillFailAlone) {
    std::thread first = hold_the_writer(*db_);
    // Each writer's kind selects how its body ends; error is set from its thread if write throws.
    struct Writer {
        std::string id;
        enum { fine, throws, duplicate, nested } kind;
        std::exception_ptr error = nullptr;
    };
    std::vector<Writer> writers = {{"a", Writer::fine},      {"b", Writer::throws}, {"c", Writer::fine},
                                   {"d", Writer::duplicate}, {"e", Writer::fine},   {"f", Writer::nested}};
    std::vector<std::thread> threads;
    for (auto& w : writers)
        threads.emplace_back([&] {
            try {
                db_->write([&](Transaction& tx) {
                    tx.exec("INSERT INTO items (id) VALUES (?)", {w.id});
                    if (w.kind == Writer::throws) throw std::runtime_error("refused");
                    // 'first' is committed by the held write, so this insert fails with
                    // UniqueViolation after the writer's own insert.
                    if (w.kind == Writer::duplicate) tx.exec("INSERT INTO items (id) VALUES ('first')");
                    // A nested write throws logic_error, as in the test above.
                    if (w.kind == Writer::nested) db_->write([](Transaction&) {});
                    // Only bodies that get this far increment the counter.
                    tx.exec("UPDATE counter SET value = value + 1 WHERE id = 1");
                });
            } catch (...) {
                w.error = std::current_exception();
            }
        });
    first.join();
    for (auto& t : threads) t.join();

    EXPECT_THROW(std::rethrow_exception(writers[1].error), std::runtime_error);
    EXPECT_THROW(std::rethrow_exception(writers[3].error), UniqueViolation);
    EXPECT_THROW(std::rethrow_exception(writers[5].error), std::logic_error);
    db_->read([&](Transaction& tx) {
        for (const auto& w : writers)
            EXPECT_EQ(tx.query("SELECT 1 FROM items WHERE id = ?", {w.id}).size(), w.error ? 0u : 1u) << w.id;
        // Only a, c and e succeed, so the counter is 3.
        EXPECT_EQ(tx.query("SELECT value FROM counter WHERE id = 1").at(0).integer(0), 3);
    });
}

// Coroutines on one thread wait for their writes without holding it, next to a writer that waits;
// each resumes on its own thread with its own result or error, and only what succeeded is stored.
TEST_P(StoreTest, AsyncWritesResumeTheirCoroutineWithTheirOwnOutcome) {
    boost::asio::io_context io;
    const auto io_thread = std::this_thread::get_id();
    // Taken before any of them runs: with PostgreSQL's two writers the jobs need not commit in order.
    db_->write([](Transaction& tx) { tx.exec("INSERT INTO items (id) VALUES ('taken')"); });
    std::vector<std::string> outcomes(16);
    // Of 16 coroutines, 4, 9 and 14 throw, 6 and 13 hit the duplicate 'taken', and the other 11
    // store a row.
    for (int i = 0; i < 16; ++i)
        boost::asio::co_spawn(
            io,
            [&, i]() -> boost::asio::awaitable<void> {
                try {
                    // write_async suspends the coroutine while the body runs elsewhere; the body's
                    // return value becomes counted.
                    const auto counted = co_await write_async(*db_, [&](Transaction& tx) {
                        tx.exec("INSERT INTO items (id) VALUES (?)", {"async" + std::to_string(i)});
                        // Checked before the duplicate, so a refused body never reaches the second
                        // insert.
                        if (i % 5 == 4) throw std::runtime_error("refused");
                        if (i % 7 == 6) tx.exec("INSERT INTO items (id) VALUES ('taken')");
                        return tx.query("UPDATE counter SET value = value + 1 WHERE id = 1 RETURNING value")
                            .at(0)
                            .integer(0);
                    });
                    // A successful body always returns a positive count, so "not counted" is never
                    // expected.
                    outcomes[i] = counted > 0 ? "stored" : "not counted";
                } catch (const UniqueViolation&) {
                    outcomes[i] = "duplicate";
                } catch (const std::runtime_error&) {
                    outcomes[i] = "refused";
                }
                // Each coroutine must resume on the thread running io.
                EXPECT_EQ(std::this_thread::get_id(), io_thread);
            },
            boost::asio::detached);
    // A plain blocking write from another thread competes with the coroutines for the writer.
    std::thread waiting([&] {
        db_->write([&](Transaction& tx) { tx.exec("UPDATE counter SET value = value + 1 WHERE id = 1"); });
    });
    io.run();  // returns once every coroutine has its outcome
    waiting.join();

    int stored = 0;
    for (int i = 0; i < 16; ++i) {
        // Mirrors the body's order: refused is checked before duplicate.
        const char* expected = i % 5 == 4 ? "refused" : i % 7 == 6 ? "duplicate" : "stored";
        EXPECT_EQ(outcomes[i], expected) << i;
        if (outcomes[i] == "stored") ++stored;
    }
    db_->read([&](Transaction& tx) {
        // The stored rows plus 'taken'.
        EXPECT_EQ(tx.query("SELECT id FROM items").size(), static_cast<std::size_t>(stored) + 1);
        // The stored increments plus the one from the waiting thread.
        EXPECT_EQ(tx.query("SELECT value FROM counter WHERE id = 1").at(0).integer(0), stored + 1);
    });
}

// Requests that arrive while a group is being written form the next group, one job for all of them;
// each caller still gets its own result, and a group that fails fails each of its members.
TEST_P(StoreTest, CoalescedWritesRunTogetherButAnswerEachCallerAlone) {
    // Counts coroutines that have called run.
    std::atomic<int> asked{0};
    std::mutex mutex;
    std::vector<std::size_t> group_sizes;
    // The group body records each group's size, then writes each member; one negative request
    // throws and fails every member of its group.
    CoalescedWrites<int, std::string> writes(*db_, [&](Transaction& tx, auto& group) {
        {
            std::lock_guard lock(mutex);
            group_sizes.push_back(group.size());
        }
        while (asked < 16) std::this_thread::yield();  // the others queue meanwhile
        for (auto* member : group) {
            if (member->request < 0) throw std::runtime_error("refused");
            tx.exec("INSERT INTO items (id, n) VALUES (?, ?)",
                    {"c" + std::to_string(member->request), member->request});
            // Each member gets its own result.
            member->result = "item " + std::to_string(member->request);
        }
    });
    boost::asio::io_context io;
    std::vector<std::string> outcomes(20);
    int answered = 0;
    for (int i = 0; i < 20; ++i)
        boost::asio::co_spawn(
            io,
            [&, i]() -> boost::asio::awaitable<void> {
                // The last four ask once the others have their answers, and are refused.
                while (i >= 16 && answered < 16) co_await boost::asio::post(io, boost::asio::use_awaitable);
                ++asked;
                try {
                    // The first 16 send their index; the last four send -16 to -19, so their group
                    // throws.
                    outcomes[i] = co_await writes.run(i < 16 ? i : -i);
                } catch (const std::runtime_error& e) {
                    outcomes[i] = e.what();
                }
                ++answered;
            },
            boost::asio::detached);
    io.run();

    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(outcomes[i], i < 16 ? "item " + std::to_string(i) : "refused") << i;
    // Whenever the writer took the first, the sixteen that asked together were written in at most two
    // groups: the first holds the writer until all have asked.
    ASSERT_GE(group_sizes.size(), 2u);
    // The four refused requests form later groups, so the first two sizes cover exactly the
    // sixteen.
    EXPECT_TRUE(group_sizes[0] == 16 || group_sizes[0] + group_sizes[1] == 16);
    // Only the sixteen rows remain; the refused group wrote nothing lasting.
    db_->read([&](Transaction& tx) { EXPECT_EQ(tx.query("SELECT id FROM items").size(), 16u); });
}

// Callers from several event loops share groups, and each resumes on its own loop's thread.
TEST_P(StoreTest, CoalescedWritesResumeEachCallerOnItsOwnThread) {
    // The group body doubles each request and runs no SQL.
    CoalescedWrites<int, int> writes(*db_, [&](Transaction&, auto& group) {
        for (auto* member : group) member->result = member->request * 2;
    });
    // Three loops of eight callers send requests 0 to 23.
    constexpr int loops = 3, callers = 8;
    std::vector<std::unique_ptr<boost::asio::io_context>> ios;
    std::vector<std::thread::id> loop_thread(loops);
    std::vector<std::vector<std::pair<int, std::thread::id>>> answers(loops);
    for (int l = 0; l < loops; ++l) {
        ios.push_back(std::make_unique<boost::asio::io_context>());
        for (int c = 0; c < callers; ++c)
            boost::asio::co_spawn(
                *ios[l],
                [&, l, c]() -> boost::asio::awaitable<void> {
                    const int doubled = co_await writes.run(l * callers + c);
                    answers[l].emplace_back(doubled, std::this_thread::get_id());
                },
                boost::asio::detached);
    }
    std::vector<std::thread> threads;
    for (int l = 0; l < loops; ++l)
        threads.emplace_back([&, l] {
            // Set by the loop's own thread before run and read only after join.
            loop_thread[l] = std::this_thread::get_id();
            ios[l]->run();
        });
    for (auto& t : threads) t.join();
    for (int l = 0; l < loops; ++l) {
        ASSERT_EQ(answers[l].size(), static_cast<std::size_t>(callers)) << l;
        std::set<int> values;
        for (const auto& [doubled, thread] : answers[l]) {
            values.insert(doubled);
            EXPECT_EQ(thread, loop_thread[l]) << l;
        }
        // Each loop got the doubled values of its own requests: loop 1, caller 2 sends 10 and gets
        // 20.
        for (int c = 0; c < callers; ++c) EXPECT_TRUE(values.count(2 * (l * callers + c))) << l << " " << c;
    }
}

// A cache keeps what it read across writes to other tables and reads again after a write to its own,
// whatever the statement's spelling; a statement it cannot attribute counts for every table.
TEST_P(StoreTest, ReadCacheIsDroppedByWritesToItsTablesOnly) {
    // The cache watches only the items table.
    ReadCache<std::string> cache(*db_, {"items"}, std::chrono::hours(1), 16);
    db_->write([&](Transaction& tx) { tx.exec("INSERT INTO items (id, note) VALUES ('a', 'one')"); });
    int reads = 0;
    // get asks for key "a"; the loader counts its calls in reads, so reads grows only on a miss.
    const auto get = [&] {
        cache.get("a", [&]() -> std::optional<std::string> {
            ++reads;
            return db_->read(
                [&](Transaction& tx) { return tx.query("SELECT note FROM items").at(0).text(0); });
        });
    };
    const struct {
        const char* sql;
        bool drops;
    } cases[] = {
        {"UPDATE counter SET value = value + 1 WHERE id = 1", false},
        {"INSERT INTO counter (id, value) VALUES (2, 0)", false},
        {"update items set note = 'two'", true},
        {"  INSERT INTO items (id) VALUES ('b')", true},
        {"DELETE FROM items WHERE id = 'b'", true},
        {"SELECT value FROM counter", false},
        {"WITH changed AS (SELECT 1) UPDATE counter SET value = 0", true},
    };
    for (const auto& c : cases) {
        get();
        const int before = reads;
        // query is used so that any statement can run, SELECT included.
        db_->write([&](Transaction& tx) { tx.query(c.sql); });
        get();
        // A dropped entry is reloaded, so reads rises above before exactly when the case drops.
        EXPECT_EQ(reads > before, c.drops) << c.sql;
    }
}

TEST_P(StoreTest, ACommittedWriteIsSeenByAnotherConnection) {
    db_->write([](Transaction& tx) { tx.exec("INSERT INTO items (id, note) VALUES ('x', 'seen')"); });
    // A second, separately opened handle must see the committed row.
    auto other = open_database(url_, {.pool_size = 1});
    other->read([](Transaction& tx) {
        EXPECT_EQ(tx.query("SELECT note FROM items WHERE id = 'x'").at(0).text(0), "seen");
    });
}

TEST_P(StoreTest, MigrationsRunOnceInVersionOrderPerDomain) {
    // Listed out of order, b 2 before b 1: apply_migrations must order by version within each
    // domain.
    const std::vector<Migration> first = {
        {"b", 2, "ALTER TABLE b_things ADD COLUMN extra TEXT", ""},
        {"b", 1, "CREATE TABLE b_things (id TEXT PRIMARY KEY)", ""},
        {"a", 1, "CREATE TABLE a_things (id TEXT PRIMARY KEY)", ""},
    };
    apply_migrations(*db_, first);
    apply_migrations(*db_, first);  // nothing left to do: running again must not fail
    auto later = first;
    // Adding a 2 later runs only that new migration.
    later.push_back({"a", 2, "INSERT INTO a_things (id) VALUES ('from v2')", ""});
    apply_migrations(*db_, later);
    apply_migrations(*db_, later);
    db_->read([](Transaction& tx) {
        // Fails unless the column extra was added.
        tx.query("SELECT id, extra FROM b_things");
        EXPECT_EQ(tx.query("SELECT COUNT(*) FROM a_things").at(0).integer(0), 1);
        // Four recorded versions: a 1, a 2, b 1 and b 2.
        EXPECT_EQ(
            tx.query("SELECT COUNT(*) FROM schema_migrations WHERE domain IN ('a', 'b')").at(0).integer(0),
            4);
    });
}

TEST_P(StoreTest, AFailingMigrationStopsAndIsNotRecorded) {
    const std::vector<Migration> migrations = {
        {"c", 1, "CREATE TABLE c_things (id TEXT PRIMARY KEY)", ""},
        {"c", 2, "CREATE TABLE c_things (id TEXT PRIMARY KEY)", ""},  // fails: exists
        {"c", 3, "CREATE TABLE c_more (id TEXT)", ""},
    };
    // Version 2 fails, so version 3 never runs.
    EXPECT_THROW(apply_migrations(*db_, migrations), Error);
    db_->read([](Transaction& tx) {
        // Only version 1 is recorded.
        EXPECT_EQ(tx.query("SELECT MAX(version) FROM schema_migrations WHERE domain = 'c'").at(0).integer(0),
                  1);
    });
}

TEST_P(StoreTest, MigrationListsAreChecked) {
    // A repeated domain and version with differing text, version 0 and an empty domain are each
    // rejected with invalid_argument.
    EXPECT_THROW(apply_migrations(*db_, {{"d", 1, "SELECT 1", ""}, {"d", 1, "SELECT 2", ""}}),
                 std::invalid_argument);
    EXPECT_THROW(apply_migrations(*db_, {{"d", 0, "SELECT 1", ""}}), std::invalid_argument);
    EXPECT_THROW(apply_migrations(*db_, {{"", 1, "SELECT 1", ""}}), std::invalid_argument);
}

TEST_P(StoreTest, AMigrationListedByTwoModulesIsAppliedOnce) {
    const Migration shared{"shared", 1, "CREATE TABLE shared_things (id INTEGER)", ""};
    // The same migration listed twice in one list is applied once rather than rejected.
    apply_migrations(*db_, {shared, {"other", 1, "SELECT 1", ""}, shared});
    db_->read([](Transaction& tx) {
        EXPECT_EQ(tx.query("SELECT COUNT(*) FROM schema_migrations WHERE domain = 'shared'").at(0).integer(0),
                  1);
    });
}

TEST_P(StoreTest, EngineSpecificMigrationTextIsUsed) {
    // The third field is the SQLite text and the fourth the PostgreSQL text.
    apply_migrations(*db_,
                     {{"e", 1, "CREATE TABLE e_sqlite (id INTEGER)", "CREATE TABLE e_pg (id INTEGER)"}});
    db_->read([&](Transaction& tx) {
        // Selecting from the table only succeeds if that engine's text created it.
        tx.query(GetParam() == Engine::postgresql ? "SELECT id FROM e_pg" : "SELECT id FROM e_sqlite");
    });
}

TEST_P(StoreTest, ConcurrentStartsApplyEachMigrationOnce) {
    const std::vector<Migration> migrations = {{"f", 1, "CREATE TABLE f_things (id TEXT)", ""},
                                               {"f", 2, "INSERT INTO f_things (id) VALUES ('once')", ""}};
    std::vector<std::thread> starters;
    std::atomic<int> failures{0};
    // Three separate handles apply the same list at once; none may fail and the insert must run
    // once.
    for (int i = 0; i < 3; ++i)
        starters.emplace_back([&] {
            try {
                auto db = open_database(url_, {.pool_size = 1});
                apply_migrations(*db, migrations);
            } catch (const std::exception&) {
                ++failures;
            }
        });
    for (auto& s : starters) s.join();
    EXPECT_EQ(failures.load(), 0);
    db_->read(
        [](Transaction& tx) { EXPECT_EQ(tx.query("SELECT COUNT(*) FROM f_things").at(0).integer(0), 1); });
}

TEST(StoreUrls, UnknownSchemesAndUnreachableServersFailClearly) {
    // Unknown scheme, empty SQLite path and missing directory raise Error; an unreachable port
    // raises Unavailable within the two-second connect timeout.
    EXPECT_THROW(open_database("mysql://x"), Error);
    EXPECT_THROW(open_database("sqlite:"), Error);
    EXPECT_THROW(open_database("sqlite:/nonexistent-dir/sub/db.sqlite"), Error);
    EXPECT_THROW(open_database("postgresql://postgres@127.0.0.1:1/none?connect_timeout=2"), Unavailable);
}

// Runs the whole suite on both engines, named after each.
INSTANTIATE_TEST_SUITE_P(Engines, StoreTest, ::testing::Values(Engine::sqlite, Engine::postgresql),
                         [](const auto& info) { return test::engine_name(info.param); });

}  // namespace
}  // namespace qv::store
