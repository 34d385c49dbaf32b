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
#include "outbox/queue.hpp"

namespace qv::account {

struct AccountContext {
    ServiceContext& service;
    std::shared_ptr<outbox::Outbox> outbox;   // push messages go out at once, on the request's thread
    std::unique_ptr<outbox::Queue> outgoing;  // mail and SMS go out after the commit (queue.hpp)
    auth::Throttle throttle;
    ClientConfig client_config;

    // The user named by "{uid}" (404 when it was deleted meanwhile).
    auth::User load_user(store::Transaction& tx, const http::Request& req, const std::string& id) const;

    // Every route that mails someone: a few mails go out at once, then each further one waits longer
    // (per recipient and per client), so nobody can flood a mailbox through us. Call it before looking
    // the recipient up, so the answers (429 included) do not tell whether an account exists.
    void throttle_mail(store::Transaction& tx, const http::Request& req, std::string_view recipient) const;

    // Queues the message in the request's write; call `outgoing->wake()` once the write returned.
    void queue(store::Transaction& tx, const outbox::Mail& mail) const { outgoing->add(tx, mail); }
    void queue(store::Transaction& tx, const outbox::Sms& sms) const { outgoing->add(tx, sms); }

    // Hands a push message to the outbox at once; 503 when that fails.
    void deliver(const http::Request& req, const outbox::Push& push) const;
};

}  // namespace qv::account
