// Windows: a named pipe, the URL scheme under HKEY_CURRENT_USER\Software\Classes, the foreground hand-over
// of a second start, and updates through the installer in passive mode.
#include <windows.h>

#include <QCoreApplication>
#include <QDir>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>

#include "platform/platform.h"

namespace qv::platform {

namespace {

Q_LOGGING_CATEGORY(lcPlatform, "qv.platform")

std::string text(const QString& s) {
    return s.toStdString();
}

// Creates the key under HKEY_CURRENT_USER if it is absent and writes `data` as a REG_SZ string; a
// null value name writes the key's default value. Throws PlatformError if either step fails, and
// closes the key in both cases.
void setRegistryValue(const QString& subKey, const wchar_t* valueName, const QString& data) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t*>(subKey.utf16()), 0, nullptr, 0,
                        KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        throw PlatformError("cannot create registry key " + text(subKey));
    }
    // The byte count includes the terminating null. For example, a 3-character string gives (3 +
    // 1) * 2 = 8 bytes.
    const auto bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
    const LSTATUS status =
        RegSetValueExW(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.utf16()), bytes);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) throw PlatformError("cannot write registry value under " + text(subKey));
}

// Hands the package to an installer process started detached, so install returns once that process
// has started, not when it has finished.
class PassiveInstaller final : public PackageInstaller {
public:
    explicit PassiveInstaller(QString installedPath) : installedPath_(std::move(installedPath)) {}

    QString stagingDirectory() const override {
        // No rename follows here because the started installer puts the program in place, so the
        // temporary folder serves for staging.
        return QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    }

    void install(const QString& verifiedPackage) override {
        // MSI packages go through msiexec; other installers take the passive switch themselves.
        const QString native = QDir::toNativeSeparators(verifiedPackage);
        const bool started =
            verifiedPackage.endsWith(QLatin1String(".msi"), Qt::CaseInsensitive)
                ? QProcess::startDetached(QStringLiteral("msiexec.exe"),
                                          {QStringLiteral("/i"), native, QStringLiteral("/passive")})
                : QProcess::startDetached(native, {QStringLiteral("/P")});
        // Only a failure to start is reported; the installer's own outcome is not seen here.
        if (!started) throw PlatformError("cannot start the installer " + text(native));
    }

    void relaunch() override {
        if (!QProcess::startDetached(installedPath_, {}))
            throw PlatformError("cannot start " + text(installedPath_));
    }

private:
    QString installedPath_;
};

}  // namespace

QString instanceChannelName(const QString& identifier) {
    return identifier;
}

void allowPeerToTakeForeground(QLocalSocket& socket) {
    // A synthetic key press makes this process the last input owner, which Windows requires before it
    // lets the foreground right be handed on.
    INPUT inputs[2] = {};
    inputs[0].type = INPUT_KEYBOARD;
    inputs[1].type = INPUT_KEYBOARD;
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof(INPUT));

    // The pipe's server process, the running instance, is the one allowed to take the foreground.
    // If its id cannot be read, any process is allowed (ASFW_ANY).
    ULONG serverPid = 0;
    const auto pipe = reinterpret_cast<HANDLE>(socket.socketDescriptor());
    const DWORD allowed = GetNamedPipeServerProcessId(pipe, &serverPid) ? serverPid : ASFW_ANY;
    // A refusal is only logged; nothing is thrown.
    if (!AllowSetForegroundWindow(allowed)) qCWarning(lcPlatform) << "AllowSetForegroundWindow failed.";
}

void registerUrlScheme(const QString& scheme, const QString& identifier, const QString&,
                       const QString& executable) {
    QString path = QDir::toNativeSeparators(executable);
    if (path.startsWith(QLatin1String("\\\\?\\"))) path.remove(0, 4);
    const QString base = QStringLiteral("Software\\Classes\\") + scheme;
    // The default value names the scheme, and the empty "URL Protocol" value marks the key as a
    // URL scheme handler.
    setRegistryValue(base, nullptr, QStringLiteral("URL:") + identifier);
    setRegistryValue(base, L"URL Protocol", QString());
    // Points to the first icon resource in the program file, at index 0.
    setRegistryValue(base + QStringLiteral("\\DefaultIcon"), nullptr, path + QStringLiteral(",0"));
    // The link replaces %1 inside quotes, so it reaches the program as a single argument even when
    // it contains spaces.
    setRegistryValue(base + QStringLiteral("\\shell\\open\\command"), nullptr,
                     path + QStringLiteral(" \"%1\""));
}

std::unique_ptr<PackageInstaller> makePackageInstaller(const QString& installedPath) {
    return std::make_unique<PassiveInstaller>(installedPath);
}

QString installedProgramPath() {
    return QCoreApplication::applicationFilePath();
}

bool hasGraphicsHardware() {
    // Direct3D is always there, in the worst case as its own software rasteriser.
    return true;
}

QString updateTarget() {
    return QStringLiteral("windows");
}

QString updateArch() {
    // Maps Qt's architecture names to the values used for the {{arch}} placeholder; any other
    // name, such as x86_64, passes through unchanged.
    const QString arch = QSysInfo::currentCpuArchitecture();
    if (arch == QLatin1String("arm64")) return QStringLiteral("aarch64");
    if (arch == QLatin1String("i386")) return QStringLiteral("i686");
    return arch;
}

}  // namespace qv::platform
