// Writes the drawn statement fixtures to a folder, for the benchmark and for looking at them:
//   qv_statement_fixtures DIR [YEAR]  ->  DIR/text.pdf, DIR/scan.pdf, DIR/photo.png, DIR/photo.jpg
// (the statement's tax year, 2024 unless given)
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "statement_fixtures.hpp"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: qv_statement_fixtures DIR [YEAR]\n";
        return 2;
    }
    auto statement = qv::test::sample_statement();
    if (argc == 3) statement.year = std::atoi(argv[2]);
    const std::string dir = argv[1];
    const std::pair<const char*, std::string> files[] = {
        {"text.pdf", qv::test::statement_pdf(statement)},
        {"scan.pdf", qv::test::statement_scan_pdf(statement)},
        {"photo.png", qv::test::statement_photo_png(statement)},
        {"photo.jpg", qv::test::statement_photo_jpeg(statement)},
    };
    for (const auto& [name, bytes] : files) {
        std::ofstream out(dir + "/" + name, std::ios::binary);
        out << bytes;
        if (!out) {
            std::cerr << "could not write " << dir << "/" << name << "\n";
            return 1;
        }
    }
    return 0;
}
