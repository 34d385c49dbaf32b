// A small HTTP/1.1 server on a random loopback port that answers fixed responses per path.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QUrl>

namespace qv::test {

struct HttpResponse {
    int status = 200;
    QByteArray contentType = "application/octet-stream";
    QByteArray body;
    // Sends only this many body bytes (announcing the full length) and then drops the connection.
    qsizetype cutAfter = -1;
};

class HttpFixture final : public QObject {
    Q_OBJECT
public:
    HttpFixture();
    QUrl url(const QString& path) const;
    void respond(const QString& path, HttpResponse response) { responses_.insert(path, std::move(response)); }
    // Path and query of every request, in order.
    const QList<QString>& requests() const { return requests_; }

private:
    void serve(QTcpSocket* socket);

    QTcpServer server_;
    QHash<QString, HttpResponse> responses_;
    QList<QString> requests_;
};

}  // namespace qv::test
