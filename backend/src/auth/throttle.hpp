// Growing delays against guessing of passwords, codes and SMS codes. Counters live in the database,
// so every process behind a load balancer sees the same ones.
//
//   auth::Throttle throttle(config.throttle_base_delay);
//   db.write([&](auto& tx) { throttle.begin_attempt(tx, req, {auth::account_key("sms", uid),
//   auth::address_key(req)}); });
//   ... check the secret outside the transaction ...
//   if (ok) db.write([&](auto& tx) { throttle.succeeded(tx, {account key}, {address key}); });
//
// begin_attempt counts the attempt as failed before it is checked (so parallel guesses cannot slip
// through before their failures are recorded) and answers 429 with Retry-After while a key waits.
// A few free attempts per key, then the wait doubles with each failure, capped: never a permanent
// lock-out of the real owner.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "http/message.hpp"
#include "store/database.hpp"

namespace qv::auth {

struct ThrottleKey {
    std::string key;
    int free_attempts;
};

ThrottleKey account_key(std::string_view kind, std::string_view account);  // 3 free attempts
ThrottleKey address_key(std::string_view kind, const http::Request& req);  // 20 free attempts

class Throttle {
public:
    explicit Throttle(std::chrono::milliseconds base_delay) : base_delay_(base_delay) {}

    void begin_attempt(store::Transaction& tx, const http::Request& req,
                       const std::vector<ThrottleKey>& keys) const;
    // Clears the account's counter and takes back the attempt from the address's.
    void succeeded(store::Transaction& tx, const ThrottleKey& account, const ThrottleKey& address) const;

private:
    std::chrono::milliseconds base_delay_;
};

}  // namespace qv::auth
