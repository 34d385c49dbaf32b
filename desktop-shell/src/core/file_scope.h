// The files the page may touch in this run: reads only of paths the user dropped on the window,
// writes only to paths the save dialog returned.
#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <stdexcept>

namespace qv {

class FileScopeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FileScope final {
public:
    void allowRead(const QString& path);
    void allowWrite(const QString& path);

    // Both throw FileScopeError for a path outside the scope or an I/O failure.
    QByteArray read(const QString& path) const;
    void write(const QString& path, const QByteArray& bytes) const;

private:
    QSet<QString> readable_;
    QSet<QString> writable_;
};

}  // namespace qv
