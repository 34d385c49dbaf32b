/*
 * Packs a set of web files into one byte table and serves them back by request path. pack
 * Brotli-compresses each distinct content once, then writes a header, an index entry per file
 * (path, raw size, offset, compressed size) and the concatenated streams. The constructor parses
 * that layout into a hash of views into the caller's bytes without decompressing anything. lookup
 * resolves a path through its fallbacks and decompresses the chosen entry on every call, so no
 * decompressed body is kept. All integers are four-byte little-endian.
 */
#include "core/asset_table.h"

#include <brotli/decode.h>
#include <brotli/encode.h>

#include <QFileInfo>
#include <QSet>
#include <cstring>

namespace qv {

namespace {

constexpr char kMagic[4] = {'Q', 'V', 'A', '1'};
const QString kIndex = QStringLiteral("/index.html");

// Little-endian: 0x01020304 is appended as the bytes 04 03 02 01, the order that Reader::u32
// reverses.
void putU32(QByteArray& out, quint32 v) {
    for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xff));
}

class Reader {
public:
    explicit Reader(QByteArrayView data) : data_(data) {}
    quint32 u32() {
        QByteArrayView b = take(4);
        quint32 v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<quint8>(b[i]);
        return v;
    }
    QByteArrayView take(qsizetype n) {
        // Every read is bounds-checked here, so a length field that points past the end throws
        // instead of reading out of range.
        if (n < 0 || n > data_.size() - pos_) throw AssetTableError("asset table is truncated");
        QByteArrayView v = data_.sliced(pos_, n);
        pos_ += n;
        return v;
    }
    qsizetype position() const { return pos_; }

private:
    QByteArrayView data_;
    qsizetype pos_ = 0;
};

QByteArray compress(const AssetTable::SourceFile& file) {
    size_t compressedSize = BrotliEncoderMaxCompressedSize(static_cast<size_t>(file.bytes.size()));
    // The encoder returns zero when it cannot compute a bound for the input, so the buffer then
    // falls back to the input size plus 1024.
    if (compressedSize == 0) compressedSize = static_cast<size_t>(file.bytes.size()) + 1024;
    QByteArray compressed(static_cast<qsizetype>(compressedSize), Qt::Uninitialized);
    if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_MAX_WINDOW_BITS, BROTLI_MODE_GENERIC,
                               static_cast<size_t>(file.bytes.size()),
                               reinterpret_cast<const uint8_t*>(file.bytes.constData()), &compressedSize,
                               reinterpret_cast<uint8_t*>(compressed.data()))) {
        throw AssetTableError("Brotli could not compress " + file.path.toStdString());
    }
    // compressedSize now holds the bytes actually written, so the unused tail of the worst-case
    // buffer is cut off.
    compressed.truncate(static_cast<qsizetype>(compressedSize));
    return compressed;
}

}  // namespace

QByteArray AssetTable::pack(const std::vector<SourceFile>& files) {
    QByteArray index;
    QByteArray data;
    // Files with the same content (the route pages are copies of one page) share one stored stream.
    struct Stored {
        quint32 offset;
        quint32 size;
    };
    QHash<QByteArray, Stored> storedByContent;
    for (const SourceFile& file : files) {
        // The key is the full content, so identical files are compressed once, and every later
        // copy reuses the first copy's offset and size, which are relative to the data section.
        auto stored = storedByContent.constFind(file.bytes);
        if (stored == storedByContent.constEnd()) {
            const QByteArray compressed = compress(file);
            stored = storedByContent.insert(
                file.bytes, {static_cast<quint32>(data.size()), static_cast<quint32>(compressed.size())});
            data.append(compressed);
        }
        const QByteArray path = file.path.toUtf8();
        putU32(index, static_cast<quint32>(path.size()));
        index.append(path);
        putU32(index, static_cast<quint32>(file.bytes.size()));
        putU32(index, stored->offset);
        putU32(index, stored->size);
    }
    QByteArray out(kMagic, 4);
    putU32(out, static_cast<quint32>(files.size()));
    putU32(out, static_cast<quint32>(index.size()));
    // The header is the magic, the file count and the index size, 12 bytes in all; the reader uses
    // the index size to find where the data section starts.
    return out + index + data;
}

AssetTable::AssetTable(QByteArrayView packed) {
    Reader reader(packed);
    if (reader.take(4) != QByteArrayView(kMagic, 4)) throw AssetTableError("not an asset table");
    const quint32 count = reader.u32();
    const quint32 indexSize = reader.u32();
    // For example, a 300-byte index puts the data section at 12 + 300 = 312.
    const qsizetype dataStart = reader.position() + indexSize;
    if (dataStart > packed.size()) throw AssetTableError("asset table is truncated");
    const QByteArrayView data = packed.sliced(dataStart);
    QSet<quint32> storedOffsets;  // files with the same content share one stream
    for (quint32 i = 0; i < count; ++i) {
        const QByteArrayView path = reader.take(reader.u32());
        Entry entry;
        entry.rawSize = reader.u32();
        const quint32 offset = reader.u32();
        const quint32 size = reader.u32();
        if (offset > data.size() || size > data.size() - offset)
            throw AssetTableError("asset table is truncated");
        entry.compressed = data.sliced(offset, size);
        // Shared streams are counted once in compressedBytes_, keyed by their offset; rawBytes_
        // counts every entry.
        if (!storedOffsets.contains(offset)) {
            storedOffsets.insert(offset);
            compressedBytes_ += size;
        }
        rawBytes_ += entry.rawSize;
        // A later entry with the same path replaces the earlier one in the hash.
        entries_.insert(QString::fromUtf8(path), entry);
    }
    // After the last entry the reader must stand exactly at the data section; any gap or overrun
    // means the count and the index size disagree.
    if (reader.position() != dataStart) throw AssetTableError("asset table index is inconsistent");
}

const AssetTable::Entry* AssetTable::find(const QString& path) const {
    auto it = entries_.constFind(path);
    return it == entries_.constEnd() ? nullptr : &it.value();
}

Asset AssetTable::decompress(const QString& path, const Entry& entry) const {
    Asset asset;
    asset.contentType = contentTypeForPath(path);
    // The body is sized to the recorded raw size, and decodedSize starts as that capacity; Brotli
    // overwrites it with the number of bytes it produced.
    asset.body.resize(entry.rawSize);
    size_t decodedSize = entry.rawSize;
    const BrotliDecoderResult result =
        BrotliDecoderDecompress(static_cast<size_t>(entry.compressed.size()),
                                reinterpret_cast<const uint8_t*>(entry.compressed.data()), &decodedSize,
                                reinterpret_cast<uint8_t*>(asset.body.data()));
    // A stream that fails, or that decodes to a size other than the recorded one, is reported as
    // corrupt instead of being served.
    if (result != BROTLI_DECODER_RESULT_SUCCESS || decodedSize != entry.rawSize) {
        throw AssetTableError("asset " + path.toStdString() + " is corrupt");
    }
    return asset;
}

std::variant<Asset, QString> AssetTable::lookup(const QString& requestPath, std::ostream& diagnostics) const {
    // The origin itself (with or without its slash) is the index page.
    if (requestPath.isEmpty() || requestPath == QLatin1String("/")) {
        if (const Entry* e = find(kIndex)) return decompress(kIndex, *e);
        return QStringLiteral("asset not found: ") + requestPath;
    }
    if (const Entry* e = find(requestPath)) return decompress(requestPath, *e);

    const QString htmlPath = requestPath + QLatin1String(".html");
    // This line is written whenever the exact path misses, even when a fallback below then serves
    // the request.
    diagnostics << "Asset `" << requestPath.toStdString() << "` not found; fallback to "
                << htmlPath.toStdString() << "\n";
    // For "/docs" the order is "/docs.html", then "/docs/index.html", then "/index.html"; only a
    // table without an index page produces the error.
    if (const Entry* e = find(htmlPath)) return decompress(htmlPath, *e);
    const QString dirIndex = requestPath + kIndex;
    if (const Entry* e = find(dirIndex)) return decompress(dirIndex, *e);
    if (const Entry* e = find(kIndex)) return decompress(kIndex, *e);
    return QStringLiteral("asset not found: ") + requestPath;
}

QByteArray contentTypeForPath(const QString& path) {
    static const QHash<QString, QByteArray> types = {
        {"html", "text/html"},       {"htm", "text/html"},
        {"js", "text/javascript"},   {"mjs", "text/javascript"},
        {"css", "text/css"},         {"json", "application/json"},
        {"map", "application/json"}, {"webmanifest", "application/manifest+json"},
        {"txt", "text/plain"},       {"xml", "application/xml"},
        {"svg", "image/svg+xml"},    {"png", "image/png"},
        {"jpg", "image/jpeg"},       {"jpeg", "image/jpeg"},
        {"gif", "image/gif"},        {"webp", "image/webp"},
        {"ico", "image/x-icon"},     {"woff", "font/woff"},
        {"woff2", "font/woff2"},     {"ttf", "font/ttf"},
        {"otf", "font/otf"},         {"wasm", "application/wasm"},
    };
    // QFileInfo takes the text after the last dot, so "/app.min.JS" gives "js"; a path without a
    // dot gives an empty suffix and so the default type.
    const QString suffix = QFileInfo(path).suffix().toLower();
    return types.value(suffix, QByteArrayLiteral("application/octet-stream"));
}

}  // namespace qv
