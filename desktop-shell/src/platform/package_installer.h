// Puts a downloaded, already verified update package in place and restarts the program.
#pragma once

#include <QString>
#include <stdexcept>

namespace qv {

class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PackageInstaller {
public:
    virtual ~PackageInstaller() = default;
    // Where downloads are staged; on the same file system as the installed program so the final step is a
    // rename.
    virtual QString stagingDirectory() const = 0;
    // Takes ownership of the package file. Throws PlatformError; the running installation stays intact then.
    virtual void install(const QString& verifiedPackage) = 0;
    // Starts the installed program anew; the caller then quits.
    virtual void relaunch() = 0;
};

}  // namespace qv
