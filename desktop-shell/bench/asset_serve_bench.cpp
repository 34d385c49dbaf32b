// Time to serve an asset of the real table: look-up plus Brotli decompression of every entry, each round
// from the compressed bytes. Prints the mean per asset (median over the rounds, so that a burst of other work
// on the machine does not decide the figure) and the time of the largest asset.
// Usage: qv_asset_serve_bench <packed table>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <vector>

#include "core/asset_table.h"

namespace {

constexpr int kRounds = 21;

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2),
                     values.end());
    return values[values.size() / 2];
}

// Serves `path` and returns its decompressed size; a path the table cannot serve ends the benchmark.
qsizetype serve(const qv::AssetTable& table, const QString& path) {
    std::ostringstream diagnostics;
    auto result = table.lookup(path, diagnostics);
    const auto* asset = std::get_if<qv::Asset>(&result);
    if (asset == nullptr) {
        std::fprintf(stderr, "qv_asset_serve_bench: %s\n", qPrintable(std::get<QString>(result)));
        std::exit(1);
    }
    return asset->body.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qv_asset_serve_bench <packed table>\n");
        return 2;
    }
    QFile packedFile(QString::fromLocal8Bit(argv[1]));
    if (!packedFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "qv_asset_serve_bench: cannot read %s\n", argv[1]);
        return 1;
    }
    const QByteArray packed = packedFile.readAll();
    std::optional<qv::AssetTable> table;
    try {
        table.emplace(packed);
    } catch (const qv::AssetTableError& e) {
        std::fprintf(stderr, "qv_asset_serve_bench: %s\n", e.what());
        return 1;
    }
    const QStringList paths = table->paths();
    if (paths.isEmpty()) {
        std::fprintf(stderr, "qv_asset_serve_bench: the table is empty\n");
        return 1;
    }

    // One pass to find the largest asset; every round below serves all of them again from compressed bytes.
    QString largest;
    qsizetype largestBytes = -1;
    for (const QString& path : paths) {
        const qsizetype bytes = serve(*table, path);
        if (bytes > largestBytes) {
            largestBytes = bytes;
            largest = path;
        }
    }

    std::vector<double> meanPerRound;
    std::vector<double> largestPerRound;
    for (int round = 0; round < kRounds; ++round) {
        const auto roundStart = Clock::now();
        for (const QString& path : paths) {
            const auto start = Clock::now();
            serve(*table, path);
            if (path == largest) largestPerRound.push_back(millisecondsSince(start));
        }
        meanPerRound.push_back(millisecondsSince(roundStart) / static_cast<double>(paths.size()));
    }
    std::printf(
        "assets %lld raw_bytes %lld packed_bytes %lld mean_ms %.5f largest_asset %s largest_bytes %lld "
        "largest_ms %.5f\n",
        static_cast<long long>(table->size()), static_cast<long long>(table->rawBytes()),
        static_cast<long long>(packed.size()), median(meanPerRound), qPrintable(largest),
        static_cast<long long>(largestBytes), median(largestPerRound));
    return 0;
}
