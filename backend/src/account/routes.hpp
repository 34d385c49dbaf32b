// The account routes, one registration function per family. Shared by module.cpp only.
#pragma once

#include <boost/json/object.hpp>
#include <chrono>
#include <memory>
#include <string_view>

#include "account/context.hpp"
#include "auth/codes.hpp"
#include "http/router.hpp"

namespace qv::account {

// Purposes of one-time codes (auth/codes.hpp) issued here.
inline constexpr std::string_view confirm_email_purpose = "email-confirm";
inline constexpr std::string_view change_email_purpose = "email-change";
inline constexpr std::string_view password_purpose = "password-set";
inline constexpr std::string_view delete_password_purpose = "password-delete";
inline constexpr std::string_view delete_account_purpose = "account-delete";
inline constexpr std::string_view sms_purpose = "sms";

inline constexpr std::chrono::seconds sign_in_code_ttl{15 * 60};
inline constexpr std::chrono::seconds confirm_email_ttl{7 * 24 * 3600};
inline constexpr std::chrono::seconds link_code_ttl{24 * 3600};
inline constexpr std::chrono::seconds sms_code_ttl{10 * 60};

using SharedContext = std::shared_ptr<AccountContext>;

// A route handler of (request, context) bound to the shared context, which it keeps alive.
template <class F>
http::Handler with(const SharedContext& ctx, F f) {
    return [ctx, f](http::Request& req) { return f(req, *ctx); };
}

void add_sign_in_routes(http::Router& router, const SharedContext& ctx);
void add_profile_routes(http::Router& router, const SharedContext& ctx);
void add_email_routes(http::Router& router, const SharedContext& ctx);
void add_password_routes(http::Router& router, const SharedContext& ctx);
void add_deletion_routes(http::Router& router, const SharedContext& ctx);
void add_device_routes(http::Router& router, const SharedContext& ctx);
void add_sms_routes(http::Router& router, const SharedContext& ctx);

// Answers a failed check of a mailed code: 410 when it expired, 428 when it is unknown or used.
[[noreturn]] void reject_code(const http::Request& req, const auth::CodeCheck& check);

// The body as a JSON object, an empty body counting as {}.
boost::json::object json_body_or_empty(const http::Request& req);

}  // namespace qv::account
