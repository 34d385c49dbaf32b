// Identifiers and time stamps of interview records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv::chat {

std::string new_id();  // random UUID, version 4
// A message's id names its place in its chat ("<seq>-<random UUID>"), so that a page around it is found
// by the table's key; seq_of_message reads the place back (none for ids of another form).
std::string message_id(std::int64_t seq);
std::optional<std::int64_t> seq_of_message(std::string_view id);
std::int64_t now_ms();                       // wall clock, milliseconds since the epoch
std::string iso_timestamp(std::int64_t ms);  // "2026-12-14T06:03:51.123Z"

}  // namespace qv::chat
