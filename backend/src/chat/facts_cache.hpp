// The facts of the years this process wrote last, by year, so that the next answer to a year need
// not parse them from the year row again. An entry holds for the revision it was written at only:
// every change to the year, from whatever process, moves the revision on.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "chat/content.hpp"

namespace qv::chat {

class FactsCache {
public:
    struct Entry {
        std::int64_t revision = 0;
        std::shared_ptr<const Facts> facts;
    };

    std::optional<Entry> find(const std::string& year_id) const {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(year_id);
        if (it == entries_.end()) return std::nullopt;
        return it->second;
    }

    void put(const std::string& year_id, std::int64_t revision, Facts facts) {
        Entry entry{revision, std::make_shared<const Facts>(std::move(facts))};
        std::lock_guard lock(mutex_);
        if (entries_.size() >= capacity && !entries_.contains(year_id)) entries_.erase(entries_.begin());
        entries_.insert_or_assign(year_id, std::move(entry));
    }

private:
    static constexpr std::size_t capacity = 4096;  // years being answered at about the same time
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace qv::chat
