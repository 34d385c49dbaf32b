// The first instance's end of the single-instance channel: one link per connection, one line each.
#pragma once

#include <QObject>
#include <QString>
#include <QThread>
#include <chrono>

namespace qv {

class LinkListenerWorker;

class LinkListener final : public QObject {
    Q_OBJECT
public:
    struct Limits {
        qsizetype maxLineBytes = 64 * 1024;
        std::chrono::milliseconds lineTimeout{3000};
        int maxOpenConnections = 16;
    };

    LinkListener(const QString& channelName, Limits limits);
    ~LinkListener() override;
    Q_DISABLE_COPY_MOVE(LinkListener)

    // Listens on its own thread. Returns an error text when the channel cannot be created.
    QString start();

signals:
    // Emitted on the listener thread, once per received line, in the order lines completed.
    void linkReceived(const QString& link);

private:
    QString channelName_;
    Limits limits_;
    QThread thread_;
    LinkListenerWorker* worker_ = nullptr;  // lives on thread_, deleted when it finishes
};

}  // namespace qv
