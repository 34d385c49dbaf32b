/*
 * Runs a local-socket server on its own thread that takes one newline-terminated link per
 * connection and emits it through the owner's linkReceived signal. start creates the worker, moves
 * it to the thread and blocks until listen reports success or an error text. After that the worker
 * thread alone touches the server and the per-socket buffers. A connection is closed after its
 * first line, or dropped when it exceeds the open-connection, line-length or time limits.
 */
#include "core/link_listener.h"

#include <QByteArray>
#include <QHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QTimer>

#include "core/deep_link.h"

namespace qv {

Q_LOGGING_CATEGORY(lcLinkListener, "qv.links")

class LinkListenerWorker final : public QObject {
    Q_OBJECT
public:
    LinkListenerWorker(QString channelName, LinkListener::Limits limits, LinkListener* owner)
        : channelName_(std::move(channelName)), limits_(limits), owner_(owner) {}

    QString listen() {
        server_ = new QLocalServer(this);
        // UserAccessOption restricts the channel to the current user.
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        if (!server_->listen(channelName_)) {
            // A channel left behind by an instance that ended without cleaning up: nobody answered on it
            // during the single-instance check, so it can be taken over.
            if (server_->serverError() == QAbstractSocket::AddressInUseError &&
                QLocalServer::removeServer(channelName_) && server_->listen(channelName_)) {
                return {};
            }
            return QStringLiteral("Can't create listener: ") + server_->errorString();
        }
        connect(server_, &QLocalServer::newConnection, this, &LinkListenerWorker::acceptPending);
        return {};
    }

private:
    void acceptPending() {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            // Connections over the limit are aborted at once, which keeps buffers_ at no more than
            // maxOpenConnections entries.
            if (buffers_.size() >= limits_.maxOpenConnections) {
                qCWarning(lcLinkListener) << "too many open link connections; dropping one";
                socket->abort();
                socket->deleteLater();
                continue;
            }
            buffers_.insert(socket, QByteArray());
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
            // Data that arrived together with the close is read first; a socket still in buffers_
            // after that never sent a line feed.
            connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
                readFrom(socket);
                if (buffers_.contains(socket)) drop(socket, "connection closed before a line feed");
            });
            connect(socket, &QLocalSocket::errorOccurred, this,
                    [socket](QLocalSocket::LocalSocketError error) {
                        if (error != QLocalSocket::PeerClosedError)
                            qCWarning(lcLinkListener) << "reading a link failed:" << socket->errorString();
                    });
            // The socket is the timer's context, so the timer is discarded once the socket is
            // deleted; the buffers_ check covers a socket that is finished but not yet deleted.
            QTimer::singleShot(limits_.lineTimeout, socket, [this, socket] {
                if (buffers_.contains(socket)) drop(socket, "no line feed in time");
            });
            readFrom(socket);
        }
    }

    void readFrom(QLocalSocket* socket) {
        auto it = buffers_.find(socket);
        if (it == buffers_.end()) return;
        QByteArray& buffer = it.value();
        char chunk[8192];
        qint64 n = 0;
        while ((n = socket->read(chunk, sizeof chunk)) > 0) {
            const qsizetype before = buffer.size();
            buffer.append(chunk, n);
            // Only the newly appended bytes need searching, because the earlier bytes were already
            // checked and held no line feed.
            const qsizetype lineEnd = buffer.indexOf('\n', before);
            // With maxLineBytes set to 4096, a line feed at index 4096 is still accepted; any
            // bytes after it are ignored.
            if (lineEnd >= 0 && lineEnd <= limits_.maxLineBytes) {
                const QString link = QString::fromUtf8(buffer.left(lineEnd));
                finish(socket);
                qCDebug(lcLinkListener).noquote() << "received link:" << linkForLog(link);
                emit owner_->linkReceived(link);
                return;
            }
            if (buffer.size() > limits_.maxLineBytes) {
                drop(socket, "line longer than the limit");
                return;
            }
        }
    }

    void drop(QLocalSocket* socket, const char* reason) {
        qCWarning(lcLinkListener) << "dropped a link connection:" << reason;
        finish(socket);
    }

    void finish(QLocalSocket* socket) {
        // The entry is removed and the socket's connections to the worker are cut before abort, so
        // the disconnected handler does not run for it again. deleteLater is used because this may
        // run inside one of the socket's own signals.
        buffers_.remove(socket);
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }

    QString channelName_;
    LinkListener::Limits limits_;
    LinkListener* owner_;
    QLocalServer* server_ = nullptr;
    QHash<QLocalSocket*, QByteArray> buffers_;
};

LinkListener::LinkListener(const QString& channelName, Limits limits)
    : channelName_(channelName), limits_(limits) {
    thread_.setObjectName(QStringLiteral("link listener"));
}

LinkListener::~LinkListener() {
    // Quitting fires finished, which deletes the worker on its thread; waiting keeps the worker
    // from outliving this object.
    thread_.quit();
    thread_.wait();
}

QString LinkListener::start() {
    worker_ = new LinkListenerWorker(channelName_, limits_, this);
    worker_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.start();
    QString error;
    // BlockingQueuedConnection runs listen on the worker thread and waits for its result, so start
    // must be called from a thread other than thread_.
    QMetaObject::invokeMethod(
        worker_, [this] { return worker_->listen(); }, Qt::BlockingQueuedConnection, &error);
    if (!error.isEmpty()) {
        // On failure the thread is stopped, which deletes the worker through the finished
        // connection.
        thread_.quit();
        thread_.wait();
        worker_ = nullptr;
    }
    return error;
}

}  // namespace qv

#include "link_listener.moc"
