// The static configuration the shell is built with: one record, filled once from the build settings.
#pragma once

#include <QString>
#include <QStringList>

namespace qv {

struct WindowSettings {
    QString label;
    QString startPath;  // inside the application origin
    QString title;
    double width = 0;
    double height = 0;
    bool resizable = true;
    bool maximizable = true;
    bool minimizable = true;
    bool closable = true;
    bool fileDropEnabled = true;
    bool centered = false;
    bool fullscreen = false;
    bool maximized = false;
    bool alwaysOnTop = false;
    bool visible = true;
    bool focused = true;
    bool decorated = true;
};

struct UpdaterSettings {
    bool active = true;
    bool builtInDialog = false;
    // Placeholders {{target}}, {{arch}} and {{current_version}} are filled per request.
    QString endpointTemplate;
    // Base64 of a minisign public-key file (comment line and key line).
    QString publicKeyBase64;
    QString windowsInstallMode;  // "passive"
    QStringList extraInstallerArguments;
};

struct AppConfig {
    QString identifier;  // also the single-instance channel name
    QString productName;
    QString version;
    QString description;
    QStringList authors;
    QString urlScheme;  // registered with the desktop for deep links
    // The private origin the web application is served under.
    QString assetScheme;
    QString assetHost;
    WindowSettings window;
    UpdaterSettings updater;
    // Links the page may hand to the system's handler.
    QString openLinkPattern;
};

const AppConfig& appConfig();

}  // namespace qv
