/*
 * Evaluates and validates the condition trees that decide on facts. A condition is null (which
 * holds), an all/any/not combinator over nested conditions, or a fact name with exactly one
 * comparison. check_condition enforces this shape and throws ContentError otherwise. holds relies
 * on that shape, since it calls as_object, as_array and as_bool without checking. collect_facts
 * gathers every fact name that a tree mentions.
 */
#include "chat/condition.hpp"

#include <boost/json/serialize.hpp>

namespace qv::chat {

namespace json = boost::json;

namespace {

// These are the keys accepted beside "fact"; a condition using any other key fails
// check_condition.
constexpr std::string_view comparisons[] = {"eq", "ne", "in", "contains", "gt", "gte", "lt", "set"};

bool is_number(const json::value& v) {
    return v.is_int64() || v.is_uint64() || v.is_double();
}

double number(const json::value& v) {
    return v.to_number<double>();
}

// Numbers compare by value across integer and double representations, so 3 equals 3.0. All other
// values use JSON equality.
bool equal(const json::value& a, const json::value& b) {
    if (is_number(a) && is_number(b)) return number(a) == number(b);
    return a == b;
}

// A fact that is missing or null counts as unset, and both cases return nullptr.
const json::value* fact_of(const json::object& c, const Facts& facts) {
    auto name = c.at("fact").as_string();
    auto it = facts.find(name);
    return it == facts.end() || it->value().is_null() ? nullptr : &it->value();
}

}  // namespace

bool holds(const json::value& condition, const Facts& facts) {
    if (condition.is_null()) return true;
    const auto& c = condition.as_object();
    // The combinators short-circuit: all stops at the first false part and any at the first true
    // one.
    if (auto* all = c.if_contains("all")) {
        for (const auto& part : all->as_array())
            if (!holds(part, facts)) return false;
        return true;
    }
    if (auto* any = c.if_contains("any")) {
        for (const auto& part : any->as_array())
            if (holds(part, facts)) return true;
        return false;
    }
    if (auto* inner = c.if_contains("not")) return !holds(*inner, facts);

    const json::value* fact = fact_of(c, facts);
    // set and ne are decided before the unset test, so {"set": false} holds for an unset fact, and
    // ne holds for it too.
    if (auto* v = c.if_contains("set")) return (fact != nullptr) == v->as_bool();
    if (auto* v = c.if_contains("ne")) return fact == nullptr || !equal(*fact, *v);
    // Every remaining comparison fails on an unset fact.
    if (fact == nullptr) return false;
    if (auto* v = c.if_contains("eq")) return equal(*fact, *v);
    if (auto* v = c.if_contains("in")) {
        for (const auto& option : v->as_array())
            if (equal(*fact, option)) return true;
        return false;
    }
    if (auto* v = c.if_contains("contains")) {
        // contains needs the fact to be a list and looks for one element equal to the value.
        if (!fact->is_array()) return false;
        for (const auto& item : fact->as_array())
            if (equal(item, *v)) return true;
        return false;
    }
    // Ordering comparisons need a numeric fact, so a text fact "5" does not pass gt 3.
    if (!is_number(*fact)) return false;
    if (auto* v = c.if_contains("gt")) return number(*fact) > number(*v);
    if (auto* v = c.if_contains("gte")) return number(*fact) >= number(*v);
    if (auto* v = c.if_contains("lt")) return number(*fact) < number(*v);
    return false;
}

void check_condition(const json::value& condition) {
    auto fail = [&](std::string_view why) {
        throw ContentError(std::string(why) + " in condition " + json::serialize(condition));
    };
    if (!condition.is_object()) fail("not an object");
    const auto& c = condition.as_object();
    for (std::string_view combinator : {"all", "any"}) {
        if (auto* parts = c.if_contains(combinator)) {
            // A combinator must be the only key and must hold a non-empty list, so {"all": [],
            // "fact": "x"} fails.
            if (c.size() != 1 || !parts->is_array() || parts->as_array().empty())
                fail("malformed combination");
            for (const auto& part : parts->as_array()) check_condition(part);
            return;
        }
    }
    if (auto* inner = c.if_contains("not")) {
        if (c.size() != 1) fail("malformed negation");
        check_condition(*inner);
        return;
    }
    auto* fact = c.if_contains("fact");
    if (fact == nullptr || !fact->is_string() || fact->as_string().empty()) fail("missing fact name");
    // A size of 2 means "fact" plus exactly one other key, which is then matched against the known
    // comparisons.
    if (c.size() != 2) fail("exactly one comparison expected");
    for (auto op : comparisons) {
        auto* v = c.if_contains(op);
        if (v == nullptr) continue;
        // eq, ne and contains accept any JSON value.
        if ((op == "gt" || op == "gte" || op == "lt") && !is_number(*v)) fail("number expected");
        if (op == "in" && (!v->is_array() || v->as_array().empty())) fail("list expected");
        if (op == "set" && !v->is_bool()) fail("boolean expected");
        return;
    }
    fail("unknown comparison");
}

void collect_facts(const json::value& condition, std::set<std::string>& out) {
    if (!condition.is_object()) return;
    const auto& c = condition.as_object();
    for (std::string_view combinator : {"all", "any"})
        if (auto* parts = c.if_contains(combinator))
            for (const auto& part : parts->as_array()) collect_facts(part, out);
    if (auto* inner = c.if_contains("not")) collect_facts(*inner, out);
    // Facts are collected from every branch, negated ones included, and the set removes
    // duplicates. Non-object parts are skipped rather than rejected.
    if (auto* fact = c.if_contains("fact")) out.insert(std::string(fact->as_string()));
}

}  // namespace qv::chat
