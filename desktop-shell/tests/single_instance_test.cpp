/*
 * Runs the instance probe as real processes on the platform's local channel, with XDG_RUNTIME_DIR
 * pointed at a private temporary folder. The first process prints "listening" and then one line
 * per link it receives. Second starts hand over their argument and exit, and raw socket
 * connections feed the listener malformed input. Two plain tests use SingleInstance in-process,
 * for a channel that cannot be created and for calls made in the wrong order.
 */
#include "core/single_instance.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

#include "core/link_listener.h"
#include "platform/platform.h"

namespace qv {
namespace {

// Real processes on a channel in a private runtime folder.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime_.isValid());
        // The folder must be set before the probe starts, because the child inherits this
        // environment.
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
        first_.setProgram(QStringLiteral(QV_INSTANCE_PROBE));
        first_.setArguments({kIdentifier});
        first_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        first_.start();
        ASSERT_EQ(nextLine(first_, 10000), "listening");
    }

    void TearDown() override {
        // The probe's input is closed first, and the probe is killed only if it has not ended
        // within five seconds.
        first_.closeWriteChannel();
        if (!first_.waitForFinished(5000)) first_.kill();
        first_.waitForFinished(5000);
    }

    static QByteArray nextLine(QProcess& process, int timeoutMs) {
        QElapsedTimer timer;
        timer.start();
        // Waits with the remaining time until a whole line is buffered. It returns the "<no line>"
        // marker once timeoutMs is spent or no data arrives.
        while (!process.canReadLine()) {
            const qint64 left = timeoutMs - timer.elapsed();
            if (left <= 0 || !process.waitForReadyRead(int(left))) return "<no line>";
        }
        return process.readLine().trimmed();
    }

    // The link the first instance received next, or "<no line>".
    QString receivedLink(int timeoutMs = 5000) {
        const QByteArray line = nextLine(first_, timeoutMs);
        const QJsonDocument doc = QJsonDocument::fromJson(line);
        // A JSON array line yields its first string. Anything else comes back as raw text, so
        // markers and unexpected output appear in failure messages.
        return doc.isArray() ? doc.array().at(0).toString() : QString::fromUtf8(line);
    }

    static int secondStart(const QStringList& link) {
        QProcess second;
        second.setProcessChannelMode(QProcess::ForwardedChannels);
        second.start(QStringLiteral(QV_INSTANCE_PROBE), QStringList{kIdentifier} + link);
        // -1 means the second start did not finish within ten seconds and -2 that it crashed;
        // otherwise this is its own exit code.
        if (!second.waitForFinished(10000)) return -1;
        return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -2;
    }

    static std::unique_ptr<QLocalSocket> rawConnection() {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(platform::instanceChannelName(kIdentifier));
        EXPECT_TRUE(socket->waitForConnected(3000));
        return socket;
    }

    static void send(QLocalSocket& socket, const QByteArray& bytes) {
        socket.write(bytes);
        // Loops until the socket's buffer is empty or a write wait times out.
        while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(3000)) {
        }
    }

    static inline const QString kIdentifier = QStringLiteral("com.quorvanta.test");
    QTemporaryDir runtime_;
    QProcess first_;
};

TEST_F(SingleInstanceTest, ASecondStartHandsItsLinkToTheFirstAndExitsZero) {
    const QString links[] = {
        "quorvanta://i/ABC", "quorvanta://login/confirm/de?code=123&email=a%40b.de",
        QString::fromUtf8("quorvanta://c/Grüße-€"),
        "",  // a start without argument hands over the empty link
    };
    for (const QString& link : links) {
        EXPECT_EQ(secondStart(link.isEmpty() ? QStringList{} : QStringList{link}), 0);
        EXPECT_EQ(receivedLink(), link);
    }
}

TEST_F(SingleInstanceTest, ALineFeedInsideTheLinkCannotSplitIt) {
    EXPECT_EQ(secondStart({"quorvanta://i/A\nquorvanta://debug/on"}), 0);
    // The line feed arrives percent-encoded as %0A, so the listener sees a single link and no
    // second line follows.
    EXPECT_EQ(receivedLink(), "quorvanta://i/A%0Aquorvanta://debug/on");
    EXPECT_EQ(receivedLink(300), "<no line>");
}

TEST_F(SingleInstanceTest, OversizedOrBinaryLinesNeitherCrashNorBlockTheListener) {
    {
        auto oversized = rawConnection();
        // A 70 KiB line makes the listener close that connection instead of delivering anything.
        send(*oversized, QByteArray(70 * 1024, 'a') + '\n');
        oversized->waitForDisconnected(3000);
        EXPECT_EQ(oversized->state(), QLocalSocket::UnconnectedState)
            << "an oversized line ends its connection";
    }
    {
        auto binary = rawConnection();
        // The explicit length of 13 keeps the leading zero byte. The test only requires the ASCII
        // tail to survive in the delivered link.
        send(*binary, QByteArray("\x00\xff\xfe\x80quorvanta", 13) + '\n');
        const QString received = receivedLink();
        EXPECT_TRUE(received.endsWith("quorvanta")) << received.toStdString();
    }
    EXPECT_EQ(secondStart({"quorvanta://after"}), 0);
    EXPECT_EQ(receivedLink(), "quorvanta://after");
}

TEST_F(SingleInstanceTest, AConnectionThatSendsNoLineFeedDoesNotHoldUpTheNext) {
    auto silent = rawConnection();
    send(*silent, "quorvanta://never-finished");
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(secondStart({"quorvanta://next"}), 0);
    EXPECT_EQ(receivedLink(), "quorvanta://next");
    // The listener serves a new connection while the silent one is still open, so the hand-over
    // takes less than 2.5 seconds.
    EXPECT_LT(timer.elapsed(), 2500) << "the next link waited for the silent connection";
    // The unfinished line is dropped once its time is up, never delivered.
    EXPECT_TRUE(silent->waitForDisconnected(6000));
    EXPECT_EQ(receivedLink(300), "<no line>");
}

TEST_F(SingleInstanceTest, AChannelLeftByAKilledInstanceIsTakenOver) {
    ::kill(static_cast<pid_t>(first_.processId()), SIGKILL);
    first_.waitForFinished(5000);

    first_.start();
    ASSERT_EQ(nextLine(first_, 10000), "listening");
    EXPECT_EQ(secondStart({"quorvanta://i/again"}), 0);
    EXPECT_EQ(receivedLink(), "quorvanta://i/again");
}

TEST(SingleInstanceListener, AChannelThatCannotBeCreatedOnlyDisablesLinks) {
    // Local socket paths are limited to about 100 bytes; a runtime folder this deep cannot hold the channel.
    QTemporaryDir runtime;
    // Two 60-character folder names on top of the temporary path push the channel path past the
    // limit. prepare still reports the First role, and startListener returns nullptr rather than
    // throwing.
    const QString deep = runtime.filePath(QString(60, 'a') + "/" + QString(60, 'b'));
    ASSERT_TRUE(QDir().mkpath(deep));
    qputenv("XDG_RUNTIME_DIR", deep.toUtf8());
    SingleInstance instance;
    ASSERT_EQ(instance.prepare("com.quorvanta.unreachable", {}), SingleInstance::Role::First);
    EXPECT_EQ(instance.startListener(), nullptr);
}

TEST(SingleInstanceOrder, RefusesMisuse) {
    SingleInstance unprepared;
    EXPECT_THROW(
        {
            try {
                (void)unprepared.startListener();
            } catch (const std::logic_error& e) {
                EXPECT_STREQ(e.what(), "register() called before prepare()");
                throw;
            }
        },
        std::logic_error);

    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    SingleInstance instance;
    ASSERT_EQ(instance.prepare("com.quorvanta.order-a", {}), SingleInstance::Role::First);
    // Repeating prepare with the same identifier is accepted, while a different identifier throws
    // logic_error with the message checked below.
    EXPECT_NO_THROW((void)instance.prepare("com.quorvanta.order-a", {}));
    try {
        (void)instance.prepare("com.quorvanta.order-b", {});
        ADD_FAILURE() << "a second identifier was accepted";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "prepare() called more than once with different identifiers.");
    }
}

}  // namespace
}  // namespace qv
