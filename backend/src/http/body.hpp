// Reading request bodies and fields. Every helper answers a clear 400 (in the request's language)
// instead of letting malformed input reach the domain code.
#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "http/message.hpp"

namespace qv::http {

bool is_valid_utf8(std::string_view text);

// The body as a JSON object (400 for invalid JSON, invalid UTF-8 or another JSON type).
boost::json::object json_object_body(const Request& req);

// Typed fields of a JSON object. `required_*` answer 400 when the field is missing or has the wrong
// type; `optional_*` answer 400 only for a wrong type (null counts as missing).
std::string required_string(const Request& req, const boost::json::object& obj, std::string_view key);
std::optional<std::string> optional_string(const Request& req, const boost::json::object& obj,
                                           std::string_view key);
std::optional<bool> optional_bool(const Request& req, const boost::json::object& obj, std::string_view key);
std::optional<std::int64_t> optional_int(const Request& req, const boost::json::object& obj,
                                         std::string_view key);

// An application/x-www-form-urlencoded body (400 for bad escapes or invalid UTF-8; repeated keys: 400).
std::map<std::string, std::string, std::less<>> form_body(const Request& req);

// A query parameter read as a boolean ("true"/"false"; 400 otherwise).
std::optional<bool> query_bool(const Request& req, std::string_view name);

}  // namespace qv::http
