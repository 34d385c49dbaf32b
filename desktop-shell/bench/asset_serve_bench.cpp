// Mean time to serve one asset of the real table: look-up plus Brotli decompression, over every entry.
// Usage: qv_asset_serve_bench <packed table>
#include <QFile>
#include <chrono>
#include <cstdio>
#include <sstream>

#include "core/asset_table.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qv_asset_serve_bench <packed table>\n");
        return 2;
    }
    QFile packedFile(QString::fromLocal8Bit(argv[1]));
    if (!packedFile.open(QIODevice::ReadOnly)) return 1;
    const QByteArray packed = packedFile.readAll();
    const qv::AssetTable table(packed);

    const QStringList paths = table.paths();

    // Mean over every asset, and over those a page loads (debugging maps are fetched only by the developer
    // tools).
    const auto meanMs = [&table](const QStringList& selection, std::size_t& bytes) {
        std::ostringstream diagnostics;
        std::size_t served = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int round = 0; round < 20; ++round) {
            for (const QString& path : selection) {
                auto result = table.lookup(path, diagnostics);
                if (auto* asset = std::get_if<qv::Asset>(&result))
                    bytes += static_cast<std::size_t>(asset->body.size());
                ++served;
            }
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return seconds * 1000.0 / static_cast<double>(served);
    };
    QStringList pageAssets;
    for (const QString& path : paths) {
        if (!path.endsWith(QLatin1String(".map"))) pageAssets.append(path);
    }
    std::size_t bytes = 0;
    const double all = meanMs(paths, bytes);
    const double withoutMaps = meanMs(pageAssets, bytes);
    std::printf(
        "assets %lld raw_bytes %lld packed_bytes %lld mean_ms %.5f page_assets %lld mean_ms_without_maps "
        "%.5f\n",
        static_cast<long long>(table.size()), static_cast<long long>(table.rawBytes()),
        static_cast<long long>(packed.size()), all, static_cast<long long>(pageAssets.size()), withoutMaps);
    return 0;
}
