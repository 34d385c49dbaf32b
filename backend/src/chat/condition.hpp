// Conditions on the edges of a question graph, written as JSON over the facts of the year:
//
//   {"fact": "filing.maritalStatus", "eq": "married"}     also "ne", "in" (a list), "gt", "gte", "lt",
//   {"fact": "equipment.kinds", "contains": "computer"}   "contains" for list facts,
//   {"fact": "partner.firstName", "set": true}            "set" tests presence,
//   {"all": [...]}, {"any": [...]}, {"not": {...}}         and combinations.
//
// A missing fact makes every comparison false (and "ne" true).
#pragma once

#include <set>
#include <string>

#include "chat/content.hpp"

namespace qv::chat {

bool holds(const boost::json::value& condition, const Facts& facts);

// Throws ContentError when `condition` is not of the forms above.
void check_condition(const boost::json::value& condition);

// Adds every fact name `condition` reads to `out`.
void collect_facts(const boost::json::value& condition, std::set<std::string>& out);

}  // namespace qv::chat
