/*
 * Keeps two sets of granted paths and checks every read and write against them. Reads compare
 * resolved paths, so a symlink or ".." path to a granted file is accepted, and one that leads
 * elsewhere is refused. Writes compare cleaned absolute paths, because the target may not exist
 * yet.
 */
#include "core/file_scope.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace qv {

namespace {
// Links and ".." segments must not lead outside the granted file, so reads compare resolved paths.
QString resolved(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist, so such a path falls back to its
    // cleaned absolute form.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

std::string text(const QString& s) {
    return s.toStdString();
}
}  // namespace

void FileScope::allowRead(const QString& path) {
    readable_.insert(resolved(path));
}

void FileScope::allowWrite(const QString& path) {
    writable_.insert(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

QByteArray FileScope::read(const QString& path) const {
    if (path.isEmpty() || !readable_.contains(resolved(path))) {
        throw FileScopeError("reading " + text(path) + " is not allowed: only dropped files can be read");
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileScopeError("cannot read " + text(path) + ": " + text(file.errorString()));
    return file.readAll();
}

void FileScope::write(const QString& path, const QByteArray& bytes) const {
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (path.isEmpty() || !writable_.contains(target)) {
        throw FileScopeError("writing " + text(path) +
                             " is not allowed: only paths chosen in the save dialog can be written");
    }
    // The chosen file is replaced only once all bytes are on disk.
    QSaveFile file(target);
    // If opening, writing or committing fails, the destination keeps its old contents and the
    // error text comes from the QSaveFile.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw FileScopeError("cannot write " + text(path) + ": " + text(file.errorString()));
    }
}

}  // namespace qv
