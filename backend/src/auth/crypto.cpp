/*
 * Wraps libsodium for authentication. It produces random tokens, digits, letters and hex ids, and
 * makes BLAKE2b hex digests used to store and look up tokens. It also seals text with a key
 * derived from a token, hashes and verifies passwords with Argon2id, compares in constant time,
 * and parses HTTP Basic credentials. libsodium requires init_crypto (sodium_init) to run before
 * the other functions.
 */
#include "auth/crypto.hpp"

#include <sodium.h>

#include <array>
#include <chrono>
#include <stdexcept>
#include <vector>

namespace qv::auth {

namespace {
// Argon2id cost: 2 passes over 19 MiB, a common recommendation for interactive sign-in.
constexpr unsigned long long password_ops = 2;
// 19 × 1024 × 1024 = 19,922,944 bytes.
constexpr std::size_t password_mem = 19u * 1024u * 1024u;
}  // namespace

void init_crypto() {
    // sodium_init returns 1 when libsodium is already initialised, so only a negative result
    // throws and a second call is harmless.
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
}

std::string random_token(std::size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    randombytes_buf(raw.data(), raw.size());
    // The encoded length counts a terminating NUL (24 bytes give 32 characters plus one), which
    // the resize then cuts off.
    std::string out(sodium_base64_encoded_len(bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(out.data(), out.size(), raw.data(), raw.size(),
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    out.resize(out.find('\0'));
    return out;
}

std::string random_digits(int digits) {
    std::string out;
    // randombytes_uniform draws evenly from 0–9 without modulo bias.
    for (int i = 0; i < digits; ++i) out += static_cast<char>('0' + randombytes_uniform(10));
    return out;
}

std::string random_letters(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += static_cast<char>('a' + randombytes_uniform(26));
    return out;
}

std::string random_id() {
    unsigned char raw[16];
    randombytes_buf(raw, sizeof raw);
    char hex[33];
    sodium_bin2hex(hex, sizeof hex, raw, sizeof raw);
    // 16 random bytes give 32 hex characters; the 33rd byte of the buffer holds the NUL.
    return std::string(hex, 32);
}

std::string token_hash(std::string_view token) {
    unsigned char digest[32];
    // This is an unkeyed 32-byte BLAKE2b hash, so the same token always gives the same
    // 64-character hex digest, which can be looked up.
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()),
                       token.size(), nullptr, 0);
    char hex[65];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return std::string(hex, 64);
}

namespace {

using SealKey = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

SealKey seal_key(std::string_view token) {
    static constexpr std::string_view context = "quorvanta sealed for a token";
    SealKey key;
    // The context string is the BLAKE2b key and the token is the input, giving one secretbox key
    // of crypto_secretbox_KEYBYTES bytes per token.
    crypto_generichash(key.data(), key.size(), reinterpret_cast<const unsigned char*>(token.data()),
                       token.size(), reinterpret_cast<const unsigned char*>(context.data()), context.size());
    return key;
}

}  // namespace

std::string seal_for_token(std::string_view token, std::string_view plain) {
    const auto key = seal_key(token);
    // The layout is the random nonce, then the MAC and ciphertext as written by
    // crypto_secretbox_easy. E.g. 10 plaintext bytes make 24 + 16 + 10 = 50 bytes before base64.
    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size());
    randombytes_buf(box.data(), crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), box.data(),
                          key.data());
    std::string out(sodium_base64_encoded_len(box.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(out.data(), out.size(), box.data(), box.size(),
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    out.resize(out.find('\0'));
    return out;
}

std::optional<std::string> open_with_token(std::string_view token, std::string_view sealed) {
    // The decoded form is never longer than the base64 text, so sealed.size() bytes are enough.
    std::vector<unsigned char> box(sealed.size());
    std::size_t length = 0;
    if (sodium_base642bin(box.data(), box.size(), sealed.data(), sealed.size(), nullptr, &length, nullptr,
                          sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0 ||
        length < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return std::nullopt;
    const auto key = seal_key(token);
    // E.g. 50 decoded bytes leave 50 − 24 − 16 = 10 plaintext bytes.
    std::string plain(length - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
    // A wrong token or altered text fails the MAC check and yields nullopt.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                   box.data() + crypto_secretbox_NONCEBYTES,
                                   length - crypto_secretbox_NONCEBYTES, box.data(), key.data()) != 0)
        return std::nullopt;
    return plain;
}

std::string hash_password(std::string_view password) {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), password_ops, password_mem,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    // libsodium NUL-terminates out, and the string is copied up to that NUL.
    return out;
}

bool verify_password(std::string_view stored_hash, std::string_view password) {
    // An empty stored hash returns false without any hashing. A length of STRBYTES or more cannot
    // fit libsodium's terminated buffer.
    if (stored_hash.empty() || stored_hash.size() >= crypto_pwhash_STRBYTES) return false;
    std::string hash(stored_hash);  // needs a terminated string
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

void burn_password_check(std::string_view password) {
    // The dummy hash is computed once, on the first call. Each call then does a full Argon2id
    // verification whose result is discarded, costing about as much as checking a real password.
    static const std::string dummy = hash_password("not a real password");
    verify_password(dummy, password);
}

bool constant_time_equal(std::string_view a, std::string_view b) {
    // Unequal lengths return early; equal lengths are compared by sodium_memcmp in constant time.
    if (a.size() != b.size()) return false;
    return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::int64_t now_ms() {
    // Milliseconds since the epoch of std::chrono::system_clock.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace qv::auth

namespace qv::auth {
std::optional<std::pair<std::string, std::string>> basic_credentials(std::optional<std::string_view> header) {
    // Accepts headers of 7 to 4,096 characters whose first six are "Basic ", "basic " or "BASIC ".
    // Other mixed cases are refused.
    if (!header || header->size() < 7 || header->size() > 4096) return std::nullopt;
    auto scheme = header->substr(0, 6);
    if (!(scheme == "Basic " || scheme == "basic " || scheme == "BASIC ")) return std::nullopt;
    auto encoded = header->substr(6);
    while (!encoded.empty() && encoded.front() == ' ') encoded.remove_prefix(1);
    std::string decoded(encoded.size(), '\0');
    std::size_t length = 0;
    const char* end = nullptr;
    // end must reach the end of the input, so trailing characters after the base64 fail. E.g.
    // "Basic dTpw" decodes to "u:p".
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(decoded.data()), decoded.size(), encoded.data(),
                          encoded.size(), nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != encoded.data() + encoded.size())
        return std::nullopt;
    decoded.resize(length);
    auto colon = decoded.find(':');
    if (colon == std::string::npos) return std::nullopt;
    // The split is at the first colon, so a password may contain colons: "u:p:q" gives ("u",
    // "p:q").
    return std::make_pair(decoded.substr(0, colon), decoded.substr(colon + 1));
}
}  // namespace qv::auth
