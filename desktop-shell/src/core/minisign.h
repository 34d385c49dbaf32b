// Verification of minisign signatures (Ed25519; "ED" signs the BLAKE2b-512 hash of the file, legacy "Ed"
// the file itself; a second signature covers the trusted comment).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qv::minisign {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using KeyId = std::array<std::uint8_t, 8>;

struct PublicKey {
    KeyId keyId{};
    std::array<std::uint8_t, 32> key{};
};

struct Signature {
    bool prehashed = true;
    KeyId keyId{};
    std::array<std::uint8_t, 64> signature{};
    std::string trustedComment;
    std::array<std::uint8_t, 64> globalSignature{};
};

// A public-key file: an optional "untrusted comment:" line and the Base64 key line.
PublicKey parsePublicKey(std::string_view fileText);
// The same file, itself Base64-encoded (how the build configuration carries it).
PublicKey parsePublicKeyBase64(std::string_view base64);
// A .minisig file: untrusted comment, signature line, "trusted comment:" line, global signature line.
Signature parseSignature(std::string_view fileText);

// Throws Error unless `signature` is a valid signature of `data` and its trusted comment by `key`.
void verify(const PublicKey& key, const Signature& signature, std::span<const std::uint8_t> data);

}  // namespace qv::minisign
