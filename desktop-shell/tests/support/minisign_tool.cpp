/*
 * Wraps the external minisign program, whose path QV_MINISIGN fixes at build time, around one
 * private temporary folder. The constructor creates a password-less key pair there, and sign
 * writes the payload beside it, has minisign sign it and returns the bytes of the signature file.
 * Failures of the program or of file access throw std::runtime_error.
 */
#include "support/minisign_tool.h"

#include <QFile>
#include <QProcess>
#include <stdexcept>

namespace qv::test {

namespace {
void run(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(QV_MINISIGN), arguments);
    // With its stdin closed, minisign reads end of input instead of waiting for any.
    process.closeWriteChannel();
    // A run that outlasts 30 s or exits non-zero throws with minisign's stderr.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        throw std::runtime_error("minisign failed: " + process.readAllStandardError().toStdString());
    }
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}
}  // namespace

MinisignTool::MinisignTool() {
    run({"-G", "-W", "-p", dir_.filePath("key.pub"), "-s", dir_.filePath("key.sec")});
}

QByteArray MinisignTool::publicKeyFile() const {
    return readFile(dir_.filePath("key.pub"));
}

QByteArray MinisignTool::sign(const QByteArray& data, const QString& trustedComment, bool legacy) const {
    const QString file = dir_.filePath("payload");
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size())
        throw std::runtime_error("cannot write payload");
    out.close();
    // Every call reuses the same payload and .minisig names, so each signature overwrites the
    // previous one.
    QStringList arguments{"-S", "-s",          dir_.filePath("key.sec"), "-m", file, "-x", file + ".minisig",
                          "-t", trustedComment};
    if (legacy) arguments.append("-l");
    run(arguments);
    return readFile(file + ".minisig");
}

}  // namespace qv::test
