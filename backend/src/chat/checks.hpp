// Server-side checks that answer inputs ask for by name ("checkType"): the body is
// {"type", "value", "options"}, the answer {"result", "userMessage", "internalMessage"} and, for
// forms, per-line "errors" and "warnings" under "form".
#pragma once

#include <boost/json/object.hpp>
#include <stdexcept>

#include "chat/content.hpp"

namespace qv::chat {

// A check that does not exist or a value of the wrong shape for it.
class UnknownCheck : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Known names: "email", "idnr", "iban", "address", "form" (wage tax statement plausibility).
boost::json::object run_check(const boost::json::object& body, Lang lang);

}  // namespace qv::chat
