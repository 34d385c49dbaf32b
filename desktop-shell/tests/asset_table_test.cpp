/*
 * Tests the packed asset table from end to end. AssetTable::pack builds a byte blob from path and
 * body pairs, and an AssetTable reads that blob. lookup returns either an Asset with a body and
 * content type or an error string, and writes fallback notes to a stream. The cases cover path
 * fallbacks, compression, sharing of identical bodies, rejection of damaged blobs at construction,
 * and corrupt compressed data that fails only on lookup. contentTypeForPath is checked on its own
 * against file extensions.
 */
#include "core/asset_table.h"

#include <gtest/gtest.h>

#include <sstream>

namespace qv {
namespace {

const QByteArray kIndex = "<!doctype html><title>index</title>";
const QByteArray kProfile = "<!doctype html><title>profil</title>";

class AssetTableTest : public ::testing::Test {
protected:
    AssetTableTest()
        : packed_(AssetTable::pack({{"/index.html", kIndex},
                                    {"/profil.html", kProfile},
                                    {"/jahr/[yearId].html", kIndex},
                                    {"/hilfe/index.html", "hilfe"},
                                    {"/assets/app.js", QByteArray(20000, 'x') + "console.log(1)"},
                                    {"/empty.txt", ""}})),
          table_(packed_) {}

    QByteArray packed_;
    AssetTable table_;
};

struct LookupCase {
    const char* path;
    QByteArray body;
    const char* contentType;
    const char* diagnostics;
};

TEST_F(AssetTableTest, ServesPathsWithTheirFallbacks) {
    // A direct hit writes nothing to the stream. "/profil" misses, notes its ".html" fallback once
    // and then serves "/profil.html". "/hilfe" is served from "/hilfe/index.html" with only the
    // "/hilfe.html" note written, so that later step adds no line.
    const LookupCase cases[] = {
        {"", kIndex, "text/html", ""},
        {"/", kIndex, "text/html", ""},
        {"/index.html", kIndex, "text/html", ""},
        {"/profil.html", kProfile, "text/html", ""},
        {"/profil", kProfile, "text/html", "Asset `/profil` not found; fallback to /profil.html\n"},
        {"/hilfe", "hilfe", "text/html", "Asset `/hilfe` not found; fallback to /hilfe.html\n"},
        {"/jahr/123", kIndex, "text/html", "Asset `/jahr/123` not found; fallback to /jahr/123.html\n"},
        {"/jahr/[yearId].html", kIndex, "text/html", ""},
        {"/assets/app.js", QByteArray(20000, 'x') + "console.log(1)", "text/javascript", ""},
        {"/empty.txt", "", "text/plain", ""},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.path);
        std::ostringstream diagnostics;
        auto result = table_.lookup(QString::fromUtf8(c.path), diagnostics);
        ASSERT_TRUE(std::holds_alternative<Asset>(result)) << std::get<QString>(result).toStdString();
        EXPECT_EQ(std::get<Asset>(result).body, c.body);
        EXPECT_EQ(std::get<Asset>(result).contentType, QByteArray(c.contentType));
        EXPECT_EQ(diagnostics.str(), c.diagnostics);
    }
}

TEST(AssetTableWithoutIndex, FailsWithTheMissingPathAfterTheLastFallback) {
    const QByteArray packed = AssetTable::pack({{"/profil.html", kProfile}});
    const AssetTable table(packed);
    std::ostringstream diagnostics;
    // No "/index.html" is packed here. The lookup notes one fallback to "/nirgends.html" and then
    // returns an error that names the path as it was requested, not the fallback.
    auto result = table.lookup("/nirgends", diagnostics);
    ASSERT_TRUE(std::holds_alternative<QString>(result));
    EXPECT_EQ(std::get<QString>(result), "asset not found: /nirgends");
    EXPECT_EQ(diagnostics.str(), "Asset `/nirgends` not found; fallback to /nirgends.html\n");
}

TEST_F(AssetTableTest, StoresFilesCompressed) {
    EXPECT_EQ(table_.size(), 6);
    EXPECT_LT(table_.compressedBytes(), 1000);  // the 20 kB script is one repeated byte
}

TEST(AssetTableFormat, StoresIdenticalFilesOnce) {
    QByteArray page;  // compresses badly, so a second copy would show in the size
    // Each step multiplies and adds with 32-bit unsigned wraparound and appends the top byte of
    // the result. The loop ends as soon as the page holds 4096 bytes.
    for (quint32 x = 1; page.size() < 4096; x = x * 1103515245u + 12345u)
        page.append(static_cast<char>(x >> 24));
    const QByteArray one = AssetTable::pack({{"/a.html", page}, {"/c.html", "other"}});
    const QByteArray two = AssetTable::pack({{"/a.html", page}, {"/b.html", page}, {"/c.html", "other"}});
    // The extra entry name "/b.html" is 7 bytes, so the second blob is exactly 4 + 7 + 12 = 23
    // bytes larger. That leaves no room for a second copy of the 4096-byte page.
    EXPECT_EQ(two.size(), one.size() + 4 + 7 + 12);  // one more index entry: name length, name, three numbers

    const AssetTable table(two);
    // rawBytes counts every entry's uncompressed size, shared or not: 2 × 4096 for the two page
    // entries plus 5 for "other" gives 8197.
    EXPECT_EQ(table.rawBytes(), 2 * page.size() + 5);
    EXPECT_EQ(table.compressedBytes(), AssetTable(one).compressedBytes());
    std::ostringstream diagnostics;
    for (const char* path : {"/a.html", "/b.html"}) {
        auto result = table.lookup(path, diagnostics);
        ASSERT_TRUE(std::holds_alternative<Asset>(result)) << path;
        EXPECT_EQ(std::get<Asset>(result).body, page) << path;
    }
    EXPECT_EQ(std::get<Asset>(table.lookup("/c.html", diagnostics)).body, "other");
}

TEST(AssetTableFormat, RefusesDamagedTables) {
    const QByteArray good = AssetTable::pack({{"/index.html", kIndex}});
    const QByteArray cases[] = {
        QByteArray(), "NOPE" + good.mid(4),
        good.left(good.size() - 3),  // data cut short
        good.left(14),               // index cut short
    };
    for (const QByteArray& bad : cases)
        EXPECT_THROW(AssetTable{bad}, AssetTableError) << bad.toHex().toStdString();
}

TEST(AssetTableFormat, ReportsCorruptCompressedDataAsAnErrorNotACrash) {
    QByteArray packed = AssetTable::pack({{"/index.html", QByteArray(4096, 'a')}});
    // Flipping bits in the second-to-last byte damages the compressed body. The constructor still
    // accepts the blob, so the damage only shows when lookup reads that entry and throws
    // AssetTableError.
    packed[packed.size() - 2] = static_cast<char>(packed[packed.size() - 2] ^ 0x5a);
    const AssetTable table(packed);
    std::ostringstream diagnostics;
    EXPECT_THROW(table.lookup("/index.html", diagnostics), AssetTableError);
}

TEST(ContentType, FollowsTheExtension) {
    // Matching uses the last extension and ignores case, so ".js.map" is JSON and ".PNG" is PNG. A
    // final segment with no extension yields "application/octet-stream".
    const std::pair<const char*, const char*> cases[] = {
        {"/a.html", "text/html"},
        {"/a.js", "text/javascript"},
        {"/a.css", "text/css"},
        {"/a.js.map", "application/json"},
        {"/a.woff2", "font/woff2"},
        {"/a.PNG", "image/png"},
        {"/a.svg", "image/svg+xml"},
        {"/site.webmanifest", "application/manifest+json"},
        {"/.well-known/assetlinks", "application/octet-stream"},
    };
    for (auto [path, type] : cases) EXPECT_EQ(contentTypeForPath(path), QByteArray(type)) << path;
}

}  // namespace
}  // namespace qv
