/*
 * Serves canned HTTP answers to tests from a loopback listener. Each accepted socket is wired to
 * serve, which records the request target in requests_ and answers from the per-path responses_
 * table that respond fills, with a 404 for unknown paths; after answering, serve closes or aborts
 * the connection.
 */
#include "support/http_fixture.h"

#include <QTcpSocket>
#include <stdexcept>

namespace qv::test {

HttpFixture::HttpFixture() {
    // Port 0 makes the system pick a free port, which url reads back through serverPort.
    if (!server_.listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("cannot listen on loopback");
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QUrl HttpFixture::url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
}

void HttpFixture::serve(QTcpSocket* socket) {
    // Requests here are small: wait until the head is complete, then answer once.
    const QByteArray request = socket->peek(64 * 1024);
    if (!request.contains("\r\n\r\n")) return;
    // The buffer is drained only once the whole head is there, so a head that arrives over several
    // readyRead calls is peeked again from its start.
    socket->readAll();
    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    const QString target = requestLine.size() > 1 ? QString::fromUtf8(requestLine[1]) : QString();
    requests_.append(target);

    // Lookup uses only the path, so a query string does not change the answer but still appears in
    // requests_.
    const QString path = QUrl(target).path();
    const HttpResponse response = responses_.value(path, HttpResponse{404, "text/plain", "not found"});
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " X\r\n";
    head += "Content-Type: " + response.contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    socket->write(response.cutAfter < 0 ? response.body : response.body.left(response.cutAfter));
    if (response.cutAfter >= 0) {
        socket->flush();
        // abort ends the connection with only part of the body sent, e.g. a cutAfter of 20000
        // sends that many bytes against a larger Content-Length, so the client sees a short read.
        socket->abort();
    } else {
        socket->disconnectFromHost();
    }
}

}  // namespace qv::test
