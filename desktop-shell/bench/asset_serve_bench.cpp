// Mean time to serve one asset of the real table: look-up plus Brotli decompression, over every entry.
// Usage: qv_asset_serve_bench <packed table> <web build folder>
#include <QDirIterator>
#include <QFile>
#include <chrono>
#include <cstdio>
#include <sstream>

#include "core/asset_table.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: qv_asset_serve_bench <packed table> <web build folder>\n");
        return 2;
    }
    QFile packedFile(QString::fromLocal8Bit(argv[1]));
    if (!packedFile.open(QIODevice::ReadOnly)) return 1;
    const QByteArray packed = packedFile.readAll();
    const qv::AssetTable table(packed);

    QStringList paths;
    const QString root = QString::fromLocal8Bit(argv[2]);
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) paths.append(it.next().mid(root.size()));

    std::ostringstream diagnostics;
    std::size_t served = 0;
    std::size_t bytes = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < 20; ++round) {
        for (const QString& path : paths) {
            auto result = table.lookup(path, diagnostics);
            if (auto* asset = std::get_if<qv::Asset>(&result))
                bytes += static_cast<std::size_t>(asset->body.size());
            ++served;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assets %lld served %zu bytes %zu mean_ms %.5f\n", static_cast<long long>(table.size()),
                served, bytes, seconds * 1000.0 / static_cast<double>(served));
    return 0;
}
