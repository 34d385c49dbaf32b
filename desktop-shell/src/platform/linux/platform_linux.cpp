// Linux: a local socket in the runtime directory, a desktop entry as URL-scheme handler, and updates that
// replace the program file (or AppImage) in place with a backup.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <cstdio>

#include "platform/platform.h"

namespace qv::platform {

namespace {

std::string text(const QString& s) {
    return s.toStdString();
}

// Every start registers again; an unchanged file is left alone rather than rewritten and synced.
void writeFileAtomically(const QString& path, const QByteArray& content) {
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == content) return;
    current.close();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        throw PlatformError("cannot write " + text(path) + ": " + text(file.errorString()));
    }
}

// Exec= arguments: quoted, with the characters the desktop-entry format reserves inside quotes escaped,
// then escaped once more as a string value.
QString quotedExecArgument(const QString& path) {
    QString quoted;
    for (QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    quoted.replace(QLatin1Char('%'), QLatin1String("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Sets `key` in the [Default Applications] group of a mimeapps.list, keeping every other line.
QByteArray withDefaultApplication(const QByteArray& mimeapps, const QByteArray& key,
                                  const QByteArray& value) {
    const QByteArray group = "[Default Applications]";
    QList<QByteArray> lines = mimeapps.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    qsizetype groupAt = lines.indexOf(group);
    if (groupAt < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines.append(QByteArray());
        lines.append(group);
        groupAt = lines.size() - 1;
    }
    qsizetype insertAt = groupAt + 1;
    for (qsizetype i = groupAt + 1; i < lines.size() && !lines[i].startsWith('['); ++i) {
        if (lines[i].startsWith(key + '=')) {
            lines[i] = key + '=' + value;
            return lines.join('\n') + '\n';
        }
        if (!lines[i].trimmed().isEmpty()) insertAt = i + 1;
    }
    lines.insert(insertAt, key + '=' + value);
    return lines.join('\n') + '\n';
}

class ReplaceFileInstaller final : public PackageInstaller {
public:
    explicit ReplaceFileInstaller(QString installedPath) : installedPath_(std::move(installedPath)) {}

    QString stagingDirectory() const override { return QFileInfo(installedPath_).absolutePath(); }

    void install(const QString& verifiedPackage) override {
        const QString backup = installedPath_ + QLatin1String(".bak");
        QFile::remove(backup);
        if (QFileInfo::exists(installedPath_) && !QFile::copy(installedPath_, backup)) {
            QFile::remove(verifiedPackage);
            throw PlatformError("cannot back up " + text(installedPath_));
        }
        QFile package(verifiedPackage);
        package.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                               QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                               QFileDevice::ExeOther);
        // rename() swaps the directory entry in one step; the running process keeps its old file open.
        if (std::rename(QFile::encodeName(verifiedPackage).constData(),
                        QFile::encodeName(installedPath_).constData()) != 0) {
            QFile::remove(verifiedPackage);
            throw PlatformError("cannot replace " + text(installedPath_));
        }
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
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return runtimeDir.isEmpty() || !QFileInfo(runtimeDir).isDir()
               ? identifier
               : runtimeDir + QLatin1Char('/') + identifier;
}

void allowPeerToTakeForeground(QLocalSocket&) {
    // X11 and Wayland have no hand-over of the foreground right; the running instance does not raise itself.
}

void registerUrlScheme(const QString& scheme, const QString& identifier, const QString& productName,
                       const QString& executable) {
    const QString applications = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (applications.isEmpty() || config.isEmpty())
        throw PlatformError("no applications or configuration folder");

    const QString entryName = identifier + QLatin1String(".desktop");
    const QByteArray entry = QStringLiteral(
                                 "[Desktop Entry]\n"
                                 "Type=Application\n"
                                 "Name=%1\n"
                                 "Exec=%2 %u\n"
                                 "Terminal=false\n"
                                 "NoDisplay=true\n"
                                 "MimeType=x-scheme-handler/%3;\n")
                                 .arg(productName, quotedExecArgument(executable), scheme)
                                 .toUtf8();
    writeFileAtomically(applications + QLatin1Char('/') + entryName, entry);

    const QString mimeappsPath = config + QLatin1String("/mimeapps.list");
    QFile mimeapps(mimeappsPath);
    QByteArray current;
    if (mimeapps.exists()) {
        if (!mimeapps.open(QIODevice::ReadOnly)) throw PlatformError("cannot read " + text(mimeappsPath));
        current = mimeapps.readAll();
        mimeapps.close();
    }
    writeFileAtomically(mimeappsPath, withDefaultApplication(current, "x-scheme-handler/" + scheme.toUtf8(),
                                                             entryName.toUtf8()));
}

std::unique_ptr<PackageInstaller> makePackageInstaller(const QString& installedPath) {
    return std::make_unique<ReplaceFileInstaller>(installedPath);
}

QString installedProgramPath() {
    const QString appImage = qEnvironmentVariable("APPIMAGE");
    return appImage.isEmpty() ? QCoreApplication::applicationFilePath() : appImage;
}

bool hasGraphicsHardware() {
    // Mesa reaches a GPU through a DRM render node, NVIDIA's own driver through its control device; a bare
    // display node (a framebuffer in a virtual machine) draws nothing itself.
    const QDir dri(QStringLiteral("/dev/dri"));
    return !dri.entryList({QStringLiteral("renderD*")}, QDir::AllEntries | QDir::System).isEmpty() ||
           QFileInfo::exists(QStringLiteral("/dev/nvidiactl"));
}

QString updateTarget() {
    return QStringLiteral("linux");
}

QString updateArch() {
    const QString arch = QSysInfo::currentCpuArchitecture();
    if (arch == QLatin1String("arm64")) return QStringLiteral("aarch64");
    if (arch == QLatin1String("i386")) return QStringLiteral("i686");
    return arch;
}

}  // namespace qv::platform
