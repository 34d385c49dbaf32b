/*
 * Carries calls from the web page to shell services and shell events back to it. Most calls first
 * pass refuseUntrusted and answer through succeed or fail, which emit reply with the caller's
 * requestId; asynchronous services answer from their callbacks. Links that arrive before the page
 * listens for the scheme-request event wait in heldLinks_ until listen releases them, and drops
 * and the save dialog grant file access through files_.
 */
#include "main/bridge.h"

#include <QFileDialog>
#include <QLoggingCategory>
#include <QWidget>

#include "core/token_store.h"
#include "core/updater.h"

namespace qv {

Q_LOGGING_CATEGORY(lcBridge, "qv.bridge")

namespace {
// The only record the page keeps in the credential store.
const QString kOAuthRecord = QStringLiteral("oAuth2");
}  // namespace

Bridge::Bridge(Services services, const QString& openLinkPattern, QObject* parent)
    : QObject(parent), services_(std::move(services)), allowList_(openLinkPattern) {}

void Bridge::deliverLink(const QString& link) {
    // Until the page subscribes, links queue in arrival order instead of being lost.
    if (listening_.contains(kSchemeRequestEvent)) {
        emit shellEvent(kSchemeRequestEvent, link);
    } else {
        heldLinks_.append(link);
    }
}

void Bridge::deliverFileDrop(const QStringList& paths) {
    // Dropped paths become readable even when nothing listens for drops.
    for (const QString& path : paths) files_.allowRead(path);
    if (listening_.contains(kFileDropEvent)) emit shellEvent(kFileDropEvent, paths);
}

void Bridge::resetListeners() {
    // Forgets every subscription; later links are held again until the page listens anew.
    listening_.clear();
}

void Bridge::listen(const QString& eventName) {
    if (!services_.pageIsTrusted()) {
        qCWarning(lcBridge) << "refused a subscription from a page outside the application";
        return;
    }
    qCDebug(lcBridge).noquote() << "the page listens to" << eventName;
    listening_.insert(eventName);
    if (eventName == kSchemeRequestEvent) {
        // The held list is emptied before emitting, so each held link is delivered once, oldest
        // first.
        const QList<QString> held = std::exchange(heldLinks_, {});
        for (const QString& link : held) emit shellEvent(kSchemeRequestEvent, link);
    }
}

void Bridge::readBinaryFile(int requestId, const QString& path) {
    if (refuseUntrusted(requestId)) return;
    try {
        // The file bytes travel to the page as Base64 text; a FileScopeError becomes a failed
        // reply.
        succeed(requestId, QString::fromLatin1(files_.read(path).toBase64()));
    } catch (const FileScopeError& e) {
        fail(requestId, QString::fromStdString(e.what()));
    }
}

void Bridge::writeBinaryFile(int requestId, const QString& path, const QString& base64) {
    if (refuseUntrusted(requestId)) return;
    const auto decoded =
        QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Invalid Base64 is refused before anything is written.
    if (!decoded) {
        fail(requestId, QStringLiteral("the bytes to write are not Base64"));
        return;
    }
    try {
        files_.write(path, *decoded);
        succeed(requestId);
    } catch (const FileScopeError& e) {
        fail(requestId, QString::fromStdString(e.what()));
    }
}

void Bridge::saveDialog(int requestId, const QString& defaultPath) {
    if (refuseUntrusted(requestId)) return;
    const QString chosen = QFileDialog::getSaveFileName(services_.dialogParent, QString(), defaultPath);
    // A cancelled dialog still succeeds, with a null value in place of a path.
    if (chosen.isEmpty()) {
        succeed(requestId);  // cancelled: no path
        return;
    }
    // The chosen path is made writable through files_ before the page receives it.
    files_.allowWrite(chosen);
    succeed(requestId, chosen);
}

QString Bridge::openExternally(const QString& link) {
    // The allow-list is checked first, so a refused link never reaches openWithSystem.
    if (!allowList_.allows(link)) return QStringLiteral("opening this link is not allowed: ") + link;
    if (!services_.openWithSystem(QUrl(link))) return QStringLiteral("no application could open ") + link;
    return {};
}

void Bridge::open(int requestId, const QString& link) {
    if (refuseUntrusted(requestId)) return;
    const QString error = openExternally(link);
    error.isEmpty() ? succeed(requestId) : fail(requestId, error);
}

void Bridge::checkUpdate(int requestId) {
    if (refuseUntrusted(requestId)) return;
    services_.updater->check([this, requestId](const Updater::CheckResult& result) {
        if (const auto* error = std::get_if<QString>(&result)) {
            fail(requestId, *error);
            return;
        }
        const auto& check = std::get<UpdateCheck>(result);
        QVariantMap manifest;
        if (check.shouldUpdate) {
            // Without an update the manifest is an empty map; only version, notes and pub_date
            // reach the page, not the package address or signature.
            manifest = {{"version", check.manifest.version},
                        {"notes", check.manifest.notes},
                        {"pub_date", check.manifest.pubDate}};
        }
        succeed(requestId, QVariantMap{{"shouldUpdate", check.shouldUpdate}, {"manifest", manifest}});
    });
}

void Bridge::installUpdate(int requestId) {
    if (refuseUntrusted(requestId)) return;
    services_.updater->install([this, requestId](const QString& error) {
        error.isEmpty() ? succeed(requestId) : fail(requestId, error);
    });
}

void Bridge::relaunch(int requestId) {
    if (refuseUntrusted(requestId)) return;
    try {
        // Success is replied only after relaunch returns; a thrown error becomes a failed reply.
        services_.relaunch();
    } catch (const std::exception& e) {
        fail(requestId, QString::fromStdString(e.what()));
        return;
    }
    succeed(requestId);
}

void Bridge::loadCredential(int requestId, const QString& key) {
    // The trust check runs before the key check, so an outside page gets the same refusal whatever
    // key it sends.
    if (refuseUntrusted(requestId) || refuseUnknownCredential(requestId, key)) return;
    services_.tokens->load(key, [this, requestId](const std::optional<QString>& value, const QString& error) {
        if (!error.isEmpty()) {
            fail(requestId, error);
        } else {
            // A missing entry succeeds with a null value.
            succeed(requestId, value ? QVariant(*value) : QVariant());
        }
    });
}

void Bridge::storeCredential(int requestId, const QString& key, const QString& value) {
    if (refuseUntrusted(requestId) || refuseUnknownCredential(requestId, key)) return;
    services_.tokens->store(key, value, [this, requestId](const QString& error) {
        error.isEmpty() ? succeed(requestId) : fail(requestId, error);
    });
}

void Bridge::deleteCredential(int requestId, const QString& key) {
    if (refuseUntrusted(requestId) || refuseUnknownCredential(requestId, key)) return;
    services_.tokens->remove(key, [this, requestId](const QString& error) {
        error.isEmpty() ? succeed(requestId) : fail(requestId, error);
    });
}

bool Bridge::refuseUntrusted(int requestId) {
    if (services_.pageIsTrusted()) return false;
    qCWarning(lcBridge) << "refused a bridge call from a page outside the application";
    fail(requestId, QStringLiteral("the bridge serves only the application's own pages"));
    return true;
}

bool Bridge::refuseUnknownCredential(int requestId, const QString& key) {
    // kOAuthRecord is the one key accepted; any other fails before the credential store is used.
    if (key == kOAuthRecord) return false;
    fail(requestId, QStringLiteral("unknown credential: ") + key);
    return true;
}

void Bridge::succeed(int requestId, const QVariant& value) {
    emit reply(requestId, true, value, QString());
}

void Bridge::fail(int requestId, const QString& error) {
    emit reply(requestId, false, QVariant(), error);
}

}  // namespace qv
