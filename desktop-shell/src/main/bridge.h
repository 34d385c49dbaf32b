// The object the page reaches over the web channel. Its public slots are the complete list of what the
// page may ask of the shell; everything else stays private.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>

#include "core/file_scope.h"
#include "core/link_allow_list.h"

class QWidget;

namespace qv {

class TokenStore;
class Updater;

class Bridge final : public QObject {
    Q_OBJECT
public:
    struct Services {
        Updater* updater = nullptr;
        TokenStore* tokens = nullptr;
        QWidget* dialogParent = nullptr;
        // Hands a link to the system's handler; false when none took it.
        std::function<bool(const QUrl&)> openWithSystem;
        // Whether the page now shown is the application (the bridge serves no other page).
        std::function<bool()> pageIsTrusted;
        // Ends this program and starts the installed one anew; throws when that cannot be done.
        std::function<void()> relaunch;
    };

    static inline const QString kSchemeRequestEvent = QStringLiteral("scheme-request-received");
    static inline const QString kFileDropEvent = QStringLiteral("file-drop");

    Bridge(Services services, const QString& openLinkPattern, QObject* parent = nullptr);

    // Links are held until the page listens for them and then delivered in order; other events reach
    // only a page that listens at the time.
    void deliverLink(const QString& link);
    void deliverFileDrop(const QStringList& paths);
    // A new document has to subscribe again.
    void resetListeners();
    // Opens a link through the allow-list; the error text, or empty when it was handed on.
    QString openExternally(const QString& link);

public slots:
    void listen(const QString& eventName);
    void readBinaryFile(int requestId, const QString& path);
    void writeBinaryFile(int requestId, const QString& path, const QString& base64);
    void saveDialog(int requestId, const QString& defaultPath);
    void open(int requestId, const QString& link);
    void checkUpdate(int requestId);
    void installUpdate(int requestId);
    void relaunch(int requestId);
    void loadCredential(int requestId, const QString& key);
    void storeCredential(int requestId, const QString& key, const QString& value);
    void deleteCredential(int requestId, const QString& key);

signals:
    // Payloads are QVariants: the web channel of Qt 6.4 sends a QJsonValue holding text as an empty list.
    void shellEvent(const QString& name, const QVariant& payload);
    // The answer to one call: `value` when `ok`, otherwise `error`.
    void reply(int requestId, bool ok, const QVariant& value, const QString& error);

private:
    bool refuseUntrusted(int requestId);
    bool refuseUnknownCredential(int requestId, const QString& key);
    void succeed(int requestId, const QVariant& value = QVariant());
    void fail(int requestId, const QString& error);

    Services services_;
    LinkAllowList allowList_;
    FileScope files_;
    QSet<QString> listening_;
    QList<QString> heldLinks_;
};

}  // namespace qv
