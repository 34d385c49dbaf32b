// The operating-system services the shell needs. One implementation per platform, chosen by CMake.
#pragma once

#include <QString>
#include <memory>

#include "platform/package_installer.h"

class QLocalSocket;

namespace qv::platform {

// Name of the single-instance channel for an application identifier (a named pipe on Windows,
// a local socket in the user's runtime directory elsewhere).
QString instanceChannelName(const QString& identifier);

// A second start lets the running instance (the peer of `socket`) bring its window to the front.
void allowPeerToTakeForeground(QLocalSocket& socket);

// Registers `scheme` for the current user so that its links start `executable` with the link as argument.
// Throws PlatformError.
void registerUrlScheme(const QString& scheme, const QString& identifier, const QString& productName,
                       const QString& executable);

// Installs update packages over the program at `installedPath`.
std::unique_ptr<PackageInstaller> makePackageInstaller(const QString& installedPath);

// The path an update replaces: the running program (or its AppImage).
QString installedProgramPath();

// Whether a graphics processor is there to draw with. Without one, OpenGL is emulated on the processor.
bool hasGraphicsHardware();

// The values of the update endpoint's {{target}} and {{arch}} placeholders.
QString updateTarget();
QString updateArch();

}  // namespace qv::platform
