// The address record the client sends and receives, and the text rules every place source shares.
#pragma once

#include <boost/json/object.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "http/message.hpp"

namespace qv::places {

struct Address {
    std::string street;
    std::string number;
    std::string number_addition;
    std::string supplement;
    std::string zip;
    std::string city;
    std::string state;         // German addresses: "BW" … "TH"; elsewhere free text
    std::string country;       // ISO code, "DE"
    std::string country_long;  // German name, "Deutschland"
    std::optional<double> latitude;
    std::optional<double> longitude;

    bool german() const;
};

inline constexpr std::string_view germany_long = "Deutschland";

// Empty texts and missing coordinates are left out.
boost::json::object address_json(const Address& address);
// The "address" object of a request (400 for wrong types, overlong or control-character texts).
Address address_from_json(const http::Request& req, const boost::json::object& json);

// Splits "5a" / "12 b" / "7-9" into the number and its addition; empty when `text` has no leading digits.
std::pair<std::string, std::string> split_house_number(std::string_view text);

// Lower-case search form: umlauts as "ae"/"oe"/"ue", "ß" as "ss", other accents dropped, punctuation
// as blanks, blanks collapsed. Expects text that passed `checked_query`.
std::string fold(std::string_view text);

// A search text as typed: trimmed, 1 to 200 bytes, Latin script only (400 otherwise).
std::string checked_query(const http::Request& req, std::string_view text, std::string_view field);

}  // namespace qv::places
