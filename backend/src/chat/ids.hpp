// Identifiers and time stamps of interview records.
#pragma once

#include <cstdint>
#include <string>

namespace qv::chat {

std::string new_id();                        // random UUID, version 4
std::int64_t now_ms();                       // wall clock, milliseconds since the epoch
std::string iso_timestamp(std::int64_t ms);  // "2026-12-14T06:03:51.123Z"

}  // namespace qv::chat
