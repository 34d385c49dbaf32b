// Build step: packs every file of the web build into the asset table the program links in.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <iostream>

#include "core/asset_table.h"

// Returns 2 for a wrong argument count, 1 for a missing folder, an unreadable file or a failed
// pack or write, and 0 after writing the table.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: qv_asset_pack <web build folder> <output file>\n";
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    if (!root.exists()) {
        std::cerr << "qv_asset_pack: no folder " << argv[1] << "\n";
        return 1;
    }
    std::vector<qv::AssetTable::SourceFile> files;
    qint64 rawBytes = 0;
    // Every subfolder is walked and hidden files are included; folders themselves yield no
    // entries.
    QDirIterator it(root.absolutePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::cerr << "qv_asset_pack: cannot read " << path.toStdString() << "\n";
            return 1;
        }
        // Each asset is keyed by its path below the root with a leading slash, e.g.
        // <root>/js/app.js becomes /js/app.js.
        files.push_back({QLatin1Char('/') + root.relativeFilePath(path), file.readAll()});
        // rawBytes only feeds the summary line.
        rawBytes += files.back().bytes.size();
    }
    // A stable order keeps the output identical for identical input.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.path < b.path; });

    try {
        const QByteArray packed = qv::AssetTable::pack(files);
        // QSaveFile writes beside the target and replaces it only on commit, so a failed run
        // leaves an earlier table in place.
        QSaveFile out(QString::fromLocal8Bit(argv[2]));
        if (!out.open(QIODevice::WriteOnly) || out.write(packed) != packed.size() || !out.commit()) {
            std::cerr << "qv_asset_pack: cannot write " << argv[2] << "\n";
            return 1;
        }
        std::cout << "asset table: " << files.size() << " files, " << rawBytes << " bytes raw, "
                  << packed.size() << " bytes packed\n";
    } catch (const std::exception& e) {
        std::cerr << "qv_asset_pack: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
