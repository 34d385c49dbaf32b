// The web build as a read-only table of Brotli-compressed files, keyed by absolute request path.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <ostream>
#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>

namespace qv {

struct Asset {
    QByteArray body;  // decompressed
    QByteArray contentType;
};

class AssetTableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AssetTable final {
public:
    struct SourceFile {
        QString path;  // "/index.html"
        QByteArray bytes;
    };

    // Packs files into the table format, compressing each with Brotli at the highest quality; files with the
    // same content are stored once.
    static QByteArray pack(const std::vector<SourceFile>& files);

    // Reads a packed table; the bytes must outlive the table. Throws AssetTableError when malformed.
    explicit AssetTable(QByteArrayView packed);

    // Maps a request path onto an asset with the fallbacks P, P.html, P/index.html, /index.html.
    // The one diagnostic line of a missed first look-up goes to `diagnostics`.
    // Returns the asset or the error text of a request that cannot be served.
    std::variant<Asset, QString> lookup(const QString& requestPath, std::ostream& diagnostics) const;

    qsizetype size() const { return entries_.size(); }
    qsizetype compressedBytes() const { return compressedBytes_; }
    qsizetype rawBytes() const { return rawBytes_; }
    QStringList paths() const { return entries_.keys(); }
    bool contains(const QString& path) const { return entries_.contains(path); }

private:
    struct Entry {
        QByteArrayView compressed;
        quint32 rawSize = 0;
    };
    const Entry* find(const QString& path) const;
    Asset decompress(const QString& path, const Entry& entry) const;

    QHash<QString, Entry> entries_;
    qsizetype compressedBytes_ = 0;
    qsizetype rawBytes_ = 0;
};

// Content type by the file name's extension; unknown extensions are served as bytes.
QByteArray contentTypeForPath(const QString& path);

}  // namespace qv
