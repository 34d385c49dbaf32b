// Transport-neutral request and answer types. Handlers see only these, so they run in tests without
// sockets and domain code never includes the (slow to compile) networking headers.
#pragma once

#include <boost/json/value.hpp>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv::http {

enum class Method { get, post, put, patch, del, options, head, other };

std::string_view method_name(Method m);

// Header names compare case-insensitively.
class Headers {
public:
    void add(std::string name, std::string value);
    void set(std::string name, std::string value);
    std::optional<std::string_view> get(std::string_view name) const;
    const std::vector<std::pair<std::string, std::string>>& all() const { return items_; }

private:
    std::vector<std::pair<std::string, std::string>> items_;
};

// Language of texts the service produces for this request ("de" is the base locale).
enum class Language { de, en };

struct Request {
    Method method = Method::get;
    std::vector<std::string> path;                           // decoded segments, without empty ones
    std::vector<std::pair<std::string, std::string>> query;  // decoded, debug parameters removed
    Headers headers;
    std::string body;
    std::string client_address;

    // Filled by the pipeline before the handler runs.
    std::string request_id;
    Language language = Language::de;
    std::map<std::string, std::string, std::less<>> params;  // path parameters of the matched route
    std::optional<std::string> user_id;                      // set when a valid bearer token was sent

    std::optional<std::string> query_param(std::string_view name) const;
    const std::string& param(std::string_view name) const;  // throws when the route has no such parameter
    // The signed-in user; answers 401 when the request carried no valid bearer token.
    const std::string& authenticated_user() const;
    // Picks the text in the request's language.
    std::string text(std::string_view german, std::string_view english) const {
        return std::string(language == Language::en ? english : german);
    }
};

struct Response {
    int status = 200;
    Headers headers;
    std::string body;

    static Response json(const boost::json::value& body, int status = 200);
    static Response json(std::string serialized_body, int status = 200);
    static Response no_content();
};

}  // namespace qv::http
