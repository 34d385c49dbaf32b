// Registration of an anonymous account (decided in the chat): the account gets its e-mail address
// and, optionally, a password, and waits in state "pending" until the mailed link confirms the
// address (GET email?confirm=...).
//
//   auto mail = db.write([&](auto& tx) { return account::register_account(tx, config, user_id, email, hash);
//   }); outbox.send(mail);  // after the commit
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "config/config.hpp"
#include "http/message.hpp"
#include "outbox/outbox.hpp"
#include "store/database.hpp"

namespace qv::account {

// Thrown when the address belongs to another account.
class AddressInUse : public std::runtime_error {
public:
    AddressInUse() : std::runtime_error("the e-mail address is in use") {}
};

// `email` must already be checked (input.hpp) and `password_hash` made by auth::hash_password
// (empty: the account signs in by mailed codes). Returns the activation mail to send after commit.
// Throws AddressInUse, and std::invalid_argument for an account that is not anonymous.
outbox::Mail register_account(store::Transaction& tx, const Config& config, const std::string& user_id,
                              const std::string& email, const std::string& password_hash);

// The anonymous user gave its address in the chat: registers it without a password (it signs in by
// mailed codes). Nothing for an account that is no longer anonymous. Throws AddressInUse, and 400
// for an address that is not one.
std::optional<outbox::Mail> register_from_chat(store::Transaction& tx, const Config& config,
                                               const http::Request& req, const std::string& user_id,
                                               std::string_view email);

}  // namespace qv::account
