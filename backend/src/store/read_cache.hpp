// A process-local cache of values read from the database, for hot reads:
//
//   store::ReadCache<std::string> bodies(db, {"users"}, std::chrono::seconds(10), 4096);
//   db.on_announcement("users_changed", [&](auto key) { bodies.forget(key); });
//   auto body = bodies.get(id, [&]() -> std::optional<std::string> { ...read... });
//
// An entry is dropped when this process ends a write to one of the tables read (it may have changed
// what was read; see Database::writes_to), when another process announces a change of its key (or of
// anything: `forget(std::nullopt)`), and after `max_age`. A value read while any of that happened is returned
// but not kept, so the cache never holds something older than the last write or announcement it saw. Empty
// results are not kept.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "store/database.hpp"

namespace qv::store {

template <class V>
class ReadCache {
public:
    ReadCache(Database& db, std::vector<std::string> tables, std::chrono::milliseconds max_age,
              std::size_t capacity)
        : writes_to_tables_(db.writes_to(std::move(tables))), max_age_(max_age), capacity_(capacity) {}

    // The cached value of `key`, or what `read()` returns (std::optional<V>).
    template <class Read>
    std::optional<V> get(std::string_view key, Read&& read) {
        std::uint64_t writes, epoch;
        {
            std::lock_guard lock(mutex_);
            writes = current_writes();
            epoch = epoch_;
            if (auto it = entries_.find(key); it != entries_.end()) {
                if (Clock::now() - it->second.read_at < max_age_) return it->second.value;
                entries_.erase(it);
            }
        }
        const auto read_at = Clock::now();
        std::optional<V> value = read();
        if (!value) return value;
        std::lock_guard lock(mutex_);
        if (current_writes() == writes && epoch_ == epoch) {
            if (entries_.size() >= capacity_) entries_.clear();
            entries_.insert_or_assign(std::string(key), Entry{*value, read_at});
        }
        return value;
    }

    // Drops `key`, or everything when no key is given.
    void forget(std::optional<std::string_view> key) {
        std::lock_guard lock(mutex_);
        ++epoch_;
        if (!key)
            entries_.clear();
        else if (auto it = entries_.find(*key); it != entries_.end())
            entries_.erase(it);
    }

private:
    using Clock = std::chrono::steady_clock;
    struct Entry {
        V value;
        Clock::time_point read_at;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    // Caller holds `mutex_`.
    std::uint64_t current_writes() {
        const auto writes = writes_to_tables_.load(std::memory_order_acquire);
        if (writes != writes_) {
            entries_.clear();
            writes_ = writes;
        }
        return writes;
    }

    const std::atomic<std::uint64_t>& writes_to_tables_;
    const std::chrono::milliseconds max_age_;
    const std::size_t capacity_;
    std::mutex mutex_;
    std::uint64_t writes_ = 0;  // `writes_to_tables_` the entries were read under
    std::uint64_t epoch_ = 0;   // counts `forget` calls
    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries_;
};

}  // namespace qv::store
