/*
 * Builds the shell's single configuration record from fixed values and the build settings.
 * appConfig creates it on the first call and returns the same record on every later call.
 */
#include "core/app_config.h"

#include "build_settings.h"

namespace qv {

namespace {
AppConfig makeConfig() {
    AppConfig c;
    c.identifier = QStringLiteral("com.quorvanta.mac");
    c.productName = QStringLiteral("Quorvanta");
    c.version = QString::fromLatin1(build::kVersion);
    c.description = QStringLiteral("Quorvanta Desktop App");
    c.urlScheme = QStringLiteral("quorvanta");
    c.assetScheme = QStringLiteral("qvapp");
    c.assetHost = QStringLiteral("quorvanta");

    c.window.label = QStringLiteral("main");
    c.window.startPath = QStringLiteral("/index.html");
    c.window.title = QStringLiteral("Quorvanta");
    c.window.width = 1440;
    c.window.height = 900;

    c.updater.endpointTemplate = QString::fromLatin1(build::kUpdateEndpoint);
    c.updater.publicKeyBase64 = QString::fromLatin1(build::kUpdatePublicKey);
    c.updater.windowsInstallMode = QStringLiteral("passive");

    // At least one word character after the scheme; the rest of the link is free.
    c.openLinkPattern = QStringLiteral(R"(^((mailto:\w+)|(tel:\w+)|(https?://\w+)).*)");
    return c;
}
}  // namespace

const AppConfig& appConfig() {
    // A function-local static is initialised once, thread-safely, on the first call; later calls
    // return the same object.
    static const AppConfig config = makeConfig();
    return config;
}

}  // namespace qv
