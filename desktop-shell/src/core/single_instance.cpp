/*
 * Decides at start-up whether an instance already listens on the channel derived from an
 * identifier, hands the link to it if so, and later starts the first instance's LinkListener.
 * prepare must run first: it records the identifier only when no instance answers, and
 * startListener needs that recorded identifier.
 */
#include "core/single_instance.h"

#include <QLocalSocket>
#include <QLoggingCategory>

#include "core/link_listener.h"
#include "platform/platform.h"

namespace qv {

Q_LOGGING_CATEGORY(lcSingleInstance, "qv.instance")

namespace {
constexpr int kConnectTimeoutMs = 1000;
constexpr int kWriteTimeoutMs = 3000;

// One line per link: a line feed inside the argument would split it, so it travels percent-encoded.
QByteArray lineFor(const QString& link) {
    QByteArray line = link.toUtf8();
    // A link "a\nb" travels as "a%0Ab" followed by the line feed that ends it.
    line.replace("\r", "%0D");
    line.replace("\n", "%0A");
    return line + '\n';
}
}  // namespace

SingleInstance::Role SingleInstance::prepare(const QString& identifier, const QString& link) {
    if (!identifier_.isEmpty() && identifier_ != identifier)
        throw std::logic_error("prepare() called more than once with different identifiers.");

    QLocalSocket socket;
    socket.connectToServer(platform::instanceChannelName(identifier));
    // No answer within a second means no instance is listening, so this start becomes the first.
    if (!socket.waitForConnected(kConnectTimeoutMs)) {
        identifier_ = identifier;
        return Role::First;
    }

    platform::allowPeerToTakeForeground(socket);
    const QByteArray line = lineFor(link);
    // This write and the loop after it continue until the whole line has left the socket or a wait
    // fails.
    bool written = socket.write(line) == line.size();
    while (written && socket.bytesToWrite() > 0) written = socket.waitForBytesWritten(kWriteTimeoutMs);
    // A failed handover is only logged; the result stays Second, so this start still ends.
    if (!written) {
        qCCritical(lcSingleInstance) << "could not hand the link to the running instance:"
                                     << socket.errorString();
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kWriteTimeoutMs);
    return Role::Second;
}

std::unique_ptr<LinkListener> SingleInstance::startListener() const {
    if (identifier_.isEmpty()) throw std::logic_error("register() called before prepare()");
    auto listener =
        std::make_unique<LinkListener>(platform::instanceChannelName(identifier_), LinkListener::Limits{});
    const QString error = listener->start();
    if (!error.isEmpty()) {
        qCWarning(lcSingleInstance).noquote() << error << "- links from later starts are not received";
        return nullptr;
    }
    return listener;
}

}  // namespace qv
