/*
 * Checks minisign parsing and verification against signatures from MinisignTool, which is created
 * once for the suite and holds one key pair. Both prehashed and legacy modes are covered. Valid
 * signatures pass. Any change to the data, signature, trusted comment, global signature, algorithm
 * or key id makes verification throw minisign::Error, and so does any malformed signature or key
 * text.
 */
#include "core/minisign.h"

#include <gtest/gtest.h>

#include <span>

#include "support/minisign_tool.h"

namespace qv {
namespace {

using test::MinisignTool;

// Views the array's bytes without copying, so the span is valid only while data lives and stays
// unchanged.
std::span<const std::uint8_t> bytes(const QByteArray& data) {
    return {reinterpret_cast<const std::uint8_t*>(data.constData()), static_cast<size_t>(data.size())};
}

// A line of a .minisig file, decoded, changed and encoded again.
QByteArray withLineBytes(const QByteArray& signatureFile, int line,
                         const std::function<void(QByteArray&)>& change) {
    // The chosen line is decoded from Base64, edited by change and encoded again. The file stays
    // well-formed and only the bytes of that line differ.
    QList<QByteArray> lines = signatureFile.split('\n');
    QByteArray raw = QByteArray::fromBase64(lines[line]);
    change(raw);
    lines[line] = raw.toBase64();
    return lines.join('\n');
}

class MinisignTest : public ::testing::Test {
protected:
    // All tests in the suite share this tool, and it is deleted after the last one, so every
    // signature comes from the same key.
    static void SetUpTestSuite() { tool_ = new MinisignTool(); }
    static void TearDownTestSuite() { delete tool_; }

    // Both texts are parsed on every call, and any exception from parsing or verifying passes
    // straight to the caller.
    void verify(const QByteArray& signatureFile, const QByteArray& data) const {
        minisign::verify(minisign::parsePublicKey(tool_->publicKeyFile().toStdString()),
                         minisign::parseSignature(signatureFile.toStdString()), bytes(data));
    }

    static MinisignTool* tool_;
    const QByteArray package_ = QByteArray("quorvanta update package ") + QByteArray(100000, '\x7f');
};
MinisignTool* MinisignTest::tool_ = nullptr;

TEST_F(MinisignTest, AcceptsSignaturesOfTheReferenceToolInBothModes) {
    for (bool legacy : {false, true}) {
        SCOPED_TRACE(legacy ? "legacy" : "prehashed");
        const QByteArray signature = tool_->sign(package_, "version:3.3.0 file:quorvanta", legacy);
        EXPECT_NO_THROW(verify(signature, package_));
        const minisign::Signature parsed = minisign::parseSignature(signature.toStdString());
        EXPECT_EQ(parsed.prehashed, !legacy);
        EXPECT_EQ(parsed.trustedComment, "version:3.3.0 file:quorvanta");
    }
}

TEST_F(MinisignTest, AcceptsTheKeyInTheFormTheBuildConfigurationCarries) {
    const QByteArray signature = tool_->sign(package_, "version:3.3.0");
    const auto key = minisign::parsePublicKeyBase64(tool_->publicKeyBase64().toStdString());
    EXPECT_NO_THROW(
        minisign::verify(key, minisign::parseSignature(signature.toStdString()), bytes(package_)));
}

TEST_F(MinisignTest, RefusesAnyChangeToFileSignatureOrTrustedComment) {
    for (bool legacy : {false, true}) {
        SCOPED_TRACE(legacy ? "legacy" : "prehashed");
        const QByteArray signature = tool_->sign(package_, "version:3.3.0", legacy);

        QByteArray changedFile = package_;
        // In both modes, a single bit flipped at byte 500 must fail, and so must one appended
        // byte.
        changedFile[500] = static_cast<char>(changedFile[500] ^ 1);
        EXPECT_THROW(verify(signature, changedFile), minisign::Error);
        EXPECT_THROW(verify(signature, package_ + "x"), minisign::Error);

        const QByteArray changedSignature =
            withLineBytes(signature, 1, [](QByteArray& raw) { raw[20] = char(raw[20] ^ 1); });
        EXPECT_THROW(verify(changedSignature, package_), minisign::Error);

        QByteArray changedComment = signature;
        // The trusted comment is covered by the global signature on the last line, so editing the
        // comment text alone is refused.
        changedComment.replace("version:3.3.0", "version:9.9.9");
        EXPECT_THROW(verify(changedComment, package_), minisign::Error);

        const QByteArray changedGlobal =
            withLineBytes(signature, 3, [](QByteArray& raw) { raw[0] = char(raw[0] ^ 1); });
        EXPECT_THROW(verify(changedGlobal, package_), minisign::Error);

        // Claiming the other algorithm does not make the signature match.
        const QByteArray otherAlgorithm =
            withLineBytes(signature, 1, [legacy](QByteArray& raw) { raw[1] = legacy ? 'D' : 'd'; });
        EXPECT_THROW(verify(otherAlgorithm, package_), minisign::Error);
    }
}

TEST_F(MinisignTest, RefusesASignatureMadeWithAnotherKey) {
    const MinisignTool otherKey;
    EXPECT_THROW(verify(otherKey.sign(package_, "version:3.3.0"), package_), minisign::Error);

    // Same key material but a different key id is refused as well.
    const QByteArray signature = tool_->sign(package_, "version:3.3.0");
    // Byte 2 is the first byte of the key id, so the signature bytes stay intact but name a key
    // the verifier does not hold.
    const QByteArray otherId =
        withLineBytes(signature, 1, [](QByteArray& raw) { raw[2] = char(raw[2] ^ 0xff); });
    EXPECT_THROW(verify(otherId, package_), minisign::Error);
}

TEST_F(MinisignTest, RefusesMalformedSignaturesCleanly) {
    const QByteArray good = tool_->sign(package_, "version:3.3.0");
    const QList<QByteArray> lines = good.split('\n');
    // Covered: empty text, the first line alone, the first three lines, an extra trailing line,
    // and a truncated, non-Base64 or over-padded signature line. Also covered: a cut global
    // signature, a renamed trusted-comment label, and an unknown first algorithm byte.
    const QByteArray cases[] = {
        QByteArray(),
        lines[0],
        lines.mid(0, 3).join('\n'),
        good + "extra line\n",
        QByteArray(good).replace(lines[1], lines[1].left(40)),         // truncated
        QByteArray(good).replace(lines[1], "!!!!" + lines[1].mid(4)),  // not Base64
        QByteArray(good).replace(lines[1], lines[1] + "="),            // bad padding
        QByteArray(good).replace(lines[3], lines[3].left(20)),
        QByteArray(good).replace("trusted comment: ", "trusted: "),
        withLineBytes(good, 1, [](QByteArray& raw) { raw[0] = 'X'; }),
    };
    for (const QByteArray& bad : cases) {
        EXPECT_THROW(minisign::parseSignature(bad.toStdString()), minisign::Error) << bad.toStdString();
    }
}

TEST_F(MinisignTest, RefusesMalformedPublicKeys) {
    const QList<QByteArray> lines = tool_->publicKeyFile().split('\n');
    const std::string cases[] = {
        "",
        lines[0].toStdString(),
        lines[1].left(30).toStdString(),
        "untrusted comment: x\n" + lines[1].toStdString() + "\n" + lines[1].toStdString(),
        "RWQ" + std::string(53, '*'),
    };
    for (const std::string& bad : cases) EXPECT_THROW(minisign::parsePublicKey(bad), minisign::Error) << bad;
    EXPECT_THROW(minisign::parsePublicKeyBase64("not base64!"), minisign::Error);
    EXPECT_NO_THROW(minisign::parsePublicKey(lines[1].toStdString()));  // the bare key line is a key
}

}  // namespace
}  // namespace qv
