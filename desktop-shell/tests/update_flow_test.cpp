/*
 * Runs the updater end to end: an HttpFixture serves the update manifest and the package,
 * signatures come from the real minisign program, and the installed program is a small shell
 * script in a temporary folder. Each test sets the manifest with offer and the package with
 * respond, drives check and install through blocking helpers, then inspects the folder. signer_
 * holds the key the updater trusts and stranger_ a different one; both are shared by the whole
 * suite.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>

#include "core/updater.h"
#include "platform/platform.h"
#include "support/http_fixture.h"
#include "support/minisign_tool.h"

namespace qv {
namespace {

using test::HttpFixture;
using test::HttpResponse;
using test::MinisignTool;

// Calls start with a done callback and waits for it or for 20 s; finished covers a callback that
// fires before exec, which would otherwise keep the loop running until the timer.
template <typename Start>
void waitFor(Start start) {
    QEventLoop loop;
    bool finished = false;
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    start([&] {
        finished = true;
        loop.quit();
    });
    if (!finished) loop.exec();
    ASSERT_TRUE(finished) << "no answer within 20 s";
}

class UpdateFlowTest : public ::testing::Test {
protected:
    // Each MinisignTool spawns minisign to make a key pair, so the two are made once per suite
    // rather than once per test.
    static void SetUpTestSuite() {
        signer_ = new MinisignTool();
        stranger_ = new MinisignTool();
    }
    static void TearDownTestSuite() {
        delete signer_;
        delete stranger_;
    }

    void SetUp() override {
        installed_ = installDir_.filePath("quorvanta");
        QFile program(installed_);
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write(kRunningProgram);
        program.close();

        UpdaterSettings settings;
        // The updater fills the placeholders; the first test checks the resulting query,
        // target=linux&arch=x86_64&version=3.2.2.
        settings.endpointTemplate = server_.url("/api/update").toString() +
                                    "?target={{target}}&arch={{arch}}&version={{current_version}}";
        settings.publicKeyBase64 = signer_->publicKeyBase64();
        updater_ = std::make_unique<Updater>(settings, "3.2.2", "linux", "x86_64",
                                             platform::makePackageInstaller(installed_));
    }

    void offer(const QString& version, const QByteArray& signatureFile) {
        // The signature field carries the whole .minisig file in base64, and url always names the
        // fixture's package path, which each test answers separately with respond.
        const QJsonObject manifest{{"version", version},
                                   {"url", server_.url("/packages/quorvanta").toString()},
                                   {"signature", QString::fromLatin1(signatureFile.toBase64())},
                                   {"notes", "Fehlerbehebungen"},
                                   {"pub_date", "2026-12-01T10:00:00Z"}};
        server_.respond("/api/update", {200, "application/json", QJsonDocument(manifest).toJson()});
    }

    Updater::CheckResult check() {
        Updater::CheckResult result;
        waitFor([&](auto done) {
            updater_->check([&, done](const Updater::CheckResult& r) {
                result = r;
                done();
            });
        });
        return result;
    }

    QString install() {
        // A sentinel distinct from the empty success value, so an install that never answers
        // cannot pass as one.
        QString error = "<no answer>";
        waitFor([&](auto done) {
            updater_->install([&, done](const QString& e) {
                error = e;
                done();
            });
        });
        return error;
    }

    QByteArray installedBytes() const {
        QFile f(installed_);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Nothing but the program itself (and, after an update, its backup) may remain in its folder.
    QStringList filesBesideTheProgram() const {
        // Hidden files are listed too, so leftovers with dot names would also fail the comparison.
        return QDir(installDir_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    void expectRunningVersionIntact() {
        EXPECT_EQ(installedBytes(), kRunningProgram);
        EXPECT_EQ(filesBesideTheProgram(), QStringList{"quorvanta"});
    }

    static inline const QByteArray kRunningProgram = "#!/bin/sh\necho 3.2.2\n";
    // The 50000 padding bytes make the package large enough that a cut at 20000 bytes leaves it
    // clearly incomplete.
    const QByteArray package_ = "#!/bin/sh\necho 3.3.0\n" + QByteArray(50000, '#');
    static MinisignTool* signer_;
    static MinisignTool* stranger_;
    HttpFixture server_;
    QTemporaryDir installDir_;
    QString installed_;
    std::unique_ptr<Updater> updater_;
};
MinisignTool* UpdateFlowTest::signer_ = nullptr;
MinisignTool* UpdateFlowTest::stranger_ = nullptr;

TEST_F(UpdateFlowTest, AsksTheEndpointWithTargetArchitectureAndVersion) {
    // A 204 with an empty body is read as no update; the test mainly checks the request target the
    // fixture recorded.
    server_.respond("/api/update", {204, "text/plain", ""});
    const auto result = check();
    ASSERT_TRUE(std::holds_alternative<UpdateCheck>(result)) << std::get<QString>(result).toStdString();
    EXPECT_FALSE(std::get<UpdateCheck>(result).shouldUpdate);
    EXPECT_EQ(server_.requests(), QStringList{"/api/update?target=linux&arch=x86_64&version=3.2.2"});
}

TEST_F(UpdateFlowTest, OffersNothingWhenTheAnnouncedVersionIsNotNewer) {
    // Equal, older and a pre-release of the running version are all refused; each pass replaces
    // the manifest on the same path.
    for (const char* version : {"3.2.2", "3.2.1", "3.2.2-rc.1"}) {
        offer(version, signer_->sign(package_, QStringLiteral("version:") + version));
        const auto result = check();
        ASSERT_TRUE(std::holds_alternative<UpdateCheck>(result));
        EXPECT_FALSE(std::get<UpdateCheck>(result).shouldUpdate) << version;
    }
    // Only refused offers were seen, so install refuses with this exact message and the folder
    // stays as it was.
    EXPECT_EQ(install(), "no update to install: check for one first");
    expectRunningVersionIntact();
}

TEST_F(UpdateFlowTest, InstallsAVerifiedNewerPackageAndKeepsABackup) {
    // The trusted comment holds the version token the updater compares with the manifest; further
    // words after it are accepted.
    offer("3.3.0", signer_->sign(package_, "version:3.3.0 file:quorvanta"));
    const auto result = check();
    ASSERT_TRUE(std::holds_alternative<UpdateCheck>(result)) << std::get<QString>(result).toStdString();
    const UpdateCheck& offered = std::get<UpdateCheck>(result);
    EXPECT_TRUE(offered.shouldUpdate);
    EXPECT_EQ(offered.manifest.version, "3.3.0");
    EXPECT_EQ(offered.manifest.notes, "Fehlerbehebungen");

    server_.respond("/packages/quorvanta", {200, "application/octet-stream", package_});
    EXPECT_EQ(install(), "");
    EXPECT_EQ(installedBytes(), package_);
    EXPECT_TRUE(QFileInfo(installed_).isExecutable());
    QFile backup(installed_ + ".bak");
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), kRunningProgram);
    EXPECT_EQ(filesBesideTheProgram(), (QStringList{"quorvanta", "quorvanta.bak"}));
}

TEST_F(UpdateFlowTest, NeverInstallsAPackageThatFailsVerification) {
    QByteArray tampered = package_;
    // Changing one byte after signing leaves the signature itself valid but breaks its hash of the
    // file.
    tampered[100] = '!';
    struct Case {
        const char* name;
        QByteArray signature;
        QByteArray served;
        const char* error;
    };
    // The cases fail at different points: key, file hash, trusted-comment version and file format.
    // check succeeds for each, so the rejection comes from install, which must leave the running
    // version intact.
    const Case cases[] = {
        {"signed by another key", stranger_->sign(package_, "version:3.3.0"), package_, "another key"},
        {"tampered package", signer_->sign(package_, "version:3.3.0"), tampered, "does not match the file"},
        {"signed for another version", signer_->sign(package_, "version:3.2.9"), package_,
         "not for version 3.3.0"},
        {"signature not minisign", "untrusted comment: x\nnonsense\n", package_, "four lines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        offer("3.3.0", c.signature);
        ASSERT_TRUE(std::holds_alternative<UpdateCheck>(check()));
        server_.respond("/packages/quorvanta", {200, "application/octet-stream", c.served});
        EXPECT_TRUE(install().contains(c.error));
        expectRunningVersionIntact();
    }
}

TEST_F(UpdateFlowTest, AnInterruptedOrRefusedDownloadInstallsNothing) {
    offer("3.3.0", signer_->sign(package_, "version:3.3.0"));
    ASSERT_TRUE(std::holds_alternative<UpdateCheck>(check()));

    // The fixture announces the full length but sends only 20000 bytes before aborting, so the
    // download ends short.
    server_.respond("/packages/quorvanta", {200, "application/octet-stream", package_, 20000});
    EXPECT_TRUE(install().startsWith("update download failed"));
    expectRunningVersionIntact();

    server_.respond("/packages/quorvanta", {404, "text/plain", "gone"});
    EXPECT_TRUE(install().startsWith("update download failed"));
    expectRunningVersionIntact();

    // The offer stands: a later attempt that gets the whole package succeeds.
    server_.respond("/packages/quorvanta", {200, "application/octet-stream", package_});
    // The two failed installs left the checked offer in place, so install runs again without a new
    // check.
    EXPECT_EQ(install(), "");
    EXPECT_EQ(installedBytes(), package_);
}

TEST_F(UpdateFlowTest, ReportsAnEndpointThatFailsOrAnswersNonsense) {
    // Each manifest is broken at one point: a server error, a version with two parts, an ftp
    // address, no signature, and a JSON array instead of an object.
    const std::pair<HttpResponse, const char*> cases[] = {
        {{500, "text/plain", "boom"}, "update check failed"},
        {{200, "application/json", "{\"version\": \"3.3\"}"}, "invalid version"},
        {{200, "application/json", "{\"version\": \"3.3.0\", \"url\": \"ftp://x/p\", \"signature\": \"x\"}"},
         "invalid package address"},
        {{200, "application/json", "{\"version\": \"3.3.0\", \"url\": \"https://x/p\"}"},
         "lacks \"signature\""},
        {{200, "application/json", "[1,2]"}, "not a JSON object"},
    };
    for (const auto& [response, error] : cases) {
        server_.respond("/api/update", response);
        const auto result = check();
        // A broken manifest is an error from check itself, not an UpdateCheck.
        ASSERT_TRUE(std::holds_alternative<QString>(result)) << error;
        EXPECT_TRUE(std::get<QString>(result).contains(error)) << std::get<QString>(result).toStdString();
    }
}

}  // namespace
}  // namespace qv
