// Failures a handler throws; the pipeline turns them into {"error":{"message":...}} with the status.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace qv::http {

// Error carries an HTTP status and any extra response headers along with the message, which
// runtime_error keeps and what() returns. Pipeline::failure turns it into the JSON error body and
// copies each header with set, so these headers replace any earlier ones of the same name.
class Error : public std::runtime_error {
public:
    Error(int status, std::string message, std::vector<std::pair<std::string, std::string>> headers = {})
        : std::runtime_error(message), status_(status), headers_(std::move(headers)) {}

    int status() const { return status_; }
    const std::vector<std::pair<std::string, std::string>>& headers() const { return headers_; }

private:
    // Any int is accepted and is not checked against valid HTTP codes; the helpers below fix the
    // usual ones.
    int status_;
    std::vector<std::pair<std::string, std::string>> headers_;
};

inline Error bad_request(std::string message) {
    return Error(400, std::move(message));
}
inline Error unauthorized(std::string message) {
    // A 401 always carries "WWW-Authenticate: Bearer" so the client learns which scheme to retry
    // with.
    return Error(401, std::move(message), {{"WWW-Authenticate", "Bearer"}});
}
inline Error payment_required(std::string message) {
    return Error(402, std::move(message));
}
inline Error forbidden(std::string message) {
    return Error(403, std::move(message));
}
inline Error not_found(std::string message) {
    return Error(404, std::move(message));
}
inline Error not_acceptable(std::string message) {
    return Error(406, std::move(message));
}
inline Error conflict(std::string message) {
    return Error(409, std::move(message));
}
inline Error gone(std::string message) {
    return Error(410, std::move(message));
}
inline Error payload_too_large(std::string message) {
    return Error(413, std::move(message));
}
inline Error unprocessable(std::string message) {
    return Error(422, std::move(message));
}
inline Error locked(std::string message) {
    return Error(423, std::move(message));
}
inline Error precondition_required(std::string message) {
    return Error(428, std::move(message));
}
// The wait becomes a plain decimal header, e.g. 30 gives "Retry-After: 30"; the pipeline's CORS
// setup exposes this header to browser scripts.
inline Error too_many_requests(std::string message, long retry_after_seconds) {
    return Error(429, std::move(message), {{"Retry-After", std::to_string(retry_after_seconds)}});
}
inline Error service_unavailable(std::string message) {
    return Error(503, std::move(message));
}

}  // namespace qv::http
