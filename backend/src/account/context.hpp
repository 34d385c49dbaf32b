// What the account handlers share: the service, the outbox, the throttle and the client configuration.
// Built once when the routes are registered and alive as long as the router.
#pragma once

#include <memory>

#include "account/client_config.hpp"
#include "auth/throttle.hpp"
#include "auth/users.hpp"
#include "core/context.hpp"
#include "http/message.hpp"
#include "outbox/outbox.hpp"

namespace qv::account {

struct AccountContext {
    ServiceContext& service;
    std::unique_ptr<outbox::Outbox> outbox;
    auth::Throttle throttle;
    ClientConfig client_config;

    // The user named by "{uid}" (404 when it was deleted meanwhile).
    auth::User load_user(store::Transaction& tx, const http::Request& req, const std::string& id) const;

    // Mails anyone can have sent to an address: a few go out at once, then each further one waits
    // longer (per address and per client), so nobody can flood a mailbox through us. Counted
    // whether or not an account exists, so the answers do not tell.
    void throttle_open_mail(store::Transaction& tx, const http::Request& req,
                            std::string_view recipient) const;

    // Hands a message to the outbox after its transaction committed; 503 when that fails.
    void deliver(const http::Request& req, const outbox::Mail& mail) const;
    void deliver(const http::Request& req, const outbox::Sms& sms) const;
    void deliver(const http::Request& req, const outbox::Push& push) const;
};

}  // namespace qv::account
