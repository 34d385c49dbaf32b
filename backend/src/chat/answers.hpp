// Server-side judgement of an answer: does the value fit the question's request? The client checks
// the same rules before sending; the back end never trusts that it did.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "chat/content.hpp"

namespace qv::chat {

struct AnswerContext {
    int tax_year = 0;
    std::chrono::sys_days today{};
    const YearContent* year = nullptr;  // for autocomplete lists
    Lang lang = Lang::de;
    // Whether every id names an uploaded document of the user (unset: none does).
    std::function<bool(const std::vector<std::int64_t>&)> owns_documents;
};

struct AcceptedAnswer {
    boost::json::value value;     // the response value as stored
    Facts facts;                  // facts the answer sets
    boost::json::object content;  // content fields beside type and text ("address", "form")
    std::string text;             // display text when the client sent none
};

// The accepted answer, or the reason for refusing it in both languages.
std::variant<AcceptedAnswer, LocalText> check_answer(const Node& question, const boost::json::value& value,
                                                     const AnswerContext& context);

// What is wrong with an address answer (missing street, house number, city; postcode rules for
// German addresses; a strict request also wants a plain numeric house number), or nothing.
std::optional<LocalText> address_problem(const boost::json::object& address, bool strict);

// Amount in German notation ("1.234,50").
std::string german_number(double value, int decimals);

// Today's date (UTC).
std::chrono::sys_days today_utc();

}  // namespace qv::chat
