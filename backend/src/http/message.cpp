/*
 * Implements the transport-neutral message types: method names for logs and Allow headers, a
 * header list with case-insensitive lookup, request accessors that throw when a route parameter or
 * sign-in is missing, and builders for JSON and empty answers. Headers keeps insertion order in a
 * vector, so add allows repeated names while set first drops every entry of that name.
 */
#include "http/message.hpp"

#include <algorithm>
#include <boost/json/serialize.hpp>
#include <cctype>

#include "http/errors.hpp"

namespace qv::http {

namespace {
// Sizes must match before any byte is compared, so a prefix never matches. The cast to unsigned
// char keeps bytes above 127 from reaching std::tolower as negative values.
bool iequals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

std::string_view method_name(Method m) {
    switch (m) {
        case Method::get:
            return "GET";
        case Method::post:
            return "POST";
        case Method::put:
            return "PUT";
        case Method::patch:
            return "PATCH";
        case Method::del:
            return "DELETE";
        case Method::options:
            return "OPTIONS";
        case Method::head:
            return "HEAD";
        case Method::other:
            break;
    }
    return "OTHER";
}

void Headers::add(std::string name, std::string value) {
    items_.emplace_back(std::move(name), std::move(value));
}

void Headers::set(std::string name, std::string value) {
    std::erase_if(items_, [&](const auto& item) { return iequals(item.first, name); });
    add(std::move(name), std::move(value));
}

// Returns the first matching entry, so later duplicates added with add are never seen. The view
// points into items_ and is invalid once set or add changes the vector.
std::optional<std::string_view> Headers::get(std::string_view name) const {
    for (const auto& [key, value] : items_)
        if (iequals(key, name)) return std::string_view(value);
    return std::nullopt;
}

// Matching is case-sensitive, and the first pair wins when a key repeats.
std::optional<std::string> Request::query_param(std::string_view name) const {
    for (const auto& [key, value] : query)
        if (key == name) return value;
    return std::nullopt;
}

const std::string& Request::param(std::string_view name) const {
    auto it = params.find(name);
    // A missing parameter means the handler asks for a name its route pattern lacks. logic_error
    // is not an Error, so the pipeline answers it with a 500 rather than a 400.
    if (it == params.end()) throw std::logic_error("route has no parameter " + std::string(name));
    return it->second;
}

const std::string& Request::authenticated_user() const {
    if (!user_id) throw unauthorized(text("Anmeldung erforderlich.", "Authentication required."));
    return *user_id;
}

Response Response::json(const boost::json::value& body, int status) {
    return json(boost::json::serialize(body), status);
}

Response Response::json(std::string serialized_body, int status) {
    Response res;
    res.status = status;
    res.headers.add("Content-Type", "application/json");
    res.body = std::move(serialized_body);
    return res;
}

// No Content-Type and an empty body.
Response Response::no_content() {
    Response res;
    res.status = 204;
    return res;
}

}  // namespace qv::http
