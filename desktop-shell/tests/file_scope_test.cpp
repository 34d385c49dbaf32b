/*
 * Exercises FileScope, where allowRead and allowWrite grant single paths. read or write throws
 * FileScopeError for any path not granted for that operation. Each test gets a fresh temporary
 * folder; the helpers create files there and read them back, returning "<missing>" when a file
 * cannot be opened.
 */
#include "core/file_scope.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace qv {
namespace {

class FileScopeTest : public ::testing::Test {
protected:
    QString file(const QString& name, const QByteArray& content) {
        const QString path = dir_.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
    QByteArray contentOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir_;
    FileScope scope_;
};

TEST_F(FileScopeTest, ReadsOnlyDroppedFiles) {
    const QString dropped = file("lohnsteuer.pdf", "%PDF-1.7");
    const QString other = file("secret.txt", "do not read");
    scope_.allowRead(dropped);

    EXPECT_EQ(scope_.read(dropped), "%PDF-1.7");
    // Refused here: an existing file never granted, a path through a missing "sub" folder that
    // resolves to that same file, the empty string, and the folder itself.
    for (const QString& refused : {other, dir_.filePath("sub/../secret.txt"), QString(), dir_.path()}) {
        EXPECT_THROW(scope_.read(refused), FileScopeError) << refused.toStdString();
    }
}

TEST_F(FileScopeTest, ALinkPlacedAtADroppedPathDoesNotOpenItsTarget) {
    const QString dropped = file("beleg.pdf", "beleg");
    const QString secret = file("secret.txt", "do not read");
    scope_.allowRead(dropped);
    ASSERT_TRUE(QFile::remove(dropped));
    ASSERT_TRUE(QFile::link(secret, dropped));
    EXPECT_THROW(scope_.read(dropped), FileScopeError);
}

TEST_F(FileScopeTest, WritesOnlyPathsTheSaveDialogReturned) {
    const QString chosen = dir_.filePath("Bescheid.pdf");
    const QString other = file("other.pdf", "keep");
    scope_.allowWrite(chosen);

    scope_.write(chosen, "%PDF");
    EXPECT_EQ(contentOf(chosen), "%PDF");
    // "./Bescheid.pdf" names the same granted file, so it is accepted and overwrites the earlier
    // content.
    scope_.write(dir_.filePath("./Bescheid.pdf"), "%PDF-2");
    EXPECT_EQ(contentOf(chosen), "%PDF-2");

    EXPECT_THROW(scope_.write(other, "overwritten"), FileScopeError);
    EXPECT_EQ(contentOf(other), "keep");
    EXPECT_THROW(scope_.read(chosen), FileScopeError);  // writing a path grants no reading
}

TEST_F(FileScopeTest, ReportsAFailedWriteAndLeavesNoPartialFile) {
    const QString chosen = dir_.filePath("missing-folder/out.pdf");
    scope_.allowWrite(chosen);
    EXPECT_THROW(scope_.write(chosen, "%PDF"), FileScopeError);
    // "missing-folder" does not exist, so the write throws and no file appears at the granted
    // path.
    EXPECT_FALSE(QFile::exists(chosen));
}

}  // namespace
}  // namespace qv
