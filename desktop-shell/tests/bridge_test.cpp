/*
 * Drives a Bridge built from injected services and a link allow-list pattern. Every shellEvent and
 * reply signal is recorded, so each test can check what the page would receive. Links wait until
 * the page listens for the scheme-request event, and file drops reach only a listening page and
 * open the dropped paths for reading. open goes through the allow list, and every call is refused
 * once pageIsTrusted reports false.
 */
#include "main/bridge.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace qv {
namespace {

struct Reply {
    int requestId;
    bool ok;
    QVariant value;
    QString error;
};

class BridgeTest : public ::testing::Test {
protected:
    BridgeTest() {
        Bridge::Services services;
        // openWithSystem records each URL and reports success, so opened_ holds exactly the links
        // that passed the bridge's checks.
        services.openWithSystem = [this](const QUrl& url) {
            opened_.append(url.toString());
            return true;
        };
        // pageIsTrusted reads trusted_ at call time, so a test can turn the caller into a foreign
        // page midway by setting that field.
        services.pageIsTrusted = [this] { return trusted_; };
        services.relaunch = [] {};
        bridge_ = std::make_unique<Bridge>(std::move(services),
                                           QStringLiteral(R"(^((mailto:\w+)|(tel:\w+)|(https?://\w+)).*)"));
        QObject::connect(bridge_.get(), &Bridge::shellEvent,
                         [this](const QString& name, const QVariant& payload) {
                             events_.append({name, payload});
                         });
        QObject::connect(bridge_.get(), &Bridge::reply,
                         [this](int id, bool ok, const QVariant& value, const QString& error) {
                             replies_.append({id, ok, value, error});
                         });
    }

    // Collects the payloads of scheme-request events in arrival order and ignores every other
    // event name.
    QStringList linksDelivered() const {
        QStringList links;
        for (const auto& [name, payload] : events_) {
            if (name == Bridge::kSchemeRequestEvent) links.append(payload.toString());
        }
        return links;
    }

    bool trusted_ = true;
    QStringList opened_;
    QList<std::pair<QString, QVariant>> events_;
    QList<Reply> replies_;
    std::unique_ptr<Bridge> bridge_;
};

TEST_F(BridgeTest, HoldsLinksUntilThePageListensAndDeliversThemInOrder) {
    bridge_->deliverLink("com.quorvanta.mac://i/A");
    bridge_->deliverLink("");
    EXPECT_TRUE(events_.isEmpty());

    bridge_->listen(Bridge::kSchemeRequestEvent);
    bridge_->deliverLink("com.quorvanta.mac://c/B");
    // Listening first flushes the held links in the order they came, the empty one included, and
    // then delivers the later link.
    EXPECT_EQ(linksDelivered(), (QStringList{"com.quorvanta.mac://i/A", "", "com.quorvanta.mac://c/B"}));

    // A new document must subscribe again; links in between wait for it.
    bridge_->resetListeners();
    bridge_->deliverLink("com.quorvanta.mac://i/C");
    EXPECT_EQ(linksDelivered().size(), 3);
    bridge_->listen(Bridge::kSchemeRequestEvent);
    EXPECT_EQ(linksDelivered().last(), "com.quorvanta.mac://i/C");
}

TEST_F(BridgeTest, ReportsDropsToAListeningPageAndLetsItReadOnlyThoseFiles) {
    QTemporaryDir dir;
    const QString dropped = dir.filePath("beleg.pdf");
    const QString other = dir.filePath("other.pdf");
    for (const QString& path : {dropped, other}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF");
    }

    // Unlike a link, a drop with no listener is discarded rather than held, which is why the
    // following listen emits nothing.
    bridge_->deliverFileDrop({dropped});  // nobody listens: no event, and none is held for later
    bridge_->listen(Bridge::kFileDropEvent);
    EXPECT_TRUE(events_.isEmpty());
    bridge_->deliverFileDrop({dropped});
    ASSERT_EQ(events_.size(), 1);
    EXPECT_EQ(events_[0].first, "file-drop");
    EXPECT_EQ(events_[0].second.toStringList(), QStringList{dropped});

    // Reading the dropped file replies with its bytes in Base64. The other file was never dropped,
    // so it is refused even though it exists in the same folder.
    bridge_->readBinaryFile(1, dropped);
    bridge_->readBinaryFile(2, other);
    ASSERT_EQ(replies_.size(), 2);
    EXPECT_TRUE(replies_[0].ok);
    EXPECT_EQ(replies_[0].value.toString(), QString::fromLatin1(QByteArray("%PDF").toBase64()));
    EXPECT_FALSE(replies_[1].ok);
    EXPECT_TRUE(replies_[1].error.contains("only dropped files"));
}

TEST_F(BridgeTest, OpensOnlyAllowListedLinks) {
    bridge_->open(1, "https://quorvanta.de/hilfe");
    bridge_->open(2, "ftp://files.example/x");
    // "mailto:" fails the pattern because \w+ needs at least one word character after the colon.
    bridge_->open(3, "mailto:");
    ASSERT_EQ(replies_.size(), 3);
    EXPECT_TRUE(replies_[0].ok);
    EXPECT_FALSE(replies_[1].ok);
    EXPECT_EQ(replies_[1].error, "opening this link is not allowed: ftp://files.example/x");
    EXPECT_FALSE(replies_[2].ok);
    EXPECT_EQ(opened_, QStringList{"https://quorvanta.de/hilfe"});
}

TEST_F(BridgeTest, RefusesUnknownCredentialsAndEveryCallFromAForeignPage) {
    bridge_->loadCredential(1, "refreshToken");
    ASSERT_EQ(replies_.size(), 1);
    EXPECT_EQ(replies_[0].error, "unknown credential: refreshToken");

    trusted_ = false;
    bridge_->deliverLink("com.quorvanta.mac://i/A");
    bridge_->listen(Bridge::kSchemeRequestEvent);
    EXPECT_TRUE(events_.isEmpty()) << "a foreign page received a link";
    bridge_->open(2, "https://x");
    bridge_->writeBinaryFile(3, "/tmp/x", "eA==");
    bridge_->relaunch(4);
    // The first reply is the credential refusal. Replies 1 to 3 answer open, writeBinaryFile and
    // relaunch in that order, and open never reaches openWithSystem.
    ASSERT_EQ(replies_.size(), 4);
    for (int i = 1; i < 4; ++i) {
        EXPECT_FALSE(replies_[i].ok);
        EXPECT_EQ(replies_[i].error, "the bridge serves only the application's own pages");
    }
    EXPECT_TRUE(opened_.isEmpty());
}

}  // namespace
}  // namespace qv
