/*
 * Parses minisign public-key and signature text into fixed-size byte fields and checks a detached
 * Ed25519 signature. Both parsers split lines with splitLines, Base64-decode with decodeBase64 and
 * test exact lengths before copyTo slices the fields out. verify takes both parsed results plus
 * the data and reports every failure by throwing Error, returning normally only when both
 * signatures hold.
 */
#include "core/minisign.h"

#include <sodium.h>

#include <algorithm>
#include <vector>

namespace qv::minisign {

namespace {

constexpr std::string_view kUntrusted = "untrusted comment:";
constexpr std::string_view kTrusted = "trusted comment: ";

// sodium_init returns 1 when the library is already initialised, so calling this before each
// verification is harmless; only a negative result throws.
void ensureSodium() {
    if (sodium_init() < 0) throw Error("libsodium could not be initialised");
}

std::vector<std::uint8_t> decodeBase64(std::string_view text, const char* what) {
    // Room for the decoded bytes with slack: a 56-character key line gives 56 / 4 * 3 + 3 = 45
    // bytes for the 42 it decodes to.
    std::vector<std::uint8_t> out(text.size() / 4 * 3 + 3);
    size_t length = 0;
    const char* end = nullptr;
    // The decoder must stop exactly at the end of the text, so any characters left after valid
    // Base64 are rejected too.
    if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size()) {
        throw Error(std::string("malformed Base64 in ") + what);
    }
    out.resize(length);
    return out;
}

// Interior empty lines are kept and trailing ones dropped, so "a\r\nb\n\n" gives "a" and "b".
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// No bounds are checked here; every caller tests the decoded length before copying.
template <size_t N>
void copyTo(std::array<std::uint8_t, N>& out, const std::vector<std::uint8_t>& in, size_t from) {
    std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(from), N, out.begin());
}

}  // namespace

PublicKey parsePublicKey(std::string_view fileText) {
    std::vector<std::string_view> lines = splitLines(fileText);
    if (!lines.empty() && lines.front().starts_with(kUntrusted)) lines.erase(lines.begin());
    if (lines.size() != 1) throw Error("a public key is one key line after an optional comment");
    const std::vector<std::uint8_t> raw = decodeBase64(lines.front(), "the public key");
    // Two algorithm bytes, an 8-byte key id and the 32-byte key, in that order, which fixes the
    // offsets 2 and 10 below.
    if (raw.size() != 2 + 8 + 32) throw Error("the public key has the wrong length");
    if (raw[0] != 'E' || raw[1] != 'd') throw Error("the public key is not an Ed25519 key");
    PublicKey key;
    copyTo(key.keyId, raw, 2);
    copyTo(key.key, raw, 10);
    return key;
}

PublicKey parsePublicKeyBase64(std::string_view base64) {
    const std::vector<std::uint8_t> file = decodeBase64(base64, "the configured public key");
    return parsePublicKey(std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
}

Signature parseSignature(std::string_view fileText) {
    const std::vector<std::string_view> lines = splitLines(fileText);
    // The layout is positional, so a blank line inside the file changes the count and is refused.
    if (lines.size() != 4 || !lines[0].starts_with(kUntrusted) || !lines[2].starts_with(kTrusted))
        throw Error("a signature has four lines: comment, signature, trusted comment, global signature");

    const std::vector<std::uint8_t> raw = decodeBase64(lines[1], "the signature");
    if (raw.size() != 2 + 8 + 64) throw Error("the signature has the wrong length");
    Signature signature;
    if (raw[0] == 'E' && raw[1] == 'D') {
        signature.prehashed = true;
    } else if (raw[0] == 'E' && raw[1] == 'd') {
        signature.prehashed = false;
    } else {
        throw Error("unknown signature algorithm");
    }
    copyTo(signature.keyId, raw, 2);
    copyTo(signature.signature, raw, 10);

    signature.trustedComment = std::string(lines[2].substr(kTrusted.size()));
    const std::vector<std::uint8_t> global = decodeBase64(lines[3], "the global signature");
    if (global.size() != 64) throw Error("the global signature has the wrong length");
    copyTo(signature.globalSignature, global, 0);
    return signature;
}

void verify(const PublicKey& key, const Signature& signature, std::span<const std::uint8_t> data) {
    ensureSodium();
    // Checked before any cryptography, so a signature from another key fails with its own message.
    if (key.keyId != signature.keyId) throw Error("the signature was made with another key");

    std::array<std::uint8_t, crypto_generichash_BYTES_MAX> hash{};
    std::span<const std::uint8_t> message = data;
    if (signature.prehashed) {
        crypto_generichash(hash.data(), hash.size(), data.data(), data.size(), nullptr, 0);
        message = hash;
    }
    if (crypto_sign_verify_detached(signature.signature.data(), message.data(), message.size(),
                                    key.key.data()) != 0)
        throw Error("the signature does not match the file");

    // The global signature covers the 64 signature bytes followed by the comment bytes, which ties
    // the trusted comment to this one file signature.
    std::vector<std::uint8_t> global(signature.signature.begin(), signature.signature.end());
    global.insert(global.end(), signature.trustedComment.begin(), signature.trustedComment.end());
    if (crypto_sign_verify_detached(signature.globalSignature.data(), global.data(), global.size(),
                                    key.key.data()) != 0)
        throw Error("the trusted comment's signature does not match");
}

}  // namespace qv::minisign
