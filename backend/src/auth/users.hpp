// The user record shared by sign-in and the account domain. The account domain may add columns to
// the `users` table through its own migrations and extend the JSON it answers with.
#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "store/database.hpp"

namespace qv::auth {

struct User {
    std::string id;
    std::string state;  // "temporary", "pending" (e-mail not confirmed) or "active"
    std::string email;  // lower case; empty for temporary accounts
    std::string new_email;
    std::string password_hash;  // empty: signs in by code only
    std::string forename;
    std::string surname;
    std::string language = "de";
    std::string verification = "unverified";
    bool news_email_notifications = false;
    bool tips_email_notifications = false;
    bool reminders_email_notifications = false;
    bool invite_code_disabled = false;
    std::int64_t added_ms = 0;
    std::int64_t changed_ms = 0;
};

// Trimmed and lower-cased, the form e-mail addresses are stored and compared in.
std::string normalize_email(std::string_view email);

std::optional<User> find_user(store::Transaction& tx, const std::string& id);
std::optional<User> find_user_by_email(store::Transaction& tx, std::string_view email);

// Inserts `user` with a new id and time stamps (UniqueViolation when the e-mail is taken).
User create_user(store::Transaction& tx, User user);

// The record as clients read it (lists the client expects are present, even when empty).
boost::json::object user_json(const User& user);

}  // namespace qv::auth
