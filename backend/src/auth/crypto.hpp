// Small wrappers over libsodium for secrets: random tokens, their stored form, Argon2id passwords.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace qv::auth {

// Initialises libsodium; safe to call more than once. Throws when the library cannot start.
void init_crypto();

// `bytes` random bytes as URL-safe Base64 without padding.
std::string random_token(std::size_t bytes = 32);
// A random decimal code of `digits` digits (leading zeros kept).
std::string random_digits(int digits);
// `count` random lower-case letters a–z.
std::string random_letters(int count);
// A random identifier for records (hex).
std::string random_id();

// The stored form of a high-entropy token (BLAKE2b-256, hex). Tokens are never stored in the clear.
std::string token_hash(std::string_view token);

// Seals `plain` so that only a holder of `token` can open it again (XSalsa20-Poly1305 under a key
// derived from the token with its own context: the stored hash of the token does not give the key).
std::string seal_for_token(std::string_view token, std::string_view plain);
// The sealed text, or empty when `sealed` was not sealed for `token` or was altered.
std::optional<std::string> open_with_token(std::string_view token, std::string_view sealed);

// Argon2id in libsodium's self-describing string form.
std::string hash_password(std::string_view password);
bool verify_password(std::string_view stored_hash, std::string_view password);
// Spends the same time as a failed verification, so unknown accounts do not answer faster.
void burn_password_check(std::string_view password);

bool constant_time_equal(std::string_view a, std::string_view b);

std::int64_t now_ms();

}  // namespace qv::auth

namespace qv::auth {
// Splits an "Authorization: Basic ..." header into user and password (RFC 7617); empty when the
// header is missing, not Basic, not Base64 or has no colon.
std::optional<std::pair<std::string, std::string>> basic_credentials(std::optional<std::string_view> header);
}  // namespace qv::auth
