/*
 * Asks an update endpoint for a newer version, downloads the announced package to disk and
 * installs it once its signature and signed version check out. check parses the JSON answer with
 * parseUpdateManifest, compares versions and keeps a newer manifest in offered_. install needs
 * that kept manifest, streams the package into a staging file and, when the download finishes,
 * verifyAndInstall checks it and hands the path to the installer. Failures reach the caller as
 * error text, and on each failed path after download the staging file is deleted.
 */
#include "core/updater.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QTemporaryFile>

#include "core/minisign.h"
#include "core/semver.h"

namespace qv {

Q_LOGGING_CATEGORY(lcUpdater, "qv.updater")

namespace {

constexpr int kTransferTimeoutMs = 60'000;

// Missing keys, non-string values and empty strings all count as absent.
QString requiredText(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString() || value.toString().isEmpty())
        throw std::runtime_error(std::string("update manifest lacks \"") + key + "\"");
    return value.toString();
}

// The package is signed together with the version it carries ("version:X.Y.Z" in the trusted comment),
// so an old, validly signed package cannot be passed off as a newer one.
bool trustedCommentNamesVersion(const std::string& trustedComment, const QString& version) {
    // The version must appear as a whole space-separated word: for "1.2.0", a comment "timestamp:5
    // version:1.2.0" matches while "version:1.2.0-rc" does not.
    const QStringList words =
        QString::fromStdString(trustedComment).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return words.contains(QStringLiteral("version:") + version);
}

}  // namespace

UpdateManifest parseUpdateManifest(const QByteArray& json) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw std::runtime_error("update manifest is not a JSON object");
    const QJsonObject object = document.object();
    UpdateManifest manifest;
    manifest.version = requiredText(object, "version");
    if (!SemVer::parse(manifest.version)) throw std::runtime_error("update manifest has an invalid version");
    // StrictMode makes a malformed address invalid instead of repairing it; only http and https
    // pass.
    manifest.url = QUrl(requiredText(object, "url"), QUrl::StrictMode);
    if (!manifest.url.isValid() ||
        (manifest.url.scheme() != QLatin1String("https") && manifest.url.scheme() != QLatin1String("http")))
        throw std::runtime_error("update manifest has an invalid package address");
    manifest.signature = requiredText(object, "signature");
    // Optional fields: a missing or non-string value becomes empty text.
    manifest.notes = object.value(QLatin1String("notes")).toString();
    manifest.pubDate = object.value(QLatin1String("pub_date")).toString();
    return manifest;
}

Updater::Updater(UpdaterSettings settings, QString currentVersion, QString target, QString arch,
                 std::unique_ptr<PackageInstaller> installer, QObject* parent)
    : QObject(parent),
      settings_(std::move(settings)),
      currentVersion_(std::move(currentVersion)),
      target_(std::move(target)),
      arch_(std::move(arch)),
      installer_(std::move(installer)) {}

QUrl Updater::endpointUrl() const {
    QString url = settings_.endpointTemplate;
    // Each value is percent-encoded, so a "/" in it becomes "%2F" and cannot add path segments to
    // the template.
    url.replace(QLatin1String("{{target}}"), QString::fromLatin1(QUrl::toPercentEncoding(target_)));
    url.replace(QLatin1String("{{arch}}"), QString::fromLatin1(QUrl::toPercentEncoding(arch_)));
    url.replace(QLatin1String("{{current_version}}"),
                QString::fromLatin1(QUrl::toPercentEncoding(currentVersion_)));
    return QUrl(url);
}

void Updater::check(std::function<void(const CheckResult&)> done) {
    // A disabled updater answers at once, inside this call, with no update offered.
    if (!settings_.active) {
        done(UpdateCheck{});
        return;
    }
    QNetworkRequest request(endpointUrl());
    request.setTransferTimeout(kTransferTimeoutMs);
    QNetworkReply* reply = network_.get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, done = std::move(done)] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError) {
            done(QStringLiteral("update check failed: ") + reply->errorString());
            return;
        }
        if (status == 204) {  // nothing newer for this target
            // A 204 also forgets any earlier offer, so install then refuses.
            offered_.reset();
            done(UpdateCheck{});
            return;
        }
        if (status != 200) {
            done(QStringLiteral("update check failed: HTTP status %1").arg(status));
            return;
        }
        UpdateCheck result;
        try {
            result.manifest = parseUpdateManifest(reply->readAll());
        } catch (const std::exception& e) {
            done(QString::fromStdString(e.what()));
            return;
        }
        const auto current = SemVer::parse(currentVersion_);
        // Only a strictly newer version counts; the dereference holds because parseUpdateManifest
        // already rejected unparseable versions, and an unparseable current version means no
        // update.
        result.shouldUpdate = current && compare(*SemVer::parse(result.manifest.version), *current) > 0;
        if (result.shouldUpdate) {
            offered_ = result.manifest;
        } else {
            offered_.reset();
        }
        done(result);
    });
}

void Updater::install(std::function<void(const QString& error)> done) {
    if (!offered_) {
        done(QStringLiteral("no update to install: check for one first"));
        return;
    }
    if (installing_) {
        done(QStringLiteral("an update is already being installed"));
        return;
    }
    // A copy, so a check that resets offered_ during the download does not change what is
    // verified.
    const UpdateManifest manifest = *offered_;

    // QTemporaryFile only reserves a unique name in the staging directory; with auto-remove off
    // the file outlives this object and is reopened below for writing.
    QTemporaryFile staging(installer_->stagingDirectory() + QLatin1String("/.quorvanta-update-XXXXXX"));
    staging.setAutoRemove(false);
    if (!staging.open()) {
        done(QStringLiteral("cannot store the update in %1: %2")
                 .arg(installer_->stagingDirectory(), staging.errorString()));
        return;
    }
    const QString packagePath = staging.fileName();
    staging.close();
    // Shared by both connections, so the file object lives as long as either of them.
    auto file = std::make_shared<QFile>(packagePath);
    if (!file->open(QIODevice::WriteOnly)) {
        QFile::remove(packagePath);
        done(QStringLiteral("cannot store the update: ") + file->errorString());
        return;
    }

    // Set only once the download starts; every earlier return leaves it false.
    installing_ = true;
    QNetworkRequest request(manifest.url);
    request.setTransferTimeout(kTransferTimeoutMs);
    QNetworkReply* reply = network_.get(request);
    // Writes each chunk as it arrives instead of holding the whole package in memory.
    connect(reply, &QNetworkReply::readyRead, this, [reply, file] { file->write(reply->readAll()); });
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, file, packagePath, manifest, done = std::move(done)] {
                reply->deleteLater();
                // Cleared on every completion, successful or not.
                installing_ = false;
                file->write(reply->readAll());
                const bool stored = file->flush() && file->error() == QFileDevice::NoError;
                file->close();
                const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                if (reply->error() != QNetworkReply::NoError || status != 200 || !stored) {
                    QFile::remove(packagePath);
                    // A network error is reported first, then a storage failure, then a non-200
                    // status.
                    done(reply->error() != QNetworkReply::NoError
                             ? QStringLiteral("update download failed: ") + reply->errorString()
                         : !stored ? QStringLiteral("cannot store the update: ") + file->errorString()
                                   : QStringLiteral("update download failed: HTTP status %1").arg(status));
                    return;
                }
                try {
                    verifyAndInstall(packagePath, manifest);
                } catch (const std::exception& e) {
                    QFile::remove(packagePath);
                    qCWarning(lcUpdater) << "update not installed:" << e.what();
                    done(QString::fromStdString(e.what()));
                    return;
                }
                // The offer is dropped only after a successful install; on failure it stays for
                // another attempt.
                offered_.reset();
                done(QString());
            });
}

void Updater::verifyAndInstall(const QString& packagePath, const UpdateManifest& manifest) {
    const QByteArray signatureFile =
        QByteArray::fromBase64(manifest.signature.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (signatureFile.isEmpty()) throw std::runtime_error("the update's signature is not Base64");
    const minisign::Signature signature = minisign::parseSignature(signatureFile.toStdString());
    const minisign::PublicKey key = minisign::parsePublicKeyBase64(settings_.publicKeyBase64.toStdString());

    QFile package(packagePath);
    if (!package.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read the downloaded update");
    const qint64 size = package.size();
    // An empty package maps nothing and is verified as a zero-length span.
    const uchar* bytes = size > 0 ? package.map(0, size) : nullptr;
    if (size > 0 && !bytes) throw std::runtime_error("cannot read the downloaded update");
    minisign::verify(key, signature, std::span(bytes, static_cast<size_t>(size)));
    package.close();
    // Checked after verify, so the comment read here is the one the global signature covers.
    if (!trustedCommentNamesVersion(signature.trustedComment, manifest.version))
        throw std::runtime_error("the update's signature is not for version " +
                                 manifest.version.toStdString());

    // Reached only when every check above passed; a throw returns to install, which deletes the
    // package.
    installer_->install(packagePath);
}

}  // namespace qv
