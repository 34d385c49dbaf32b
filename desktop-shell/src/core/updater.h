// Signed self-update: ask the update endpoint, download the announced package, verify its minisign
// signature before any byte of it is used, and hand it to the platform's installer.
#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include "core/app_config.h"
#include "platform/package_installer.h"

namespace qv {

struct UpdateManifest {
    QString version;
    QUrl url;
    QString signature;  // Base64 of the package's .minisig file
    QString notes;
    QString pubDate;
};

struct UpdateCheck {
    bool shouldUpdate = false;
    UpdateManifest manifest;
};

// Reads the endpoint's answer. Throws std::runtime_error with a readable text when it is malformed.
UpdateManifest parseUpdateManifest(const QByteArray& json);

class Updater final : public QObject {
    Q_OBJECT
public:
    Updater(UpdaterSettings settings, QString currentVersion, QString target, QString arch,
            std::unique_ptr<PackageInstaller> installer, QObject* parent = nullptr);

    QUrl endpointUrl() const;

    // The error text, or whether a newer version is offered.
    using CheckResult = std::variant<UpdateCheck, QString>;
    void check(std::function<void(const CheckResult&)> done);

    // Installs the package of the last check that found an update. `done` gets an empty text on success.
    void install(std::function<void(const QString& error)> done);

private:
    void verifyAndInstall(const QString& packagePath, const UpdateManifest& manifest);

    UpdaterSettings settings_;
    QString currentVersion_;
    QString target_;
    QString arch_;
    std::unique_ptr<PackageInstaller> installer_;
    QNetworkAccessManager network_;
    std::optional<UpdateManifest> offered_;
    bool installing_ = false;
};

}  // namespace qv
