// The calculation endpoints: GET v2/years/{yearId}/taxcalc (task-based years) and
// GET bots/{botId}/taxcalc (legacy years), each with the optional query `submit_id` (or `submitId`)
// naming a sent version. They answer the itemised calculation in the request's language.
#pragma once

#include <boost/json/value.hpp>
#include <functional>
#include <optional>
#include <string>

#include "core/module.hpp"
#include "tax/tax_case.hpp"
#include "tax/tax_json.hpp"

namespace qv::tax {

enum class YearKind { taskBased, legacy };

// The return a calculation is asked for.
struct CaseQuery {
    std::string userId;                   // the signed-in user; another user's year counts as missing
    YearKind kind = YearKind::taskBased;  // `id` is a year id (task-based) or a bot id (legacy)
    std::string id;
    std::optional<std::string> submitId;  // a sent version; empty: the current, unsent state
};

// A case with where its inputs came from (empty when the source cannot tell).
struct TracedCase {
    TaxCase taxCase;
    InputOrigins origins;
};

// The tax case of a year as the interview knows it, or nullopt when the user has no such year, bot or
// sent version. The interview side provides it; it may throw http::Error for other failures.
using CaseSource = std::function<std::optional<TracedCase>(ServiceContext& context, const CaseQuery& query)>;

// The calculation kept with a version (`query.submitId`) when it was made, in `language`, or nullopt
// when the user has no such version of that year. A version answers what it said then, whatever the
// year's answers say now.
using VersionSource = std::function<std::optional<boost::json::value>(
    ServiceContext& context, const CaseQuery& query, Language language)>;

// Without `versions`, `source` is asked for sent versions as well.
Module tax_module(CaseSource source, VersionSource versions = {});

}  // namespace qv::tax
