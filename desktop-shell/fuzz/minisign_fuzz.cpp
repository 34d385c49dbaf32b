// Feeds arbitrary text to the public-key and signature parsers and, when both parse, to the verifier.
// The input is split at the first NUL byte: key text before it, signature text after it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/minisign.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view keyText = input.substr(0, split);
    const std::string_view signatureText = split == std::string_view::npos ? input : input.substr(split + 1);

    std::optional<qv::minisign::PublicKey> key;
    try {
        key = qv::minisign::parsePublicKey(keyText);
    } catch (const qv::minisign::Error&) {
    }
    try {
        (void)qv::minisign::parsePublicKeyBase64(keyText);
    } catch (const qv::minisign::Error&) {
    }
    try {
        const qv::minisign::Signature signature = qv::minisign::parseSignature(signatureText);
        if (key) qv::minisign::verify(*key, signature, std::span(data, size));
    } catch (const qv::minisign::Error&) {
    }
    return 0;
}
