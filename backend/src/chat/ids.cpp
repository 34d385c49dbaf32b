/*
 * Makes the identifiers and time stamps of interview records: random UUID strings, message ids
 * that start with their sequence number and can be read back, the wall clock in milliseconds and
 * its ISO 8601 form in UTC.
 */
#include "chat/ids.hpp"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace qv::chat {

std::string new_id() {
    // One generator per thread, so calls on different threads never share one.
    thread_local boost::uuids::random_generator generator;
    return boost::uuids::to_string(generator());
}

std::string message_id(std::int64_t seq) {
    return std::to_string(seq) + "-" + new_id();
}

std::optional<std::int64_t> seq_of_message(std::string_view id) {
    std::int64_t seq = 0;
    // "42-…" reads as 42; "42" without a dash, text not starting with a number, and a negative
    // number such as "-5-…" are refused.
    auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), seq);
    if (error != std::errc() || end == id.data() || end == id.data() + id.size() || *end != '-' || seq < 0)
        return std::nullopt;
    return seq;
}

std::int64_t now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string iso_timestamp(std::int64_t ms) {
    // The messages of one answer share their time stamp.
    thread_local std::int64_t last_ms = -1;
    thread_local std::string last_text;
    if (ms == last_ms) return last_text;
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms % 1000));
    last_ms = ms;
    last_text = buffer;
    return last_text;
}

}  // namespace qv::chat
