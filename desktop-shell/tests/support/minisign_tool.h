// Keys and signatures made by the real minisign program, for interoperability tests.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace qv::test {

class MinisignTool {
public:
    MinisignTool();  // generates a fresh key pair (no password)

    QByteArray publicKeyFile() const;
    QString publicKeyBase64() const { return QString::fromLatin1(publicKeyFile().toBase64()); }

    // The .minisig file for `data`: prehashed by default, legacy ("Ed") on request.
    QByteArray sign(const QByteArray& data, const QString& trustedComment, bool legacy = false) const;

private:
    QTemporaryDir dir_;
};

}  // namespace qv::test
