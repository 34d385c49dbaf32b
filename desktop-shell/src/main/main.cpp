// The desktop shell: one window with the web application, served from the asset table linked into the
// program, plus the native services the page reaches through the bridge.
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlScheme>
#include <iostream>

#include "core/app_config.h"
#include "core/asset_table.h"
#include "core/deep_link.h"
#include "core/link_listener.h"
#include "core/single_instance.h"
#include "core/token_store.h"
#include "core/updater.h"
#include "main/asset_scheme_handler.h"
#include "main/bridge.h"
#include "main/embedded_assets.h"
#include "main/shell_page.h"
#include "main/shell_window.h"
#include "platform/platform.h"

namespace {

Q_LOGGING_CATEGORY(lcShell, "qv.shell")

int fatal(const std::string& message) {
    std::cerr << "fatal: " << message << std::endl;
    return 1;
}

// Must happen before the application object exists. A host-style secure origin that may call the back end
// with CORS and keeps web storage like any https site.
void registerAssetScheme(const qv::AppConfig& config) {
    QWebEngineUrlScheme scheme(config.assetScheme.toLatin1());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setDefaultPort(QWebEngineUrlScheme::PortUnspecified);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

// Without a graphics processor Chromium draws the page in software anyway; emulating OpenGL on the processor
// (Mesa's llvmpipe) just to show its frames costs over 100 MB and much of the start. So the window composes
// in software then, and Qt loads no OpenGL at all. Must happen before the application object exists.
void composeInSoftwareWithoutGraphicsHardware() {
    if (qv::platform::hasGraphicsHardware()) return;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) qputenv("QT_XCB_GL_INTEGRATION", "none");
}

QUrl startUrl(const qv::AppConfig& config) {
#ifdef QV_SHELL_DEV_SERVER
    return QUrl(QStringLiteral("http://127.0.0.1:4200") + config.window.startPath);
#else
    QUrl url;
    url.setScheme(config.assetScheme);
    url.setHost(config.assetHost);
    url.setPath(config.window.startPath);
    return url;
#endif
}

QString readResource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("missing resource " + path.toStdString());
    return QString::fromUtf8(file.readAll());
}

void addPageScript(QWebEngineProfile& profile, const QString& name, const QString& source) {
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    profile.scripts()->insert(script);
}

// Everything that lives while the window is open. Returns the exit code; `relaunch` tells whether the
// installed program is to be started again once all of it, and the web view's profile, is gone.
int runShell(const qv::AppConfig& config, bool& relaunch) {
    // At most one argument: a link in the registered scheme.
    const QStringList arguments = QApplication::arguments();
    const QString startLink = arguments.size() > 1 ? arguments.at(1) : QString();
    const auto toPage = [&config](const QString& link) {
        return qv::pageLinkFromSchemeLink(link, config.urlScheme, config.identifier);
    };

    qv::SingleInstance instance;
    try {
        if (instance.prepare(config.identifier, startLink) == qv::SingleInstance::Role::Second) return 0;
    } catch (const std::exception& e) {
        return fatal(e.what());
    }

    const std::unique_ptr<qv::LinkListener> listener = instance.startListener();
    try {
        qv::platform::registerUrlScheme(config.urlScheme, config.identifier, config.productName,
                                        qv::platform::installedProgramPath());
    } catch (const std::exception& e) {
        return fatal(std::string("cannot register the URL scheme: ") + e.what());
    }

    std::optional<qv::AssetTable> assets;
    try {
        assets.emplace(qv::embeddedAssets());
    } catch (const std::exception& e) {
        return fatal(e.what());
    }
    qv::AssetSchemeHandler assetHandler(*assets);

    // A named profile keeps cookies, localStorage and IndexedDB in the user's data folder across runs.
    QWebEngineProfile profile(QStringLiteral("quorvanta"));
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    profile.setPersistentStoragePath(dataDir + QStringLiteral("/web"));
    profile.setCachePath(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                         QStringLiteral("/web"));
    profile.setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
    // The preview of the return is a PDF shown in the page; the web view's PDF viewer runs as a plugin.
    profile.settings()->setAttribute(QWebEngineSettings::PluginsEnabled, true);
    profile.installUrlSchemeHandler(config.assetScheme.toLatin1(), &assetHandler);
    try {
        addPageScript(profile, QStringLiteral("qwebchannel"),
                      readResource(QStringLiteral(":/qtwebchannel/qwebchannel.js")));
        addPageScript(profile, QStringLiteral("fetch-shim"),
                      readResource(QStringLiteral(":/shell/page/fetch_shim.js")));
    } catch (const std::exception& e) {
        return fatal(e.what());
    }

    qv::TokenStore tokens(config.identifier);
    qv::Updater updater(config.updater, config.version, qv::platform::updateTarget(),
                        qv::platform::updateArch(),
                        qv::platform::makePackageInstaller(qv::platform::installedProgramPath()));

    qv::Bridge* bridge = nullptr;
    qv::ShellWindow window(config.window,
                           [&bridge](const QStringList& paths) { bridge->deliverFileDrop(paths); });
    auto* page = new qv::ShellPage(
        &profile,
        [&bridge](const QUrl& url) {
            const QString error = bridge->openExternally(url.toString());
            if (!error.isEmpty()) qCWarning(lcShell).noquote() << error;
        },
        window.view());
    window.view()->setPage(page);

    const QUrl start = startUrl(config);
    qv::Bridge::Services services;
    services.updater = &updater;
    services.tokens = &tokens;
    services.dialogParent = &window;
    services.openWithSystem = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    services.pageIsTrusted = [page, start] {
        return page->url().scheme() == start.scheme() && page->url().host() == start.host() &&
               page->url().port() == start.port();
    };
    services.relaunch = [&relaunch] {
        const QFileInfo program(qv::platform::installedProgramPath());
        if (!program.isExecutable())
            throw std::runtime_error("cannot start " + program.filePath().toStdString());
        relaunch = true;
        QApplication::quit();
    };
    qv::Bridge shellBridge(std::move(services), config.openLinkPattern);
    bridge = &shellBridge;

    QWebChannel channel;
    channel.registerObject(QStringLiteral("shell"), &shellBridge);
    page->setWebChannel(&channel);

    QObject::connect(page, &qv::ShellPage::documentNavigationAccepted, &shellBridge,
                     &qv::Bridge::resetListeners);
    QObject::connect(page, &QWebEnginePage::loadFinished, &window, [page](bool ok) {
        qCInfo(lcShell).noquote() << (ok ? "page loaded:" : "page failed to load:") << page->url().toString();
    });
    if (listener) {
        QObject::connect(
            listener.get(), &qv::LinkListener::linkReceived, &shellBridge,
            [&shellBridge, toPage](const QString& link) { shellBridge.deliverLink(toPage(link)); });
    }
    if (!startLink.isEmpty()) shellBridge.deliverLink(toPage(startLink));

    page->load(start);
    window.show();
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    const qv::AppConfig& config = qv::appConfig();
    registerAssetScheme(config);
    composeInSoftwareWithoutGraphicsHardware();

    bool relaunch = false;
    int status = 0;
    QString program;
    {
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("quorvanta"));
        QApplication::setApplicationDisplayName(config.productName);
        QApplication::setApplicationVersion(config.version);
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/shell/icons/32x32.png")));
        status = runShell(config, relaunch);
        program = qv::platform::installedProgramPath();
    }
    // Only now are the single-instance channel and the web profile released, so the new process starts clean.
    if (relaunch) {
        try {
            qv::platform::makePackageInstaller(program)->relaunch();
        } catch (const std::exception& e) {
            return fatal(e.what());
        }
    }
    return status;
}
