// The texts of account mails and SMS, in the account's language, with links into the web
// application (the configured public address) in the forms the client's deep links expect.
#pragma once

#include <string>
#include <string_view>

#include "auth/users.hpp"
#include "config/config.hpp"
#include "outbox/outbox.hpp"

namespace qv::account {

enum class AccountMail {
    sign_in,          // one-time sign-in code, also as a link
    activation,       // confirm the address of a new account
    confirm_email,    // confirm a new address
    change_email,     // to the old address: start the code-only change
    set_password,     // set a first password
    reset_password,   // forgotten password
    delete_password,  // switch to code-only sign-in
    delete_account,   // code-only account deletion
};

// `to`: the recipient (the new address for confirm_email, else the account's address).
outbox::Mail account_mail(const Config& config, AccountMail kind, const auth::User& user, std::string_view to,
                          std::string_view code);

// `app_hash`: optional hash of the client app that lets the phone read the code itself.
outbox::Sms sms_code_message(const auth::User& user, std::string_view number, std::string_view code,
                             std::string_view app_hash);

}  // namespace qv::account
